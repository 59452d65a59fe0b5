// What makes a record one sound: the bytes compared and their fingerprint, and names as the instrument's display shows them.
#include "record_sound.h"

#include <gtest/gtest.h>

#include "library_fixture.h"

namespace {

TEST(RecordSound, AVoiceIsItsParametersNotItsName)
{
    const VoiceRecordBytes voice = MadeVoice(7, "BRASS 1");
    const Bytes sound = SoundBytes(LibraryKind::Voice, VoiceData(voice));
    ASSERT_EQ(sound.size(), 100u);
    struct Case {
        const char* change;
        std::size_t vced;      // a VCED byte changed (or 0xFF: none)
        std::size_t aced;      // an ACED byte changed (or 0xFF: none)
        bool sameSound;
    };
    for (const Case& c : {Case{"renamed", 77, 0xFF, true}, Case{"last name byte", 86, 0xFF, true},
                          Case{"the DX21's bytes", 90, 0xFF, true}, Case{"OP4 attack", 0, 0xFF, false},
                          Case{"algorithm", 52, 0xFF, false}, Case{"breath to EG bias", 76, 0xFF, false},
                          Case{"OP1 wave", 0xFF, 18, false}, Case{"foot to amplitude", 0xFF, 22, false}}) {
        VoiceRecordBytes other = voice;
        if (c.vced != 0xFF)
            other.vced[c.vced] ^= 1;
        if (c.aced != 0xFF)
            other.aced[c.aced] ^= 1;
        const Bytes otherSound = SoundBytes(LibraryKind::Voice, VoiceData(other));
        EXPECT_EQ(otherSound == sound, c.sameSound) << c.change;
        EXPECT_EQ(Fingerprint(LibraryKind::Voice, otherSound) == Fingerprint(LibraryKind::Voice, sound), c.sameSound) << c.change;
    }
}

TEST(RecordSound, PerformancesAndEffectsLeaveTheirNamesOut)
{
    Bytes performance(110, 5);
    Bytes renamed = performance;
    renamed[105] = 'X';
    EXPECT_EQ(SoundBytes(LibraryKind::Performance, performance), SoundBytes(LibraryKind::Performance, renamed));
    renamed[99] = 1;   // uTuneKey
    EXPECT_NE(SoundBytes(LibraryKind::Performance, performance), SoundBytes(LibraryKind::Performance, renamed));
    Bytes effect(65, 0);
    effect[60] = 'E';
    EXPECT_EQ(SoundBytes(LibraryKind::Effect, effect).size(), 55u);
    EXPECT_EQ(Fingerprint(LibraryKind::Effect, Bytes(55, 0)), Fingerprint(LibraryKind::Effect, SoundBytes(LibraryKind::Effect, effect)));
    EXPECT_NE(Fingerprint(LibraryKind::Effect, Bytes(55, 0)), Fingerprint(LibraryKind::Performance, Bytes(55, 0)))
        << "the kind is part of the fingerprint";
    EXPECT_TRUE(SoundBytes(LibraryKind::Voice, Bytes(93, 0)).empty()) << "a voice without its ACED part is no voice data";
}

TEST(RecordSound, NamesShowAsTheDisplayShowsThem)
{
    struct Case {
        Bytes bytes;
        const char* shown;
    };
    for (const Case& c : {Case{TextBytes("E.PIANO   "), "E.PIANO"}, Case{{'Y', 0x5C, 'E', 'N'}, "Y\u00A5EN"},
                          Case{{'A', 0x7E, 'B', 0x7F}, "A\u2192B\u2190"}, Case{{0x01, 'X', 0x1F}, " X"},
                          Case{{0xC1, 0xE2}, "Ab"}}) {
        EXPECT_EQ(InstrumentText(c.bytes), c.shown);
    }
    Bytes effect(65, 0);
    effect[55] = 'D';
    effect[56] = 'L';
    effect[57] = 0;
    effect[58] = 'Z';
    EXPECT_EQ(InstrumentText(NameBytes(LibraryKind::Effect, effect)), "DL") << "an effect's name ends at its 0";
}

}  // namespace
