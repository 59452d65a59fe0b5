// Tests of GDI: what the drawing calls put into a window's display list, painting, and bitmaps through memory contexts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdi.h"
#include "headless_backend.h"
#include "resources.h"
#include "user.h"
#include "window_manager.h"

namespace {

// A 2 x 1 bitmap file, 24 bits per pixel: red, then blue.
std::vector<std::uint8_t> TinyBitmapFile(const std::string&, bool& found)
{
    found = true;
    std::vector<std::uint8_t> file = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,   // file header
                                      40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    file.resize(54, 0);
    for (std::uint8_t byte : {0, 0, 255, 255, 0, 0, 0, 0})   // blue, green, red per pixel; row padded to 8
        file.push_back(byte);
    return file;
}

bool paintDrawsRectangle = false;

LRESULT PaintProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT || !paintDrawsRectangle)
        return DefWindowProc(hWnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hWnd, &ps);
    Rectangle(dc, 0, 0, 10, 10);
    EndPaint(hWnd, &ps);
    return 0;
}

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowManager::instance().reset();
        TheHeadlessBackend().clearInput();
        paintDrawsRectangle = false;
        store_.load("TINY BITMAP \"tiny.bmp\"\n", TinyBitmapFile);
        ASSERT_TRUE(store_.errors().empty()) << store_.errors().front();
        UseResources(&store_);
        WNDCLASS wc{};
        wc.lpfnWndProc = PaintProc;
        wc.lpszClassName = "GdiTest";
        RegisterClass(&wc);
        window_ = CreateWindow("GdiTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
        dc_ = GetDC(window_);
    }

    void TearDown() override
    {
        ReleaseDC(window_, dc_);
        UseResources(nullptr);
        WindowManager::instance().reset();
    }

    const std::vector<Primitive>& Display() const { return WindowManager::instance().find(window_)->display; }
    bool NeedsPaint() const { return WindowManager::instance().find(window_)->needsPaint; }

    ResourceStore store_;
    HWND window_ = 0;
    HDC dc_ = 0;
};

TEST_F(GdiTest, ShapesCarryTheSelectedPenAndBrush)
{
    const HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    const HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    EXPECT_EQ(SelectObject(dc_, pen), GetStockObject(BLACK_PEN));   // what a new context holds
    EXPECT_EQ(SelectObject(dc_, brush), GetStockObject(WHITE_BRUSH));
    MoveTo(dc_, 10, 20);
    EXPECT_EQ(MoveTo(dc_, 11, 21), static_cast<DWORD>(MAKELONG(10, 20)));
    LineTo(dc_, 30, 40);
    Rectangle(dc_, 1, 2, 3, 4);
    SelectObject(dc_, GetStockObject(NULL_BRUSH));
    SelectObject(dc_, GetStockObject(NULL_PEN));
    Ellipse(dc_, 5, 6, 7, 8);

    const std::vector<Primitive>& display = Display();
    ASSERT_EQ(display.size(), 3u);
    const Primitive& line = display[0];
    EXPECT_EQ(line.kind, Primitive::Kind::Line);
    EXPECT_EQ(line.box.left, 11);
    EXPECT_EQ(line.box.top, 21);
    EXPECT_EQ(line.box.right, 30);
    EXPECT_EQ(line.box.bottom, 40);
    EXPECT_EQ(line.pen, RGB(1, 2, 3));
    EXPECT_EQ(line.penWidth, 3);
    EXPECT_EQ(line.penStyle, PS_DASH);
    const Primitive& rectangle = display[1];
    EXPECT_EQ(rectangle.kind, Primitive::Kind::Rectangle);
    EXPECT_EQ(rectangle.box.right, 3);
    EXPECT_EQ(rectangle.brush, RGB(4, 5, 6));
    EXPECT_FALSE(rectangle.hollow);
    const Primitive& ellipse = display[2];
    EXPECT_EQ(ellipse.kind, Primitive::Kind::Ellipse);
    EXPECT_EQ(ellipse.box.left, 5);
    EXPECT_TRUE(ellipse.hollow);
    EXPECT_EQ(ellipse.penStyle, PS_NULL);

    // The next line starts where the last one ended.
    LineTo(dc_, 50, 60);
    EXPECT_EQ(Display().back().box.left, 30);
    EXPECT_EQ(Display().back().box.top, 40);
}

