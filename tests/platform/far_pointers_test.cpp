// Tests of the far-pointer table: a token is good while its send runs and null after, and too many alive at once stop the program.
#include <gtest/gtest.h>

#include "far_pointers.h"
#include "user.h"

TEST(FarPointers, TokenGivesItsPointerUntilItsScopeEndsAndNullAfter)
{
    int first = 1;
    int second = 2;
    LPARAM outer = 0;
    LPARAM inner = 0;
    const std::size_t before = LiveFarPointers();
    {
        const FarPointerScope send;
        outer = FarPointer(&first);
        {
            const FarPointerScope nested;
            inner = FarPointer(&second);
            EXPECT_EQ(FarPointerTarget(inner), &second);
        }
        EXPECT_EQ(FarPointerTarget(inner), nullptr);
        EXPECT_EQ(FarPointerTarget(outer), &first);
        // The slot the nested send let go of serves again, under a token of its own.
        const LPARAM again = FarPointer(&second);
        EXPECT_NE(again, inner);
        EXPECT_EQ(FarPointerTarget(again), &second);
        EXPECT_EQ(FarPointerTarget(inner), nullptr);
    }
    EXPECT_EQ(FarPointerTarget(outer), nullptr);
    EXPECT_EQ(LiveFarPointers(), before);
    EXPECT_EQ(FarPointer(nullptr), 0);
    EXPECT_EQ(FarPointerTarget(0), nullptr);
    EXPECT_EQ(FarPointerTarget(-5), nullptr);
}

TEST(FarPointersDeathTest, MoreAliveAtOnceThanTheTableHoldsStopsTheProgram)
{
    int value = 0;
    EXPECT_DEATH(
        {
            const FarPointerScope send;
            for (std::size_t k = 0; k <= LIVE_FAR_POINTERS; ++k)
                FarPointer(&value);
        },
        "far pointers alive at once");
}
