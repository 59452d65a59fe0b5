// Tests of the configuration dialog: what it shows, what OK writes and uses, and that Cancel changes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio.h"
#include "initvoice.h"
#include "link_status.h"
#include "midi_devices.h"
#include "shell_fixture.h"
#include "tx81zmid.h"

namespace {

constexpr int CMD_CONFIGURE = 101;
constexpr int HOME_BOX = 101, CHANNEL_LIST = 102, TRACK_LIST = 103, PRINTER_BOX = 104, PORT_BOX = 105;
constexpr int INTERFACE_LIST = 107;

std::string Text(int id)
{
    char text[128] = "";
    GetDlgItemText(GetActiveWindow(), id, text, sizeof text);
    return text;
}

// Line k of a combo box of the active window.
std::string ComboLine(int id, int k)
{
    char text[64] = "";
    SendDlgItemMessage(GetActiveWindow(), id, CB_GETLBTEXT, static_cast<WPARAM>(k), text);
    return text;
}

class ConfigTest : public ShellTest {
protected:
    void TearDown() override
    {
        SetAudioOpener(OpenNoAudio);
        ShellTest::TearDown();
    }
    void openConfigure() { then([] { UserMenu(active(), CMD_CONFIGURE); }); }
    void press(int id) { then([id] { UserClick(item(id)); }); }
};

// A machine without a sound card: every output asked for fails; silence works.
std::vector<std::string> outputsAsked;
bool NoSoundCard(const std::string& name, std::string& problem)
{
    outputsAsked.push_back(name);
    if (name.empty())
        return true;
    problem = "no such device";
    return false;
}

} // namespace

TEST_F(ConfigTest, ShowsTheDefaultsOfAFreshProfile)
{
    openConfigure();
    then([] {
        EXPECT_EQ(Text(HOME_BOX), "C:\\WEXO");
        EXPECT_EQ(Text(PRINTER_BOX), "LPT1");
        EXPECT_EQ(Text(PORT_BOX), "330");
        EXPECT_EQ(Text(CHANNEL_LIST), "1");
        EXPECT_EQ(Text(TRACK_LIST), "TRK8");
        EXPECT_EQ(Text(INTERFACE_LIST), SIMULATOR_DEVICE);
        EXPECT_EQ(SendMessage(item(CHANNEL_LIST), CB_GETCOUNT, 0, 0), 17);
    });
    press(IDCANCEL);
    runProgram();
}

TEST_F(ConfigTest, OkWithoutChangesWritesEveryKeyAsShown)
{
    openConfigure();
    press(IDOK);
    runProgram();
    EXPECT_EQ(profile("Home"), "C:\\WEXO");
    EXPECT_EQ(profile("Printer"), "LPT1");
    EXPECT_EQ(profile("PortMPU"), "330");
    EXPECT_EQ(profile("MIDIchanel"), "1");
    EXPECT_EQ(profile("MPUtrack"), "8");
    EXPECT_EQ(profile("MidiDevice"), SIMULATOR_DEVICE);
    EXPECT_EQ(profile("NoteNames"), "German");
}

TEST_F(ConfigTest, PortTextIsTakenOnA16PortBoundary)
{
    const struct {
        const char* typed;
        const char* written;
        int port;
        const char* shownNext;
    } cases[] = {
        {"2A7", "2a0", 0x2A0, "2a0"},
        {"30", "30", 0x030, "030"},
        {"zz", "330", 0x330, "330"},
        {"", "330", 0x330, "330"},
    };
    for (const auto& c : cases) {
        MPU_PORT_DATA = 0x330;
        openConfigure();
        typeInto(PORT_BOX, c.typed);
        press(IDOK);
        std::string shown;
        openConfigure();
        then([&] { shown = Text(PORT_BOX); });
        press(IDCANCEL);
        runProgram();
        EXPECT_EQ(profile("PortMPU"), c.written) << c.typed;
        EXPECT_EQ(MPU_PORT_DATA, c.port) << c.typed;
        EXPECT_EQ(MPU_PORT_STAT, c.port + 1) << c.typed;
        EXPECT_EQ(shown, c.shownNext) << c.typed;
    }
}

