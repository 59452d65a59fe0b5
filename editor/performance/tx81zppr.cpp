// The performance sheet: its lines, instruments 1 to 8 from left to right.
#include "tx81zppr.h"

#include "note_names.h"
#include "printout.h"
#include "user.h"

namespace {

// The sheet's own texts (sharps, lower case, shorter tuning names than the editor's lists).
constexpr const char* Note[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "H"};
constexpr const char* Channel[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                   "13", "14", "15", "16", "omni"};
constexpr const char* OutAssign[] = {"off", "I", "II", "I II"};
constexpr const char* LFOAssign[] = {"off", "1", "2", "vib"};
constexpr const char* Effect[] = {"off", "Delay", "Pan", "Chord"};
constexpr const char* uTuneTab[] = {"Oct.", "Full", "1: Equal", "2: Pure maj", "3: Pure min", "4: Mean",
                                    "5: Pythogorean", "6: Werckmeister", "7: Kirnberger", "8: Vallotti&Young",
                                    "9: 1/4 Shift eql", "10: 1/4 Tone", "11: 1/8 Tone"};

constexpr int NUM_INSTRUMENTS = 8;
constexpr int CELL = 6;   // a column's text: 5 characters and the terminator

int Byte(char value) { return static_cast<unsigned char>(value); }

class Sheet {
public:
    explicit Sheet(std::string& out) : out_(out) {}

    void text(const char* text) { out_ += text; }
    // One number per instrument.
    void numbers(const char* format, const int (&values)[NUM_INSTRUMENTS])
    {
        char line[128];
        wsprintf(line, format, values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                 values[7]);
        text(line);
    }
    // One text per instrument.
    void texts(const char* format, const char* const (&values)[NUM_INSTRUMENTS])
    {
        char line[128];
        wsprintf(line, format, values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                 values[7]);
        text(line);
    }

private:
    std::string& out_;
};

// The eight columns of one field, as numbers less an offset.
template <typename Field>
void Numbers(Sheet& sheet, const char* format, const PCED* p, Field field, int offset)
{
    int values[NUM_INSTRUMENTS];
    for (int k = 0; k < NUM_INSTRUMENTS; ++k)
        values[k] = Byte(p->i[k].*field) - offset;
    sheet.numbers(format, values);
}

// The eight columns of one field, as texts made into the sheet's buffers.
template <typename Make>
void Texts(Sheet& sheet, const char* format, const PCED* p, Make make)
{
    char cells[NUM_INSTRUMENTS][CELL];
    const char* values[NUM_INSTRUMENTS];
    for (int k = 0; k < NUM_INSTRUMENTS; ++k)
        values[k] = make(cells[k], p->i[k]);
    sheet.texts(format, values);
}

void PrintInstruments(Sheet& sheet, const PCED* p)
{
    const int instruments[NUM_INSTRUMENTS] = {1, 2, 3, 4, 5, 6, 7, 8};
    sheet.numbers("Instrument    : %5d %5d %5d %5d %5d %5d %5d %5d\n", instruments);
    Numbers(sheet, "Max Notes     : %5d %5d %5d %5d %5d %5d %5d %5d\n", p, &PCED_INSTR::Notes, 0);
    Texts(sheet, "Voice No.     : %5s %5s %5s %5s %5s %5s %5s %5s\n", p,
          [](char* cell, const PCED_INSTR& i) -> const char* { return Voice(cell, i.VoiceH, i.VoiceL); });
    Texts(sheet, "ReceiveChannel: %5s %5s %5s %5s %5s %5s %5s %5s\n", p,
          [](char* cell, const PCED_INSTR& i) { return Entry(Channel, Byte(i.Chanel), cell); });
    Texts(sheet, "Limit/L       : %5s %5s %5s %5s %5s %5s %5s %5s\n", p,
          [](char* cell, const PCED_INSTR& i) -> const char* { return Note1(cell, Byte(i.LimitL)); });
    Texts(sheet, "Limit/H       : %5s %5s %5s %5s %5s %5s %5s %5s\n", p,
          [](char* cell, const PCED_INSTR& i) -> const char* { return Note1(cell, Byte(i.LimitH)); });
    Numbers(sheet, "Detune        : %5d %5d %5d %5d %5d %5d %5d %5d\n", p, &PCED_INSTR::Detune, 7);
    Numbers(sheet, "Note Shift    : %5d %5d %5d %5d %5d %5d %5d %5d\n", p, &PCED_INSTR::Nshift, 24);
    Numbers(sheet, "Volume        : %5d %5d %5d %5d %5d %5d %5d %5d\n", p, &PCED_INSTR::Volume, 0);
    Texts(sheet, "Out assign    : %5s %5s %5s %5s %5s %5s %5s %5s\n", p,
          [](char* cell, const PCED_INSTR& i) { return Entry(OutAssign, Byte(i.Out), cell); });
    Texts(sheet, "LFO Select    : %5s %5s %5s %5s %5s %5s %5s %5s\n", p,
          [](char* cell, const PCED_INSTR& i) { return Entry(LFOAssign, Byte(i.LFO), cell); });
    Texts(sheet, "MicroTune     : %5s %5s %5s %5s %5s %5s %5s %5s \n", p,
          [](char*, const PCED_INSTR& i) { return i.uTune ? "on" : "off"; });
}

}  // namespace

char* Voice(char* s, char hi, char lo)
{
    const int high = Byte(hi);
    const int low = Byte(lo);
    if (high > 1 || low > 127 || (high == 1 && low > 31)) {
        wsprintf(s, "%d", 128 * high + low);
        return s;
    }
    const char bank = high ? 'D' : low < 32 ? 'I' : low < 64 ? 'A' : low < 96 ? 'B' : 'C';
    wsprintf(s, "%c%02d", bank, low % 32 + 1);
    return s;
}

char* Note1(char* s, int note)
{
    if (note < 0 || note > 127)
        wsprintf(s, "%d", note);
    else
        wsprintf(s, "%s%d", NoteText(Note[note % 12]).c_str(), note / 12 - 2);
    return s;
}

std::string PerfSheet(const PCED* p)
{
    std::string text;
    Sheet sheet(text);
    char name[sizeof p->PerfName + 1];
    for (std::size_t k = 0; k < sizeof p->PerfName; ++k)
        name[k] = p->PerfName[k];
    name[sizeof p->PerfName] = '\0';
    char line[64];
    wsprintf(line, "Performance   : %10.10s\n\n", name);
    sheet.text(line);
    sheet.text(p->Assign ? "Assign Mode   : Alternate\n" : "Assign Mode   : Normal\n");
    PrintInstruments(sheet, p);
    char table[CELL];
    char key[CELL];
    wsprintf(line, "MicroTune Table : %s, Key :%s \n", Entry(uTuneTab, Byte(p->uTuneTable), table),
             NoteText(Entry(Note, Byte(p->uTuneKey), key)).c_str());
    sheet.text(line);
    char effect[CELL];
    wsprintf(line, "Effect Select : %s\n", Entry(Effect, Byte(p->Effect), effect));
    sheet.text(line);
    sheet.text("------\n\n");
    return text;
}

void PerfPrint(PCED* p)
{
    Printout printout;
    if (printout.IsOpen())
        printout.Text(PerfSheet(p).c_str());
}
