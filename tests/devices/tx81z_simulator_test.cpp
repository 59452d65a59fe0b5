// Tests of the simulated TX81Z: factory content, parameter changes, dumps, requests, damage and timing.
#include "tx81z_simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "hex_bytes.h"
#include "wire_log.h"

namespace {

using Clock = std::chrono::steady_clock;
using Record = std::span<const std::uint8_t> (*)(const Tx81zState&);

// The interface's input as the simulator sees it: every byte with its due time.
class CapturingInput : public MidiInput {
public:
    void receive(std::uint8_t byte, Clock::time_point due) override
    {
        bytes.push_back(byte);
        dues.push_back(due);
    }
    Bytes take()
    {
        dues.clear();
        return std::exchange(bytes, {});
    }

    Bytes bytes;
    std::vector<Clock::time_point> dues;
};

// Yamaha checksum, written out here independently of the simulator.
std::uint8_t checksum(const Bytes& covered)
{
    int sum = 0;
    for (std::uint8_t byte : covered)
        sum += byte;
    return static_cast<std::uint8_t>(-sum & 0x7F);
}

Bytes numberedDump(int device, std::uint8_t format, const Bytes& data)
{
    const auto count = data.size();
    return joined({{0xF0, 0x43, static_cast<std::uint8_t>(device), format, static_cast<std::uint8_t>(count >> 7),
                    static_cast<std::uint8_t>(count & 0x7F)},
                   data,
                   {checksum(data), 0xF7}});
}

Bytes namedDump(int device, const std::string& name, const Bytes& data)
{
    const Bytes covered = joined({textBytes(name), data});
    const auto count = covered.size();
    return joined({{0xF0, 0x43, static_cast<std::uint8_t>(device), 0x7E, static_cast<std::uint8_t>(count >> 7),
                    static_cast<std::uint8_t>(count & 0x7F)},
                   covered,
                   {checksum(covered), 0xF7}});
}

// A dump of either form: a name selects the named form, else the format number.
Bytes dump(int device, std::uint8_t format, const std::string& name, const Bytes& data)
{
    return name.empty() ? numberedDump(device, format, data) : namedDump(device, name, data);
}

Bytes request(int device, std::uint8_t format, const std::string& name)
{
    const auto channel = static_cast<std::uint8_t>(0x20 + device);
    if (name.empty())
        return {0xF0, 0x43, channel, format, 0xF7};
    return joined({{0xF0, 0x43, channel, 0x7E}, textBytes(name), {0xF7}});
}

// Data bytes 0..127 in a pattern that differs from the factory content.
Bytes pattern(std::size_t size, int seed)
{
    Bytes bytes(size);
    for (std::size_t k = 0; k < size; ++k)
        bytes[k] = static_cast<std::uint8_t>((seed + 3 * k) & 0x7F);
    return bytes;
}

Bytes asBytes(std::span<const std::uint8_t> record)
{
    return Bytes(record.begin(), record.end());
}

std::string text(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length)
{
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

// Every record kind: how its dump is framed and where it lands.
struct Kind {
    const char* label;
    std::uint8_t format;
    std::string name;
    Record record;
    bool memoryProtected;
};

const Kind KINDS[] = {
    {"VCED", 3, "", [](const Tx81zState& s) { return std::span<const std::uint8_t>(s.vced); }, false},
    {"VMEM", 4, "", [](const Tx81zState& s) { return std::span<const std::uint8_t>(s.vmem); }, true},
    {"PCED", 0x7E, "LM  8976PE", [](const Tx81zState& s) { return std::span<const std::uint8_t>(s.pced); }, false},
    {"PMEM", 0x7E, "LM  8976PM", [](const Tx81zState& s) { return std::span<const std::uint8_t>(s.pmem); }, true},
    {"EFFBD", 0x7E, "LM  8976S2", [](const Tx81zState& s) { return std::span<const std::uint8_t>(s.effect); }, false},
    {"MCRTE0", 0x7E, "LM  MCRTE0", [](const Tx81zState& s) { return std::span<const std::uint8_t>(s.microOctave); },
     true},
    {"MCRTE1", 0x7E, "LM  MCRTE1", [](const Tx81zState& s) { return std::span<const std::uint8_t>(s.microFull); },
     true},
    // Last: its dump moves the device number and memory protection as its bytes say.
    {"SYSBD", 0x7E, "LM  8976S0", [](const Tx81zState& s) { return std::span<const std::uint8_t>(s.system); }, false},
};
const std::string ACED_NAME = "LM  8976AE";

class Tx81zSimulatorTest : public ::testing::Test {
protected:
    // Memory protection off, as the musician switches it before sending banks.
    Tx81zSimulatorTest()
    {
        synth.connect(&input);
        synth.setMemoryProtect(false);
    }

    void send(const Bytes& message) { synth.send(message); }
    void send(const char* hex) { send(fromHex(hex)); }
    Bytes vcedDump(const Bytes& data) const { return numberedDump(synth.device(), 3, data); }
    Bytes acedDump(const Bytes& data) const { return namedDump(synth.device(), ACED_NAME, data); }
    Bytes systemRequest() const { return request(synth.device(), 0x7E, "LM  8976S0"); }

    Tx81zSimulator synth;
    CapturingInput input;
};

TEST_F(Tx81zSimulatorTest, FactoryContentIsNamedAfterTheSimulator)
{
    const Tx81zState& s = synth.state();
    EXPECT_EQ(text(s.vced, 77, 10), "SIM EDIT  ");
    EXPECT_EQ(text(s.pced, 100, 10), "SIM PERF  ");
    EXPECT_EQ(text(s.system, 11, 16), "SIMULATED TX81Z ");
    for (std::size_t slot = 0; slot < 32; ++slot) {
        const std::string number = (slot < 9 ? "0" : "") + std::to_string(slot + 1);
        EXPECT_EQ(text(s.vmem, 128 * slot + 57, 10), "SIM VCE " + number);
        EXPECT_EQ(text(s.pmem, 76 * slot + 66, 10), "SIM PRF " + number);
    }
}

TEST_F(Tx81zSimulatorTest, FactoryContentIsPlayable)
{
    const Tx81zState& s = synth.state();
    for (std::size_t slot = 0; slot < 32; ++slot) {
        const auto voice = std::span(s.vmem).subspan(128 * slot, 128);
        for (std::size_t op = 0; op < 4; ++op) {
            EXPECT_GT(voice[10 * op + 0], 0) << "attack rate, slot " << slot;
            EXPECT_GT(voice[10 * op + 7], 0) << "output level, slot " << slot;
        }
        EXPECT_TRUE(std::all_of(voice.begin(), voice.end(), [](std::uint8_t b) { return b < 0x80; }));
        const auto perf = std::span(s.pmem).subspan(76 * slot, 76);
        EXPECT_EQ(perf[0] & 0x0F, 8) << "instrument 1 plays 8 notes";
        EXPECT_EQ(perf[4], 127) << "instrument 1 covers the whole keyboard";
    }
    EXPECT_EQ(s.pced[0], 8);
    for (std::size_t key = 0; key < 12; ++key)
        EXPECT_EQ(asBytes(std::span(s.effect).subspan(7 + 4 * key, 4)), fromHex("18 1F 24 28"));   // 24 31 36 40
    EXPECT_EQ(s.system[7], 1) << "System Exclusive reception on";
    EXPECT_EQ(s.system[8], 0) << "memory protection off";
}

TEST_F(Tx81zSimulatorTest, SystemDumpRequestIsAnsweredByteExact)
{
    send(systemRequest());
    // head, "LM  8976S0", tune 64 .. at 1, "SIMULATED TX81Z ", checksum, end
    EXPECT_EQ(WireLog::hex(input.take()),
              "F0 43 00 7E 00 25 "
              "4C 4D 20 20 38 39 37 36 53 30 "
              "40 00 00 01 01 01 00 01 00 00 01 "
              "53 49 4D 55 4C 41 54 45 44 20 54 58 38 31 5A 20 "
              "2A F7");
}

TEST_F(Tx81zSimulatorTest, EveryDumpRequestIsAnsweredWithItsRecord)
{
    synth.setDevice(5);
    for (const Kind& kind : KINDS) {
        send(request(5, kind.format, kind.name));
        EXPECT_EQ(input.take(), dump(5, kind.format, kind.name, asBytes(kind.record(synth.state())))) << kind.label;
    }
    EXPECT_EQ(synth.heard().size(), std::size(KINDS));
}

TEST_F(Tx81zSimulatorTest, AdditionalVoiceDataRequestIsAnsweredByItsDumpThenTheVoice)
{
    synth.state().aced = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 5, 0, 0};
    send(request(0, 0x7E, ACED_NAME));
    EXPECT_EQ(input.take(), joined({acedDump(asBytes(synth.state().aced)), vcedDump(asBytes(synth.state().vced))}));
}

TEST_F(Tx81zSimulatorTest, EveryRecordKindSentAsADumpLandsInTheState)
{
    int seed = 10;
    for (const Kind& kind : KINDS) {
        const Bytes data = pattern(kind.record(synth.state()).size(), ++seed);
        send(dump(0, kind.format, kind.name, data));
        const std::size_t stored = kind.record == KINDS[3].record ? 24 * 76 : data.size();   // PF01 .. PF24
        EXPECT_EQ(asBytes(kind.record(synth.state()).first(stored)), Bytes(data.begin(), data.begin() + stored))
            << kind.label;
    }
    EXPECT_EQ(synth.heard().size(), std::size(KINDS));
    EXPECT_TRUE(input.bytes.empty()) << "dumps are not answered";
}

TEST_F(Tx81zSimulatorTest, APerformanceBankKeepsOnlyItsFirstTwentyFourPerformances)
{
    const Bytes before = asBytes(synth.state().pmem);
    const Bytes bank = pattern(2432, 7);
    send(namedDump(0, "LM  8976PM", bank));
    const Bytes after = asBytes(synth.state().pmem);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 24 * 76), Bytes(bank.begin(), bank.begin() + 24 * 76));
    EXPECT_EQ(Bytes(after.begin() + 24 * 76, after.end()), Bytes(before.begin() + 24 * 76, before.end()))
        << "PF25 .. PF32 do not exist";
    send(request(0, 0x7E, "LM  8976PM"));
    EXPECT_EQ(input.take(), namedDump(0, "LM  8976PM", after)) << "the answer still carries 32";
}

