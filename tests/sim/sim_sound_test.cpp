// tx81z-sim's sound: its options, notes assembled from port pieces, MIDI files, and rendering offline into WAV files.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "channel_assembler.h"
#include "child_program.h"
#include "fm_signal.h"
#include "fm_test_voice.h"
#include "hex_bytes.h"
#include "midi_file.h"
#include "sim_options.h"
#include "sim_render.h"
#include "tx81z_dump.h"

namespace {

// A scratch directory of its own, removed with everything in it.
class ScratchFiles {
public:
    ScratchFiles() : path_(std::filesystem::temp_directory_path() / ("wexo-sim-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFiles() { std::filesystem::remove_all(path_); }
    std::string write(const std::string& name, const Bytes& bytes) const
    {
        const std::string file = (path_ / name).string();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::string name(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

Bytes Chunk(const char* id, const Bytes& body)
{
    const auto n = body.size();
    return joined({textBytes(id), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                                   static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)}, body});
}

// Format 1, 96 ticks a quarter: track 1 the tempo map, track 2 the notes.
Bytes MidiFile(const Bytes& tempoTrack, const Bytes& noteTrack)
{
    return joined({Chunk("MThd", fromHex("00 01 00 02 00 60")), Chunk("MTrk", tempoTrack), Chunk("MTrk", noteTrack)});
}

std::vector<float> LeftOf(const std::string& wav, int& rate)
{
    SF_INFO info{};
    SNDFILE* in = sf_open(wav.c_str(), SFM_READ, &info);
    if (in == nullptr)
        return {};
    std::vector<float> stereo(static_cast<std::size_t>(info.frames) * 2), left(static_cast<std::size_t>(info.frames));
    sf_readf_float(in, stereo.data(), info.frames);
    sf_close(in);
    for (std::size_t k = 0; k < left.size(); ++k)
        left[k] = stereo[2 * k];
    rate = info.samplerate;
    return left;
}

SimOptions RenderOptions(const std::string& wav)
{
    SimOptions options;
    options.render = wav;
    options.audio = "none";
    return options;
}

} // namespace

TEST(SimOptionsTest, SoundOptions)
{
    const std::optional<SimOptions> options =
        ParseSimOptions({"--audio", "JACK: system", "--render", "out.wav", "--midi", "song.mid", "--load", "bank.syx", "--voice", "32"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->audio, "JACK: system");
    EXPECT_EQ(options->render, "out.wav");
    EXPECT_EQ(options->midiFile, "song.mid");
    EXPECT_EQ(options->load, "bank.syx");
    EXPECT_EQ(options->voice, 32);
    EXPECT_EQ(ParseSimOptions({})->audio, "default");
    EXPECT_TRUE(ParseSimOptions({"--list-audio"})->listAudio);
    const std::vector<std::vector<std::string>> refused = {
        {"--voice", "33"}, {"--voice", "0"}, {"--performance", "x"}, {"--voice", "1", "--performance", "1"},
        {"--audio"}, {"--render", ""},
    };
    for (const std::vector<std::string>& arguments : refused)
        EXPECT_FALSE(ParseSimOptions(arguments)) << arguments[0];
}

TEST(SimOptionsTest, MemoryProtectionIsOnUnlessSwitchedOff)
{
    EXPECT_TRUE(ParseSimOptions({})->memoryProtect) << "as the TX81Z comes up";
    EXPECT_TRUE(ParseSimOptions({"--memory-protect", "on"})->memoryProtect);
    EXPECT_FALSE(ParseSimOptions({"--memory-protect", "off"})->memoryProtect);
    EXPECT_FALSE(ParseSimOptions({"--memory-protect", "no"}));
    EXPECT_FALSE(ParseSimOptions({"--memory-protect"}));
}

TEST(ChannelAssemblerTest, WholeMessagesFromPiecesWithRunningStatus)
{
    struct Case {
        std::vector<const char*> pieces;
        std::vector<const char*> messages;
    };
    const Case cases[] = {
        {{"90 3C 64"}, {"90 3C 64"}},
        {{"90 3C", "64 3E 00"}, {"90 3C 64", "90 3E 00"}},                 // across pieces, then running status
        {{"B0 01 F8 7F"}, {"B0 01 7F"}},                                    // a clock byte inside
        {{"C5 07 09"}, {"C5 07", "C5 09"}},                                 // one data byte each
        {{"F0 43 10 12 27 1F F7 45 40"}, {}},                               // System Exclusive ends running status
        {{"3C 64", "E0 00 40"}, {"E0 00 40"}},                              // data with no status before it
        {{"90 3C F3 05 3E 64"}, {}},                                        // a song select ends the note
    };
    for (const Case& c : cases) {
        std::vector<Bytes> got;
        ChannelAssembler assembler([&got](std::span<const std::uint8_t> message) { got.emplace_back(message.begin(), message.end()); });
        for (const char* piece : c.pieces)
            assembler.take(fromHex(piece));
        std::vector<Bytes> expected;
        for (const char* message : c.messages)
            expected.push_back(fromHex(message));
        EXPECT_EQ(got, expected) << c.pieces[0];
    }
}

TEST(MidiFileTest, MessagesOfAllTracksInTimeByTheTempoMap)
{
    // 96 ticks a quarter. Tempo 500000 us (120 bpm), after one quarter 250000 us.
    const Bytes tempo = fromHex("00 FF 51 03 07 A1 20  60 FF 51 03 03 D0 90  00 FF 2F 00");
    // A3 on at 0, off after a quarter (running status), a System Exclusive at
    // two quarters, a bend after three.
    const Bytes notes = fromHex("00 90 45 64  60 45 00  60 F0 06 43 10 12 27 1F F7  60 E0 00 40  00 FF 2F 00");
    std::string problem;
    const auto messages = ParseMidiFile(MidiFile(tempo, notes), problem);
    ASSERT_TRUE(messages) << problem;
    ASSERT_EQ(messages->size(), 4u);
    const double seconds[] = {0, 0.5, 0.75, 1.0};
    const char* bytes[] = {"90 45 64", "90 45 00", "F0 43 10 12 27 1F F7", "E0 00 40"};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR((*messages)[k].seconds, seconds[k], 1e-9) << k;
        EXPECT_EQ((*messages)[k].bytes, fromHex(bytes[k])) << k;
    }
}

TEST(MidiFileTest, DamagedFilesSayWhy)
{
    const Bytes good = MidiFile(fromHex("00 FF 2F 00"), fromHex("00 90 45 64 00 FF 2F 00"));
    const std::vector<Bytes> damaged = {
        textBytes("RIFF...."),
        Bytes(good.begin(), good.end() - 6),                            // the last track cut short
        MidiFile(fromHex("00 FF 2F 00"), fromHex("00 45 64")),          // data before any status
        MidiFile(fromHex("00 FF 2F 00"), fromHex("00 90 45")),          // ends inside an event
    };
    for (const Bytes& file : damaged) {
        std::string problem;
        EXPECT_FALSE(ParseMidiFile(file, problem));
        EXPECT_FALSE(problem.empty());
    }
}

Bytes MidiFixture(const std::string& name)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/midi/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(MidiFileTest, AHeaderWhoseTimesCannotBeCountedIsRefused)
{
    const Bytes track = Chunk("MTrk", fromHex("00 90 45 64 00 FF 2F 00"));
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"SMPTE with 0 ticks a frame (the 34-byte fixture)", MidiFixture("smpte-zero-ticks.mid")},
        {"SMPTE at 23 frames a second", joined({Chunk("MThd", fromHex("00 00 00 01 E9 04")), track})},
        {"0 ticks a quarter", joined({Chunk("MThd", fromHex("00 00 00 01 00 00")), track})},
        {"format 7", joined({Chunk("MThd", fromHex("00 07 00 01 00 60")), track})},
    };
    ASSERT_EQ(cases[0].file.size(), 34u);
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(ParseMidiFile(c.file, problem)) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
    std::string problem;
    const auto smpte = ParseMidiFile(joined({Chunk("MThd", fromHex("00 00 00 01 E7 28")), track}), problem);   // 25 x 40 ticks a second
    ASSERT_TRUE(smpte) << problem;
    EXPECT_EQ(smpte->size(), 1u);
}

TEST(MidiFileTest, TheSlowestTimesStayFiniteAndATempoOfZeroIsLetGo)
{
    std::string problem;
    // One tick a quarter at 16.777215 s a quarter, the longest delta before the note-off.
    const auto slow = ParseMidiFile(MidiFixture("slowest-last-delta.mid"), problem);
    ASSERT_TRUE(slow) << problem;
    ASSERT_EQ(slow->size(), 2u);
    EXPECT_TRUE(std::isfinite(slow->back().seconds));
    EXPECT_NEAR(slow->back().seconds, 268435455.0 * 16.777215, 1e3);

    const auto stopped = ParseMidiFile(MidiFile(fromHex("00 FF 51 03 00 00 00 00 FF 2F 00"), fromHex("00 90 45 64 60 45 00 00 FF 2F 00")),
                                       problem);
    ASSERT_TRUE(stopped) << problem;
    ASSERT_EQ(stopped->size(), 2u) << "the tempo event is no message";
    EXPECT_NEAR(stopped->back().seconds, 0.5, 1e-9) << "at 120 beats a minute";
}

TEST(SimRenderTest, ARenderStopsAtItsLongestLengthAndSaysSo)
{
    EXPECT_EQ(ParseSimOptions({})->maxSeconds, DEFAULT_RENDER_SECONDS);
    EXPECT_EQ(ParseSimOptions({"--max-seconds", "2"})->maxSeconds, 2);
    for (const char* refused : {"0", "-5", "x", "86401"})
        EXPECT_FALSE(ParseSimOptions({"--max-seconds", refused})) << refused;

    ScratchFiles files;
    SimOptions options = RenderOptions(files.name("slow.wav"));
    options.midiFile = files.write("slow.mid", MidiFixture("slowest-last-delta.mid"));
    options.maxSeconds = 2;
    testing::internal::CaptureStderr();
    ASSERT_EQ(RenderOffline(options), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    int rate = 0;
    const std::vector<float> left = LeftOf(options.render, rate);
    EXPECT_EQ(left.size(), 2u * 48000);
    EXPECT_NE(said.find("rendering its first 2 s (--max-seconds renders more)"), std::string::npos) << said;
}

TEST(SimRenderTest, AFileSizeLimitFailsTheWriteNotTheProgram)
{
    ScratchFiles files;
    ChildSetting limited;
    limited.fileSizeLimit = 64 * 1024;   // the test phrase's WAV is far larger
    const ChildRun run = RunChild(TX81Z_SIM, {"--render", files.name("big.wav"), "--audio", "none"}, limited);
    EXPECT_EQ(run.signal, 0) << "not ended by SIGXFSZ";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("tx81z-sim: cannot write " + files.name("big.wav")), std::string::npos) << run.err;
}

TEST(SimRenderTest, AMidiFileRendersTheLoadedVoiceAtItsPitch)
{
    ScratchFiles files;
    const TestVoice voice;
    const Bytes load = joined({frameDump(dumpFormat(DumpKind::Aced), 0, voice.aced), frameDump(dumpFormat(DumpKind::Vced), 0, voice.vced)});
    SimOptions options = RenderOptions(files.name("out.wav"));
    options.load = files.write("voice.syx", load);
    // A3 for one second (two quarters at 120 bpm).
    options.midiFile = files.write("a3.mid", MidiFile(fromHex("00 FF 2F 00"), fromHex("00 90 45 64  81 40 80 45 00  00 FF 2F 00")));
    ASSERT_EQ(RenderOffline(options), 0);
    int rate = 0;
    const std::vector<float> left = LeftOf(options.render, rate);
    EXPECT_EQ(rate, 48000);
    EXPECT_NEAR(static_cast<double>(left.size()) / rate, 3.0, 0.01);   // the note and two seconds after it
    EXPECT_NEAR(Cents(FrequencyOf(std::span<const float>(left).subspan(4800, 24000)), 440), 0, 1);
    EXPECT_LT(PeakOf(std::span<const float>(left).subspan(96000)), 1e-3);
}

TEST(SimRenderTest, ABankFileSlotPlaysTheTestPhrase)
{
    ScratchFiles files;
    Bytes bank(4104, 0);
    const auto slot = PackedVoice(TestVoice().op(0, FREQ, 8));   // ratio 2.00
    std::copy(slot.begin(), slot.end(), bank.begin() + 6 + 2 * 128);
    SimOptions options = RenderOptions(files.name("phrase.wav"));
    options.load = files.write("SINES.VCE", bank);
    options.voice = 3;
    ASSERT_EQ(RenderOffline(options), 0);
    int rate = 0;
    const std::vector<float> left = LeftOf(options.render, rate);
    ASSERT_GT(left.size(), 48000u);
    // The phrase starts on C3: an octave up at ratio 2.00.
    EXPECT_NEAR(Cents(FrequencyOf(std::span<const float>(left).subspan(2400, 9600)), 2 * KeyHertz(60)), 0, 1);
}

TEST(SimRenderTest, FilesThatCannotBeReadOrWrittenFail)
{
    ScratchFiles files;
    SimOptions unreadable = RenderOptions(files.name("a.wav"));
    unreadable.load = files.write("junk.bin", textBytes("junk"));
    EXPECT_EQ(RenderOffline(unreadable), 1);
    SimOptions noMidi = RenderOptions(files.name("b.wav"));
    noMidi.midiFile = files.name("missing.mid");
    EXPECT_EQ(RenderOffline(noMidi), 1);
    EXPECT_EQ(RenderOffline(RenderOptions("/no/such/directory/out.wav")), 1);
}
