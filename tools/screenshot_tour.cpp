// Takes the screenshots of docs/screenshots: runs the program on the Qt backend and walks it through its windows.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "audio.h"
#include "dialog_keys.h"
#include "home_dir.h"
#include "input.h"
#include "keyboard_layout.h"
#include "keyboard_window.h"
#include "microtune.h"
#include "profile.h"
#include "qt_backend.h"
#include "user.h"
#include "wexo_entry.h"
#include "scratch_home.h"

namespace {

std::string Directory = "docs/screenshots";
HWND MainWindowHandle = 0;

void Save(const char* name)
{
    const std::string path = Directory + "/" + name + ".png";
    if (!SaveWindowImage(GetActiveWindow(), path))
        std::fprintf(stderr, "screenshot_tour: cannot save %s\n", path.c_str());
}

void SaveWindow(HWND window, const char* name)
{
    const std::string path = Directory + "/" + name + ".png";
    if (!SaveWindowImage(window, path))
        std::fprintf(stderr, "screenshot_tour: cannot save %s\n", path.c_str());
}

HWND Item(int id) { return GetDlgItem(GetActiveWindow(), id); }

// An octave table in pure major, as an earlier run of the MicroTune editor left it in its dump file.
void WriteOctaveTable()
{
    const MicroOctaveTable table = MicroPresetOctave(static_cast<int>(MicroTable::PureMajor));
    if (FILE* file = std::fopen(InHome("MCRTE0.DMP").c_str(), "wb")) {
        std::fwrite(table.data(), 1, sizeof table, file);
        std::fclose(file);
    }
}

// A key of the on-screen keyboard held down with the mouse: key k from its lowest C.
void PressKeyboardKey(int k)
{
    const RECT box = KeyBox(k);
    UserMouse(KeyboardWindow(), WM_LBUTTONDOWN, (box.left + box.right) / 2, box.bottom - 10);
}

// One step per wait of the program for input, in order.
const std::function<void()> STEPS[] = {
    [] { MainWindowHandle = GetActiveWindow(); UserMenu(MainWindowHandle, 190); },
    [] { Save("about"); UserClick(Item(IDOK)); },
    [] { UserMenu(MainWindowHandle, 101); },
    [] { Save("configure"); UserKey(GetActiveWindow(), VK_ESCAPE); },
    // The voice editor on the factory's "DynomiteEP", taken from the bank's bulk dump: the
    // open dialog goes into the directory of the real banks, typed, and lists them there.
    [] { UserMenu(MainWindowHandle, 130); },
    [] { UserMenu(GetActiveWindow(), 502); },
    [] { UserType(Item(102), WEXO_FIXTURES); },
    [] { UserClick(Item(IDOK)); },
    [] { Save("open_bank"); UserType(Item(102), "factory-voices-I.syx"); },
    [] { UserClick(Item(IDOK)); },
    [] { UserSelect(Item(101), 2, false); },
    [] { UserClick(Item(IDOK)); },
    // Then OP1's output level with the focus, as a click on it or Tab gives it.
    [] { Save("voice_page1"); UserMenu(GetActiveWindow(), CMD_KEYBOARD); },
    // The on-screen keyboard with middle C held by the mouse and E and G by the computer keys.
    [] { PressKeyboardKey(24); },
    [] { UserDialogKey(KeyboardWindow(), 'C', 0, KeyMotion::Press, false); },
    [] { UserDialogKey(KeyboardWindow(), 'B', 0, KeyMotion::Press, false); },
    [] { SaveWindow(KeyboardWindow(), "keyboard"); UserClose(KeyboardWindow()); },
    [] { UserFocus(Item(117)); },
    [] { Save("voice_page1_focus"); UserMenu(GetActiveWindow(), 651); },
    // Mutate, Morph to the bank's first voice and Breed on the same voice (RandomSeed makes them repeat).
    [] { UserScroll(Item(601), SB_THUMBPOSITION, 40); },
    [] { UserScroll(Item(601), SB_ENDSCROLL, 0); },
    [] { UserClick(Item(605)); },
    [] { Save("mutate"); UserKey(GetActiveWindow(), VK_ESCAPE); },
    [] { UserMenu(GetActiveWindow(), 653); },
    [] { UserClick(Item(613)); },
    [] { Save("breed"); UserClick(Item(IDCANCEL)); },
    [] { UserMenu(GetActiveWindow(), 652); },
    [] { UserSelect(Item(602), 1, false); },
    [] { UserScroll(Item(603), SB_THUMBPOSITION, 35); },
    [] { UserScroll(Item(603), SB_ENDSCROLL, 0); },
    [] { Save("morph"); UserClick(Item(IDCANCEL)); },
    [] { UserClick(Item(222)); },
    [] { Save("voice_page2"); UserRightClick(GetActiveWindow(), 10, 10); },
    [] { Save("diagram_alg8"); UserKey(GetActiveWindow(), VK_ESCAPE); },
    [] { UserKey(GetActiveWindow(), VK_ESCAPE); },
    [] { UserSelect(Item(194), 4, false); },
    [] { UserMenu(GetActiveWindow(), 590); },
    [] { Save("diagram_alg5"); UserKey(GetActiveWindow(), VK_ESCAPE); },
    [] { UserSelect(Item(194), 7, false); },
    [] { UserKey(GetActiveWindow(), VK_ESCAPE); },
    [] { UserMenu(MainWindowHandle, 134); },
    [] { Save("effects"); UserClick(Item(111)); },
    [] { Save("chord_staff"); UserKey(GetActiveWindow(), VK_ESCAPE); },
    [] { UserKey(GetActiveWindow(), VK_ESCAPE); },
    [] { UserMenu(MainWindowHandle, 139); },
    [] { Save("system_setup"); UserKey(GetActiveWindow(), VK_ESCAPE); },
    [] { UserMenu(MainWindowHandle, 111); },
    [] { UserSelect(Item(103), 25, false); },
    [] { Save("mt260"); UserKey(GetActiveWindow(), VK_ESCAPE); },
    // The performance editor on the factory's "Wind Band", taken from the bank's bulk dump.
    [] { UserMenu(MainWindowHandle, 131); },
    [] { UserMenu(GetActiveWindow(), 502); },
    [] { UserType(Item(102), WEXO_FIXTURES "/factory-performances.syx"); },
    [] { UserClick(Item(IDOK)); },
    [] { UserSelect(Item(101), 5, false); },
    [] { Save("perf_bank_list"); UserClick(Item(IDOK)); },
    [] { Save("perf_page1"); UserClick(Item(107)); },
    [] { Save("perf_page2"); UserClick(Item(107)); },
    [] { UserKey(GetActiveWindow(), VK_ESCAPE); },
    // A file of four voice banks asks which one opens.
    [] { UserMenu(MainWindowHandle, 130); },
    [] { UserMenu(GetActiveWindow(), 502); },
    [] { UserType(Item(102), WEXO_FIXTURES "/wild/four-voice-banks.syx"); },
    [] { UserClick(Item(IDOK)); },
    [] { UserSelect(Item(660), 1, false); },
    [] { Save("choose_bank"); UserKey(GetActiveWindow(), VK_ESCAPE); },
    [] { UserKey(GetActiveWindow(), VK_ESCAPE); },
    // The MicroTune editor on that octave table, E's fine step with the focus; then the 1/4 tone preset.
    [] { WriteOctaveTable(); UserMenu(MainWindowHandle, 135); },
    [] { UserFocus(Item(744)); },
    [] { Save("microtune"); UserSelect(Item(600), 11, false); },
    [] { Save("microtune_quarter_tone"); UserKey(GetActiveWindow(), VK_ESCAPE); },
    // The main window's status once the editors have asked the instrument for its data.
    [] { Save("main"); UserClose(MainWindowHandle); },
};

int Tour()
{
    for (const auto& step : STEPS)
        QtBackend::current()->queueIdleAction(step);
    return WexoProgramEntry();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        Directory = argv[1];
    Directory = std::filesystem::absolute(Directory).string();
    const ScratchHome home;   // the voice editor writes its dump files
    SetAudioOpener(OpenNoAudio);   // the tour is silent
    WriteProfileString("Wexo", "RandomSeed", "24");
    return RunOnQt(argc, argv, Tour);
}
