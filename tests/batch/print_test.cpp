// wexo-tool print: the sheets byte for byte as the program's Print writes them for the same record, and as a PDF whose text says the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "profile.h"
#include "run_tool.h"
#include "scratch_dir.h"
#include "tool_fixture.h"
#include "tx81zbkp.h"
#include "tx81zbkv.h"
#include "tx81zppr.h"
#include "tx81zvpr.h"

namespace {

// The sheet the program's Print writes, through a printer file in the scratch directory.
class ProgramSheets {
public:
    explicit ProgramSheets(const ScratchDir& dir) : dir_(dir) { WriteProfileString("Wexo", "Printer", "sheet.txt"); }

    std::string Voice(const std::string& dump, int number)
    {
        VMEM_BANK bank{};
        std::memcpy(&bank, dump.data(), sizeof bank);
        VCED voice{};
        ACED additional{};
        Vmem2VbAb(static_cast<unsigned>(number - 1), &voice, &additional, &bank);
        std::remove(dir_.file("sheet.txt").c_str());
        VoicePrint(&voice, &additional);
        return dir_.read("sheet.txt");
    }

    std::string Performance(const std::string& dump, int number)
    {
        PMEM bank{};
        std::memcpy(&bank, dump.data() + 16, sizeof bank);
        PCED performance{};
        Pmem2Pced(static_cast<unsigned>(number - 1), &performance, &bank);
        std::remove(dir_.file("sheet.txt").c_str());
        PerfPrint(&performance);
        return dir_.read("sheet.txt");
    }

private:
    const ScratchDir& dir_;
};

// A performance bank whose first performance holds what no editor offers.
std::string DamagedPerformances()
{
    std::string dump = Performances();
    for (std::size_t k = 16; k < 16 + 66; ++k)
        dump[k] = '\x7F';
    unsigned sum = 0;
    for (std::size_t k = 6; k < 16 + 2432; ++k)
        sum += static_cast<unsigned char>(dump[k]);
    dump[16 + 2432] = static_cast<char>((-static_cast<int>(sum)) & 0x7F);
    return dump;
}

TEST(ToolPrint, TheProgramsOwnSheetsByteForByte)
{
    ScratchDir dir;
    ProgramSheets program(dir);
    dir.write("damaged.syx", DamagedPerformances());
    struct Case {
        std::string file;
        std::vector<std::string> arguments;
        std::string sheets;
    };
    const std::string presetsD = FixtureBytes("preset-voices-D.syx");
    std::string allVoices;
    for (int number = 1; number <= 32; ++number)
        allVoices += program.Voice(Voices(), number);
    std::string allPerformances;
    for (int number = 1; number <= 32; ++number)
        allPerformances += program.Performance(Performances(), number);
    for (const Case& printed : {
             Case{FixturePath("factory-voices-I.syx"), {"--voice", "1"}, program.Voice(Voices(), 1)},
             Case{FixturePath("factory-voices-I.syx"), {"--voice", "32"}, program.Voice(Voices(), 32)},
             Case{FixturePath("preset-voices-D.syx"), {"--voice", "17"}, program.Voice(presetsD, 17)},
             Case{FixturePath("factory-voices-I.syx"), {}, allVoices},
             Case{FixturePath("factory-performances.syx"), {"--performance", "24"}, program.Performance(Performances(), 24)},
             Case{FixturePath("factory-performances.syx"), {"--all"}, allPerformances},
             Case{dir.file("damaged.syx"), {"--performance", "1"}, program.Performance(DamagedPerformances(), 1)},
         }) {
        std::vector<std::string> arguments = {"print", printed.file};
        arguments.insert(arguments.end(), printed.arguments.begin(), printed.arguments.end());
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, printed.sheets) << printed.file << " " << (printed.arguments.empty() ? "" : printed.arguments[0]);
    }
}

