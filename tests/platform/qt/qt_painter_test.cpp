// Tests of painting a display list: GDI's pixel coverage of shapes, pens, hollow brushes and transparent bitmap pixels.
#include <gtest/gtest.h>

#include <memory>

#include "qt_painter.h"

namespace {

constexpr QRgb WHITE = 0xFFFFFFFF;
constexpr QRgb RED = 0xFFFF0000;
constexpr QRgb BLUE = 0xFF0000FF;
constexpr QRgb BLACK = 0xFF000000;

Primitive Shape(Primitive::Kind kind, RECT box, COLORREF pen, COLORREF brush)
{
    Primitive shape;
    shape.kind = kind;
    shape.box = box;
    shape.pen = pen;
    shape.brush = brush;
    return shape;
}

QImage Painted(const std::vector<Primitive>& display)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(WHITE);
    QPainter painter(&image);
    PaintDisplay(painter, display);
    return image;
}

struct PixelCase {
    const char* what;
    int x, y;
    QRgb expected;
};

} // namespace

TEST(PaintDisplay, RectangleCoversLeftTopToRightBottomLessOne)
{
    const QImage image = Painted({Shape(Primitive::Kind::Rectangle, {4, 4, 14, 14}, RGB(255, 0, 0), RGB(0, 0, 255))});
    constexpr PixelCase cases[] = {
        {"top-left corner in the pen", 4, 4, RED},
        {"last column and row in the pen", 13, 13, RED},
        {"inside in the brush", 9, 9, BLUE},
        {"right and bottom edges left out", 14, 14, WHITE},
        {"outside", 3, 9, WHITE},
    };
    for (const PixelCase& c : cases)
        EXPECT_EQ(image.pixel(c.x, c.y), c.expected) << c.what;
}

TEST(PaintDisplay, PensBrushesAndBitmaps)
{
    Primitive hollow = Shape(Primitive::Kind::Ellipse, {0, 0, 20, 20}, RGB(0, 0, 0), RGB(255, 0, 0));
    hollow.hollow = true;
    Primitive noPen = Shape(Primitive::Kind::Rectangle, {22, 0, 32, 10}, RGB(0, 0, 0), RGB(0, 0, 255));
    noPen.penStyle = PS_NULL;
    const Primitive line = Shape(Primitive::Kind::Line, {0, 25, 30, 25}, RGB(0, 0, 0), 0);
    auto picture = std::make_shared<Image>(Image{3, 1, {0x00FF0000, IMAGE_TRANSPARENT, 0x000000FF}});
    Primitive copy;
    copy.kind = Primitive::Kind::Bitmap;
    copy.box = {30, 30, 32, 31};   // two pixels from the second on
    copy.source = {1, 0};
    copy.image = picture;

    const QImage image = Painted({hollow, noPen, line, copy});
    constexpr PixelCase cases[] = {
        {"hollow ellipse leaves its inside", 10, 10, WHITE},
        {"hollow ellipse has its outline", 10, 0, BLACK},
        {"null pen draws no outline", 22, 0, BLUE},
        {"line", 15, 25, BLACK},
        {"transparent bitmap pixel left out", 30, 30, WHITE},
        {"bitmap pixel copied from its source point", 31, 30, BLUE},
        {"nothing beyond the copied width", 32, 30, WHITE},
    };
    for (const PixelCase& c : cases)
        EXPECT_EQ(image.pixel(c.x, c.y), c.expected) << c.what;
}

TEST(PaintDisplay, TextIsDrawnInItsBox)
{
    Primitive text;
    text.kind = Primitive::Kind::Text;
    text.box = {0, 0, 40, 20};
    text.text = "WW";
    text.format = DT_CENTER | DT_SINGLELINE | DT_VCENTER;
    const QImage image = Painted({text});
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            inked += image.pixel(x, y) != WHITE ? (y < 20 ? 1 : -1000) : 0;
    EXPECT_GT(inked, 0) << "text inside its box only";
}