TEST_F(GdiTest, TextKeepsItsFormatColourAndCount)
{
    SetTextColor(dc_, RGB(9, 8, 7));
    struct Case {
        const char* text;
        int count;
        UINT format;
        const char* drawn;
    };
    const Case cases[] = {{"Left", -1, DT_LEFT, "Left"}, {"Centre", -1, DT_CENTER, "Centre"},
                          {"Rightmost", 5, DT_RIGHT, "Right"}, {"ab", 10, DT_LEFT, "ab"}};
    for (const Case& c : cases) {
        RECT box{1, 2, 100, 20};
        EXPECT_GT(DrawText(dc_, c.text, c.count, &box, c.format), 0);
        const Primitive& text = Display().back();
        EXPECT_EQ(text.kind, Primitive::Kind::Text);
        EXPECT_EQ(text.text, c.drawn);
        EXPECT_EQ(text.format, c.format);
        EXPECT_EQ(text.textColor, RGB(9, 8, 7));
        EXPECT_EQ(text.box.right, 100);
    }
}

TEST_F(GdiTest, PaintValidatesAndAnErasedWindowStartsAfresh)
{
    paintDrawsRectangle = true;
    ShowWindow(window_, SW_SHOW);
    EXPECT_TRUE(NeedsPaint());
    UpdateWindow(window_);
    EXPECT_FALSE(NeedsPaint());
    EXPECT_EQ(Display().size(), 1u);

    InvalidateRect(window_, nullptr, FALSE);   // drawn over what is there
    UpdateWindow(window_);
    EXPECT_EQ(Display().size(), 2u);
    InvalidateRect(window_, nullptr, TRUE);    // erased first
    UpdateWindow(window_);
    EXPECT_EQ(Display().size(), 1u);

    InvalidateRect(window_, nullptr, TRUE);
    PAINTSTRUCT ps;
    BeginPaint(window_, &ps);
    EXPECT_TRUE(ps.fErase);
    EXPECT_FALSE(NeedsPaint());
    EXPECT_EQ(ps.rcPaint.right, 200);
    EndPaint(window_, &ps);
}

TEST_F(GdiTest, BitmapIsCopiedThroughAMemoryContext)
{
    EXPECT_EQ(LoadBitmap(0, "NOSUCHBITMAP"), 0);
    const HBITMAP bitmap = LoadBitmap(0, "tiny");
    ASSERT_NE(bitmap, 0);
    const HDC memory = CreateCompatibleDC(dc_);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    EXPECT_NE(previous, 0);
    EXPECT_FALSE(LineTo(memory, 5, 5));   // a memory context draws into no window
    EXPECT_FALSE(BitBlt(dc_, 0, 0, 2, 1, memory, 0, 0, 0x00EE0086));   // only SRCCOPY is known
    EXPECT_TRUE(Display().empty());

    EXPECT_TRUE(BitBlt(dc_, 5, 6, 1, 1, memory, 1, 0, SRCCOPY));
    ASSERT_EQ(Display().size(), 1u);
    const Primitive& copy = Display().front();
    EXPECT_EQ(copy.kind, Primitive::Kind::Bitmap);
    EXPECT_EQ(copy.box.left, 5);
    EXPECT_EQ(copy.box.top, 6);
    EXPECT_EQ(copy.box.right, 6);
    EXPECT_EQ(copy.box.bottom, 7);
    EXPECT_EQ(copy.source.x, 1);
    EXPECT_EQ(copy.source.y, 0);
    ASSERT_NE(copy.image, nullptr);
    EXPECT_EQ(copy.image.get(), store_.bitmap("TINY"));
    EXPECT_EQ(copy.image->pixels.at(1), 0x0000FFu);   // the copied pixel is blue

    SelectObject(memory, previous);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiTest, BitmapCannotBeSelectedIntoAWindowContext)
{
    const HBITMAP bitmap = LoadBitmap(0, "TINY");
    EXPECT_EQ(SelectObject(dc_, bitmap), 0);
    const HDC other = GetDC(window_);
    EXPECT_FALSE(BitBlt(other, 0, 0, 2, 1, dc_, 0, 0, SRCCOPY));
    EXPECT_TRUE(Display().empty());
    ReleaseDC(window_, other);
}

TEST_F(GdiTest, StockObjectsOutliveDeleteObject)
{
    const HGDIOBJ black = GetStockObject(BLACK_PEN);
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_EQ(GetStockObject(BLACK_PEN), black);
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(dc_, pen), 0);     // gone
    EXPECT_NE(SelectObject(dc_, black), 0);   // still there
    EXPECT_EQ(GetStockObject(42), 0);
}

} // namespace
