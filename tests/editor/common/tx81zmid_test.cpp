// Tests of the MIDI link: dump frames, requests, checks of answers, time-outs and dump files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "answer_hints.h"
#include "initvoice.h"
#include "link_fixture.h"
#include "problem.h"
#include "profile.h"
#include "scratch_dir.h"

namespace {

template <typename Record> Record Patterned(int seed)
{
    Record record;
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    for (std::size_t k = 0; k < sizeof record; ++k)
        bytes[k] = static_cast<unsigned char>((k * 7 + static_cast<std::size_t>(seed)) % 100);
    return record;
}

template <typename Record, std::size_t N> bool SameBytes(const Record& record, const std::array<std::uint8_t, N>& state)
{
    static_assert(sizeof(Record) == N);
    return std::memcmp(&record, state.data(), N) == 0;
}

template <typename Record> bool Same(const Record& a, const Record& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Head(const std::string& hex, std::size_t bytes)
{
    return hex.substr(0, bytes * 3 - 1);
}

TEST_F(LinkTest, AdditionalVoiceDataGoesOutAsANamedDump)
{
    ACED additional = INITIAL_ACED;
    ASSERT_EQ(link.SndPatch(&additional), 0);
    EXPECT_EQ(wire(), (std::vector<std::string>{
                          "F0 43 00 7E 00 21 4C 4D 20 20 38 39 37 36 41 45 "   // head, "LM  8976AE"
                          "00 00 00 03 00 00 00 00 04 00 00 00 00 02 00 00 00 00 02 00 05 00 00 "
                          "33 F7"}));
}

TEST_F(LinkTest, VoiceGoesOutAsANumberedDumpOf101Bytes)
{
    VCED voice = INITIAL_VCED;
    ASSERT_EQ(link.SndPatch(&voice), 0);
    const std::vector<std::string> sent = wire();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 101u * 3 - 1);
    EXPECT_EQ(Head(sent[0], 6), "F0 43 00 03 00 5D");
    // The 93 bytes of DEFAULTORG add up to 0x7DC: the checksum is 0x100 - 0xDC = 0x24.
    EXPECT_EQ(sent[0].substr(sent[0].size() - 5), "24 F7");
}

TEST_F(LinkTest, DumpHeadsCarryTheByteCountOfEachKind)
{
    auto bank = Patterned<VMEM>(1);
    auto perfs = Patterned<PMEM>(2);
    auto perf = Patterned<PCED>(3);
    auto effect = Patterned<EFFBD>(4);
    auto system = Patterned<SYSBD>(5);
    link.ConfigChanel(4);
    synth().setDevice(4);
    ASSERT_EQ(link.SndPatch(&bank), 0);
    ASSERT_EQ(link.SndPatch(&perfs), 0);
    ASSERT_EQ(link.SndPatch(&perf), 0);
    ASSERT_EQ(link.SndPatch(&effect), 0);
    ASSERT_EQ(link.SndPatch(&system), 0);
    const std::vector<std::string> sent = wire();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(Head(sent[0], 6), "F0 43 04 04 20 00");
    EXPECT_EQ(Head(sent[1], 16), "F0 43 04 7E 13 0A 4C 4D 20 20 38 39 37 36 50 4D");
    EXPECT_EQ(Head(sent[2], 16), "F0 43 04 7E 00 78 4C 4D 20 20 38 39 37 36 50 45");
    EXPECT_EQ(Head(sent[3], 16), "F0 43 04 7E 00 41 4C 4D 20 20 38 39 37 36 53 32");
    EXPECT_EQ(Head(sent[4], 16), "F0 43 04 7E 00 25 4C 4D 20 20 38 39 37 36 53 30");
    EXPECT_EQ(sent[0].size(), (4096u + 8) * 3 - 1);
    EXPECT_EQ(sent[1].size(), (2432u + 18) * 3 - 1);
}

TEST_F(LinkTest, RequestsAreAddressedToTheDeviceNumber)
{
    VCED voice{};
    ACED additional{};
    link.ConfigChanel(2);
    synth().setDevice(2);
    link.GetPatch(&voice);
    link.GetPatch(&additional);
    EXPECT_EQ(wire(), (std::vector<std::string>{"F0 43 22 03 F7",
                                                "F0 43 22 7E 4C 4D 20 20 38 39 37 36 41 45 F7"}));
}

TEST_F(LinkTest, ChecksumIsTheNegatedSumInSevenBits)
{
    const char data[] = {0x10, 0x20, 0x7F, 0x01};
    EXPECT_EQ(link.CheckSum(data, 4), 0x50);   // the sum is 0xB0
    EXPECT_EQ(link.CheckSum(data, 0), 0);
    EXPECT_EQ(link.CheckSum(data, 1, data + 1, 3), 0x50);
}

TEST_F(LinkTest, EveryRecordKindSentLandsInTheSynthAndComesBackIdentical)
{
    auto voice = Patterned<VCED>(11);
    auto additional = Patterned<ACED>(12);
    auto bank = Patterned<VMEM>(13);
    auto perf = Patterned<PCED>(14);
    auto perfs = Patterned<PMEM>(15);
    // The synth stores PF01 .. PF24 only: the last eight slots go out as it holds them.
    std::memcpy(&perfs.p[24], synth().state().pmem.data() + 24 * sizeof(PMEM_PERF), 8 * sizeof(PMEM_PERF));
    auto effect = Patterned<EFFBD>(16);
    auto system = Patterned<SYSBD>(17);
    system.sysavl = 1;   // keep the synth listening
    system.mlock = 0;
    system.midbch = 0;
    system.midtch = 0;

    ASSERT_EQ(link.SndPatch(&additional), 0);
    ASSERT_EQ(link.SndPatch(&voice), 0);
    ASSERT_EQ(link.SndPatch(&bank), 0);
    ASSERT_EQ(link.SndPatch(&perf), 0);
    ASSERT_EQ(link.SndPatch(&perfs), 0);
    ASSERT_EQ(link.SndPatch(&effect), 0);
    ASSERT_EQ(link.SndPatch(&system), 0);
    const Tx81zState& state = synth().state();
    EXPECT_TRUE(SameBytes(voice, state.vced));
    EXPECT_TRUE(SameBytes(additional, state.aced));
    EXPECT_TRUE(SameBytes(bank, state.vmem));
    EXPECT_TRUE(SameBytes(perf, state.pced));
    EXPECT_TRUE(SameBytes(perfs, state.pmem));
    EXPECT_TRUE(SameBytes(effect, state.effect));
    EXPECT_TRUE(SameBytes(system, state.system));

    VCED voiceBack{};
    ACED additionalBack{};
    VMEM bankBack{};
    PCED perfBack{};
    PMEM perfsBack{};
    EFFBD effectBack{};
    SYSBD systemBack{};
    ASSERT_EQ(link.GetPatch(&voiceBack), 0);
    ASSERT_EQ(link.GetPatch(&additionalBack), 0);
    ASSERT_EQ(link.GetPatch(&bankBack), 0);
    ASSERT_EQ(link.GetPatch(&perfBack), 0);
    ASSERT_EQ(link.GetPatch(&perfsBack), 0);
    ASSERT_EQ(link.GetPatch(&effectBack), 0);
    ASSERT_EQ(link.GetPatch(&systemBack), 0);
    EXPECT_TRUE(Same(voice, voiceBack));
    EXPECT_TRUE(Same(additional, additionalBack));
    EXPECT_TRUE(Same(bank, bankBack));
    EXPECT_TRUE(Same(perf, perfBack));
    EXPECT_TRUE(Same(perfs, perfsBack));
    EXPECT_TRUE(Same(effect, effectBack));
    EXPECT_TRUE(Same(system, systemBack));
}

TEST_F(LinkTest, VoiceFetchedAfterAdditionalDataIgnoresTheVoiceDumpThatFollowedIt)
{
    // The synth answers the additional data request with two dumps; the second one is drained.
    ACED additional{};
    VCED voice{};
    ASSERT_EQ(link.GetPatch(&additional), 0);
    ASSERT_EQ(link.GetPatch(&voice), 0);
    EXPECT_TRUE(SameBytes(additional, synth().state().aced));
    EXPECT_TRUE(SameBytes(voice, synth().state().vced));
}

struct DamageCase {
    AnswerDamage damage;
    bool accepted;
    AnswerSeen seen;   // what the link says it got
};

const char* DamageName(AnswerDamage damage)
{
    switch (damage) {
    case AnswerDamage::None: return "None";
    case AnswerDamage::WrongDeviceNumber: return "WrongDeviceNumber";
    case AnswerDamage::WrongIdentity: return "WrongIdentity";
    case AnswerDamage::WrongByteCount: return "WrongByteCount";
    case AnswerDamage::WrongChecksum: return "WrongChecksum";
    case AnswerDamage::WrongEndByte: return "WrongEndByte";
    case AnswerDamage::OneByteShort: return "OneByteShort";
    case AnswerDamage::OneByteLong: return "OneByteLong";
    case AnswerDamage::JunkBeforeStart: return "JunkBeforeStart";
    }
    return "Unknown";
}

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << DamageName(c.damage) << (c.accepted ? ", accepted" : ", rejected");
}

