// The editor tests' main: GoogleTest on the headless backend, every test started from a clean profile and the program's module state as at its start.
#include "fresh_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backend.h"
#include "fresh_machine.h"
#include "headless_backend.h"
#include "home_dir.h"
#include "initvoice.h"
#include "io401.h"
#include "librarian_reset.h"
#include "library_session.h"
#include "link_status.h"
#include "opendlg.h"
#include "ports.h"
#include "savasdlg.h"
#include "tx81zeff.h"
#include "tx81zmid.h"
#include "tx81zpe1.h"
#include "tx81zsys.h"
#include "tx81zvp1.h"
#include "wcl.h"
#include "window_manager.h"

void FreshProgramState()
{
    ResetVoiceLibrarian();
    ResetPerfLibrarian();
    ResetEffectLibrarian();
    OpenName[0] = SaSaveName[0] = '\0';
    DefPath[0] = SaDefPath[0] = '\0';
    std::snprintf(DefSpec, FILE_SPEC_SIZE, "*.*");
    std::snprintf(SaDefSpec, FILE_SPEC_SIZE, "*.*");
    std::snprintf(DefExt, FILE_EXT_SIZE, ".xxx");
    std::snprintf(SaDefExt, FILE_EXT_SIZE, ".xxx");
    vb = INITIAL_VCED;
    ab = INITIAL_ACED;
    p = PCED{};
    ef = EFFBD{};
    sy = SYSBD{};
    CloseTheLibrary();
    ForgetHomeDirectory();
    midi = nullptr;   // the main window makes the link when the program starts
    SetStatusLine("");
    FlushListBoxesAtDelete = 0;
    WindowManager::instance().reset();
    HeadlessBackend& backend = TheHeadlessBackend();
    backend.clearInput();
    backend.clearBoxes();
    backend.clearAnswers();
    backend.setEndOfInput(nullptr);
    FreshMachine();
    MPU_PORT_DATA = 0x330;
    MPU_PORT_STAT = 0x331;
    io401_putcmd(0xFF);   // a reset the interface answers: no trouble with it is remembered
}

namespace {

// Each test gets a profile and a library of its own, empty at first (a
// scratch directory of the test may name others), and the program's state
// as at its start.
class FreshStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "wexo-profile-XXXXXX").string();
        profileDirectory_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        if (!profileDirectory_.empty()) {
            ::setenv("WEXO_INI", (profileDirectory_ + "/win.ini").c_str(), 1);
            ::setenv("WEXO_LIBRARY", (profileDirectory_ + "/library.sqlite").c_str(), 1);
        }
        FreshProgramState();
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        std::error_code ignored;
        if (!profileDirectory_.empty())
            std::filesystem::remove_all(profileDirectory_, ignored);
        ::unsetenv("WEXO_INI");
        ::unsetenv("WEXO_LIBRARY");
    }

    std::string profileDirectory_;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    SetBackend(&TheHeadlessBackend());
    ShowBusyCursorDuringTransfers();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return RUN_ALL_TESTS();
}
