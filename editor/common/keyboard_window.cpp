// The on-screen keyboard window: its keys drawn and played by mouse and computer keys, octave shift, velocity and sustain.
#include "keyboard_window.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "dialog_keys.h"
#include "frame.h"
#include "gdi.h"
#include "held_notes.h"
#include "keyboard_layout.h"
#include "wcl.h"

namespace {

// Control ids of "KEYBOARD".
constexpr int ID_OCTAVE_DOWN = 601, ID_OCTAVE_UP = 602, ID_RANGE = 603, ID_VELOCITY = 604, ID_VELOCITY_VALUE = 605,
              ID_SUSTAIN = 606;
// The commands of the computer keys: pressed 700 + k, let go 740 + k, k its place in COMPUTER_KEYS.
constexpr WORD CMD_KEY_DOWN = 700, CMD_KEY_UP = 740;

constexpr int OCTAVE = 12;
constexpr int HIGHEST_LOWEST_NOTE = 60;   // the top key, 60 above, is still a MIDI note (120)
constexpr int FIRST_LOWEST_NOTE = 36;     // C1 .. C6, middle C in the middle octave
constexpr int FIRST_VELOCITY = 100;       // Play's

constexpr COLORREF WHITE_KEY = RGB(255, 255, 255);
constexpr COLORREF BLACK_KEY = RGB(20, 20, 20);
constexpr COLORREF WHITE_SOUNDING = RGB(140, 180, 255);
constexpr COLORREF BLACK_SOUNDING = RGB(50, 90, 210);
constexpr COLORREF OUTLINE = RGB(60, 60, 60);
constexpr COLORREF LABEL = RGB(90, 90, 90);

// Each computer key's entries: its press and its release.
constexpr std::array<ACCEL, 2 * COMPUTER_KEY_COUNT> MakeKeyTable()
{
    std::array<ACCEL, 2 * COMPUTER_KEY_COUNT> table{};
    for (int k = 0; k < COMPUTER_KEY_COUNT; ++k) {
        const WORD key = static_cast<WORD>(COMPUTER_KEYS[k].key);
        table[static_cast<std::size_t>(2 * k)] = ACCEL{FVIRTKEY, key, static_cast<WORD>(CMD_KEY_DOWN + k)};
        table[static_cast<std::size_t>(2 * k + 1)] = ACCEL{FVIRTKEY | FRELEASE, key, static_cast<WORD>(CMD_KEY_UP + k)};
    }
    return table;
}
constexpr std::array<ACCEL, 2 * COMPUTER_KEY_COUNT> KEY_TABLE = MakeKeyTable();

// While the window is open; each opening starts from C1 .. C6, Play's velocity and no sustain.
int lowestNote = FIRST_LOWEST_NOTE;
int velocity = FIRST_VELOCITY;
bool sustain = false;
HWND window = 0;
std::unique_ptr<Potentiometer> velocitySlider;
std::unique_ptr<CheckButton> sustainBox;
int mouseNote = -1;   // the note under the held mouse button, -1 while it is up
std::array<int, COMPUTER_KEY_COUNT> keyNotes = [] {
    std::array<int, COMPUTER_KEY_COUNT> notes{};
    notes.fill(-1);
    return notes;
}();

bool IsDown(int note)
{
    return note == mouseNote || std::find(keyNotes.begin(), keyNotes.end(), note) != keyNotes.end();
}

void Redraw()
{
    if (window)
        InvalidateRect(window, nullptr, TRUE);
}

void Press(int note)
{
    StartHeldNote(note, velocity);
    Redraw();
}

// A key let go: its note ends unless another key holds it, or sustain does.
void Release(int note)
{
    if (!IsDown(note) && !sustain)
        EndHeldNote(note);
    Redraw();
}

void ShowRange(HWND hDlg)
{
    const std::string range = OctaveName(lowestNote) + " - " + OctaveName(lowestNote + KEYBOARD_KEYS - 1);
    SetDlgItemText(hDlg, ID_RANGE, range.c_str());
    EnableWindow(GetDlgItem(hDlg, ID_OCTAVE_DOWN), lowestNote > 0);
    EnableWindow(GetDlgItem(hDlg, ID_OCTAVE_UP), lowestNote < HIGHEST_LOWEST_NOTE);
}

void ShowVelocity(HWND hDlg) { SetDlgItemInt(hDlg, ID_VELOCITY_VALUE, static_cast<UINT>(velocity), FALSE); }

void Shift(HWND hDlg, int octaves)
{
    lowestNote = std::clamp(lowestNote + OCTAVE * octaves, 0, HIGHEST_LOWEST_NOTE);
    ShowRange(hDlg);
    Redraw();
}

void SwitchSustain()
{
    sustainBox->ToggleCheckButton();
    sustain = sustainBox->AskValue() != 0;
    if (sustain)
        return;
    for (int note = 0; note < 128; ++note)
        if (IsNoteHeld(note) && !IsDown(note))
            EndHeldNote(note);
    Redraw();
}

void Paint(HWND hDlg)
{
    PAINTSTRUCT ps;
    const HDC hDC = BeginPaint(hDlg, &ps);
    const HPEN outline = CreatePen(PS_SOLID, 1, OUTLINE);
    const HGDIOBJ oldPen = outline ? SelectObject(hDC, outline) : 0;
    const HGDIOBJ oldBrush = SelectObject(hDC, GetStockObject(WHITE_BRUSH));
    // White keys first, the black ones over them.
    for (bool black : {false, true}) {
        for (int k = 0; k < KEYBOARD_KEYS; ++k) {
            if (IsBlackKey(k) != black)
                continue;
            const bool sounding = IsNoteHeld(lowestNote + k);
            const HBRUSH fill = CreateSolidBrush(black ? (sounding ? BLACK_SOUNDING : BLACK_KEY)
                                                       : (sounding ? WHITE_SOUNDING : WHITE_KEY));
            if (fill)
                SelectObject(hDC, fill);
            const RECT box = KeyBox(k);
            Rectangle(hDC, box.left, box.top, box.right, box.bottom);
            if (fill) {
                SelectObject(hDC, GetStockObject(WHITE_BRUSH));
                DeleteObject(fill);
            }
        }
    }
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, LABEL);
    for (int k = 0; k < KEYBOARD_KEYS; k += OCTAVE) {
        const std::string name = OctaveName(lowestNote + k);
        RECT box = KeyBox(k);
        box.top = box.bottom + 2;
        box.bottom = box.top + 16;
        box.right = box.left + 3 * WHITE_KEY_WIDTH;
        DrawText(hDC, name.c_str(), -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
    SelectObject(hDC, oldBrush);
    if (outline) {
        SelectObject(hDC, oldPen);
        DeleteObject(outline);
    }
    EndPaint(hDlg, &ps);
}

void MouseDown(LPARAM lParam)
{
    if (const std::optional<int> key = KeyAt(LOWORD(lParam), HIWORD(lParam))) {
        mouseNote = lowestNote + *key;
        Press(mouseNote);
    }
}

// A drag onto another key plays that one instead; off the keys the note stays.
void MouseMoved(WPARAM buttons, LPARAM lParam)
{
    if (!(buttons & MK_LBUTTON) || mouseNote < 0)
        return;
    const std::optional<int> key = KeyAt(LOWORD(lParam), HIWORD(lParam));
    if (!key || lowestNote + *key == mouseNote)
        return;
    const int before = mouseNote;
    mouseNote = lowestNote + *key;
    Release(before);
    Press(mouseNote);
}

void MouseUp()
{
    if (mouseNote < 0)
        return;
    const int note = mouseNote;
    mouseNote = -1;
    Release(note);
}

void ComputerKey(WORD command)
{
    if (command >= CMD_KEY_DOWN && command < CMD_KEY_DOWN + COMPUTER_KEY_COUNT) {
        const int k = command - CMD_KEY_DOWN;
        if (keyNotes[static_cast<std::size_t>(k)] >= 0)
            return;
        const int note = std::min(lowestNote + COMPUTER_KEYS_FROM + COMPUTER_KEYS[k].semitones, 127);
        keyNotes[static_cast<std::size_t>(k)] = note;
        Press(note);
    } else {
        const int k = command - CMD_KEY_UP;
        const int note = keyNotes[static_cast<std::size_t>(k)];
        keyNotes[static_cast<std::size_t>(k)] = -1;
        if (note >= 0)
            Release(note);
    }
}

BOOL Open(HWND hDlg)
{
    window = hDlg;
    lowestNote = FIRST_LOWEST_NOTE;
    velocity = FIRST_VELOCITY;
    sustain = false;
    velocitySlider = std::make_unique<Potentiometer>(hDlg, ID_VELOCITY, 1, 127, static_cast<WORD>(velocity));
    sustainBox = std::make_unique<CheckButton>(hDlg, ID_SUSTAIN, sustain ? 1 : 0);
    SetDialogKeys(hDlg, KEY_TABLE.data(), static_cast<int>(KEY_TABLE.size()));
    ShowRange(hDlg);
    ShowVelocity(hDlg);
    return FALSE;   // the window itself takes the focus, for the computer keys
}

void Closed(HWND hDlg)
{
    SetDialogKeys(hDlg, nullptr, 0);
    mouseNote = -1;
    keyNotes.fill(-1);
    window = 0;
    velocitySlider.reset();
    sustainBox.reset();
    EndHeldNotes();
}

BOOL Command(HWND hDlg, WPARAM id)
{
    switch (id) {
    case IDOK:
    case IDCANCEL: DestroyWindow(hDlg); return TRUE;
    case ID_OCTAVE_DOWN: Shift(hDlg, -1); return TRUE;
    case ID_OCTAVE_UP: Shift(hDlg, 1); return TRUE;
    case ID_SUSTAIN: SwitchSustain(); return TRUE;
    default: break;
    }
    if (id >= CMD_KEY_DOWN && id < CMD_KEY_UP + COMPUTER_KEY_COUNT)
        ComputerKey(id);
    return TRUE;
}

} // namespace

BOOL KEYBOARD_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam)
{
    switch (mess) {
    case WM_INITDIALOG: return Open(hDlg);
    case WM_PAINT:
        Paint(hDlg);
        return TRUE;
    case WM_LBUTTONDOWN:
        MouseDown(lParam);
        return TRUE;
    case WM_MOUSEMOVE:
        MouseMoved(wParam, lParam);
        return TRUE;
    case WM_LBUTTONUP:
        MouseUp();
        return TRUE;
    case WM_HSCROLL:
        if (velocitySlider) {
            velocitySlider->PotentiometerMove(wParam, LOWORD(lParam));
            velocity = velocitySlider->AskValue();
            ShowVelocity(hDlg);
        }
        return TRUE;
    case WM_COMMAND: return Command(hDlg, wParam);
    case WM_DESTROY:
        Closed(hDlg);
        return TRUE;
    default: return FALSE;
    }
}

void ShowKeyboard(HWND from)
{
    if (window && IsWindow(window)) {
        SetFocus(window);
        return;
    }
    HWND owner = from;
    while (GetParent(owner))
        owner = GetParent(owner);
    CreateDialog(Main::hInstance, "KEYBOARD", owner, KEYBOARD_DIAL);
}

HWND KeyboardWindow() { return window && IsWindow(window) ? window : 0; }

void EndKeyboardNotes()
{
    mouseNote = -1;
    keyNotes.fill(-1);
    EndHeldNotes();
    Redraw();
}

int KeyboardLowestNote() { return lowestNote; }