TEST_F(ConfigTest, ChannelAndTrackTakeEffectAtOnceAndAtTheNextStart)
{
    openConfigure();
    then([] { UserSelect(item(CHANNEL_LIST), 0, false); });   // OFF
    then([] { UserSelect(item(TRACK_LIST), 2, false); });     // TRK3
    press(IDOK);
    char channel = 0, track = 0;
    then([&] {
        channel = midi->AskChanel();
        track = midi->AskMPUtrack();
    });
    runProgram();
    EXPECT_EQ(channel, -1);
    EXPECT_EQ(track, 2);
    EXPECT_EQ(profile("MIDIchanel"), "0");
    EXPECT_EQ(profile("MPUtrack"), "3");

    then([&] { channel = midi->AskChanel(); });
    runProgram();
    EXPECT_EQ(channel, -1);
}

TEST_F(ConfigTest, ChannelAndTrackOutsideTheirListsShowAndWriteTheDefaults)
{
    WriteProfileString("Wexo", "MIDIchanel", "17");
    WriteProfileString("Wexo", "MPUtrack", "9");
    openConfigure();
    std::string channel, track;
    then([&] {
        channel = Text(CHANNEL_LIST);
        track = Text(TRACK_LIST);
    });
    press(IDOK);
    runProgram();
    EXPECT_EQ(channel, "1");
    EXPECT_EQ(track, "TRK8");
    EXPECT_EQ(profile("MIDIchanel"), "1");
    EXPECT_EQ(profile("MPUtrack"), "8");
}

TEST_F(ConfigTest, ThePortOfTheProfileIsUsedFromTheStart)
{
    WriteProfileString("Wexo", "PortMPU", "2a7");
    MPU_PORT_DATA = 0x330;
    int data = 0, status = 0;
    then([&] {
        data = MPU_PORT_DATA;
        status = MPU_PORT_STAT;
    });
    runProgram();
    EXPECT_EQ(data, 0x2A0);
    EXPECT_EQ(status, 0x2A1);
    MPU_PORT_DATA = 0x330;
    MPU_PORT_STAT = 0x331;
}

// A new home counts at once: the program moves there, the editors keep their
// dump files there from then on, and those the new home lacks come along.
TEST_F(ConfigTest, ANewHomeIsUsedAtOnceAndTheDumpFilesComeAlong)
{
    namespace fs = std::filesystem;
    fs::create_directory(home.file("bank"));
    home.write("PCED.DMP", "left behind");   // the new home has none: it comes along
    home.write("EFFBD.DMP", "old effect");    // the new home has its own: that one stays
    home.write("bank/EFFBD.DMP", "its own");
    home.write("SYSBD.DMP", std::string(27, ' '));   // a stand-in comes along with its mark
    home.write("SYSBD.DMP.stand-in", "");
    home.write("EFFBD.DMP.stand-in", "");            // the mark of a file that stays behind stays too
    openConfigure();
    typeInto(HOME_BOX, home.file("bank"));
    typeInto(PRINTER_BOX, "sheets.txt");
    press(IDOK);
    fs::path during;
    then([&] {
        during = fs::current_path();
        UserMenu(active(), 130);   // the voice editor writes its dump files where it is now at home
    });
    then([] { UserKey(active(), VK_ESCAPE); });
    runProgram();
    EXPECT_EQ(profile("Home"), home.file("bank"));
    EXPECT_EQ(profile("Printer"), "sheets.txt");
    EXPECT_EQ(during, fs::path(home.file("bank")));
    EXPECT_TRUE(fs::exists(home.file("bank/VCED.DMP")));
    EXPECT_FALSE(fs::exists(home.file("VCED.DMP")));
    EXPECT_EQ(home.read("bank/PCED.DMP"), "left behind");
    EXPECT_EQ(home.read("bank/EFFBD.DMP"), "its own");
    EXPECT_TRUE(fs::exists(home.file("bank/SYSBD.DMP.stand-in")));
    EXPECT_FALSE(fs::exists(home.file("bank/EFFBD.DMP.stand-in"))) << "the new home's own effect is no stand-in";
}