TEST_F(Tx81zSimulatorTest, ParameterChangesLandInTheirByte)
{
    struct Case {
        const char* message;
        std::function<std::uint8_t(const Tx81zState&)> read;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"F0 43 10 12 27 1F F7", [](const Tx81zState& s) { return s.vced[39]; }, 31},     // OP1 attack rate
        {"F0 43 10 12 56 41 F7", [](const Tx81zState& s) { return s.vced[86]; }, 'A'},    // last name character
        {"F0 43 10 12 5D 05 F7", [](const Tx81zState& s) { return s.operatorMask; }, 5},  // OP2 and OP4 on
        {"F0 43 10 13 11 0A F7", [](const Tx81zState& s) { return s.aced[17]; }, 10},     // OP1 fine
        {"F0 43 10 10 6D 5A F7", [](const Tx81zState& s) { return s.pced[109]; }, 'Z'},   // performance name
        {"F0 43 10 10 7B 03 02 F7", [](const Tx81zState& s) { return s.system[3]; }, 2},  // pcinf
        {"F0 43 10 10 7B 1A 21 F7", [](const Tx81zState& s) { return s.system[26]; }, '!'},
        {"F0 43 10 10 7C 00 11 F7", [](const Tx81zState& s) { return s.effect[0]; }, 17},  // delay time
        {"F0 43 10 10 7C 04 01 F7", [](const Tx81zState& s) { return s.effect[5]; }, 1},   // pan direction
        {"F0 43 10 10 7C 05 02 F7", [](const Tx81zState& s) { return s.effect[4]; }, 2},   // pan select
        {"F0 43 10 10 7C 06 33 F7", [](const Tx81zState& s) { return s.effect[6]; }, 51},  // pan range
        {"F0 43 10 10 7C 07 0C F7", [](const Tx81zState& s) { return s.effect[7]; }, 12},  // key C's first note
        {"F0 43 10 10 7C 36 30 F7", [](const Tx81zState& s) { return s.effect[54]; }, 48}, // key B's last note
        // Micro-tuning: key, note, fine of the octave (7D) and the full keyboard table (7E).
        {"F0 43 10 10 7D 0B 46 05 F7", [](const Tx81zState& s) { return s.microOctave[22]; }, 70},   // H: note
        {"F0 43 10 10 7D 00 3B 3F F7", [](const Tx81zState& s) { return s.microOctave[1]; }, 63},    // C: fine
        {"F0 43 10 10 7E 45 45 20 F7", [](const Tx81zState& s) { return s.microFull[139]; }, 32},    // A3: fine
        {"F0 43 10 10 7E 7F 6C 3F F7", [](const Tx81zState& s) { return s.microFull[254]; }, 108},   // G8: note
    };
    for (const Case& c : cases) {
        send(c.message);
        EXPECT_EQ(c.read(synth.state()), c.value) << c.message;
    }
    EXPECT_EQ(synth.heard().size(), std::size(cases));
}

