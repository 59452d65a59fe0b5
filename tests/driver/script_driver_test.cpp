// Tests of the script driver: scripts against the test program, with the output each must print.
#include <gtest/gtest.h>

#include <sstream>

#include "machine.h"
#include "resources.h"
#include "script_driver.h"
#include "script_words.h"
#include "test_program.h"
#include "window_manager.h"

namespace {

std::vector<std::uint8_t> NoFiles(const std::string&, bool& found)
{
    found = false;
    return {};
}

class ScriptDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store_.load(TestProgramResources(), NoFiles);
        ASSERT_TRUE(store_.errors().empty()) << store_.errors().front();
        UseResources(&store_);
        WindowManager::instance().reset();
        Machine& machine = TheMachine();
        machine.setInterfacePresent(true);
        machine.simulator().setPowered(true);
        machine.simulator().setDevice(0);
        machine.simulator().resetToFactory();
        machine.wireLog().clear();
        SetTestProgramStubborn(false);
    }

    void TearDown() override
    {
        UseResources(nullptr);
        WindowManager::instance().reset();
    }

    // Runs the script; the output, with the result on a last line "= N".
    static std::string Run(const std::string& script)
    {
        std::istringstream in(script);
        std::ostringstream out;
        const int result = RunScript(in, out, TestProgram);
        return out.str() + "= " + std::to_string(result) + "\n";
    }

    ResourceStore store_;
};

TEST_F(ScriptDriverTest, EveryControlOfADialogTakesTheUsersInput)
{
    EXPECT_EQ(Run(R"(# every control of the dialog
menu 100
dump
scroll 206 thumbtrack 20
scroll 206 thumbposition 31
scroll 206 endscroll
click 201
click 202
show 202
select 204 1
select 205 2
dblclick 205 0
type 203 A\x42\x01
clear 203
show 209
key enter
)"),
              R"(open: PARAMS
state: dialog PARAMS "Params"
state: 201 button "Send"
state: 202 checkbox unchecked
state: 203 edit ""
state: 204 combobox sel=0 "One" (3 lines)
state: 205 listbox sel=-1 "" (3 lines)
state: 206 scrollbar 0..31 pos=0
state: 207 button "About..."
state: 208 button "Ask"
state: 209 static ""
state: 210 button "Off" disabled
state: 1 button "OK"
state: 2 button "Cancel"
out: F0 43 10 12 27 1F F7
state: 202 checkbox checked
title: Params: A
title: Params: AB
title: Params: AB\x01
title: Params: 
state: 209 static "scroll 5 20;scroll 4 31;scroll 8 0;drop;csel 1;closeup;lsel 2;lsel 0;ldbl 0;efocus;eblur;efocus;eblur;"
close: PARAMS = 1
box: Test | Quit?
= 0
)");
}

TEST_F(ScriptDriverTest, NestedDialogsBoxesAndHelpPrintAsTheyHappen)
{
    EXPECT_EQ(Run(R"(menu 102
menu 100
click 207
show 301
key escape
answer No
rclick
rclick 5 6
)"),
              R"(help: testhelp.html
open: PARAMS
open: ABOUT
state: 301 static "Test program"
close: ABOUT = 2
box: Params | Right click at 200,150. Close?
box: Params | Right click at 5,6. Close?
close: PARAMS = 42
box: Test | Quit?
= 0
)");
}

TEST_F(ScriptDriverTest, SteeringTheMachineChangesWhatTheProgramSees)
{
    EXPECT_EQ(Run(R"(interface absent
menu 100
click 201
interface present
synth off
click 208
synth on
click 208
synth device 3
click 208
synth device 0
synth damage one-byte-short
click 208
)"),
              R"(open: PARAMS
box: Params | MPU-401 does not answer
out: F0 43 20 03 F7
box: Params | No answer
out: F0 43 20 03 F7
box: Params | 101 bytes from device 0
out: F0 43 20 03 F7
box: Params | No answer
out: F0 43 20 03 F7
box: Params | 100 bytes from device 0
close: PARAMS = 2
box: Test | Quit?
= 0
)");
}