TEST_F(ConfigTest, AHomeThatIsNoDirectoryIsKeptButChangesNothingNow)
{
    home.write("plain.txt", "x");
    for (const char* typed : {"missing", "plain.txt"}) {
        std::filesystem::current_path(home.path());
        openConfigure();
        typeInto(HOME_BOX, typed);
        press(IDOK);
        std::filesystem::path during;
        then([&] { during = std::filesystem::current_path(); });
        runProgram();
        EXPECT_EQ(profile("Home"), typed);
        EXPECT_EQ(during, home.path()) << typed;
    }
}

TEST_F(ConfigTest, CancelAfterTypingChangesNothing)
{
    openConfigure();
    typeInto(HOME_BOX, "/elsewhere");
    typeInto(PORT_BOX, "2A0");
    then([] { UserSelect(item(CHANNEL_LIST), 5, false); });
    press(IDCANCEL);
    char channel = 0;
    then([&] { channel = midi->AskChanel(); });
    runProgram();
    EXPECT_EQ(profile("Home"), "<none>");
    EXPECT_EQ(profile("PortMPU"), "<none>");
    EXPECT_EQ(channel, 0);
    EXPECT_EQ(MPU_PORT_DATA, 0x330);
}

TEST_F(ConfigTest, MissingMidiPortFallsBackToTheSimulatorWithAWord)
{
    WriteProfileString("Wexo", "MidiDevice", "Long Gone USB MIDI");
    runProgram();
    ASSERT_FALSE(TheHeadlessBackend().boxes().empty());
    EXPECT_NE(TheHeadlessBackend().boxes().front().text.find("Long Gone USB MIDI"), std::string::npos);
    EXPECT_EQ(profile("MidiDevice"), "Long Gone USB MIDI") << "the choice is kept for when the port is back";
}