TEST_F(Tx81zSimulatorTest, EffectPanParametersLandCrosswise)
{
    const Tx81zState before = synth.state();
    send("F0 43 10 10 7C 04 01 F7");
    Tx81zState expected = before;
    expected.effect[5] = 1;
    EXPECT_EQ(synth.state(), expected) << "parameter 4 sets only the pan direction byte";
}

TEST_F(Tx81zSimulatorTest, MessagesItDoesNotTakeChangeNothing)
{
    const Bytes goodVoice = vcedDump(pattern(93, 1));
    const auto damaged = [&](std::function<void(Bytes&)> change) {
        Bytes message = goodVoice;
        change(message);
        return message;
    };
    const std::vector<Bytes> messages = {
        fromHex("F0 43 11 12 27 1F F7"),      // another device number
        fromHex("F0 41 10 12 27 1F F7"),      // another maker
        fromHex("F0 43 10 12 5E 01 F7"),      // voice parameter 94
        fromHex("F0 43 10 13 17 01 F7"),      // additional voice parameter 23
        fromHex("F0 43 10 10 6E 01 F7"),      // performance parameter 110
        fromHex("F0 43 10 10 7B 1B 01 F7"),   // system parameter 27
        fromHex("F0 43 10 10 7C 37 18 F7"),   // effect parameter 55, past the chord table
        fromHex("F0 43 10 10 7D 00 01 F7"),   // a micro-tuning change without its fine
        fromHex("F0 43 10 10 7D 0C 3C 00 F7"),   // octave key 12
        fromHex("F0 43 10 10 7E 45 45 20 00 F7"),   // one byte long
        fromHex("F0 43 10 10 7F 00 3C 00 F7"),   // no such table
        namedDump(0, "LM  MCRTE1", pattern(24, 1)),                    // the full table with the octave's length
        fromHex("F0 43 10 14 00 01 F7"),      // unknown group
        fromHex("F0 43 10 12 27 F7"),         // value missing
        fromHex("F0 43 10 12 27 1F 00"),      // no end byte
        fromHex("F0 43 10 12 27 9F F7"),      // a status byte inside
        fromHex("90 3C 40"),                  // not System Exclusive
        fromHex("F0 43 30 03 F7"),            // unknown message kind
        fromHex("F0 43 20 05 F7"),            // request of an unknown format
        request(0, 0x7E, "LM  8976XX"),       // request of an unknown name
        request(1, 3, ""),                    // request to another device
        vcedDump(pattern(92, 1)),                                      // voice one byte short
        damaged([](Bytes& m) { m[5] = 0x5C; }),                        // count off
        damaged([](Bytes& m) { m[m.size() - 2] ^= 0x01; }),            // checksum off
        damaged([](Bytes& m) { m[3] = 5; }),                           // unknown format number
        damaged([](Bytes& m) { m[2] = 0x01; }),                        // another device
        namedDump(0, "LM  8976AF", pattern(23, 1)),                    // unknown name
        namedDump(0, "LM  8976PE", pattern(109, 1)),                   // performance one byte short
        numberedDump(0, 4, pattern(4095, 1)),                          // voice memory one byte short
    };
    const Tx81zState before = synth.state();
    for (const Bytes& message : messages) {
        send(message);
        EXPECT_EQ(synth.state(), before) << WireLog::hex(message);
    }
    EXPECT_TRUE(synth.heard().empty());
    EXPECT_TRUE(input.bytes.empty());
}

