// Finding in the library: names while they are typed and the filters, the nearest voices, duplicates, what the musician gives a voice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "library_fixture.h"
#include "voice_distance.h"

namespace {

std::vector<std::string> Names(const std::vector<LibraryEntry>& entries)
{
    std::vector<std::string> names;
    for (const LibraryEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

// A library of one bank of voices with these names (the rest of the bank
// "FILL01".."FILLnn"), each voice its own sound, imported from bank.syx.
class FindTest : public ::testing::Test {
protected:
    void Make(const std::vector<std::string>& names)
    {
        std::vector<VoiceRecordBytes> voices;
        for (std::size_t k = 0; k < 32; ++k) {
            char fill[11];
            std::snprintf(fill, sizeof fill, "FILL%02zu", k);
            voices.push_back(MadeVoice(static_cast<std::uint32_t>(900 + k), k < names.size() ? names[k] : fill));
        }
        Import("bank.syx", voices);
    }
    void Import(const std::string& name, const std::vector<VoiceRecordBytes>& voices)
    {
        const std::string file = folder.write(name, VoiceBankFile(voices));
        if (!library)
            library = OpenLibrary(folder.file("library.sqlite"));
        library->Import({file});
    }
    std::int64_t Id(const std::string& place) { return library->RecordAt(place).value_or(-1); }
    std::vector<std::string> Found(LibraryFilter filter) { return Names(library->Find(filter)); }
    static LibraryFilter Text(const std::string& text)
    {
        LibraryFilter filter;
        filter.text = text;
        return filter;
    }

    TempFolder folder;
    std::unique_ptr<Library> library;
};

TEST_F(FindTest, NamesThatBeginWithTheTextComeFirstThenThoseThatHoldIt)
{
    Make({"Glass Bell", "BELL TREE", "tubular", "BRIGHTBELL", "bell", "Bellows", "B_ELL", "100%BELL"});
    struct Case {
        std::string text;
        std::vector<std::string> found;
    };
    for (const Case& c : {Case{"bell", {"bell", "BELL TREE", "Bellows", "100%BELL", "BRIGHTBELL", "Glass Bell"}},
                          Case{"BELL T", {"BELL TREE"}}, Case{"tub", {"tubular"}}, Case{"_", {"B_ELL"}},
                          Case{"%", {"100%BELL"}}, Case{"xyz", {}}}) {
        EXPECT_EQ(Found(Text(c.text)), c.found) << c.text;
    }
    LibraryFilter few = Text("bell");
    few.limit = 2;
    EXPECT_EQ(Found(few), (std::vector<std::string>{"bell", "BELL TREE"}));
    EXPECT_EQ(library->Find(Text("")).size(), 32u) << "no text: every voice";
}

TEST_F(FindTest, FiltersNarrowTheResults)
{
    Make({"ALPHA", "BETA", "GAMMA"});
    std::vector<VoiceRecordBytes> other = MadeVoices(5000, "OTHER");
    Import("elsewhere/other.syx", other);
    const std::int64_t alpha = Id("bank.syx:1:1"), beta = Id("bank.syx:1:2");
    ASSERT_TRUE(library->SetFavourite(alpha, true));
    ASSERT_TRUE(library->SetTags(beta, {" pad ", "warm", "pad", ""}));
    ASSERT_TRUE(library->SetHidden(Id("bank.syx:1:3"), true));

    LibraryFilter favourites;
    favourites.favouritesOnly = true;
    EXPECT_EQ(Found(favourites), std::vector<std::string>{"ALPHA"});
    LibraryFilter tagged;
    tagged.tag = "PAD";
    EXPECT_EQ(Found(tagged), std::vector<std::string>{"BETA"}) << "tags in any case";
    EXPECT_EQ(library->Record(beta)->tags, (std::vector<std::string>{"pad", "warm"}));
    EXPECT_EQ(library->Tags(), (std::vector<std::string>{"pad", "warm"}));
    LibraryFilter hidden;
    hidden.hiddenOnly = true;
    EXPECT_EQ(Found(hidden), std::vector<std::string>{"GAMMA"});
    EXPECT_TRUE(Found(Text("GAMMA")).empty()) << "a hidden voice is left out";
    LibraryFilter inFile;
    inFile.inFile = "elsewhere";
    EXPECT_EQ(library->Find(inFile).size(), 32u);
    LibraryFilter algorithm;
    algorithm.algorithm = MadeVoice(900, "").vced[52];
    for (const LibraryEntry& entry : library->Find(algorithm))
        EXPECT_EQ(entry.algorithm, algorithm.algorithm);
    EXPECT_FALSE(library->Find(algorithm).empty());
    ASSERT_TRUE(library->SetComment(alpha, "the bright one"));
    EXPECT_EQ(library->Record(alpha)->comment, "the bright one");
}

TEST_F(FindTest, SimilarRanksTheNearestVoicesFirst)
{
    // A voice and others changed by more and more: the nearest is the one changed least.
    VoiceRecordBytes base = MadeVoice(1, "BASE");
    for (std::size_t at : {0u, 1u, 13u, 26u})
        base.vced[at] = 10;   // attack and decay rates away from both ends
    base.vced[52] = 2;
    auto changed = [&base](const char* name, std::initializer_list<std::pair<std::size_t, int>> changes) {
        VoiceRecordBytes voice = base;
        std::copy_n(name, std::strlen(name), voice.vced.begin() + 77);
        for (const auto& [at, by] : changes)
            voice.vced[at] = static_cast<std::uint8_t>(voice.vced[at] + by);
        return voice;
    };
    const VoiceRecordBytes envelopes = changed("ENVELOPES ", {{0, 15}, {1, 15}, {13, 15}, {26, 15}});
    std::vector<VoiceRecordBytes> voices = {
        base,
        envelopes,
        changed("NEAR      ", {{0, 1}}),
        changed("OTHER ALG ", {{52, 3}}),   // a choice: weighs as three parameters end to end
        changed("MIDDLE    ", {{0, 4}, {13, 4}}),
        changed("HIDDEN    ", {{1, 1}}),
    };
    voices.resize(32, envelopes);
    Import("similar.syx", voices);
    ASSERT_TRUE(library->SetHidden(Id("similar.syx:1:6"), true));
    const std::vector<LibraryEntry> similar = library->Similar(Id("similar.syx:1:1"), 10);
    EXPECT_EQ(Names(similar), (std::vector<std::string>{"NEAR", "MIDDLE", "ENVELOPES", "OTHER ALG"}))
        << "nearest first; the voice itself and the hidden one left out";
    for (std::size_t k = 1; k < similar.size(); ++k)
        EXPECT_LT(similar[k - 1].distance, similar[k].distance);
    ASSERT_FALSE(similar.empty());
    EXPECT_GT(similar[0].distance, 0.0f);
    EXPECT_EQ(library->Similar(Id("similar.syx:1:1"), 2).size(), 2u);
    EXPECT_TRUE(library->Similar(-5, 4).empty());
}

TEST(VoiceDistance, IsZeroForTheSameSoundAndOneAtOppositeEnds)
{
    Bytes low(100, 0), high(100, 0);
    EXPECT_EQ(VoiceDistance(low, low), 0.0f);
    // Every numeric parameter at its top, every choice different.
    for (std::size_t k = 0; k < 4; ++k) {
        const int vcedTops[13] = {31, 31, 31, 15, 15, 99, 3, 7, 1, 7, 99, 63, 6};
        for (std::size_t f = 0; f < 13; ++f)
            high[13 * k + f] = static_cast<std::uint8_t>(vcedTops[f]);
        const int acedTops[5] = {1, 7, 15, 7, 3};
        for (std::size_t f = 0; f < 5; ++f)
            high[77 + 5 * k + f] = static_cast<std::uint8_t>(acedTops[f]);
    }
    const std::pair<std::size_t, int> wide[] = {{52, 7}, {53, 7}, {54, 99}, {55, 99}, {56, 99}, {57, 99}, {59, 3}, {60, 7},
                                                {61, 3}, {62, 48}, {63, 1}, {64, 12}, {66, 99}, {97, 7}};
    for (const auto& [at, value] : wide)
        high[at] = static_cast<std::uint8_t>(value);
    EXPECT_NEAR(VoiceDistance(low, high), 1.0f, 1e-6);
    high[0] = 120;   // beyond the range: its end
    EXPECT_NEAR(VoiceDistance(low, high), 1.0f, 1e-6);
    EXPECT_EQ(VoiceDistance(low, Bytes(99, 0)), 1.0f);
}

TEST_F(FindTest, DuplicatesAreVoicesInSeveralPlacesAndNamesThatSoundDifferent)
{
    std::vector<VoiceRecordBytes> first = MadeVoices(10, "DUP");
    std::vector<VoiceRecordBytes> second = MadeVoices(2000, "NEW");
    second[0] = first[0];                    // DUP00 in both files
    second[1] = first[1];
    std::copy_n("PIANO     ", 10, first[5].vced.begin() + 77);
    std::copy_n("piano     ", 10, second[7].vced.begin() + 77);   // the same name, another sound
    Import("one.syx", first);
    Import("two.syx", second);
    std::vector<VoiceRecordBytes> third = MadeVoices(3000, "TRI");
    third[0] = first[1];
    Import("three.syx", third);
    const LibraryDuplicates duplicates = library->Duplicates(LibraryKind::Voice);
    ASSERT_GE(duplicates.severalPlaces.size(), 2u);
    EXPECT_EQ(duplicates.severalPlaces[0].name, "DUP01");
    EXPECT_EQ(duplicates.severalPlaces[0].places, 3);
    EXPECT_EQ(duplicates.severalPlaces[1].name, "DUP00");
    bool pianos = false;
    for (const std::vector<LibraryEntry>& group : duplicates.sameNameDifferent)
        if (group.size() == 2 && group[0].name == "PIANO" && group[1].name == "piano")
            pianos = true;
    EXPECT_TRUE(pianos);
}

}  // namespace