TEST_F(ConfigTest, TheAudioOutputListStartsWithOffAndTheDefaultOutputIsChosenFirst)
{
    constexpr int AUDIO_LIST = 600;
    openConfigure();
    LRESULT lines = 0;
    std::string shown, first;
    then([&] {
        shown = Text(AUDIO_LIST);
        lines = SendMessage(item(AUDIO_LIST), CB_GETCOUNT, 0, 0);
        UserSelect(item(AUDIO_LIST), 0, false);
    });
    then([&] { first = Text(AUDIO_LIST); });
    press(IDOK);
    runProgram();
    EXPECT_GE(lines, 2);
    EXPECT_EQ(shown, "Default output") << "a newcomer hears the simulated TX81Z at once";
    EXPECT_EQ(first, "Off");
    EXPECT_EQ(profile("AudioDevice"), "Off");
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

// With no output named the program opens the system's default; where there
// is none it stays silent, and says so once, in the status, not in a box.
TEST_F(ConfigTest, TheDefaultOutputIsOpenedAtStartAndItsAbsenceSaidInTheStatus)
{
    struct Case {
        const char* named;   // AudioDevice in the profile; null for none
        AudioOpener opener;
        std::vector<std::string> asked;
        const char* status;
    };
    const std::vector<Case> cases = {
        {nullptr, NoSoundCard, {"Default output"}, "Sound: no audio output"},
        {"Default output", NoSoundCard, {"Default output"}, "Sound: no audio output"},
        {nullptr, [](const std::string& name, std::string&) { outputsAsked.push_back(name); return true; },
         {"Default output"}, ""},
        {"Off", NoSoundCard, {""}, ""},
    };
    for (const Case& test : cases) {
        SetUp();
        if (test.named)
            WriteProfileString("Wexo", "AudioDevice", test.named);
        outputsAsked.clear();
        SetAudioOpener(test.opener);
        std::string status;
        then([&] {
            char line[64] = "";
            GetDlgItemText(active(), ID_STATUS_SOUND, line, sizeof line);
            status = line;
        });
        runProgram();
        const char* named = test.named ? test.named : "(none)";
        EXPECT_EQ(outputsAsked, test.asked) << named;
        EXPECT_EQ(status, test.status) << named;
        EXPECT_TRUE(TheHeadlessBackend().boxes().empty()) << named;
        TearDown();
    }
}

TEST_F(ConfigTest, AnAudioOutputThatIsNotThereLeavesTheSimulatorSilentWithAWord)
{
    WriteProfileString("Wexo", "AudioDevice", "ALSA: Long Gone Sound Card");
    SetAudioOpener(NoSoundCard);
    runProgram();
    ASSERT_FALSE(TheHeadlessBackend().boxes().empty());
    EXPECT_NE(TheHeadlessBackend().boxes().front().text.find("Long Gone Sound Card"), std::string::npos);
    EXPECT_EQ(profile("AudioDevice"), "ALSA: Long Gone Sound Card") << "the choice is kept for when the card is back";
    EXPECT_EQ(SoundStatus(), "") << "the box said it";
}

TEST_F(ConfigTest, TheMidiKeyboardListStartsWithNoneAndOkKeepsTheChoice)
{
    constexpr int KEYBOARD_LIST = 612;
    openConfigure();
    std::string shown;
    then([&] { shown = Text(KEYBOARD_LIST); });
    press(IDOK);
    runProgram();
    EXPECT_EQ(shown, "None");
    EXPECT_EQ(profile("MidiKeyboard"), "None");
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

TEST_F(ConfigTest, AMidiKeyboardThatIsNotThereIsSaidInTheStatus)
{
    WriteProfileString("Wexo", "MidiKeyboard", "ALSA: Long Gone Keys");
    std::string status;
    then([&] {
        char line[160] = "";
        GetDlgItemText(active(), ID_STATUS_RESULT, line, sizeof line);
        status = line;
    });
    runProgram();
    EXPECT_EQ(status, "The MIDI keyboard \"ALSA: Long Gone Keys\" is not there: choose it again in Configure once it is");
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
    EXPECT_EQ(profile("MidiKeyboard"), "ALSA: Long Gone Keys") << "kept for when it is back";
}

TEST_F(ConfigTest, SettingsThatCannotBeSavedSaySoAndStillCountForThisRun)
{
    home.write("file", "x");
    const std::string profilePath = home.file("file/win.ini");   // a path through a file: never writable
    setenv("WEXO_INI", profilePath.c_str(), 1);
    openConfigure();
    typeInto(PRINTER_BOX, "sheets.txt");
    then([] { UserSelect(item(CHANNEL_LIST), 3, false); });   // channel 3
    press(IDOK);
    char channel = 0;
    std::string printer;
    then([&] {
        channel = midi->AskChanel();
        printer = profile("Printer");
    });
    runProgram();
    EXPECT_EQ(channel, 2);
    EXPECT_EQ(printer, "sheets.txt");
    std::vector<std::string> shown;
    for (const RecordedBox& box : TheHeadlessBackend().boxes())
        shown.push_back(box.caption + " | " + box.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"Error Situation | Cannot save the settings in " + profilePath}));
}

