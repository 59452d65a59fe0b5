// GDI: device contexts, pens, brushes, bitmaps and icons; drawing goes into the window's list of primitives.
#include "gdi.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "gdi_objects.h"
#include "user.h"
#include "window_manager.h"

namespace {

enum class ObjectKind { Pen, Brush, Bitmap, Font };

struct GdiObject {
    ObjectKind kind = ObjectKind::Pen;
    bool stock = false;
    int penStyle = PS_SOLID;
    int penWidth = 1;
    COLORREF color = 0;
    bool hollow = false;
    std::shared_ptr<const Image> image;
};

struct DeviceContext {
    HWND window = 0;   // 0 for a memory context
    HGDIOBJ pen = 0;
    HGDIOBJ brush = 0;
    HGDIOBJ bitmap = 0;
    HGDIOBJ font = 0;
    COLORREF textColor = 0;
    COLORREF backColor = RGB(255, 255, 255);
    int backMode = OPAQUE;
    POINT position{0, 0};
};

struct Gdi {
    std::map<HGDIOBJ, GdiObject> objects;
    std::map<HDC, DeviceContext> contexts;
    std::map<int, HGDIOBJ> stock;
    std::map<HICON, std::string> icons;
    WORD next = 0x4000;

    HANDLE newHandle()
    {
        do {
            ++next;
        } while (next == 0 || objects.count(next) || contexts.count(next) || icons.count(next));
        return next;
    }
};

Gdi& State()
{
    static Gdi gdi;
    return gdi;
}

HGDIOBJ AddObject(GdiObject object)
{
    const HGDIOBJ handle = State().newHandle();
    State().objects[handle] = std::move(object);
    return handle;
}

GdiObject* FindObject(HGDIOBJ handle)
{
    auto it = State().objects.find(handle);
    return it == State().objects.end() ? nullptr : &it->second;
}

DeviceContext* FindContext(HDC handle)
{
    auto it = State().contexts.find(handle);
    return it == State().contexts.end() ? nullptr : &it->second;
}

GdiObject MakePen(int style, int width, COLORREF color)
{
    GdiObject pen;
    pen.kind = ObjectKind::Pen;
    pen.penStyle = style;
    pen.penWidth = width < 1 ? 1 : width;
    pen.color = color;
    return pen;
}

GdiObject MakeBrush(COLORREF color, bool hollow)
{
    GdiObject brush;
    brush.kind = ObjectKind::Brush;
    brush.color = color;
    brush.hollow = hollow;
    return brush;
}

GdiObject StockObject(int which)
{
    switch (which) {
    case WHITE_BRUSH: return MakeBrush(RGB(255, 255, 255), false);
    case LTGRAY_BRUSH: return MakeBrush(RGB(192, 192, 192), false);
    case GRAY_BRUSH: return MakeBrush(RGB(128, 128, 128), false);
    case DKGRAY_BRUSH: return MakeBrush(RGB(64, 64, 64), false);
    case BLACK_BRUSH: return MakeBrush(RGB(0, 0, 0), false);
    case NULL_BRUSH: return MakeBrush(0, true);
    case WHITE_PEN: return MakePen(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN: return MakePen(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN: return MakePen(PS_NULL, 1, 0);
    default: {
        GdiObject font;
        font.kind = ObjectKind::Font;
        return font;
    }
    }
}

constexpr int DEFAULT_BITMAP = -1;   // the 1 x 1 bitmap a new memory context holds

HGDIOBJ Stock(int which)
{
    auto it = State().stock.find(which);
    if (it != State().stock.end())
        return it->second;
    GdiObject object = which == DEFAULT_BITMAP ? GdiObject{ObjectKind::Bitmap, true, 0, 0, 0, false, nullptr}
                                               : StockObject(which);
    object.stock = true;
    const HGDIOBJ handle = AddObject(object);
    State().stock[which] = handle;
    return handle;
}

HDC NewContext(HWND window)
{
    DeviceContext context;
    context.window = window;
    context.pen = Stock(BLACK_PEN);
    context.brush = Stock(WHITE_BRUSH);
    context.font = Stock(SYSTEM_FONT);
    context.bitmap = window ? 0 : Stock(DEFAULT_BITMAP);
    const HDC handle = State().newHandle();
    State().contexts[handle] = context;
    return handle;
}

// A primitive with the context's pen and brush.
Primitive Shape(const DeviceContext& context, Primitive::Kind kind, RECT box)
{
    Primitive primitive;
    primitive.kind = kind;
    primitive.box = box;
    if (const GdiObject* pen = FindObject(context.pen)) {
        primitive.pen = pen->color;
        primitive.penWidth = pen->penWidth;
        primitive.penStyle = pen->penStyle;
    }
    if (const GdiObject* brush = FindObject(context.brush)) {
        primitive.brush = brush->color;
        primitive.hollow = brush->hollow;
    }
    primitive.textColor = context.textColor;
    return primitive;
}

bool Draw(HDC hDC, Primitive primitive)
{
    const DeviceContext* context = FindContext(hDC);
    if (!context || !context->window)
        return false;   // nothing is drawn into memory contexts
    WindowManager::instance().draw(context->window, std::move(primitive));
    return true;
}

} // namespace

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint)
{
    WindowManager& manager = WindowManager::instance();
    if (!manager.find(hWnd))
        return 0;
    const bool erase = manager.find(hWnd)->needsErase;
    manager.erase(hWnd);
    manager.validate(hWnd);
    const HDC hdc = NewContext(hWnd);
    if (lpPaint) {
        std::memset(lpPaint, 0, sizeof *lpPaint);
        lpPaint->hdc = hdc;
        lpPaint->fErase = erase ? TRUE : FALSE;
        GetClientRect(hWnd, &lpPaint->rcPaint);
    }
    return hdc;
}

void EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    if (lpPaint)
        ReleaseDC(hWnd, lpPaint->hdc);
}

