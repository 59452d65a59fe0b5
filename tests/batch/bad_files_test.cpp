// Every verb on a table of files it cannot use: one line on standard error naming the file and why, exit code 1, nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "run_tool.h"
#include "scratch_dir.h"
#include "tool_fixture.h"

namespace {

struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;   // nothing made: the file is missing
    std::string reason;
    std::string checkReason;   // what check says, where it says more than the others
};

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string WithByte(std::string bytes, std::size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

const std::vector<BadFile>& BadFiles()
{
    static const std::vector<BadFile> files = {
        {"truncated.syx", [](const std::string& path) { Write(path, Voices().substr(0, 4000)); },
         "It ends before the bank does (4000 of 4104 bytes).", ""},
        {"roland.syx", [](const std::string& path) { Write(path, std::string("\xF0\x41\x10\x16\x12\x00\x00\x00\x01\x6F\xF7", 11)); },
         "It holds a message of another maker (ID 0x41), not TX81Z voices.", ""},
        {"dx7.syx", [](const std::string& path) { Write(path, Dx7Bank()); },
         "It holds a DX7 bank (format 9), not TX81Z voices.", ""},
        {"checksum.syx", [](const std::string& path) { Write(path, WithByte(Voices(), 4102, static_cast<char>(Voices()[4102] ^ 1))); },
         "bank 1's checksum is wrong: the file may be damaged.", "a voice bank at byte 0 whose checksum is wrong"},
        {"topbit.syx", [](const std::string& path) { Write(path, WithByte(Voices(), 100, static_cast<char>(0x85))); },
         "It holds bytes inside the bank that no MIDI message can hold.", ""},
        {"empty.syx", [](const std::string& path) { Write(path, ""); }, "It is empty.", ""},
        {"short.VCE", [](const std::string& path) { Write(path, std::string(100, '\0')); },
         "It is shorter than a voice bank (100 of 4104 bytes).", ""},
        {"directory.syx", [](const std::string& path) { ::mkdir(path.c_str(), 0700); }, "It is a directory.", ""},
        {"fifo.syx", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }, "It is not a regular file.", ""},
        {"missing.syx", [](const std::string&) {}, "It does not exist.", ""},
    };
    return files;
}

struct VerbLine {
    const char* verb;
    std::function<std::vector<std::string>(const std::string& in, const std::string& out)> arguments;
    const char* output;   // what the verb would have written, in the scratch directory
};

const std::vector<VerbLine> VERBS = {
    {"list", [](const std::string& in, const std::string&) { return std::vector<std::string>{"list", in}; }, nullptr},
    {"convert", [](const std::string& in, const std::string& out) { return std::vector<std::string>{"convert", in, out + ".VCE"}; },
     "out.VCE"},
    {"split", [](const std::string& in, const std::string& out) { return std::vector<std::string>{"split", in, out}; }, "out"},
    {"merge", [](const std::string& in, const std::string& out) { return std::vector<std::string>{"merge", out + ".syx", in}; },
     "out.syx"},
    {"print", [](const std::string& in, const std::string&) { return std::vector<std::string>{"print", in}; }, nullptr},
    {"print --pdf", [](const std::string& in, const std::string& out) { return std::vector<std::string>{"print", in, "--pdf", out + ".pdf"}; },
     "out.pdf"},
    {"check", [](const std::string& in, const std::string&) { return std::vector<std::string>{"check", in}; }, nullptr},
};

TEST(ToolBadFiles, EveryVerbSaysWhyInOneLineAndWritesNothing)
{
    ScratchDir dir;
    for (const BadFile& bad : BadFiles()) {
        const std::string path = dir.file(bad.name);
        bad.make(path);
        for (const VerbLine& verb : VERBS) {
            const bool checking = std::string(verb.verb) == "check";
            const std::string reason = checking && !bad.checkReason.empty() ? bad.checkReason : bad.reason;
            const ToolRun run = RunTool(verb.arguments(path, dir.file("out")));
            EXPECT_EQ(run.exitCode, 1) << verb.verb << " " << bad.name;
            EXPECT_EQ(run.err, "wexo-tool: " + path + ": " + reason + "\n") << verb.verb << " " << bad.name;
            if (verb.output != nullptr) {
                EXPECT_FALSE(Exists(dir.file(verb.output))) << verb.verb << " " << bad.name;
            }
        }
    }
}

}  // namespace
