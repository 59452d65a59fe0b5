// tx81z-sim --load: what a file gives the simulated instrument, what it does not take and why, and the exit codes.
#include "sim_load.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "child_program.h"
#include "hex_bytes.h"
#include "tx81z_dump.h"

namespace {

Bytes Fixture(const std::string& name)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Voices() { return Fixture("factory-voices-I.syx"); }
Bytes Presets() { return Fixture("preset-voices-B.syx"); }

Bytes With(Bytes bytes, std::size_t at, std::uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

const Bytes PARAMETER_CHANGE = fromHex("F0 43 10 12 27 40 F7");   // OP1's attack rate, device 1

class ScratchFiles {
public:
    ScratchFiles() : path_(std::filesystem::temp_directory_path() / ("wexo-load-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFiles() { std::filesystem::remove_all(path_); }
    std::string write(const std::string& file, const Bytes& bytes) const
    {
        const std::string path = name(file);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string name(const std::string& file) const { return (path_ / file).string(); }

private:
    std::filesystem::path path_;
};

struct LoadCase {
    const char* what;
    const char* file;
    Bytes bytes;
    int device;                       // the instrument's, 0..15
    std::vector<Bytes> taken;         // what the instrument is given
    std::vector<std::string> notTaken;
};

class LoadCases : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadCases, TakesWhatTheInstrumentTakesAndSaysWhyNotTheRest)
{
    const LoadCase& c = GetParam();
    ScratchFiles files;
    const SimLoad load = LoadMessages(files.write(c.file, c.bytes), c.device);
    ASSERT_TRUE(load.read) << load.problem;
    EXPECT_EQ(load.messages, c.taken);
    EXPECT_EQ(load.notTaken, c.notTaken);
}

Bytes DumpOfDevice(Bytes dump, int device) { return With(std::move(dump), 2, static_cast<std::uint8_t>(device)); }

// A .VCE bank file of ours with a zero frame around the voices.
Bytes ZeroFramed(const Bytes& dump)
{
    Bytes file(dump.begin(), dump.begin() + 4104);
    std::fill(file.begin(), file.begin() + 6, 0);
    file[4102] = file[4103] = 0;
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Wild, LoadCases,
    testing::Values(
        LoadCase{"a voice bank", "v.syx", Voices(), 0, {Voices()}, {}},
        LoadCase{"another device number", "dev6.syx", DumpOfDevice(Voices(), 5), 0, {},
                 {"a voice bank at byte 0 for device 6 (--device 6 loads it)"}},
        LoadCase{"another device number, loaded with --device", "dev6.syx", DumpOfDevice(Voices(), 5), 5,
                 {DumpOfDevice(Voices(), 5)}, {}},
        LoadCase{"a bad checksum", "sum.syx", With(Voices(), 4102, static_cast<std::uint8_t>((Voices()[4102] + 1) & 0x7F)), 0,
                 {}, {"a voice bank at byte 0 whose checksum is wrong"}},
        LoadCase{"a DX7 bank", "dx7.syx", With(Voices(), 3, 0x09), 0, {}, {"a DX7 bank (format 9) at byte 0"}},
        LoadCase{"a cut-off bank", "half.syx", Cut(Voices(), 2000), 0, {}, {"a TX81Z voice bank cut off at byte 0 (2000 of 4104 bytes)"}},
        LoadCase{"a DX7 bank before the bank", "two.syx", joined({With(Presets(), 3, 0x09), Voices()}), 0, {Voices()},
                 {"a DX7 bank (format 9) at byte 0"}},
        LoadCase{"a parameter change after the bank", "pc.syx", joined({Voices(), PARAMETER_CHANGE}), 0,
                 {Voices(), PARAMETER_CHANGE}, {}},
        LoadCase{"a parameter change for another device", "pc6.syx", joined({With(PARAMETER_CHANGE, 2, 0x15), Voices()}), 0,
                 {Voices()}, {"a parameter change at byte 0 for device 6 (--device 6 loads it)"}},
        LoadCase{"a bank file of ours, its frame zero", "ZERO.VCE", ZeroFramed(Presets()), 0, {Presets()}, {}},
        LoadCase{"an effect bank", "FX.EFF", Bytes(2080, 0x01), 0, {},
                 {"an effect bank at byte 0: the TX81Z has no dump of a bank of effects"}},
        LoadCase{"no System Exclusive at all", "notes.txt", textBytes("a shopping list"), 0, {},
                 {"It holds no System Exclusive messages and is no bank file."}}),
    [](const testing::TestParamInfo<LoadCase>& shape) {
        std::string name = shape.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(SimLoad, WhatCannotBeReadSaysWhyAndWaitsForNothing)
{
    ScratchFiles files;
    std::filesystem::create_directory(files.name("folder.syx"));
    ASSERT_EQ(::mkfifo(files.name("fifo.syx").c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string problem;
    } cases[] = {{files.name("folder.syx"), "cannot read " + files.name("folder.syx") + ": It is a directory."},
                 {files.name("fifo.syx"), "cannot read " + files.name("fifo.syx") + ": It is not a regular file."},
                 {"/dev/zero", "cannot read /dev/zero: It is not a regular file."},
                 {files.name("none.syx"), "cannot read " + files.name("none.syx") + ": It does not exist."}};
    for (const auto& c : cases) {
        const SimLoad load = LoadMessages(c.path, 0);
        EXPECT_FALSE(load.read) << c.path;
        EXPECT_EQ(load.problem, c.problem);
    }
}

// What LoadIntoSimulator writes to its report.
std::string Reported(const std::function<bool(std::FILE*)>& load, bool& result)
{
    std::FILE* report = std::tmpfile();
    result = load(report);
    std::rewind(report);
    std::string text;
    for (int c = std::fgetc(report); c != EOF; c = std::fgetc(report))
        text.push_back(static_cast<char>(c));
    std::fclose(report);
    return text;
}

TEST(SimLoad, TheInstrumentStoresWhatIsTakenWhateverItsMemoryProtection)
{
    ScratchFiles files;
    const std::string path = files.write("mixed.syx", joined({With(Presets(), 3, 0x09), Voices()}));
    Tx81zSimulator synth;
    ASSERT_TRUE(synth.memoryProtected());
    int given = 0;
    bool loaded = false;
    const std::string report = Reported([&](std::FILE* to) { return LoadIntoSimulator(synth, path, 0, to, [&] { ++given; }); }, loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(given, 1);
    EXPECT_EQ(report, "tx81z-sim: " + path + ": not taken: a DX7 bank (format 9) at byte 0\n");
    const Bytes voices = Voices();
    EXPECT_TRUE(std::equal(synth.state().vmem.begin(), synth.state().vmem.end(), voices.begin() + 6));
    EXPECT_TRUE(synth.memoryProtected()) << "as it was before the load";

    const std::string other = files.write("dev6.syx", DumpOfDevice(Presets(), 5));
    const std::string refused = Reported([&](std::FILE* to) { return LoadIntoSimulator(synth, other, 0, to, [] {}); }, loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(refused, "tx81z-sim: " + other + ": not taken: a voice bank at byte 0 for device 6 (--device 6 loads it)\n"
                       "tx81z-sim: " + other + ": nothing of it was taken\n");
    EXPECT_TRUE(std::equal(synth.state().vmem.begin(), synth.state().vmem.end(), voices.begin() + 6)) << "unchanged";
}

TEST(SimLoad, TheProgramExitsWithOneWhenNothingOfTheFileIsTaken)
{
    ScratchFiles files;
    const std::string dx7 = files.write("dx7.syx", With(Voices(), 3, 0x09));
    std::filesystem::create_directory(files.name("folder"));
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"--render", files.name("out.wav"), "--audio", "none", "--load", dx7},
         "tx81z-sim: " + dx7 + ": not taken: a DX7 bank (format 9) at byte 0\ntx81z-sim: " + dx7 + ": nothing of it was taken\n"},
        {{"--audio", "none", "--load", dx7},   // the port mode loads first, before any port opens
         "tx81z-sim: " + dx7 + ": not taken: a DX7 bank (format 9) at byte 0\ntx81z-sim: " + dx7 + ": nothing of it was taken\n"},
        {{"--render", files.name("out.wav"), "--audio", "none", "--load", files.name("folder")},
         "tx81z-sim: cannot read " + files.name("folder") + ": It is a directory.\n"},
        {{"--render", files.name("out.wav"), "--audio", "none", "--midi", files.name("folder")},
         "tx81z-sim: cannot read " + files.name("folder") + ": It is a directory.\n"},
        {{"--render", files.name("out.wav"), "--audio", "none", "--midi", "/dev/zero"},
         "tx81z-sim: cannot read /dev/zero: It is not a regular file.\n"},
    };
    for (const Case& c : cases) {
        const ChildRun run = RunChild(TX81Z_SIM, c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.back();
        EXPECT_EQ(run.err, c.err);
    }
}

} // namespace