// A window due to be repainted with its background erased gets a clean
// drawing before the program draws into it again, as its background would
// have been painted over on the screen.
HDC GetDC(HWND hWnd)
{
    WindowManager& manager = WindowManager::instance();
    if (!manager.find(hWnd))
        return 0;
    if (manager.find(hWnd)->needsPaint)
        manager.erase(hWnd);
    return NewContext(hWnd);
}

int ReleaseDC(HWND, HDC hDC)
{
    return State().contexts.erase(hDC) ? 1 : 0;
}

void ValidateRect(HWND hWnd, const RECT*)
{
    WindowManager::instance().validate(hWnd);
}

HDC CreateCompatibleDC(HDC)
{
    return NewContext(0);
}

BOOL DeleteDC(HDC hDC)
{
    return State().contexts.erase(hDC) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject)
{
    DeviceContext* context = FindContext(hDC);
    const GdiObject* object = FindObject(hObject);
    if (!context || !object)
        return 0;
    HGDIOBJ* slot = nullptr;
    switch (object->kind) {
    case ObjectKind::Pen: slot = &context->pen; break;
    case ObjectKind::Brush: slot = &context->brush; break;
    case ObjectKind::Font: slot = &context->font; break;
    case ObjectKind::Bitmap:
        if (context->window)
            return 0;   // bitmaps go into memory contexts only
        slot = &context->bitmap;
        break;
    }
    const HGDIOBJ previous = *slot;
    *slot = hObject;
    return previous;
}

BOOL DeleteObject(HGDIOBJ hObject)
{
    const GdiObject* object = FindObject(hObject);
    if (!object)
        return FALSE;
    if (!object->stock)
        State().objects.erase(hObject);
    return TRUE;
}

HGDIOBJ GetStockObject(int fnObject)
{
    if (fnObject < WHITE_BRUSH || fnObject > SYSTEM_FONT)
        return 0;
    return Stock(fnObject);
}

HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF crColor)
{
    return AddObject(MakePen(fnPenStyle, nWidth, crColor));
}

HBRUSH CreateSolidBrush(COLORREF crColor)
{
    return AddObject(MakeBrush(crColor, false));
}

HBITMAP LoadBitmap(HINSTANCE, LPCSTR lpBitmapName)
{
    const Image* image = lpBitmapName ? TheResources().bitmap(lpBitmapName) : nullptr;
    if (!image || image->width == 0)
        return 0;
    GdiObject bitmap;
    bitmap.kind = ObjectKind::Bitmap;
    // Resources live as long as the program; the bitmap only refers to its picture.
    bitmap.image = std::shared_ptr<const Image>(image, [](const Image*) {});
    return AddObject(bitmap);
}