TEST_F(Tx81zSimulatorTest, SystemChannelParametersMoveDeviceNumberAndTransmitChannel)
{
    send("F0 43 10 10 7B 01 05 F7");
    EXPECT_EQ(synth.device(), 5);
    EXPECT_EQ(synth.transmitChannel(), 0);
    send("F0 43 10 12 27 1F F7");
    EXPECT_EQ(synth.heard().size(), 1u) << "device 0 is no longer heard";

    send("F0 43 15 10 7B 02 06 F7");
    EXPECT_EQ(synth.transmitChannel(), 6);
    send(request(5, 3, ""));
    ASSERT_GT(input.bytes.size(), 2u);
    EXPECT_EQ(input.bytes[2], 0x06) << "answers carry the transmit channel";

    send("F0 43 15 10 7B 01 10 F7");   // omni: stored, but not a device number
    EXPECT_EQ(synth.state().system[1], 16);
    EXPECT_EQ(synth.device(), 5);
}

TEST_F(Tx81zSimulatorTest, SystemDumpMovesDeviceNumberAndTransmitChannel)
{
    Bytes system = asBytes(synth.state().system);
    system[1] = 3;
    system[2] = 4;
    send(namedDump(0, "LM  8976S0", system));
    EXPECT_EQ(synth.device(), 3);
    EXPECT_EQ(synth.transmitChannel(), 4);
}

