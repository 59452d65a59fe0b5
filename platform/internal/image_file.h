// Pictures, and the decoding of Windows BMP and ICO files into them.
#pragma once
#include <cstdint>
#include <vector>

// A decoded picture: pixels row by row from the top, 0x00RRGGBB; a pixel an
// icon's mask leaves out has the top byte 0xFF (transparent).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

constexpr std::uint32_t IMAGE_TRANSPARENT = 0xFF000000;

// A Windows bitmap file (BITMAPFILEHEADER + BITMAPINFOHEADER), 1, 4, 8 or 24
// bits per pixel, uncompressed, stored bottom-up or top-down. Anything else,
// and data cut short, gives an empty Image (width 0).
Image DecodeBmp(const std::vector<std::uint8_t>& bytes);

// The first image of a Windows icon file: its DIB (height doubled in the
// header) is the colour bitmap followed by the 1-bit AND mask; a pixel the
// mask sets becomes IMAGE_TRANSPARENT. An entry stored in any other form, and
// data cut short, gives an empty Image.
Image DecodeIco(const std::vector<std::uint8_t>& bytes);
