// Decoding of Windows BMP and ICO files: the DIB inside, its palette, its pixel rows and an icon's mask.
#include "image_file.h"

#include <cstddef>
#include <optional>
#include <span>

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t FILE_HEADER_SIZE = 14;    // BITMAPFILEHEADER
constexpr std::size_t INFO_HEADER_SIZE = 40;    // BITMAPINFOHEADER
constexpr std::size_t ICON_DIRECTORY_SIZE = 6;  // ICONDIR without its entries
constexpr std::size_t ICON_ENTRY_SIZE = 16;     // ICONDIRENTRY
constexpr std::int64_t LARGEST_SIDE = 4096;     // pixels; larger pictures are refused

bool Holds(Bytes bytes, std::size_t offset, std::size_t count)
{
    return offset <= bytes.size() && count <= bytes.size() - offset;
}

// Little-endian fields; the caller has checked that they lie inside bytes.
std::uint32_t Word16(Bytes bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8);
}

std::uint32_t Word32(Bytes bytes, std::size_t offset)
{
    return Word16(bytes, offset) | (Word16(bytes, offset + 2) << 16);
}

std::int32_t Signed32(Bytes bytes, std::size_t offset)
{
    return static_cast<std::int32_t>(Word32(bytes, offset));
}

// What a BITMAPINFOHEADER says about the pixels that follow it.
struct DibLayout {
    int width = 0;
    int height = 0;              // rows of the colour bitmap
    bool topDown = false;        // a negative height in the header: first row on top
    int bitCount = 0;            // 1, 4, 8 or 24
    std::size_t headerSize = 0;  // where the palette starts
    std::size_t paletteCount = 0;
    std::size_t rowBytes = 0;    // each row padded to four bytes
};

std::size_t RowBytes(int width, int bitCount)
{
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

// Reads the header at the start of dib; heightDivisor is 2 for an icon,
// whose header counts the mask's rows too. Nothing for a header it cannot use.
std::optional<DibLayout> ReadDibHeader(Bytes dib, int heightDivisor)
{
    if (!Holds(dib, 0, INFO_HEADER_SIZE))
        return std::nullopt;
    DibLayout layout;
    layout.headerSize = Word32(dib, 0);
    const std::int64_t width = Signed32(dib, 4);
    const std::int64_t storedHeight = Signed32(dib, 8);
    const std::uint32_t planes = Word16(dib, 12);
    layout.bitCount = static_cast<int>(Word16(dib, 14));
    const std::uint32_t compression = Word32(dib, 16);
    const std::uint32_t colorsUsed = Word32(dib, 32);
    const std::int64_t height = (storedHeight < 0 ? -storedHeight : storedHeight) / heightDivisor;
    const bool knownDepth = layout.bitCount == 1 || layout.bitCount == 4 || layout.bitCount == 8 || layout.bitCount == 24;
    if (layout.headerSize < INFO_HEADER_SIZE || layout.headerSize > dib.size() || planes != 1 || !knownDepth
        || compression != 0 || width < 1 || width > LARGEST_SIDE || height < 1 || height > LARGEST_SIDE)
        return std::nullopt;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.topDown = storedHeight < 0;
    if (layout.bitCount <= 8) {
        const std::size_t fullPalette = std::size_t{1} << layout.bitCount;
        if (colorsUsed > fullPalette)
            return std::nullopt;
        layout.paletteCount = colorsUsed == 0 ? fullPalette : colorsUsed;
    } else {
        layout.paletteCount = colorsUsed > 256 ? 256 : colorsUsed;   // an optional palette, not used
    }
    layout.rowBytes = RowBytes(layout.width, layout.bitCount);
    return layout;
}

// RGBQUAD entries (blue, green, red, unused) as 0x00RRGGBB.
std::vector<std::uint32_t> ReadPalette(Bytes palette, std::size_t count)
{
    std::vector<std::uint32_t> colours(count);
    for (std::size_t i = 0; i < count; ++i)
        colours[i] = (static_cast<std::uint32_t>(palette[i * 4 + 2]) << 16)
            | (static_cast<std::uint32_t>(palette[i * 4 + 1]) << 8) | palette[i * 4];
    return colours;
}

// One pixel of a stored row; a palette index past the palette shows black.
std::uint32_t PixelOf(Bytes row, int x, int bitCount, const std::vector<std::uint32_t>& palette)
{
    if (bitCount == 24) {
        const std::size_t at = static_cast<std::size_t>(x) * 3;
        return (static_cast<std::uint32_t>(row[at + 2]) << 16) | (static_cast<std::uint32_t>(row[at + 1]) << 8) | row[at];
    }
    const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount);
    const int shift = 8 - bitCount - static_cast<int>(bit % 8);
    const std::size_t index = (row[bit / 8] >> shift) & ((1u << bitCount) - 1);
    return index < palette.size() ? palette[index] : 0;
}