TEST_F(Tx81zSimulatorTest, SetDeviceMovesListeningAndAnswering)
{
    synth.setDevice(9);
    EXPECT_EQ(synth.state().system[1], 9);
    EXPECT_EQ(synth.state().system[2], 9);
    send(request(0, 3, ""));
    EXPECT_TRUE(input.bytes.empty());
    send(request(9, 3, ""));
    ASSERT_GT(input.bytes.size(), 2u);
    EXPECT_EQ(input.take()[2], 0x09);

    synth.setTransmitChannel(3);
    send(request(9, 3, ""));
    ASSERT_GT(input.bytes.size(), 2u);
    EXPECT_EQ(input.take()[2], 0x03);

    synth.setDevice(16);
    synth.setTransmitChannel(-1);
    EXPECT_EQ(synth.device(), 9);
    EXPECT_EQ(synth.transmitChannel(), 3);
}

TEST_F(Tx81zSimulatorTest, AdditionalVoiceDataTakesEffectWithTheVoiceDumpRightAfterIt)
{
    const Bytes aced = pattern(23, 40);
    const Bytes vced = pattern(93, 50);
    const auto acedBefore = synth.state().aced;
    synth.state().operatorMask = 0x03;

    send(acedDump(aced));
    EXPECT_EQ(synth.state().aced, acedBefore) << "kept back until the voice dump";
    EXPECT_EQ(synth.heard().size(), 1u);
    send("F0 43 11 12 27 1F F7");   // for another device: not heard, so it does not come between

    send(vcedDump(vced));
    EXPECT_EQ(asBytes(synth.state().aced), aced);
    EXPECT_EQ(asBytes(synth.state().vced), vced);
    EXPECT_EQ(synth.state().operatorMask, 0x0F);
}

TEST_F(Tx81zSimulatorTest, VoiceDumpNotRightAfterAdditionalDataClearsIt)
{
    struct Case {
        const char* label;
        std::vector<Bytes> before;   // sent ahead of the voice dump
    };
    const Case cases[] = {
        {"voice dump alone", {}},
        {"voice dump after voice dump", {vcedDump(pattern(93, 1))}},
        {"a parameter change in between", {acedDump(pattern(23, 40)), fromHex("F0 43 10 12 27 1F F7")}},
        {"a request in between", {acedDump(pattern(23, 40)), systemRequest()}},
    };
    for (const Case& c : cases) {
        synth.state().aced = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        synth.state().operatorMask = 0x01;
        for (const Bytes& message : c.before)
            send(message);
        send(vcedDump(pattern(93, 7)));
        EXPECT_EQ(synth.state().aced, decltype(synth.state().aced){}) << c.label;
        EXPECT_EQ(synth.state().operatorMask, 0x0F) << c.label;
        EXPECT_EQ(asBytes(synth.state().vced), pattern(93, 7)) << c.label;
    }
}

TEST(Tx81zSimulatorPowerUp, HoldsEqualTemperamentInBothMicroTuningTablesAndTakesNoChangeWhileProtected)
{
    Tx81zSimulator synth;
    const Tx81zState& s = synth.state();
    for (std::size_t key = 0; key < 12; ++key) {
        EXPECT_EQ(s.microOctave[2 * key], 60 + key);
        EXPECT_EQ(s.microOctave[2 * key + 1], 0);
    }
    for (std::size_t key = 0; key < 128; ++key) {
        const std::size_t note = std::clamp<std::size_t>(key, 13, 108);
        EXPECT_EQ(s.microFull[2 * key], note) << key;
        EXPECT_EQ(s.microFull[2 * key + 1], key > 108 ? 63 : 0) << key;
    }
    const Tx81zState before = s;
    synth.send(fromHex("F0 43 10 10 7E 45 45 20 F7"));
    synth.send(fromHex("F0 43 10 10 7D 09 45 20 F7"));
    EXPECT_EQ(synth.state(), before) << "memory protection is on after power-up";
    EXPECT_TRUE(synth.heard().empty());
}

TEST_F(Tx81zSimulatorTest, MemoryProtectionRefusesTheBanksAndTheMicroTuningTablesOnly)
{
    send("F0 43 10 10 7B 08 01 F7");
    ASSERT_EQ(synth.state().system[8], 1);
    for (const Kind& kind : KINDS) {
        const Bytes before = asBytes(kind.record(synth.state()));
        Bytes data = pattern(before.size(), 77);
        if (std::string(kind.label) == "SYSBD") {
            data[1] = data[2] = 0;   // still device 1, still protected
            data[7] = data[8] = 1;
        }
        send(dump(0, kind.format, kind.name, data));
        EXPECT_EQ(asBytes(kind.record(synth.state())), kind.memoryProtected ? before : data) << kind.label;
    }
    send(request(0, 4, ""));
    EXPECT_FALSE(input.bytes.empty()) << "requests are still answered";
}