class DamagedAnswerTest : public LinkTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedAnswerTest, DamagedAnswerIsRejectedAndTheRecordKept)
{
    const DamageCase c = GetParam();
    const VCED before = Patterned<VCED>(99);
    const PCED perfBefore = Patterned<PCED>(98);

    VCED voice = before;
    synth().damageNextAnswer(c.damage);
    EXPECT_EQ(link.GetPatch(&voice), c.accepted ? 0 : -1);
    EXPECT_EQ(link.AskLastAnswer(), c.seen);
    if (!c.accepted) {
        EXPECT_TRUE(Same(voice, before));
    }

    PCED perf = perfBefore;
    synth().damageNextAnswer(c.damage);
    EXPECT_EQ(link.GetPatch(&perf), c.accepted ? 0 : -1);
    EXPECT_EQ(link.AskLastAnswer(), c.seen);
    if (!c.accepted) {
        EXPECT_TRUE(Same(perf, perfBefore));
    }

    // The link recovers: the next transfer works.
    EXPECT_EQ(link.GetPatch(&voice), 0);
    EXPECT_TRUE(SameBytes(voice, synth().state().vced));
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, DamagedAnswerTest,
                         ::testing::Values(DamageCase{AnswerDamage::WrongDeviceNumber, false, AnswerSeen::OtherDevice},
                                           DamageCase{AnswerDamage::WrongIdentity, false, AnswerSeen::Damaged},
                                           DamageCase{AnswerDamage::WrongByteCount, false, AnswerSeen::Damaged},
                                           DamageCase{AnswerDamage::WrongChecksum, false, AnswerSeen::Damaged},
                                           DamageCase{AnswerDamage::WrongEndByte, false, AnswerSeen::Damaged},
                                           DamageCase{AnswerDamage::OneByteShort, false, AnswerSeen::Damaged},
                                           DamageCase{AnswerDamage::OneByteLong, false, AnswerSeen::Damaged},
                                           DamageCase{AnswerDamage::JunkBeforeStart, true, AnswerSeen::Accepted}),
                         [](const auto& c) { return std::string(DamageName(c.param.damage)); });