TEST_F(ConfigTest, VerifyBankSendsIsOnByDefaultAndKeptAsVerifySend)
{
    constexpr int VERIFY_BOX = 602;
    const auto checked = [] { return SendMessage(item(VERIFY_BOX), BM_GETCHECK, 0, 0); };
    LRESULT first = -1, afterClick = -1, reopened = -1, afterCancel = -1;
    std::string label;
    openConfigure();
    then([&] {
        label = Text(VERIFY_BOX);
        first = checked();
        UserClick(item(VERIFY_BOX));
    });
    then([&] { afterClick = checked(); });
    press(IDOK);
    openConfigure();
    then([&] {
        reopened = checked();
        UserClick(item(VERIFY_BOX));
    });
    press(IDCANCEL);
    openConfigure();
    then([&] { afterCancel = checked(); });
    press(IDCANCEL);
    runProgram();
    EXPECT_EQ(label, "Verify bank sends");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(afterClick, 0);
    EXPECT_EQ(reopened, 0);
    EXPECT_EQ(afterCancel, 0) << "Cancel keeps the setting";
    EXPECT_EQ(profile("VerifySend"), "0");
}

// "Note names": German as the instrument has them, unless English is chosen;
// then every list, the chord staff and the sheets name the notes so, at once.
TEST_F(ConfigTest, EnglishNoteNamesShowInEveryListTheChordStaffAndTheSheets)
{
    constexpr int NOTE_NAMES_LIST = 610;
    WriteProfileString("Wexo", "Printer", "sheet.txt");
    VCED voice = INITIAL_VCED;
    voice.trps = 22;             // middle C sounds as the B flat below
    PCED performance{};
    performance.i[0].LimitL = 58;   // B flat 2
    performance.i[0].LimitH = 59;   // B natural 2
    performance.uTuneKey = 11;      // B natural
    home.write("VCED.DMP", std::string(reinterpret_cast<const char*>(&voice), sizeof voice));
    home.write("PCED.DMP", std::string(reinterpret_cast<const char*>(&performance), sizeof performance));
    std::vector<std::string> seen;
    openConfigure();
    then([&] {
        seen.push_back(Text(NOTE_NAMES_LIST));
        UserSelect(item(NOTE_NAMES_LIST), 1, false);
    });
    press(IDOK);
    then([] { UserMenu(active(), 130); });   // the voice editor: Transpose, 24 = C3
    then([&] {
        seen.push_back(ComboLine(224, 22) + " " + ComboLine(224, 23) + " " + ComboLine(224, 24) + " | "
                       + Text(224));
        UserMenu(active(), 508);              // the voice sheet
    });
    then([] { UserKey(active(), VK_ESCAPE); });
    then([] { UserMenu(active(), 131); });   // the performance editor: the micro-tuning key
    then([&] {
        seen.push_back(ComboLine(200, 10) + " " + Text(200));
        UserMenu(active(), 508);              // the performance sheet
    });
    then([] { UserClick(item(107)); });       // page 2: the key limits
    then([&] {
        seen.push_back(Text(115) + " " + Text(116) + " " + ComboLine(115, 60));
        UserKey(active(), VK_ESCAPE);
    });
    then([] { UserKey(active(), VK_ESCAPE); });
    then([] { UserMenu(active(), 134); });   // the effect editor's chord staff
    then([] { UserClick(item(111)); });
    then([&] {
        std::string labels;
        for (const Primitive& drawn : WindowManager::instance().find(active())->display)
            if (drawn.kind == Primitive::Kind::Text && (drawn.text == "A#" || drawn.text == "B" || drawn.text == "H"))
                labels += drawn.text + " ";
        seen.push_back(labels);
        UserKey(active(), VK_ESCAPE);
    });
    runProgram();
    EXPECT_EQ(profile("NoteNames"), "English");
    EXPECT_EQ(seen, (std::vector<std::string>{"German: A, B, H", "A#2 B2 C3 norm | A#2", "Bb B", "A#2 B2 C3 norm",
                                               "A# B "}));
    const std::string sheets = home.read("sheet.txt");
    for (const char* line : {"Middle C      : A#2\r\n", "Limit/L       :   A#2", "Limit/H       :    B2",
                             "MicroTune Table : Oct., Key :B \r\n"})
        EXPECT_NE(sheets.find(line), std::string::npos) << line << "\n" << sheets;
}
