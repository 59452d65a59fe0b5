// Painting a window's display list with QPainter, and the layer's colours and pictures as Qt ones.
#pragma once
#include "window_manager.h"  // before Qt: see qt_backend.cpp

#include <QColor>
#include <QImage>
#include <QPainter>
#include <vector>

QColor ToQColor(COLORREF color);
// A picture with its transparent pixels (IMAGE_TRANSPARENT) fully transparent.
QImage ToQImage(const Image& image);
// Paints the primitives in order, in window pixels: shapes cover left..right-1 and top..bottom-1.
void PaintDisplay(QPainter& painter, const std::vector<Primitive>& display);
