// Decoding of Windows BMP and ICO files into Images.
#pragma once
#include <cstdint>
#include <vector>

#include "resources.h"

// A Windows bitmap file (BITMAPFILEHEADER + BITMAPINFOHEADER), 1, 4, 8 or 24
// bits per pixel, uncompressed, stored bottom-up or top-down. Anything else,
// and data cut short, gives an empty Image (width 0).
Image DecodeBmp(const std::vector<std::uint8_t>& bytes);

// The first image of a Windows icon file: its DIB (height doubled in the
// header) is the colour bitmap followed by the 1-bit AND mask; a pixel the
// mask sets becomes IMAGE_TRANSPARENT. An entry stored in any other form, and
// data cut short, gives an empty Image.
Image DecodeIco(const std::vector<std::uint8_t>& bytes);
