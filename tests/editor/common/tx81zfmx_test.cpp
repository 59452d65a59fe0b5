// Tests of the operator slot function, the frequency table and texts, and the initial edit voice.
#include "tx81zfmx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "initvoice.h"
#include "tx81zfil.h"

namespace {

TEST(OperatorSlot, Fix_MapsScreenOperatorToRecordSlot)
{
    const struct {
        int ix;
        int slot;
    } cases[] = {{0, 3}, {1, 1}, {2, 2}, {3, 0}, {4, 3}, {5, 3}, {-1, 3}, {1000, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(fix(c.ix), c.slot) << "ix " << c.ix;
}

TEST(FrequencyTable, HasTheInstrumentsShape)
{
    EXPECT_EQ(freq_matrix[0][0], 50);
    EXPECT_EQ(freq_matrix[49][7], 1753);
    EXPECT_EQ(freq_matrix[63][0], 2595);
    EXPECT_EQ(freq_matrix[63][15], 2757);
    for (int row = 0; row < 64; ++row) {
        SCOPED_TRACE(row);
        const int columns = row < 4 ? 8 : 16;
        for (int fine = columns; fine < 16; ++fine)
            EXPECT_EQ(freq_matrix[row][fine], 0) << "fine " << fine;
        // From fine 1 on every row climbs by 6 to 11 hundredths per step; a
        // mistyped digit breaks that.
        for (int fine = 2; fine < columns; ++fine) {
            const int step = freq_matrix[row][fine] - freq_matrix[row][fine - 1];
            EXPECT_TRUE(step >= 6 && step <= 11) << "fine " << fine << " step " << step;
        }
        if (row > 0) {
            EXPECT_GE(freq_matrix[row][0], freq_matrix[row - 1][0]);
        }
    }
}

TEST(FrequencyText, FreqString_ShowsTheRatioAsTheInstrumentDoes)
{
    const struct {
        int crs, fine;
        const char* text;
    } cases[] = {
        {0, 9, "  .50"},   // a fine step row 0 lacks shows its fine 0 ratio
        {0, 7, "  .93"},   {0, 0, "  .50"},   {3, 15, "  .87"},  {4, 0, " 1.00"},
        {63, 15, "27.57"}, {53, 13, "20.11"}, {49, 7, "17.53"},  {49, 6, "17.44"},
        {49, 8, "17.62"},  {31, 0, "10.00"},
    };
    for (const auto& c : cases) {
        char buf[6];
        EXPECT_STREQ(freq_string(buf, static_cast<char>(c.crs), static_cast<char>(c.fine)), c.text)
            << "coarse " << c.crs << " fine " << c.fine;
        EXPECT_EQ(freq_string(buf, static_cast<char>(c.crs), static_cast<char>(c.fine)), buf);
    }
}

TEST(FrequencyText, FreqStringFixed_ShowsHertz)
{
    const struct {
        int range, crs, fine;
        const char* text;
    } cases[] = {
        {0, 0, 12, "   15Hz"},  // coarse 0..3 count fine up to 7 only
        {0, 0, 0, "    8Hz"},    {0, 3, 7, "   15Hz"},   {0, 5, 3, "   19Hz"},
        {0, 4, 0, "   16Hz"},    {0, 7, 15, "   31Hz"},  {0, 63, 15, "  255Hz"},
        {1, 8, 1, "   66Hz"},    {3, 20, 2, "  656Hz"},  {7, 0, 0, " 1024Hz"},
        {7, 63, 15, "32640Hz"},
    };
    for (const auto& c : cases) {
        char buf[8];
        EXPECT_STREQ(freq_string_fixed(buf, static_cast<char>(c.range), static_cast<char>(c.crs),
                                       static_cast<char>(c.fine)),
                     c.text)
            << "range " << c.range << " coarse " << c.crs << " fine " << c.fine;
    }
}

// A damaged record may hold any byte: only the low bits count, and the text
// never outgrows the buffer the header documents.
TEST(FrequencyText, AnyByte_UsesTheLowBitsAndStaysInItsBuffer)
{
    constexpr char GUARD = '#';
    for (int crs = -128; crs < 128; ++crs) {
        for (int fine = -128; fine < 128; ++fine) {
            char buf[16], in_range[16];
            std::memset(buf, GUARD, sizeof buf);
            freq_string(buf, static_cast<char>(crs), static_cast<char>(fine));
            freq_string(in_range, static_cast<char>(crs & 63), static_cast<char>(fine & 15));
            ASSERT_STREQ(buf, in_range) << "coarse " << crs << " fine " << fine;
            ASSERT_EQ(std::string(buf + 6, 10), std::string(10, GUARD));
        }
    }
    for (int range = -128; range < 128; ++range) {
        for (int crs = -128; crs < 128; ++crs) {
            for (int fine : {-128, -1, 0, 7, 8, 15, 16, 127}) {
                char buf[16], in_range[16];
                std::memset(buf, GUARD, sizeof buf);
                freq_string_fixed(buf, static_cast<char>(range), static_cast<char>(crs), static_cast<char>(fine));
                freq_string_fixed(in_range, static_cast<char>(range & 7), static_cast<char>(crs & 63),
                                  static_cast<char>(fine & 15));
                ASSERT_STREQ(buf, in_range) << "range " << range << " coarse " << crs << " fine " << fine;
                ASSERT_EQ(std::string(buf + 8, 8), std::string(8, GUARD));
            }
        }
    }
}

TEST(FrequencyText, Freq_ReadsTheScreenOperatorsSlotAndMode)
{
    VCED v{};
    ACED a{};
    v.op[0].freq = 4;   // OP4: 1.00
    v.op[1].freq = 8;   // OP2: 2.00
    v.op[2].freq = 13;  // OP3: 4.00
    v.op[3].freq = 16;  // OP1: 5.00, fine 2: 5.12
    a.op[3].fine = 2;

    const struct {
        int i;
        const char* text;
    } ratio_cases[] = {{0, " 5.12"}, {1, " 2.00"}, {2, " 4.00"}, {3, " 1.00"}, {7, " 5.12"}};
    for (const auto& c : ratio_cases) {
        char astr[8];
        freq(astr, c.i, &v, &a);
        EXPECT_STREQ(astr, c.text) << "screen operator " << c.i;
    }

    // OP2 in fixed mode: range 2, coarse 8, fine 3 -> 4 x (16 x 2 + 3) Hz.
    a.op[1].fix = 1;
    a.op[1].fixrg = 2;
    a.op[1].fine = 3;
    char astr[8];
    freq(astr, 1, &v, &a);
    EXPECT_STREQ(astr, "  140Hz");
    freq(astr, 0, &v, &a);
    EXPECT_STREQ(astr, " 5.12");
}

TEST(InitialVoice, IsDefaultOrgWithItsOperatorsInSlotOrder)
{
    const VCED& v = INITIAL_VCED;
    const ACED& a = INITIAL_ACED;
    EXPECT_EQ(std::string(v.voicename, 10), "DEFAULTORG");
    EXPECT_EQ(v.alg, 7);
    EXPECT_EQ(v.fbl, 3);
    EXPECT_EQ(v.lfs, 36);
    EXPECT_EQ(v.amd, 20);
    EXPECT_EQ(v.lfw, 2);
    EXPECT_EQ(v.pms, 6);
    EXPECT_EQ(v.trps, 24);
    EXPECT_EQ(v.pbr, 0);
    EXPECT_EQ(v.bcebias, 0);
    EXPECT_EQ(std::memcmp(v.dx21_only, "\x63\x63\x63\x32\x32\x32", 6), 0);
    EXPECT_EQ(a.rev, 5);

    const struct {
        int screen_operator;
        const char* ratio;
        int det, opw;
    } operators[] = {{0, "12.00", 2, 2}, {1, " 8.00", 2, 4}, {2, " 2.00", 4, 2}, {3, "12.00", 4, 3}};
    for (const auto& c : operators) {
        SCOPED_TRACE(c.screen_operator);
        const int slot = fix(c.screen_operator);
        char astr[8];
        freq(astr, c.screen_operator, const_cast<VCED*>(&v), const_cast<ACED*>(&a));
        EXPECT_STREQ(astr, c.ratio);
        EXPECT_EQ(v.op[slot].det, c.det);
        EXPECT_EQ(a.op[slot].opw, c.opw);
        EXPECT_EQ(v.op[slot].ar, 31);
        EXPECT_EQ(v.op[slot].rr, 9);
        EXPECT_EQ(v.op[slot].d1l, 15);
        EXPECT_EQ(v.op[slot].ame, 1);
        EXPECT_EQ(v.op[slot].out, 90);
        EXPECT_EQ(a.op[slot].fix, 0);
    }
}

}  // namespace
