// Tests of the letter-case helpers: names matched and sorted with case ignored, Latin-1 bytes taken as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "letter_case.h"

TEST(LetterCase, NamesMatchWithCaseIgnoredAndLatin1BytesAsTheyAre)
{
    EXPECT_TRUE(SameTextIgnoringCase("Voice1", "VOICE1"));
    EXPECT_FALSE(SameTextIgnoringCase("VOICE1", "VOICE"));
    EXPECT_FALSE(SameTextIgnoringCase("VOICE1", "VOICE2"));
    EXPECT_TRUE(SameTextIgnoringCase("Gr\xE4tsche", "GR\xE4TSCHE"));   // typed on the screen in Latin-1
    EXPECT_FALSE(SameTextIgnoringCase("\xE4", "\xC4"));               // only ASCII letters change case here
    EXPECT_EQ(UpperCase("piano \xE9t\xE9"), "PIANO \xE9T\xE9");
    EXPECT_EQ(LowerCase("WAVE8.BMP"), "wave8.bmp");
    EXPECT_TRUE(StartsWithIgnoringCase("GrandPiano", "grand"));
    EXPECT_FALSE(StartsWithIgnoringCase("Gr", "grand"));
}

TEST(LetterCase, SortingIgnoresCaseAndPutsLatin1AfterAscii)
{
    std::vector<std::string> names = {"\xC4rger.vce", "brass.VCE", "Alpha.vce", "alpha2.vce", "Zoo.vce"};
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return LessIgnoringCase(a, b); });
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha.vce", "alpha2.vce", "brass.VCE", "Zoo.vce", "\xC4rger.vce"}));
}
