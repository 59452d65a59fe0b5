// Tests of the micro-tuning tables on the link: key changes paced in real time, the dumps, and the check of what the instrument kept.
#include "microtune_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>

#include "answer_hints.h"
#include "bank_transfer.h"
#include "link_fixture.h"
#include "profile.h"
#include "scratch_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

class MicroTuneLinkTest : public LinkTest {
protected:
    ScratchDir home;   // its own profile: "Verify bank sends" as it comes

    static MicroOctaveTable instrumentOctave()
    {
        MicroOctaveTable table;
        std::memcpy(table.data(), synth().state().microOctave.data(), sizeof table);
        return table;
    }
};

// Four changes one after the other on a link as slow as a real port: each
// starts no sooner than the pace after the one before, whatever else delays it.
TEST_F(MicroTuneLinkTest, KeyChangesArePacedForTheInstrumentsInput)
{
    std::vector<Clock::time_point> at;
    TheMachine().wireLog().setListener([&](const WireLog::Message& message) {
        if (message.size() == 9)
            at.push_back(Clock::now());
    });
    TheMachine().setRealTime(true);
    for (int key = 0; key < 4; ++key)
        SendMicroTuneKey(MicroTableKind::Octave, key, {static_cast<std::uint8_t>(60 + key), 5});
    TheMachine().setRealTime(false);
    TheMachine().wireLog().setListener({});
    ASSERT_EQ(at.size(), 4u);
    constexpr auto DRAIN_SPREAD = std::chrono::milliseconds(2);   // the interface drained before each message
    for (std::size_t k = 1; k < at.size(); ++k)
        EXPECT_GE(at[k] - at[k - 1], MICRO_TUNE_PACE - DRAIN_SPREAD) << "change " << k;
    EXPECT_EQ(wire().front(), "F0 43 10 10 7D 00 3C 05 F7");
    EXPECT_EQ(instrumentOctave()[3], (MicroTuneEntry{63, 5}));
}

TEST_F(MicroTuneLinkTest, OnlyTheKeysThatDifferAreSent)
{
    MicroFullTable before = MicroEqualFull();
    MicroFullTable now = before;
    now[0] = {20, 1};
    now[127] = {100, 2};
    EXPECT_EQ(SendMicroTuneChanges(MicroTableKind::Full, before, now), 2);
    EXPECT_EQ(wire(), (std::vector<std::string>{"F0 43 10 10 7E 00 14 01 F7", "F0 43 10 10 7E 7F 64 02 F7"}));
}

TEST_F(MicroTuneLinkTest, TheCheckSaysWhatTheInstrumentDidNotKeep)
{
    MicroOctaveTable sent = MicroEqualOctave();
    sent[0] = {59, 63};
    sent[11] = {72, 1};
    sent[5] = {65, 9};
    struct Case {
        const char* what;
        std::function<void()> setUp;
        int answer;
        std::vector<std::string> boxes;
        const char* result;
        int checked;
    };
    const Case cases[] = {
        {"kept", [&] { std::memcpy(synth().state().microOctave.data(), sent.data(), sizeof sent); }, IDOK, {},
         "TX81Z holds the octave table", 1},
        {"lost on the way",
         [&] {
             MicroOctaveTable lost = sent;
             lost[0] = {60, 0};
             lost[11] = {71, 0};
             std::memcpy(synth().state().microOctave.data(), lost.data(), sizeof lost);
         },
         IDOK,
         {"MicroTune | The TX81Z did not take 2 of the 12 keys of the octave table: C, H.\nIts memory protection is "
          "off, so the table most likely did not arrive whole: check the MIDI cable to the TX81Z and that nothing else "
          "sends on it, then send again."},
         "The TX81Z did not take 2 of the 12 keys of the octave table: C, H.", 2},
        {"protected, Cancel", [] { synth().setMemoryProtect(true); }, IDCANCEL,
         {"MicroTune | The TX81Z ignored the table: its memory protection is on. Switch it off and send again?"},
         "The TX81Z kept its own table: its memory protection is on.", 2},
        {"no answer", [] { synth().setPowered(false); }, IDOK,
         {std::string("Error Situation | Cannot receive the table back to check it") + NO_ANSWER_HINT}, "", 2},
    };
    for (const Case& c : cases) {
        synth().setPowered(true);
        synth().setMemoryProtect(false);
        std::memcpy(synth().state().microOctave.data(), MicroEqualOctave().data(), sizeof sent);
        c.setUp();
        TheHeadlessBackend().clearBoxes();
        TheHeadlessBackend().clearAnswers();
        TheHeadlessBackend().queueAnswer(c.answer);
        const MicroTableSent table{MicroTableKind::Octave, sent};
        std::string result = "unchanged";
        EXPECT_EQ(CheckMicroTables(std::span(&table, 1), result), c.checked) << c.what;
        EXPECT_EQ(boxes(), c.boxes) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
    // With "Verify bank sends" off nothing is asked.
    WriteProfileString("Wexo", VERIFY_SEND_KEY, "0");
    wire();
    const MicroTableSent table{MicroTableKind::Octave, sent};
    std::string result;
    EXPECT_EQ(CheckMicroTables(std::span(&table, 1), result), 1);
    EXPECT_TRUE(wire().empty());
}

} // namespace
