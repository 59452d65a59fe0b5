// The chord staff: two five-line staves, twelve key columns, each chord's notes with sharps and ledger lines, the key being edited marked.
#include "tx81zchd.h"

#include "chord_edit.h"
#include "note_names.h"
#include "tx81zeff.h"

namespace chord_staff {

namespace {

// Geometry in pixels of the window's client area.
constexpr int StepY = 8;        // between two lines of a staff
constexpr int BaseX = 40;       // left end of the staff lines
constexpr int BaseY = 50;       // top line of the upper staff
constexpr int MaxX = 570;       // right end of the staff lines
constexpr int SystemY = 64;     // from the upper staff's top line to the lower staff's
constexpr int DistanceX = 40;   // between neighbouring key columns
constexpr int LineSize = 2;     // pen width of the staff lines
constexpr int IndentX = 50;     // from BaseX to the centre of column 0

constexpr int KEYS = 12;
constexpr int LINES_PER_STAFF = 5;
constexpr int LEDGER_HALF_WIDTH = 8;
constexpr int HIGHEST_DRAWN_NOTE = 48;
constexpr int FIRST_UPPER_PITCH = 24;   // middle C

constexpr int ColumnX(int i) { return BaseX + IndentX + DistanceX * i; }
constexpr int NoteY(int system, int pos) { return SystemY * system + (StepY / 2) * (pos - 1) + BaseY; }

// The ledger lines of the columns: height, and the columns from .. to that get it.
struct Ledger {
    int y, from, to;
};
constexpr Ledger LEDGERS[] = {
    {NoteY(1, 13), 0, 1},    // two octaves below middle C
    {NoteY(1, 11), 0, 4},
    {NoteY(0, 11), 0, 11},   // middle C
    {NoteY(0, -1), 0, 11},
    {NoteY(0, -3), 0, 11},
    {NoteY(0, -5), 4, 11},
    {NoteY(0, -7), 7, 11},
    {NoteY(0, -9), 11, 11},
};

// The semitones of the octave: diatonic step of the natural note at or below, and whether it is a sharp.
constexpr int STEP_OF_SEMITONE[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
constexpr bool SHARP_SEMITONE[12] = {false, true, false, true, false, false, true, false, true, false, true, false};

// The rule: pitches below middle C on the lower staff at 13 - d, the others
// on the upper staff at 25 - d, with d the diatonic steps from the lowest C;
// a sharp stands on the place of the natural note a semitone below.
constexpr PosNote PlaceOf(int index)
{
    const int d = 7 * (index / 12) + STEP_OF_SEMITONE[index % 12];
    const bool lower = index < FIRST_UPPER_PITCH;
    return PosNote{static_cast<short>(lower ? 1 : 0), static_cast<short>(lower ? 13 - d : 25 - d),
                   static_cast<short>(SHARP_SEMITONE[index % 12] ? 1 : 0)};
}

constexpr std::array<PosNote, PITCHES> MakePitchTable()
{
    std::array<PosNote, PITCHES> table{};
    for (int index = 0; index < PITCHES; ++index)
        table[static_cast<std::size_t>(index)] = PlaceOf(index);
    return table;
}

void DrawTopLeft(HDC hDC, const char* text, int left, int top, int right, int bottom)
{
    RECT box{left, top, right, bottom};
    DrawText(hDC, text, -1, &box, DT_LEFT | DT_TOP);
}

void DrawStaves(HDC hDC)
{
    const HPEN hPen = CreatePen(PS_SOLID, LineSize, RGB(0, 0, 255));
    const HGDIOBJ hOld = hPen ? SelectObject(hDC, hPen) : 0;
    for (int system = 0; system < 2; ++system) {
        for (int i = 0; i < LINES_PER_STAFF; ++i) {
            const int y = BaseY + SystemY * system + StepY * i;
            MoveTo(hDC, BaseX, y);
            LineTo(hDC, MaxX, y);
        }
    }
    if (hPen) {
        SelectObject(hDC, hOld);
        DeleteObject(hPen);
    }
}

// The column being edited, in a pale blue behind the staff.
void MarkColumn(HDC hDC, int i)
{
    if (i < 0 || i >= KEYS)
        return;
    const HBRUSH hBrush = CreateSolidBrush(RGB(225, 235, 255));
    const HPEN hPen = CreatePen(PS_NULL, 0, 0);
    const HGDIOBJ oldBrush = hBrush ? SelectObject(hDC, hBrush) : 0;
    const HGDIOBJ oldPen = hPen ? SelectObject(hDC, hPen) : 0;
    Rectangle(hDC, ColumnX(i) - DistanceX / 2, 4, ColumnX(i) + DistanceX / 2, 208);
    if (hPen) {
        SelectObject(hDC, oldPen);
        DeleteObject(hPen);
    }
    if (hBrush) {
        SelectObject(hDC, oldBrush);
        DeleteObject(hBrush);
    }
}

}  // namespace

constexpr std::array<PosNote, PITCHES> pn = MakePitchTable();

int ColumnCentre(int i) { return ColumnX(i); }
int PlaceY(const PosNote& Pos) { return NoteY(Pos.system, Pos.pos); }
const char* const chord[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "B", "H"};

void MyPaint(HWND hWnd)
{
    const HDC hDC = GetDC(hWnd);
    MarkColumn(hDC, chord_edit::SelectedKey());
    DrawStaves(hDC);
    for (int i = 0; i < KEYS; ++i)
        PutLeadLines(hDC, i);
    for (int i = 0; i < KEYS; ++i) {
        const char* notes = ef.chord_key[i].note;
        PutChord(hDC, i, notes[0], notes[1], notes[2], notes[3]);
    }
    ValidateRect(hWnd, nullptr);
    ReleaseDC(hWnd, hDC);
}

void PutLeadLines(HDC hDC, int i)
{
    const int x = ColumnX(i);
    for (const Ledger& ledger : LEDGERS) {
        if (i < ledger.from || i > ledger.to)
            continue;
        MoveTo(hDC, x - LEDGER_HALF_WIDTH, ledger.y);
        LineTo(hDC, x + LEDGER_HALF_WIDTH, ledger.y);
    }
}

int NoteToPos(int chord_key, char Note, PosNote& Pos)
{
    const int note = static_cast<signed char>(Note);
    if (note < 0 || note > HIGHEST_DRAWN_NOTE || chord_key < 0 || chord_key >= KEYS)
        return 0;
    Pos = pn[static_cast<std::size_t>(chord_key + note)];
    return 1;
}

void PutNote(HDC hDC, int i, const PosNote& Pos)
{
    const int x = ColumnX(i);
    const int y = NoteY(Pos.system, Pos.pos);
    if (Pos.sharp) {
        // Beside a note on a line the sharp stands closer than beside one in a space.
        const int left = Pos.pos % 2 != 0 ? x - 18 : x - 28;
        DrawTopLeft(hDC, "#", left, y - 6, left + 10, y + 4);
    }
    Ellipse(hDC, x - 5, y - 3, x + 5, y + 3);
}

void PutChord(HDC hDC, int chord_key, char note1, char note2, char note3, char note4)
{
    const int left = 82 + DistanceX * chord_key;
    DrawTopLeft(hDC, NoteText(chord[chord_key]).c_str(), left, 186, left + 30, 206);
    for (char note : {note1, note2, note3, note4}) {
        PosNote place{};
        if (NoteToPos(chord_key, note, place))
            PutNote(hDC, chord_key, place);
    }
}

// The places the rule gives, checked against known notes: the lowest C and C#,
// the C below middle C, the B below middle C, middle C, the C above it, the A#
// above that and the highest B.
static_assert(pn[0].system == 1 && pn[0].pos == 13 && pn[0].sharp == 0);
static_assert(pn[1].system == 1 && pn[1].pos == 13 && pn[1].sharp == 1);
static_assert(pn[12].system == 1 && pn[12].pos == 6 && pn[12].sharp == 0);
static_assert(pn[23].system == 1 && pn[23].pos == 0 && pn[23].sharp == 0);
static_assert(pn[24].system == 0 && pn[24].pos == 11 && pn[24].sharp == 0);
static_assert(pn[36].system == 0 && pn[36].pos == 4 && pn[36].sharp == 0);
static_assert(pn[46].system == 0 && pn[46].pos == -1 && pn[46].sharp == 1);
static_assert(pn[59].system == 0 && pn[59].pos == -9 && pn[59].sharp == 0);

}  // namespace chord_staff

BOOL CHORD_DIAL(HWND hDlg, UINT mess, WPARAM wParam, LPARAM lParam)
{
    switch (mess) {
    case WM_INITDIALOG:
        SetWindowText(hDlg, "Chord Staff");   // the shared drawing surface's own caption names nothing
        chord_edit::Open(hDlg);
        return TRUE;
    case WM_PAINT:
        chord_staff::MyPaint(hDlg);
        return FALSE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            chord_edit::Close();
            EndDialog(hDlg, 1);
            return TRUE;
        }
        return chord_edit::Command(hDlg, wParam, HIWORD(lParam)) ? TRUE : FALSE;
    case WM_LBUTTONDOWN:
        chord_edit::Clicked(hDlg, LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_RBUTTONDOWN:
        chord_edit::Close();
        EndDialog(hDlg, 1);
        return TRUE;
    default: return FALSE;
    }
}
