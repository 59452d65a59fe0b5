// Tests of the program as it is started: run by wexo-script as a child process, a file-size limit fails a save instead of ending the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "child_program.h"
#include "scratch_dir.h"

namespace {

std::string FixtureBytes(const std::string& name)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ProgramEntry, AFileSizeLimitFailsTheSaveWithItsMessageAndKeepsTheOldFile)
{
    ScratchDir dir;
    const std::string old = FixtureBytes("preset-voices-A.syx");
    dir.write("kept.VCE", old);
    // The voice editor, Save Bank As... onto kept.VCE, then No to saving the bank when it closes.
    dir.write("save.wexo", "menu 130\nmenu 505\nclear 102\ntype 102 kept.VCE\nclick 1\nanswer No\nkey escape\n");
    ChildSetting limited;
    limited.directory = dir.path().string();
    limited.fileSizeLimit = 4096;   // the dump files and what it prints fit, the bank file (4104 bytes) does not
    limited.environment = {"WEXO_INI=" + dir.file("win.ini"), "XDG_CACHE_HOME=" + dir.file("cache")};
    const ChildRun run = RunChild(WEXO_SCRIPT, {dir.file("save.wexo")}, limited);
    EXPECT_EQ(run.signal, 0) << "not ended by SIGXFSZ";
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("box: Error Situation | Cannot write to bank file kept.VCE"), std::string::npos) << run.out;
    EXPECT_TRUE(dir.read("kept.VCE") == old) << "the old file whole";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".wexo-new-"), std::string::npos) << entry.path();
}

} // namespace