// The top-down row index of stored row number storedRow.
int ImageRow(const DibLayout& layout, int storedRow)
{
    return layout.topDown ? storedRow : layout.height - 1 - storedRow;
}

// Decodes the colour bitmap at pixels (which holds all its rows).
Image ReadPixels(const DibLayout& layout, Bytes pixels, const std::vector<std::uint32_t>& palette)
{
    Image image;
    image.width = layout.width;
    image.height = layout.height;
    image.pixels.resize(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height));
    for (int storedRow = 0; storedRow < layout.height; ++storedRow) {
        const Bytes row = pixels.subspan(static_cast<std::size_t>(storedRow) * layout.rowBytes, layout.rowBytes);
        std::uint32_t* out = &image.pixels[static_cast<std::size_t>(ImageRow(layout, storedRow)) * static_cast<std::size_t>(layout.width)];
        for (int x = 0; x < layout.width; ++x)
            out[x] = PixelOf(row, x, layout.bitCount, palette);
    }
    return image;
}

// Makes the pixels whose AND-mask bit is set transparent.
void ApplyMask(const DibLayout& layout, Bytes mask, Image& image)
{
    const std::size_t maskRowBytes = RowBytes(layout.width, 1);
    for (int storedRow = 0; storedRow < layout.height; ++storedRow) {
        const Bytes row = mask.subspan(static_cast<std::size_t>(storedRow) * maskRowBytes, maskRowBytes);
        std::uint32_t* out = &image.pixels[static_cast<std::size_t>(ImageRow(layout, storedRow)) * static_cast<std::size_t>(layout.width)];
        for (int x = 0; x < layout.width; ++x)
            if ((row[static_cast<std::size_t>(x) / 8] >> (7 - x % 8)) & 1)
                out[x] = IMAGE_TRANSPARENT;
    }
}

} // namespace

Image DecodeBmp(const std::vector<std::uint8_t>& bytes)
{
    const Bytes file(bytes);
    if (!Holds(file, 0, FILE_HEADER_SIZE) || file[0] != 'B' || file[1] != 'M')
        return {};
    const Bytes dib = file.subspan(FILE_HEADER_SIZE);
    const std::optional<DibLayout> layout = ReadDibHeader(dib, 1);
    if (!layout)
        return {};
    const std::size_t paletteAt = FILE_HEADER_SIZE + layout->headerSize;
    const std::size_t pixelsAt = Word32(file, 10);
    const std::size_t pixelBytes = layout->rowBytes * static_cast<std::size_t>(layout->height);
    if (!Holds(file, paletteAt, layout->paletteCount * 4) || !Holds(file, pixelsAt, pixelBytes))
        return {};
    const std::vector<std::uint32_t> palette = ReadPalette(file.subspan(paletteAt), layout->paletteCount);
    return ReadPixels(*layout, file.subspan(pixelsAt, pixelBytes), palette);
}

Image DecodeIco(const std::vector<std::uint8_t>& bytes)
{
    const Bytes file(bytes);
    if (!Holds(file, 0, ICON_DIRECTORY_SIZE + ICON_ENTRY_SIZE) || Word16(file, 0) != 0 || Word16(file, 2) != 1
        || Word16(file, 4) == 0)
        return {};
    const std::size_t imageSize = Word32(file, ICON_DIRECTORY_SIZE + 8);
    const std::size_t imageAt = Word32(file, ICON_DIRECTORY_SIZE + 12);
    if (!Holds(file, imageAt, imageSize))
        return {};
    const Bytes dib = file.subspan(imageAt, imageSize);
    const std::optional<DibLayout> layout = ReadDibHeader(dib, 2);
    if (!layout)
        return {};
    const std::size_t pixelsAt = layout->headerSize + layout->paletteCount * 4;
    const std::size_t pixelBytes = layout->rowBytes * static_cast<std::size_t>(layout->height);
    const std::size_t maskBytes = RowBytes(layout->width, 1) * static_cast<std::size_t>(layout->height);
    if (!Holds(dib, pixelsAt, pixelBytes) || !Holds(dib, pixelsAt + pixelBytes, maskBytes))
        return {};
    const std::vector<std::uint32_t> palette = ReadPalette(dib.subspan(layout->headerSize), layout->paletteCount);
    Image image = ReadPixels(*layout, dib.subspan(pixelsAt, pixelBytes), palette);
    ApplyMask(*layout, dib.subspan(pixelsAt + pixelBytes, maskBytes), image);
    return image;
}