TEST(Tx81zSimulatorPowerUp, ComesUpWithMemoryProtectionOnAndIgnoresBanks)
{
    Tx81zSimulator synth;
    CapturingInput input;
    synth.connect(&input);
    const auto voices = synth.state().vmem;
    EXPECT_TRUE(synth.memoryProtected());
    synth.send(numberedDump(0, 4, pattern(4096, 9)));
    EXPECT_EQ(synth.state().vmem, voices) << "ignored at power-up";

    synth.send(fromHex("F0 43 10 10 7B 08 00 F7"));
    EXPECT_FALSE(synth.memoryProtected());
    synth.send(numberedDump(0, 4, pattern(4096, 9)));
    EXPECT_EQ(asBytes(synth.state().vmem), pattern(4096, 9));

    // Off and on again, as after resetToFactory: protected once more.
    synth.setPowered(false);
    synth.setPowered(true);
    EXPECT_TRUE(synth.memoryProtected());
    synth.setMemoryProtect(false);
    synth.resetToFactory();
    EXPECT_TRUE(synth.memoryProtected());
}

TEST_F(Tx81zSimulatorTest, SystemExclusiveReceptionOffIgnoresEverything)
{
    send("F0 43 10 10 7B 07 00 F7");
    const Tx81zState before = synth.state();
    const std::size_t heardBefore = synth.heard().size();
    send("F0 43 10 12 27 1F F7");
    send(vcedDump(pattern(93, 3)));
    send(systemRequest());
    send("F0 43 10 10 7B 07 01 F7");
    EXPECT_EQ(synth.state(), before);
    EXPECT_EQ(synth.heard().size(), heardBefore);
    EXPECT_TRUE(input.bytes.empty());
}

TEST_F(Tx81zSimulatorTest, EveryDamageShowsInTheNextAnswerOnly)
{
    using Change = std::function<void(Bytes&)>;
    struct Case {
        AnswerDamage damage;
        bool voice;   // the voice dump (numbered) instead of the system dump (named)
        Change change;   // turns the clean answer into the damaged one
    };
    const auto fixChecksum = [](Bytes& m) {
        const Bytes covered(m.begin() + 6, m.end() - 2);
        m[m.size() - 2] = checksum(covered);
    };
    const Case cases[] = {
        {AnswerDamage::WrongDeviceNumber, false, [](Bytes& m) { m[2] = 0x01; }},
        {AnswerDamage::WrongIdentity, false, [&](Bytes& m) { m[15] = '1'; fixChecksum(m); }},   // "LM  8976S1"
        {AnswerDamage::WrongIdentity, true, [](Bytes& m) { m[3] = 4; }},
        {AnswerDamage::WrongByteCount, false, [](Bytes& m) { m[5] = 0x26; }},
        {AnswerDamage::WrongChecksum, false, [](Bytes& m) { m[m.size() - 2] = (m[m.size() - 2] + 1) & 0x7F; }},
        {AnswerDamage::WrongEndByte, false, [](Bytes& m) { m.back() = 0x00; }},
        {AnswerDamage::OneByteShort, false, [&](Bytes& m) { m.erase(m.end() - 3); fixChecksum(m); }},
        {AnswerDamage::OneByteLong, false, [](Bytes& m) { m.insert(m.end() - 2, 0x00); }},
        {AnswerDamage::JunkBeforeStart, false, [](Bytes& m) { m.insert(m.begin(), {0xFE, 0x80, 0x3C, 0x00}); }},
        {AnswerDamage::CutOffHalfWay, true, [](Bytes& m) { m.resize(m.size() / 2); }},
    };
    for (const Case& c : cases) {
        const Bytes ask = c.voice ? request(0, 3, "") : systemRequest();
        send(ask);
        const Bytes clean = input.take();
        Bytes expected = clean;
        c.change(expected);

        synth.damageNextAnswer(c.damage);
        send(ask);
        EXPECT_EQ(WireLog::hex(input.take()), WireLog::hex(expected)) << static_cast<int>(c.damage);
        send(ask);
        EXPECT_EQ(input.take(), clean) << "damage lasts one answer: " << static_cast<int>(c.damage);
    }
}

