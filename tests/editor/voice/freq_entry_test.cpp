// Tests of typed frequencies: the number in the text, the nearest ratio of the table, the nearest fixed frequency and its range.
#include <gtest/gtest.h>

#include "freq_entry.h"

namespace {

struct RatioCase {
    double ratio;
    FrequencyChoice nearest;
};

const RatioCase RATIO_CASES[] = {
    {2.00, {0, 8, 0}},     {1.00, {0, 4, 0}},   {0.50, {0, 0, 0}},     {0.0, {0, 0, 0}},
    {27.57, {0, 63, 15}},  {100.0, {0, 63, 15}}, {20.11, {0, 53, 13}}, {3.14, {0, 11, 0}},
    {1.41, {0, 5, 0}},     {0.93, {0, 0, 7}},
    {2.03, {0, 5, 7}},     // 2.02 of coarse 5 lies nearer than 2.00
    {2.045, {0, 7, 3}},    // 2.05 of coarse 7 nearer than 2.06 of coarse 8
};

TEST(FrequencyEntry, ARatioChoosesTheNearestOfTheTable)
{
    for (const RatioCase& c : RATIO_CASES)
        EXPECT_EQ(NearestRatio(c.ratio), c.nearest) << c.ratio;
}

struct FixedCase {
    double hertz;
    int rangeNow;
    FrequencyChoice nearest;
};

// 440 Hz is 55 x 8 (range 3), 110 x 4 (range 2) and 220 x 2 (range 1): the range in use wins, else the lowest.
const FixedCase FIXED_CASES[] = {
    {440, 0, {1, 52, 12}}, {440, 3, {3, 12, 7}}, {440, 2, {2, 24, 14}}, {15, 0, {0, 0, 7}},
    {8, 5, {0, 0, 0}},     {100000, 0, {7, 60, 15}}, {255, 0, {0, 60, 15}}, {19, 4, {0, 4, 3}},
};

TEST(FrequencyEntry, HertzChooseTheNearestFixedFrequencyKeepingTheRangeWhereTheyCan)
{
    for (const FixedCase& c : FIXED_CASES)
        EXPECT_EQ(NearestFixed(c.hertz, c.rangeNow), c.nearest) << c.hertz << " Hz from range " << c.rangeNow;
}

TEST(FrequencyEntry, TheNumberIsTakenFromTheTextAsTheDisplayWritesIt)
{
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {"2.00", true, 2.0}, {" .50", true, 0.5}, {"440Hz", true, 440}, {"  768 Hz", true, 768}, {"7", true, 7},
        {"", false, 0},      {"Hz", false, 0},    {"-2", false, 0},     {"x1", false, 0},
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(ParseFrequency(c.text, value), c.number) << c.text;
        if (c.number)
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -1) << c.text << ": untouched";
    }
}

} // namespace