// What a failed request saw, and the line the error box adds for it.
TEST_F(LinkTest, AFailedRequestSaysWhatItSaw)
{
    const struct {
        const char* label;
        char chanel;                        // the link's device number, -1 = OFF
        std::function<void()> cause;
        AnswerSeen seen;
        int answeringDevice;
        std::string hint;
    } cases[] = {
        {"answered", 0, [] {}, AnswerSeen::Accepted, 0, ""},
        {"no interface", 0, [] { TheMachine().setInterfacePresent(false); }, AnswerSeen::NotAsked, 0,
         NO_INTERFACE_HINT + 1},
        {"synth off", 0, [] { synth().setPowered(false); }, AnswerSeen::Nothing, 0, NO_ANSWER_HINT + 1},
        {"sysex off", 0, [] { synth().state().system[7] = 0; }, AnswerSeen::Nothing, 0, NO_ANSWER_HINT + 1},
        {"transmits as device 3", 0, [] { synth().setTransmitChannel(2); }, AnswerSeen::OtherDevice, 2,
         "The TX81Z answered as device 3: set MIDI channel 3 in File > Configure, or its transmit channel to 1"},
        {"listens on 5, transmits as 12", 4, [] { synth().setDevice(4); synth().setTransmitChannel(11); },
         AnswerSeen::OtherDevice, 11,
         "The TX81Z answered as device 12: set MIDI channel 12 in File > Configure, or its transmit channel to 5"},
        // OFF requests as device 16 and accepts no answer: only Configure can mend it.
        {"channel OFF", -1, [] { synth().setDevice(15); }, AnswerSeen::OtherDevice, 15,
         "The TX81Z answered as device 16: set MIDI channel 16 in File > Configure"},
        {"damaged", 0, [] { synth().damageNextAnswer(AnswerDamage::WrongChecksum); }, AnswerSeen::Damaged, 0, ""},
    };
    for (const auto& c : cases) {
        SetUp();
        link.ConfigChanel(c.chanel);
        c.cause();
        VMEM bank{};
        EXPECT_EQ(link.GetPatch(&bank), c.seen == AnswerSeen::Accepted ? 0 : -1) << c.label;
        EXPECT_EQ(link.AskLastAnswer(), c.seen) << c.label;
        EXPECT_EQ(link.AskAnsweringDevice(), c.answeringDevice) << c.label;
        EXPECT_EQ(FailedReceiveHint(), c.hint) << c.label;
    }
}