TEST_F(Tx81zSimulatorTest, DamageOfTheAdditionalDataAnswerHitsItsFirstDump)
{
    synth.damageNextAnswer(AnswerDamage::WrongChecksum);
    send(request(0, 0x7E, ACED_NAME));
    const Bytes aced = acedDump(asBytes(synth.state().aced));
    const Bytes vced = vcedDump(asBytes(synth.state().vced));
    Bytes expected = joined({aced, vced});
    expected[aced.size() - 2] = (expected[aced.size() - 2] + 1) & 0x7F;
    EXPECT_EQ(input.take(), expected);
}

TEST_F(Tx81zSimulatorTest, PoweredOffItHearsAndAnswersNothing)
{
    synth.setPowered(false);
    const Tx81zState before = synth.state();
    send("F0 43 10 12 27 1F F7");
    send(systemRequest());
    EXPECT_EQ(synth.state(), before);
    EXPECT_TRUE(input.bytes.empty());
    EXPECT_TRUE(synth.heard().empty());

    synth.setPowered(true);
    send(systemRequest());
    EXPECT_FALSE(input.bytes.empty());
}

TEST_F(Tx81zSimulatorTest, AtWireSpeedAnswerBytesFollowEveryThreeHundredTwentyMicroseconds)
{
    using std::chrono::microseconds;
    synth.setWireSpeed(true);
    const Clock::time_point before = Clock::now();
    send(systemRequest());
    send(systemRequest());   // queued behind the first answer
    const Clock::time_point after = Clock::now();

    ASSERT_EQ(input.dues.size(), 2 * 45u);
    EXPECT_GE(input.dues.front(), before + microseconds{320});
    EXPECT_LE(input.dues.front(), after + microseconds{320});
    for (std::size_t k = 1; k < input.dues.size(); ++k)
        EXPECT_EQ(input.dues[k] - input.dues[k - 1], microseconds{320}) << "byte " << k;
}

TEST_F(Tx81zSimulatorTest, InstantAnswersAreDueAtOnce)
{
    send(systemRequest());
    const Clock::time_point after = Clock::now();
    ASSERT_FALSE(input.dues.empty());
    EXPECT_TRUE(std::all_of(input.dues.begin(), input.dues.end(), [&](Clock::time_point due) { return due <= after; }));
}

TEST_F(Tx81zSimulatorTest, ProgramChangesAreRecordedPerChannelWhateverItsDeviceNumber)
{
    synth.setDevice(5);
    const Tx81zState before = synth.state();
    send("C2 19");
    send("C3 13");
    send("C2 00");
    send("C2 80");   // not a program number
    send("B2 07");   // a control change is no program change
    EXPECT_EQ(synth.programChanges(2), (Bytes{0x19, 0x00}));
    EXPECT_EQ(synth.programChanges(3), (Bytes{0x13}));
    EXPECT_TRUE(synth.programChanges(5).empty());
    EXPECT_TRUE(synth.programChanges(16).empty());
    EXPECT_EQ(synth.state(), before) << "a program change touches no memory";

    synth.setPowered(false);
    send("C0 01");
    EXPECT_TRUE(synth.programChanges(0).empty()) << "switched off it hears nothing";
    synth.resetToFactory();
    EXPECT_TRUE(synth.programChanges(2).empty());
}

TEST_F(Tx81zSimulatorTest, ResetToFactoryRestoresContentForTheCurrentDevice)
{
    synth.setDevice(4);
    send(namedDump(4, "LM  8976PM", pattern(2432, 9)));
    send(acedDump(pattern(23, 40)));
    synth.resetToFactory();

    Tx81zSimulator fresh;
    fresh.setDevice(4);
    EXPECT_EQ(synth.state(), fresh.state());
    send(vcedDump(pattern(93, 2)));
    EXPECT_EQ(synth.state().aced, decltype(synth.state().aced){}) << "the kept additional data is forgotten";
}

} // namespace

namespace {

// Every message the simulator tells its listener of, with the play mode it was in then.
class RecordingListener : public Tx81zListener {
public:
    void accepted(std::span<const std::uint8_t> message, const Tx81zState& state) override
    {
        messages.emplace_back(message.begin(), message.end());
        modes.push_back(state.playMode);
    }
    std::vector<Bytes> messages;
    std::vector<Tx81zPlayMode> modes;
};

} // namespace

