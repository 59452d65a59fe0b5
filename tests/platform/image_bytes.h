// Small Windows BMP and ICO files built byte by byte, for the tests of the image decoders, resources and GDI.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

using ByteRows = std::vector<std::vector<std::uint8_t>>;

// The pixels of a picture as a file stores them: rows in stored order, each
// without the padding to four bytes (added when the file is built).
struct StoredPixels {
    int width = 0;
    int bitCount = 24;
    std::vector<std::uint32_t> palette;   // 0x00RRGGBB, written as RGBQUADs
    ByteRows rows;
};

inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// BITMAPINFOHEADER with its palette and the padded rows; storedHeight as the header gives it.
inline std::vector<std::uint8_t> DibBytes(const StoredPixels& pixels, std::int32_t storedHeight, const ByteRows& mask = {})
{
    std::vector<std::uint8_t> dib;
    Put32(dib, 40);
    Put32(dib, static_cast<std::uint32_t>(pixels.width));
    Put32(dib, static_cast<std::uint32_t>(storedHeight));
    Put16(dib, 1);
    Put16(dib, static_cast<std::uint32_t>(pixels.bitCount));
    for (int k = 0; k < 4; ++k)
        Put32(dib, 0);   // compression, image size, resolution
    Put32(dib, static_cast<std::uint32_t>(pixels.palette.size()));
    Put32(dib, 0);
    for (std::uint32_t colour : pixels.palette)
        Put32(dib, colour);   // blue, green, red, 0 in memory order
    for (const ByteRows* rows : {&pixels.rows, &mask}) {
        for (std::vector<std::uint8_t> row : *rows) {
            row.resize((row.size() + 3) / 4 * 4, 0);
            dib.insert(dib.end(), row.begin(), row.end());
        }
    }
    return dib;
}

inline std::vector<std::uint8_t> BmpFile(const StoredPixels& pixels, bool topDown = false)
{
    const std::int32_t height = static_cast<std::int32_t>(pixels.rows.size());
    const std::vector<std::uint8_t> dib = DibBytes(pixels, topDown ? -height : height);
    std::vector<std::uint8_t> file = {'B', 'M'};
    Put32(file, static_cast<std::uint32_t>(14 + dib.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + 40 + 4 * pixels.palette.size()));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

// An icon file of one image: the colour rows and the AND-mask rows, both bottom-up.
inline std::vector<std::uint8_t> IcoFile(const StoredPixels& pixels, const ByteRows& mask)
{
    const std::int32_t height = static_cast<std::int32_t>(pixels.rows.size());
    const std::vector<std::uint8_t> dib = DibBytes(pixels, 2 * height, mask);
    std::vector<std::uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 1);
    file.push_back(static_cast<std::uint8_t>(pixels.width));
    file.push_back(static_cast<std::uint8_t>(height));
    file.push_back(static_cast<std::uint8_t>(pixels.palette.size()));
    file.push_back(0);
    Put16(file, 1);
    Put16(file, static_cast<std::uint32_t>(pixels.bitCount));
    Put32(file, static_cast<std::uint32_t>(dib.size()));
    Put32(file, 6 + 16);
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}