BOOL BitBlt(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int xSrc, int ySrc, DWORD dwRop)
{
    const DeviceContext* source = FindContext(hdcSrc);
    if (!source || dwRop != SRCCOPY)
        return FALSE;
    const GdiObject* bitmap = FindObject(source->bitmap);
    if (!bitmap || !bitmap->image)
        return FALSE;
    Primitive primitive;
    primitive.kind = Primitive::Kind::Bitmap;
    primitive.box = RECT{x, y, x + w, y + h};
    primitive.source = POINT{xSrc, ySrc};
    primitive.image = bitmap->image;
    return Draw(hdcDest, std::move(primitive)) ? TRUE : FALSE;
}

DWORD MoveTo(HDC hDC, int x, int y)
{
    DeviceContext* context = FindContext(hDC);
    if (!context)
        return 0;
    const POINT previous = context->position;
    context->position = POINT{x, y};
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

BOOL LineTo(HDC hDC, int x, int y)
{
    DeviceContext* context = FindContext(hDC);
    if (!context)
        return FALSE;
    const RECT line{context->position.x, context->position.y, x, y};
    context->position = POINT{x, y};
    return Draw(hDC, Shape(*context, Primitive::Kind::Line, line)) ? TRUE : FALSE;
}

BOOL Rectangle(HDC hDC, int left, int top, int right, int bottom)
{
    const DeviceContext* context = FindContext(hDC);
    return context && Draw(hDC, Shape(*context, Primitive::Kind::Rectangle, RECT{left, top, right, bottom})) ? TRUE
                                                                                                          : FALSE;
}

BOOL Ellipse(HDC hDC, int left, int top, int right, int bottom)
{
    const DeviceContext* context = FindContext(hDC);
    return context && Draw(hDC, Shape(*context, Primitive::Kind::Ellipse, RECT{left, top, right, bottom})) ? TRUE
                                                                                                        : FALSE;
}

int DrawText(HDC hDC, LPCSTR lpString, int nCount, RECT* lpRect, UINT uFormat)
{
    const DeviceContext* context = FindContext(hDC);
    if (!context || !lpString || !lpRect)
        return 0;
    const std::size_t length = nCount < 0 ? std::strlen(lpString) : std::strlen(lpString) < static_cast<std::size_t>(nCount) ? std::strlen(lpString) : static_cast<std::size_t>(nCount);
    Primitive text = Shape(*context, Primitive::Kind::Text, *lpRect);
    text.text.assign(lpString, length);
    text.format = uFormat;
    Draw(hDC, std::move(text));
    return DIALOG_BASE_Y;
}

BOOL TextOut(HDC hDC, int x, int y, LPCSTR lpString, int nCount)
{
    if (!lpString || nCount < 0)
        return FALSE;
    RECT box{x, y, x + DIALOG_BASE_X * nCount, y + DIALOG_BASE_Y};
    return DrawText(hDC, lpString, nCount, &box, DT_LEFT | DT_NOCLIP | DT_SINGLELINE) ? TRUE : FALSE;
}

COLORREF SetTextColor(HDC hDC, COLORREF crColor)
{
    DeviceContext* context = FindContext(hDC);
    if (!context)
        return 0;
    const COLORREF previous = context->textColor;
    context->textColor = crColor;
    return previous;
}

COLORREF SetBkColor(HDC hDC, COLORREF crColor)
{
    DeviceContext* context = FindContext(hDC);
    if (!context)
        return 0;
    const COLORREF previous = context->backColor;
    context->backColor = crColor;
    return previous;
}

int SetBkMode(HDC hDC, int iBkMode)
{
    DeviceContext* context = FindContext(hDC);
    if (!context)
        return 0;
    const int previous = context->backMode;
    context->backMode = iBkMode;
    return previous;
}

HICON LoadIcon(HINSTANCE, LPCSTR lpIconName)
{
    if (!lpIconName || IS_INTRESOURCE(reinterpret_cast<unsigned long>(lpIconName)))
        return 1;   // the stock application icon
    if (!TheResources().icon(lpIconName))
        return 0;
    for (const auto& [handle, name] : State().icons) {
        if (name == lpIconName)
            return handle;
    }
    const HICON handle = State().newHandle();
    State().icons[handle] = lpIconName;
    return handle;
}

const Image* IconImage(HICON icon)
{
    auto it = State().icons.find(icon);
    return it == State().icons.end() ? nullptr : TheResources().icon(it->second);
}
