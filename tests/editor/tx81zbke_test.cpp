// Tests of the default effect bank.
#include "tx81zbke.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "record_bytes.h"

namespace {

TEST(EffectBank, InitEff_WritesTheDefaultEffectIntoEveryByteOfEverySlot)
{
    // ef1t 0, ef1p 24, ef1f 3, ef1l 50, ef2s 0, ef2d 0, ef2r 20; twelve chords
    // 24 31 36 40; the name "Effect:01" and a zero byte.
    std::string first = "00 18 03 32 00 00 14";
    for (int key = 0; key < 12; ++key)
        first += " 18 1f 24 28";
    first += " 45 66 66 65 63 74 3a 30 31 00";

    EFFBNK bank[NUMEFFECTS + 1];
    std::memset(bank, 0xFF, sizeof bank);
    init_eff(bank);

    EXPECT_EQ(Hex(BytesOf(bank[0])), first);
    for (int i = 0; i < NUMEFFECTS; ++i) {
        SCOPED_TRACE(i);
        char name[32];
        std::snprintf(name, sizeof name, "Effect:%02d", i + 1);
        EXPECT_EQ(std::string(bank[i].EffName, sizeof bank[i].EffName), std::string(name, 10));
        EXPECT_EQ(bank[i].EffName[9], '\0');
        EXPECT_EQ(std::memcmp(&bank[i].eff, &bank[0].eff, sizeof(EFFBD)), 0);
    }
    EXPECT_EQ(BytesOf(bank[NUMEFFECTS]), Bytes(sizeof(EFFBNK), 0xFF)) << "wrote past the last slot";
}

TEST(EffectBank, InitEff_NamesTheTenthAndLastSlots)
{
    EFFBNK bank[NUMEFFECTS];
    init_eff(bank);
    EXPECT_STREQ(bank[9].EffName, "Effect:10");
    EXPECT_STREQ(bank[31].EffName, "Effect:32");
}

}  // namespace