TEST(ToolPrint, WhichSheetsAFileOfSeveralBanksGives)
{
    ScratchDir dir;
    ProgramSheets program(dir);
    dir.write("two.syx", Voices() + Performances() + Presets());
    dir.write("effects.EFF", EffectBank());
    const std::string two = dir.file("two.syx");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string err;
    };
    for (const Case& printed : {
             Case{{"print", two, "--bank", "3", "--voice", "2"}, 0, program.Voice(Presets(), 2), ""},
             Case{{"print", two, "--bank", "2", "--performance", "1"}, 0, program.Performance(Performances(), 1), ""},
             Case{{"print", two, "--voice", "2"}, 2, "", "two.syx holds 2 voice banks: pick one with --bank N"},
             Case{{"print", two, "--bank", "2", "--voice", "2"}, 1, "", "Its bank 2 is 32 performances, not a voice bank."},
             Case{{"print", FixturePath("factory-performances.syx"), "--voice", "1"}, 1, "", "It holds no voice bank."},
             Case{{"print", dir.file("effects.EFF")}, 1, "", "It holds no voice or performance: only those have sheets."},
         }) {
        const ToolRun run = RunTool(printed.arguments);
        EXPECT_EQ(run.exitCode, printed.exitCode) << run.err;
        EXPECT_EQ(run.out, printed.out);
        EXPECT_NE(run.err.find(printed.err), std::string::npos) << run.err;
    }
    std::string everySheet;
    for (int number = 1; number <= 32; ++number)
        everySheet += program.Voice(Voices(), number);
    for (int number = 1; number <= 32; ++number)
        everySheet += program.Performance(Performances(), number);
    for (int number = 1; number <= 32; ++number)
        everySheet += program.Voice(Presets(), number);
    const ToolRun everything = RunTool({"print", two});
    EXPECT_EQ(everything.exitCode, 0);
    EXPECT_EQ(everything.out, everySheet);
}

// What a command prints on standard output; "" when it does not run.
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

// The words of a text, one space between them: a PDF's text keeps the words, not the spaces between columns.
std::string Words(const std::string& text)
{
    std::istringstream in(text);
    std::string words;
    for (std::string word; in >> word;)
        words += (words.empty() ? "" : " ") + word;
    return words;
}

TEST(ToolPrint, PdfPagesSayWhatTheSheetsSay)
{
    if (Output("command -v pdftotext").empty())
        GTEST_SKIP() << "pdftotext (poppler-utils, installed by scripts/setup.sh) is not there";
    ScratchDir dir;
    ProgramSheets program(dir);
    const std::string pdf = dir.file("voices.pdf");
    const ToolRun run = RunTool({"print", FixturePath("factory-voices-I.syx"), "--all", "--pdf", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    std::vector<std::string> pages;
    std::istringstream text(Output("pdftotext -layout '" + pdf + "' -"));
    for (std::string page; std::getline(text, page, '\f');)
        pages.push_back(page);
    ASSERT_GE(pages.size(), 32u);
    for (int number = 1; number <= 32; ++number) {
        const std::string sheet = program.Voice(Voices(), number);
        const std::string page = pages[static_cast<std::size_t>(number - 1)];
        const std::string name = Lines(sheet)[0].substr(16, 10);
        EXPECT_EQ(Words(Lines(page)[0]), Words(name)) << "the title of page " << number;
        EXPECT_NE(Words(page).find(Words(sheet)), std::string::npos) << "page " << number << ":\n" << page;
    }
    EXPECT_NE(Output("pdfinfo '" + pdf + "'").find("Title:           factory-voices-I.syx"), std::string::npos);

    const ToolRun again = RunTool({"print", FixturePath("factory-performances.syx"), "--performance", "3", "--pdf", pdf});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "wexo-tool: " + pdf + ": It exists already: --force replaces it.\n");
    const ToolRun forced = RunTool({"print", FixturePath("factory-performances.syx"), "--performance", "3", "--pdf", pdf, "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    const std::string page = Output("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(Words(page).find(Words(program.Performance(Performances(), 3))), std::string::npos) << page;
    EXPECT_EQ(Words(Lines(page)[0]), "Bass/Sax") << page;
}

}  // namespace
