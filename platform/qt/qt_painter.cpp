// Painting a window's display list: lines, rectangles, ellipses, texts with their DT_ flags and bitmap copies.
#include "qt_painter.h"

#include <QPen>

#include "qt_support.h"

namespace {

struct PenStyle {
    int style;
    Qt::PenStyle qt;
};

constexpr PenStyle penStyles[] = {
    {PS_SOLID, Qt::SolidLine},
    {PS_DASH, Qt::DashLine},
    {PS_DOT, Qt::DotLine},
    {PS_NULL, Qt::NoPen},
};

QPen PenOf(const Primitive& primitive)
{
    Qt::PenStyle style = Qt::SolidLine;
    for (const PenStyle& entry : penStyles) {
        if (entry.style == primitive.penStyle)
            style = entry.qt;
    }
    if (style == Qt::NoPen)
        return QPen(Qt::NoPen);
    QPen pen(ToQColor(primitive.pen));
    pen.setWidth(primitive.penWidth);
    pen.setStyle(style);
    return pen;
}

QBrush BrushOf(const Primitive& primitive)
{
    return primitive.hollow ? QBrush(Qt::NoBrush) : QBrush(ToQColor(primitive.brush));
}

// A GDI shape covers left..right-1; Qt strokes one pixel beyond the rectangle's width.
QRect ShapeBox(const RECT& box)
{
    return QRect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1);
}

int TextFlags(UINT format)
{
    int flags = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

void PaintText(QPainter& painter, const Primitive& text)
{
    painter.setPen(ToQColor(text.textColor));
    const QRect box(text.box.left, text.box.top, text.box.right - text.box.left, text.box.bottom - text.box.top);
    painter.drawText(box, TextFlags(text.format), ToQString(text.text));
}

void PaintBitmap(QPainter& painter, const Primitive& copy)
{
    if (!copy.image)
        return;
    const QRect source(copy.source.x, copy.source.y, copy.box.right - copy.box.left, copy.box.bottom - copy.box.top);
    painter.drawImage(QPoint(copy.box.left, copy.box.top), ToQImage(*copy.image), source);
}

void Paint(QPainter& painter, const Primitive& primitive)
{
    switch (primitive.kind) {
    case Primitive::Kind::Line:
        painter.setPen(PenOf(primitive));
        painter.drawLine(primitive.box.left, primitive.box.top, primitive.box.right, primitive.box.bottom);
        break;
    case Primitive::Kind::Rectangle:
        painter.setPen(PenOf(primitive));
        painter.setBrush(BrushOf(primitive));
        painter.drawRect(ShapeBox(primitive.box));
        break;
    case Primitive::Kind::Ellipse:
        painter.setPen(PenOf(primitive));
        painter.setBrush(BrushOf(primitive));
        painter.drawEllipse(ShapeBox(primitive.box));
        break;
    case Primitive::Kind::Text:
        PaintText(painter, primitive);
        break;
    case Primitive::Kind::Bitmap:
        PaintBitmap(painter, primitive);
        break;
    }
}

} // namespace

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QImage ToQImage(const Image& image)
{
    QImage converted(image.width, image.height, QImage::Format_ARGB32);
    if (converted.isNull() || image.pixels.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return QImage();
    for (int y = 0; y < image.height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(converted.scanLine(y));
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)];
            line[x] = (pixel & 0xFF000000u) == IMAGE_TRANSPARENT ? 0u : (0xFF000000u | (pixel & 0x00FFFFFFu));
        }
    }
    return converted;
}

void PaintDisplay(QPainter& painter, const std::vector<Primitive>& display)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Primitive& primitive : display)
        Paint(painter, primitive);
    painter.restore();
}
