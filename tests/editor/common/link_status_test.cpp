// Tests of the main window's status: the interface, the device number and the instrument's answers, as they change.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "link_status.h"
#include "midi_devices.h"
#include "initvoice.h"
#include "shell_fixture.h"
#include "tx81zbkv.h"

namespace {

constexpr const char* NOT_ASKED = "TX81Z not asked yet: Receive in an editor asks it";
constexpr const char* NO_ANSWER = "no answer: check the cables, the device number and Sys Info AVAIL";

std::vector<std::string> StatusLines()
{
    std::vector<std::string> lines;
    for (int id : {ID_STATUS_INTERFACE, ID_STATUS_DEVICE, ID_STATUS_ANSWER, ID_STATUS_RESULT}) {
        char text[128] = "";
        GetDlgItemText(GetActiveWindow(), id, text, sizeof text);
        lines.push_back(text);
    }
    return lines;
}

} // namespace

TEST_F(ShellTest, StatusSaysWhichInterfaceAndDeviceAndWhetherTheInstrumentAnswered)
{
    const std::string simulator = std::string("MIDI interface: ") + SIMULATOR_DEVICE;
    struct Step {
        const char* what;
        std::vector<std::function<void()>> actions;   // one user action each, the last back at the main window
        std::vector<std::string> lines;
    };
    const Step steps[] = {
        {"at the start", {}, {simulator, "Device number: 1", NOT_ASKED, ""}},
        {"the effect editor asked for the effect",
         {[] { UserMenu(active(), 134); }, [] { UserKey(active(), VK_ESCAPE); }},
         {simulator, "Device number: 1", "TX81Z answers on channel 1", ""}},
        {"another interface", {[] { NoteMidiInterface("ALSA: elsewhere"); }},
         {"MIDI interface: ALSA: elsewhere", "Device number: 1", NOT_ASKED, ""}},
        {"a receive that got no answer",
         {[] { NoteMidiInterface(SIMULATOR_DEVICE); }, [] { UserMenu(active(), 130); },
          [] {
              TheMachine().simulator().setPowered(false);
              UserMenu(active(), 512);
          },
          [] {
              TheMachine().simulator().setPowered(true);
              UserKey(active(), VK_ESCAPE);
          }},
         {simulator, "Device number: 1", NO_ANSWER, ""}},
        {"a new device number in Configure",
         {[] { UserMenu(active(), 101); }, [] { UserSelect(item(102), 3, false); }, [] { UserClick(item(IDOK)); }},
         {simulator, "Device number: 3", NOT_ASKED, ""}},
        {"the device number OFF",
         {[] { UserMenu(active(), 101); }, [] { UserSelect(item(102), 0, false); }, [] { UserClick(item(IDOK)); }},
         {simulator, "Device number: OFF (the TX81Z hears nothing)", "", ""}},
        {"a result line", {[] { SetStatusLine("TX81Z stored all 32 voices"); }},
         {simulator, "Device number: OFF (the TX81Z hears nothing)", "", "TX81Z stored all 32 voices"}},
    };
    std::vector<std::vector<std::string>> shown;
    for (const Step& step : steps) {
        for (const auto& action : step.actions)
            then(action);
        then([&] { shown.push_back(StatusLines()); });
    }
    runProgram();
    SetStatusLine("");
    ASSERT_EQ(shown.size(), std::size(steps));
    for (std::size_t k = 0; k < shown.size(); ++k)
        EXPECT_EQ(shown[k], steps[k].lines) << steps[k].what;
}

// With the status in the main window, a bank the instrument kept whole is said
// there, and no box asks to be answered for it.
TEST_F(ShellTest, SendBankSaysInTheStatusThatTheInstrumentKeptTheBank)
{
    TheMachine().simulator().setMemoryProtect(false);
    init_voice(&voice_librarian::vmem_bnk);
    SetStatusLine("");
    std::string line;
    then([&] {
        VCED vb{};
        ACED ab{};
        SendBankFile(active(), &vb, &ab);
        line = StatusLines()[3];
    });
    runProgram();
    std::vector<std::string> boxes;
    for (const RecordedBox& box : TheHeadlessBackend().boxes())
        boxes.push_back(box.text);
    EXPECT_EQ(line, "TX81Z stored all 32 voices");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Sending the bank replaces the 32 internal voices of the TX81Z."}));
    SetStatusLine("");
}

// Send Bank is chosen in an editor, which hides the main window: the result
// is said there in a box, and the status keeps it for later.
TEST_F(ShellTest, SendBankFromAnEditorSaysTheResultInABoxWhereTheMusicianIs)
{
    const struct {
        const char* editor;
        int menu;
        const char* question;
        const char* result;
    } cases[] = {
        {"voice", 130, "Sending the bank replaces the 32 internal voices of the TX81Z.", "TX81Z stored all 32 voices"},
        {"performance", 131, "Sending the bank replaces the 32 performances of the TX81Z.",
         "TX81Z stored all 24 performances (it has no memories for 25 to 32)"},
    };
    for (const auto& c : cases) {
        SetUp();
        TheMachine().simulator().setMemoryProtect(false);
        SetStatusLine("");
        std::string line;
        then([&] { UserMenu(active(), c.menu); });
        then([] { UserMenu(active(), 513); });   // Send Bank...
        then([] { UserKey(active(), VK_ESCAPE); });
        then([&] { line = StatusLines()[3]; });   // the main window again
        runProgram();
        std::vector<std::string> boxes;
        for (const RecordedBox& box : TheHeadlessBackend().boxes())
            boxes.push_back(box.text);
        EXPECT_EQ(boxes, (std::vector<std::string>{c.question, c.result})) << c.editor;
        EXPECT_EQ(line, c.result) << c.editor;
        SetStatusLine("");
    }
}