TEST_F(LinkTest, AbsentInterfaceFailsEveryTransfer)
{
    TheMachine().setInterfacePresent(false);
    VCED voice = Patterned<VCED>(1);
    const VCED before = voice;
    PMEM perfs{};
    const char message[] = {static_cast<char>(0xF0), 0x43, 0x10, 0x12, 0x27, 0x1F, static_cast<char>(0xF7)};
    EXPECT_EQ(link.SndExcl(message, sizeof message), -1);
    EXPECT_EQ(link.SndPatch(&voice), -1);
    EXPECT_EQ(link.GetPatch(&voice), -1);
    EXPECT_EQ(link.GetPatch(&perfs), -1);
    EXPECT_TRUE(Same(voice, before));
    char buffer[8];
    EXPECT_EQ(link.RcvExcl(buffer, sizeof buffer), -1);
}

TEST_F(LinkTest, SilentSynthTimesOut)
{
    synth().setPowered(false);
    VCED voice = Patterned<VCED>(1);
    const VCED before = voice;
    EXPECT_EQ(link.SndPatch(&voice), 0);   // sending needs no answer
    EXPECT_EQ(link.GetPatch(&voice), -1);
    EXPECT_TRUE(Same(voice, before));
}

TEST_F(LinkTest, DeviceNumberOffSendsOnDevice15ButNeverAcceptsAnAnswer)
{
    link.ConfigChanel(-1);
    synth().setDevice(15);
    SYSBD system{};
    EXPECT_EQ(link.GetPatch(&system), -1);
    ACED additional = INITIAL_ACED;
    EXPECT_EQ(link.SndPatch(&additional), 0);
    const std::vector<std::string> sent = wire();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Head(sent[0], 4), "F0 43 2F 7E");
    EXPECT_EQ(Head(sent[1], 4), "F0 43 0F 7E");
}