TEST_F(ScriptDriverTest, LinesThatCannotBeCarriedOutAreReportedAndTheRestRuns)
{
    EXPECT_EQ(Run(R"(frobnicate
menu x
menu 103
click 999
key enter
menu 100

click 209
click 210
select 205 7
scroll 206 sideways
type 203
answer Maybe
synth device 16
synth damage bent
interface maybe
show 201 extra
dblclick 204 0
menu 100
)"),
              R"(error: line 1: unknown verb "frobnicate"
error: line 2: bad number "x"
error: line 3: no menu item 103, or it is grayed
error: line 4: no control 999 in the active window
error: line 5: no dialog is open
open: PARAMS
error: line 8: control 209 is not a button
error: line 9: control 210 is disabled
error: line 10: control 205 has no line 7 (3 lines)
error: line 11: scroll code must be lineup|linedown|pageup|pagedown|thumbposition|thumbtrack|top|bottom|endscroll, not "sideways"
error: line 12: nothing to type (clear empties a box)
error: line 13: answer must be OK|Cancel|Yes|No|Abort|Retry|Ignore, not "Maybe"
error: line 14: device number must be 0..15, not 16
error: line 15: damage must be none|wrong-device-number|wrong-identity|wrong-byte-count|wrong-checksum|wrong-end-byte|one-byte-short|one-byte-long|junk-before-start, not "bent"
error: line 16: interface must be present|absent, not "maybe"
error: line 17: unexpected "extra"
error: line 18: control 204 is not a list box
error: line 19: the active window has no menu
close: PARAMS = 2
box: Test | Quit?
= 1
)");
}

TEST_F(ScriptDriverTest, UndoAndRedoNeedADialogThatTakesTheirKeys)
{
    EXPECT_EQ(Run(R"(undo
menu 100
redo
undo now
)"),
              R"(error: line 1: no dialog is open
open: PARAMS
error: line 3: the active dialog takes no Ctrl+Y
error: line 4: unexpected "now"
close: PARAMS = 2
box: Test | Quit?
= 1
)");
}

TEST_F(ScriptDriverTest, EveryScriptEndsTheProgram)
{
    struct Case {
        const char* script;
        bool stubborn;   // the main window ignores its close box
        const char* expected;
    };
    const Case cases[] = {
        // The quit question answered No: the window is closed again.
        {"answer No\n", false, "box: Test | Quit?\nbox: Test | Quit?\n= 0\n"},
        // The program quits with 3 before the script's last line.
        {"menu 104\n# quit\nshow 1\n", false,
         "error: line 3: the program ended before this line\nerror: the program returned 3\n= 1\n"},
        {"menu 101\n", true, "open: ABOUT\nclose: ABOUT = 2\nerror: the program did not end\n= 1\n"},
    };
    for (const Case& c : cases) {
        SetTestProgramStubborn(c.stubborn);
        WindowManager::instance().reset();
        EXPECT_EQ(Run(c.script), c.expected) << c.script;
    }
}

TEST(ScriptWords, TypedTextTurnsHexEscapesIntoBytes)
{
    struct Case {
        const char* written;
        std::string typed;
    };
    const Case cases[] = {
        {R"(C:\WEXO)", R"(C:\WEXO)"},
        {R"(\x41\x7a)", "Az"},
        {R"(a\x00b)", std::string("a\0b", 3)},
        {R"(\xFF)", "\xFF"},
        {R"(\x4)", R"(\x4)"},      // one digit: as written
        {R"(\xG1)", R"(\xG1)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeBytes(c.written), c.typed) << c.written;
}

} // namespace

TEST_F(ScriptDriverTest, FocusGoesToTheNamedControl)
{
    EXPECT_EQ(Run(R"(menu 100
focus 203
focus 206
show 209
focus 210
focus 999
key escape
)"),
              R"(open: PARAMS
state: 209 static "efocus;eblur;"
error: line 5: control 210 is disabled
error: line 6: no control 999 in the active window
close: PARAMS = 2
box: Test | Quit?
= 1
)");
}
