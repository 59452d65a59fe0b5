// End-to-end through JACK with the whole program: control moves scripted through wexo-script reach tx81z-sim.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "jack_fixture.h"
#include "profile.h"
#include "scratch_dir.h"
#include "script_driver.h"
#include "wexo_entry.h"

namespace {

class JackScriptTest : public JackLinkTest {
protected:
    // Runs the program from a script with the sim's port as its MIDI interface.
    std::string run(const std::string& script)
    {
        WriteProfileString("Wexo", "MidiDevice", sim.device().c_str());
        std::istringstream in(script);
        std::ostringstream out;
        result = RunScript(in, out, WexoProgramEntry);
        return out.str();
    }
    bool printed(const std::string& output, const std::string& line)
    {
        return output.find(line + "\n") != std::string::npos;
    }

    ScratchDir home;
    int result = -1;
};

} // namespace

TEST_F(JackScriptTest, SliderAndListMovesOnPage1ReachTheInstrument)
{
    const std::string output = run("menu 130\n"
                                   "scroll 108 linedown\n"
                                   "scroll 108 endscroll\n"
                                   "select 194 4\n"
                                   "# what the instrument now holds, back onto the page\n"
                                   "menu 512\n"
                                   "show 194\n"
                                   "show 108\n");
    EXPECT_EQ(result, 0) << output;
    EXPECT_TRUE(printed(output, "out: F0 43 10 12 27 1E F7")) << output;   // OP1 attack 31 -> 30
    EXPECT_TRUE(printed(output, "out: F0 43 10 12 34 04 F7")) << output;   // ALG 5
    EXPECT_TRUE(printed(output, "state: 194 combobox sel=4 \"ALG 5\" (8 lines)")) << output;
    EXPECT_TRUE(printed(output, "state: 108 scrollbar 0..31 pos=1")) << output;
    EXPECT_EQ(output.find("box:"), std::string::npos) << output;
}