TEST_F(LinkTest, AnswerOnAnotherDeviceNumberIsRejected)
{
    synth().setDevice(0);
    synth().setTransmitChannel(1);
    VCED voice{};
    EXPECT_EQ(link.GetPatch(&voice), -1);
}

TEST_F(LinkTest, ReceiveSkipsBytesBeforeTheStartAndStoresTheMessage)
{
    // A message waiting with junk before it: bytes before 0xF0 are thrown away.
    synth().damageNextAnswer(AnswerDamage::JunkBeforeStart);
    const char request[] = {static_cast<char>(0xF0), 0x43, 0x20, 0x7E, 'L', 'M', ' ', ' ', '8', '9', '7', '6',
                            'S', '0', static_cast<char>(0xF7)};
    ASSERT_EQ(link.SndExcl(request, sizeof request), 0);
    char answer[27 + 18];
    ASSERT_EQ(link.RcvExcl(answer, sizeof answer), 0);
    EXPECT_EQ(static_cast<unsigned char>(answer[0]), 0xF0);
    EXPECT_EQ(static_cast<unsigned char>(answer[sizeof answer - 1]), 0xF7);
    EXPECT_EQ(std::memcmp(answer + 16, synth().state().system.data(), 27), 0);
}

// Every byte inside the message below 0x80, and the checksum that of what went out.
void ExpectSevenBitDumpWithItsChecksum(const WireLog::Message& message, std::size_t length)
{
    ASSERT_EQ(message.size(), length);
    EXPECT_EQ(message.front(), 0xF0);
    EXPECT_EQ(message.back(), 0xF7);
    unsigned sum = 0;
    for (std::size_t k = 1; k + 1 < message.size(); ++k) {
        EXPECT_LT(message[k], 0x80) << "byte " << k;
        if (k >= 6 && k + 2 < message.size())
            sum += message[k];
    }
    EXPECT_EQ(message[message.size() - 2], (0x100 - (sum & 0xFF)) & 0x7F);
}

TEST_F(LinkTest, RecordBytesOf0x80AndUpGoOutAsSevenBitData)
{
    VMEM bank{};
    auto* bytes = reinterpret_cast<unsigned char*>(&bank);
    for (std::size_t k = 0; k < sizeof bank; ++k)
        bytes[k] = static_cast<unsigned char>(0x80 + k % 0x80);   // 0xF0, 0xF7 and 0xFF among them
    ACED additional{};
    std::memset(&additional, 0xF7, sizeof additional);
    char name[] = "LM  8976A\xC5";   // a name with its top bit set travels the same way

    ASSERT_EQ(link.SndPatch(&bank), 0);
    ASSERT_EQ(link.SndPatch(reinterpret_cast<const char*>(&additional), sizeof additional, name), 0);
    const std::vector<WireLog::Message>& sent = TheMachine().wireLog().messages();
    ASSERT_EQ(sent.size(), 2u);
    ExpectSevenBitDumpWithItsChecksum(sent[0], 4104);
    ExpectSevenBitDumpWithItsChecksum(sent[1], 41);
    // The instrument took the bank whole, as the low 7 bits of each byte.
    for (std::size_t k = 0; k < sizeof bank; ++k)
        ASSERT_EQ(synth().state().vmem[k], bytes[k] & 0x7F) << "byte " << k;
}

// The MIDI side of an interface whose port has gone: nothing it is given leaves.
class GonePort : public MidiEndpoint {
public:
    void connect(MidiInput*) override {}
    void send(std::span<const std::uint8_t>) override {}
    bool tookLastMessage() const override { return false; }
};