TEST_F(Tx81zSimulatorTest, ChannelMessagesReachTheListenerInOrderAndLeaveHeardAlone)
{
    RecordingListener listener;
    synth.setListener(&listener);
    const Tx81zState before = synth.state();
    const std::vector<Bytes> played = {fromHex("90 45 64"), fromHex("B0 01 40"), fromHex("F0 43 10 12 27 1F F7"),
                                       fromHex("E0 00 40"), fromHex("85 45 00"), fromHex("D3 20")};
    for (const Bytes& message : played)
        send(message);
    send("90 45");        // a data byte missing
    send("90 C5 40");     // a status byte where a data byte belongs
    EXPECT_EQ(listener.messages, played);
    EXPECT_EQ(synth.heard(), std::vector<Bytes>{fromHex("F0 43 10 12 27 1F F7")});
    EXPECT_EQ(synth.state().vced[39], 0x1F);
    synth.state().vced[39] = before.vced[39];
    EXPECT_EQ(synth.state(), before);

    synth.setPowered(false);
    send("90 45 64");
    EXPECT_EQ(listener.messages.size(), played.size());
}

TEST_F(Tx81zSimulatorTest, PlayModeFollowsWhatWasEditedLast)
{
    struct Case {
        Bytes message;
        Tx81zPlayMode mode;
    };
    const Case cases[] = {
        {fromHex("F0 43 10 10 62 01 F7"), Tx81zPlayMode::Performance},   // performance parameter
        {fromHex("F0 43 10 12 27 1F F7"), Tx81zPlayMode::Single},        // voice parameter
        {namedDump(0, "LM  8976PE", pattern(110, 2)), Tx81zPlayMode::Performance},
        {fromHex("F0 43 10 10 7B 00 40 F7"), Tx81zPlayMode::Performance},   // a system parameter changes nothing
        {fromHex("F0 43 10 13 02 05 F7"), Tx81zPlayMode::Single},        // additional voice parameter
        {namedDump(0, "LM  8976PM", pattern(2432, 2)), Tx81zPlayMode::Single},   // the memories neither
        {fromHex("F0 43 10 10 00 02 F7"), Tx81zPlayMode::Performance},
        {vcedDump(pattern(93, 4)), Tx81zPlayMode::Single},
    };
    for (const Case& c : cases) {
        send(c.message);
        EXPECT_EQ(synth.state().playMode, c.mode) << WireLog::hex(c.message);
    }
}

TEST_F(Tx81zSimulatorTest, ProgramChangeInSingleModeCopiesTheVoiceOfItsNumberIntoTheEditVoice)
{
    struct Case {
        const char* message;
        int receptionSetting;   // system byte 3: 0 off, 1 common, 2 individual
        const char* name;       // of the voice that lands in the edit voice, nullptr for none
        int algorithm;          // its algorithm byte, -1 not checked
    };
    const Case cases[] = {
        {"C0 05", 1, "SIM VCE 06", 5},
        {"C0 1F", 2, "SIM VCE 32", 7},
        {"C0 05", 0, nullptr, -1},    // reception off
        {"C1 05", 1, nullptr, -1},    // not the basic receive channel
        {"C0 20", 1, "GrandPiano", -1},   // A01, a preset
        {"C0 24", 1, "Elec Grand", -1},   // A05
        {"C0 7F", 1, "DigiAnnie ", -1},   // C32, the last program
    };
    for (const Case& c : cases) {
        synth.resetToFactory();
        synth.state().system[3] = static_cast<std::uint8_t>(c.receptionSetting);
        synth.state().operatorMask = 0x03;
        const Tx81zState before = synth.state();
        send(c.message);
        if (c.name == nullptr) {
            EXPECT_EQ(synth.state(), before) << c.message;
            continue;
        }
        EXPECT_EQ(text(synth.state().vced, 77, 10), c.name) << c.message;
        if (c.algorithm >= 0) {
            EXPECT_EQ(synth.state().vced[52], c.algorithm) << c.message;   // the slot's algorithm
        }
        EXPECT_EQ(synth.state().operatorMask, 0x0F);
        EXPECT_EQ(synth.state().vmem, before.vmem) << "the voice memory stays as it was";
    }
}

TEST_F(Tx81zSimulatorTest, ProgramChangeInPerformanceModeLoadsAPerformanceOrGivesInstrumentsAVoice)
{
    send("F0 43 10 10 62 00 F7");   // into performance mode
    send("C0 03");
    EXPECT_EQ(text(synth.state().pced, 100, 10), text(synth.state().pmem, 3 * 76 + 66, 10));

    synth.state().system[3] = 2;    // individual: each instrument on its own channel
    synth.state().pced[3] = 4;      // instrument 1 on channel 5
    synth.state().pced[12 + 3] = 16;   // instrument 2 on every channel
    synth.state().pced[24 + 3] = 6;
    send("C4 47");
    EXPECT_EQ(synth.state().pced[2], 0x47);
    EXPECT_EQ(synth.state().pced[12 + 2], 0x47);
    EXPECT_NE(synth.state().pced[24 + 2], 0x47);
}
