// Tests of the BMP and ICO decoders: pixel colours at every depth, row order, an icon's mask, and damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "image_bytes.h"
#include "image_file.h"

namespace {

constexpr std::uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, WHITE = 0xFFFFFF, BLACK = 0;

// 24 bits per pixel, 3 wide so that each row carries padding: bottom row blue green red, top row white black white.
StoredPixels ThreeByTwo()
{
    return {3, 24, {}, {{0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF}}};
}

TEST(DecodeBmp, BottomUpRowsComeOutTopFirst)
{
    const Image image = DecodeBmp(BmpFile(ThreeByTwo()));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{WHITE, BLACK, WHITE, BLUE, GREEN, RED}));
}

TEST(DecodeBmp, TopDownRowsStayInOrder)
{
    const Image image = DecodeBmp(BmpFile(ThreeByTwo(), true));
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{BLUE, GREEN, RED, WHITE, BLACK, WHITE}));
}

struct DepthCase {
    const char* name;
    StoredPixels pixels;
    std::vector<std::uint32_t> expected;
};

void PrintTo(const DepthCase& depth, std::ostream* out) { *out << depth.name; }

class PaletteDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(PaletteDepthTest, IndicesGoThroughThePalette)
{
    const Image image = DecodeBmp(BmpFile(GetParam().pixels));
    EXPECT_EQ(image.width, GetParam().pixels.width);
    EXPECT_EQ(image.pixels, GetParam().expected);
}

const std::vector<std::uint32_t> PALETTE = {0x112233, 0x445566, 0x778899};

INSTANTIATE_TEST_SUITE_P(
    Depths, PaletteDepthTest,
    ::testing::Values(DepthCase{"one_bit", {9, 1, {BLACK, WHITE}, {{0b10100000, 0b10000000}}},
                                {WHITE, BLACK, WHITE, BLACK, BLACK, BLACK, BLACK, BLACK, WHITE}},
                      DepthCase{"four_bits", {3, 4, PALETTE, {{0x21, 0x00}}}, {0x778899, 0x445566, 0x112233}},
                      DepthCase{"eight_bits", {3, 8, PALETTE, {{1, 2, 0}}}, {0x445566, 0x778899, 0x112233}},
                      DepthCase{"index_past_palette", {2, 8, PALETTE, {{7, 2}}}, {BLACK, 0x778899}}),
    [](const auto& depth) { return std::string(depth.param.name); });

TEST(DecodeBmp, DamagedOrForeignFilesGiveAnEmptyImage)
{
    const std::vector<std::uint8_t> good = BmpFile(ThreeByTwo());
    ASSERT_EQ(DecodeBmp(good).width, 3);
    for (std::size_t length : {std::size_t{0}, std::size_t{10}, std::size_t{14}, std::size_t{40}, std::size_t{54},
                               good.size() - 1}) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        const Image image = DecodeBmp(cut);
        EXPECT_EQ(image.width, 0) << length;
        EXPECT_TRUE(image.pixels.empty()) << length;
    }
    struct Damage {
        std::size_t offset;
        std::uint8_t value;
        const char* what;
    };
    for (const Damage& d : {Damage{0, 'X', "signature"}, Damage{14 + 14, 16, "16 bits per pixel"},
                            Damage{14 + 16, 1, "compressed"}, Damage{14 + 12, 2, "two planes"},
                            Damage{14 + 4, 0, "no width"}}) {
        std::vector<std::uint8_t> bad = good;
        bad[d.offset] = d.value;
        EXPECT_EQ(DecodeBmp(bad).width, 0) << d.what;
    }
}

// A 2 x 2 icon, 4 bits per pixel: bottom row red green, top row blue white; the mask leaves out
// the bottom right and the top left pixel.
std::vector<std::uint8_t> TwoByTwoIcon()
{
    const StoredPixels pixels{2, 4, {RED, GREEN, BLUE, WHITE}, {{0x01}, {0x23}}};
    return IcoFile(pixels, {{0b01000000}, {0b10000000}});
}

TEST(DecodeIco, MaskedPixelsBecomeTransparent)
{
    const Image image = DecodeIco(TwoByTwoIcon());
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);   // the header's height counts the mask too
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{IMAGE_TRANSPARENT, WHITE, RED, IMAGE_TRANSPARENT}));
}

TEST(DecodeIco, TruncatedIconGivesAnEmptyImage)
{
    const std::vector<std::uint8_t> good = TwoByTwoIcon();
    ASSERT_EQ(DecodeIco(good).width, 2);
    for (std::size_t length : {std::size_t{0}, std::size_t{6}, std::size_t{22}, std::size_t{22 + 40},
                               good.size() - 4, good.size() - 1}) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(DecodeIco(cut).width, 0) << length;
    }
    std::vector<std::uint8_t> notAnIcon = good;
    notAnIcon[2] = 2;   // a cursor file
    EXPECT_EQ(DecodeIco(notAnIcon).width, 0);
}

} // namespace