TEST_F(LinkTest, EverySendThroughAPortThatHasGoneFails)
{
    GonePort gone;
    TheMachine().setEndpoint(&gone);
    VCED voice = INITIAL_VCED;
    VMEM bank{};
    EXPECT_EQ(link.SndPatch(&voice), -1);
    EXPECT_EQ(link.SndPatch(&bank), -1);
    EXPECT_EQ(link.GetPatch(&voice), -1);
    MidiParam(39, GROUP_VCED).SendParam(5);
    EXPECT_EQ(boxes(), std::vector<std::string>{std::string("Error Situation | SndData Parameter") + PORT_GONE_HINT});
    TheMachine().setEndpoint(nullptr);
}

TEST_F(LinkTest, ConstructorReadsChannelAndTrackFromTheProfile)
{
    ScratchDir dir;
    EXPECT_EQ(Tx81zMidi().AskChanel(), 0);
    EXPECT_EQ(Tx81zMidi().AskMPUtrack(), 7);
    WriteProfileString("Wexo", "MIDIchanel", "0");
    WriteProfileString("Wexo", "MPUtrack", "3");
    EXPECT_EQ(Tx81zMidi().AskChanel(), -1);
    EXPECT_EQ(Tx81zMidi().AskMPUtrack(), 2);
}

TEST_F(LinkTest, ChannelAndTrackOutsideTheirListsGiveTheDefaults)
{
    ScratchDir dir;
    const struct {
        const char* key;
        const char* value;
        int expected;
    } cases[] = {
        {"MIDIchanel", "17", 0}, {"MIDIchanel", "999", 0}, {"MIDIchanel", "65536", 0}, {"MIDIchanel", "16", 15},
        {"MPUtrack", "9", 7},    {"MPUtrack", "0", 7},     {"MPUtrack", "1", 0},
    };
    for (const auto& c : cases) {
        WriteProfileString("Wexo", c.key, c.value);
        Tx81zMidi read;
        EXPECT_EQ(std::string(c.key) == "MIDIchanel" ? read.AskChanel() : read.AskMPUtrack(), c.expected)
            << c.key << "=" << c.value;
    }
}

TEST_F(LinkTest, DumpFilesHoldTheBareRecord)
{
    ScratchDir dir;
    VCED voice = Patterned<VCED>(5);
    ASSERT_EQ(link.PatchToFile("VCED.DMP", &voice), 0);
    EXPECT_EQ(dir.read("VCED.DMP"), std::string(reinterpret_cast<const char*>(&voice), sizeof voice));
    VCED back{};
    ASSERT_EQ(link.PatchFromFile("VCED.DMP", &back), 0);
    EXPECT_TRUE(Same(voice, back));
}

TEST_F(LinkTest, ShortDumpFileFailsAndLeavesTheRecordAsItWas)
{
    ScratchDir dir;
    dir.write("VCED.DMP", std::string(92, '\x01'));
    dir.write("ACED.DMP", std::string(10, '\x01'));
    VCED voice = Patterned<VCED>(5);
    const VCED before = voice;
    EXPECT_EQ(link.PatchFromFile("VCED.DMP", &voice), -1);
    EXPECT_TRUE(Same(voice, before));
    ACED additional = INITIAL_ACED;
    EXPECT_EQ(link.PatchFromFile("ACED.DMP", &additional), -1);
    EXPECT_TRUE(Same(additional, INITIAL_ACED));
    EXPECT_EQ(link.PatchFromFile("MISSING.DMP", &voice), -1);
}

TEST_F(LinkTest, LongDumpFileGivesItsFirstBytes)
{
    ScratchDir dir;
    std::string bytes(200, '\x02');
    bytes[0] = '\x07';
    dir.write("SYSBD.DMP", bytes);
    SYSBD system{};
    EXPECT_EQ(link.PatchFromFile("SYSBD.DMP", &system), 0);
    EXPECT_EQ(system.tune, 7);
    EXPECT_EQ(system.id[15], 2);
}

TEST_F(LinkTest, DumpFileThatCannotBeCreatedFails)
{
    ScratchDir dir;
    EFFBD effect{};
    EXPECT_EQ(link.PatchToFile("no/such/dir/EFFBD.DMP", &effect), -1);
}

} // namespace
