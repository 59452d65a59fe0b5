// The Library window's lines: results under their column heads, places, a performance's instruments, totals, tags typed and shown.
#include "library_lines.h"

#include <gtest/gtest.h>

namespace {

LibraryEntry Entry(const char* name, int places, bool favourite)
{
    LibraryEntry entry;
    entry.name = name;
    entry.algorithm = 4;
    entry.places = places;
    entry.file = "/music/old.zip!banks/brass.syx";
    entry.bank = 2;
    entry.slot = 17;
    entry.favourite = favourite;
    entry.distance = 0.084f;
    return entry;
}

TEST(LibraryLines, AResultIsItsColumnsBetweenTabs)
{
    EXPECT_EQ(ResultLine(Entry("BRASS 1", 1, false), false), "BRASS 1\tALG 5\t1 place\tbrass.syx 2:17");
    EXPECT_EQ(ResultLine(Entry("BRASS 1", 1234, true), true), "BRASS 1 \u2605\tALG 5\t1,234 places\tbrass.syx 2:17\t92% alike");
    LibraryEntry performance = Entry("", 3, false);
    performance.kind = LibraryKind::Performance;
    performance.algorithm = -1;
    EXPECT_EQ(ResultLine(performance, false), "(no name)\t\t3 places\tbrass.syx 2:17");
}

TEST(LibraryLines, PlacesAreNamedUntilTheLineIsFull)
{
    LibraryRecord record;
    record.entry.name = "PAD";
    EXPECT_EQ(PlacesLine(record), "Found in no file now; kept for what you gave it.");
    for (int k = 1; k <= 20; ++k)
        record.places.push_back({k, "/banks/collection" + std::to_string(k) + ".syx", 1, k, k == 2 ? "WARM PAD" : "PAD", ""});
    const std::string line = PlacesLine(record);
    EXPECT_EQ(line.rfind("Found in 20 places: collection1.syx 1:1, collection2.syx 1:2 (WARM PAD), collection3.syx 1:3", 0), 0u) << line;
    EXPECT_NE(line.find(" more"), std::string::npos);
    EXPECT_LT(line.size(), 150u);
}

TEST(LibraryLines, InstrumentsThatPlayWithTheirVoices)
{
    InstrumentVoice first{1, 2, 4, "I05", LibraryEntry{}};
    first.voice->name = "Brass 1";
    const InstrumentVoice silent{2, 0, 40, "A09", std::nullopt};
    const InstrumentVoice preset{3, 1, 140, "D13", std::nullopt};
    EXPECT_EQ(InstrumentsLine({first, silent, preset}), "Plays: 1 I05 Brass 1, 3 D13");
    EXPECT_EQ(InstrumentsLine({silent}), "Plays no instrument.");
}

TEST(LibraryLines, TotalsAndTags)
{
    LibraryCounts counts;
    counts.records[0] = 100000;
    counts.records[1] = 24;
    counts.files = 1;
    EXPECT_EQ(CountsLine(counts), "100,000 voices, 24 performances, 0 effects from 1 file");
    counts.refusedFiles = 3;
    EXPECT_EQ(CountsLine(counts), "100,000 voices, 24 performances, 0 effects from 1 file; 3 files refused");
    EXPECT_EQ(Thousands(999), "999");
    EXPECT_EQ(Thousands(1000), "1,000");
    EXPECT_EQ(Thousands(-1234567), "-1,234,567");
    EXPECT_EQ(TagsText({"pad", "warm"}), "pad, warm");
    EXPECT_EQ(TagsOf("pad, warm,,x"), (std::vector<std::string>{"pad", " warm", "", "x"}));
    EXPECT_EQ(ShortFileName("/a/b.zip!c/d.syx"), "d.syx");
    EXPECT_EQ(ShortFileName("plain.syx"), "plain.syx");
}

}  // namespace
