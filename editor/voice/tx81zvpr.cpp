// The voice sheet: its lines, operator columns in the order OP1 .. OP4.
#include "tx81zvpr.h"

#include "note_names.h"
#include "printout.h"
#include "tx81zfil.h"
#include "tx81zfmx.h"
#include "user.h"

namespace {

constexpr const char* egShftTab[] = {"96dB", "48dB", "24dB", "12dB"};
constexpr const char* OnOff[] = {"OFF", "ON"};
constexpr const char* NoteTab[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "B", "H"};

class Sheet {
public:
    explicit Sheet(std::string& out) : out_(out) {}

    void line(const char* format, int value)
    {
        char text[128];
        wsprintf(text, format, value);
        out_ += text;
    }
    void text(const char* text) { out_ += text; }
    void texts(const char* format, const char* const values[4])
    {
        char text[128];
        wsprintf(text, format, values[0], values[1], values[2], values[3]);
        out_ += text;
    }
    // One number per operator, OP1 .. OP4, taken from its record slot.
    template <typename Record, typename Field>
    void operators(const char* format, const Record* record, Field field)
    {
        int values[4];
        for (int ix = 0; ix < 4; ++ix)
            values[ix] = record->op[fix(ix)].*field;
        char text[128];
        wsprintf(text, format, values[0], values[1], values[2], values[3]);
        out_ += text;
    }

private:
    std::string& out_;
};

void PrintOperators(Sheet& sheet, const VCED* v, const ACED* a)
{
    char frequencies[4][20];
    const char* shown[4];
    for (int ix = 0; ix < 4; ++ix) {
        freq(frequencies[ix], ix, v, a);
        shown[ix] = frequencies[ix];
    }
    sheet.texts("Frequency     : %12.12s %12.12s %12.12s %12.12s\n", shown);
    sheet.operators("Osc.Wave      : %12d %12d %12d %12d\n", a, &ACED_OP::opw);
    sheet.operators("Detune        : %12d %12d %12d %12d\n", v, &VCED_OP::det);
    sheet.operators("Out level     : %12d %12d %12d %12d\n", v, &VCED_OP::out);
    sheet.text("\n\n[ENVELOPE GENERATOR]\n");
    sheet.operators("AR            : %12d %12d %12d %12d\n", v, &VCED_OP::ar);
    sheet.operators("D1R           : %12d %12d %12d %12d\n", v, &VCED_OP::d1r);
    sheet.operators("D1L           : %12d %12d %12d %12d\n", v, &VCED_OP::d1l);
    sheet.operators("D2R           : %12d %12d %12d %12d\n", v, &VCED_OP::d2r);
    sheet.operators("RR            : %12d %12d %12d %12d\n", v, &VCED_OP::rr);
    char numbers[4][8];
    for (int ix = 0; ix < 4; ++ix)
        shown[ix] = Entry(egShftTab, a->op[fix(ix)].egsft, numbers[ix]);
    sheet.texts("EG Shift      : %12.12s %12.12s %12.12s %12.12s\n", shown);
    sheet.text("\n\n[SCALING]\n");
    sheet.operators("Rate          : %12d %12d %12d %12d\n", v, &VCED_OP::rs);
    sheet.operators("Level         : %12d %12d %12d %12d\n", v, &VCED_OP::ls);
    sheet.text("\n\n[SENSITIVITY]\n");
    sheet.line("Pitch         : %d\n", v->pms);
    sheet.line("Amplitude     : %d\n", v->ams);
    for (int ix = 0; ix < 4; ++ix)
        shown[ix] = Entry(OnOff, v->op[fix(ix)].ame, numbers[ix]);
    sheet.texts("              : %12.12s %12.12s %12.12s %12.12s\n", shown);
    sheet.operators("EG bias       : %12d %12d %12d %12d\n", v, &VCED_OP::ebs);
    sheet.operators("Key veloc     : %12d %12d %12d %12d\n", v, &VCED_OP::kvs);
}

void PrintVoiceWide(Sheet& sheet, const VCED* v, const ACED* a)
{
    sheet.text("\n\n[LFO]\n");
    sheet.line("Wave          : %d\n", v->lfw);
    sheet.line("Speed         : %d\n", v->lfs);
    sheet.line("Delay         : %d\n", v->lfd);
    sheet.line("P Mod Depth   : %d\n", v->pmd);
    sheet.line("A Mod Depth   : %d\n", v->amd);
    sheet.line("Sync          : %d\n", v->sy);
    sheet.text("\n\n[FUNCTION]\n");
    sheet.text(v->mo ? "Mode          : MONO\n" : "Mode          : POLY\n");
    sheet.line("P Bend Range  : %d\n", v->pbr);
    sheet.line("Portamento    : %d\n", v->po);
    sheet.line("PortamentoTime: %d\n", v->port);
    sheet.line("FC Volume     : %d\n", v->fcvol);
    sheet.line("FC Pitch      : %d\n", a->fcpitch);
    sheet.line("FC Amplitude  : %d\n", a->fcampli);
    sheet.line("MW Pitch      : %d\n", v->mwpitch);
    sheet.line("MW Amplitude  : %d\n", v->mwampli);
    sheet.line("BC Pitch      : %d\n", v->bcpitch);
    sheet.line("BC Amplitutde : %d\n", v->bcampli);
    sheet.line("BC Pitch Bias : %d\n", v->bcpbias);
    sheet.line("BC EG Bias    : %d\n", v->bcebias);
    char middleC[48];
    char number[8];
    const int transpose = v->trps;
    const int note = ((transpose % 12) + 12) % 12;
    wsprintf(middleC, "Middle C      : %s%d\n", NoteText(Entry(NoteTab, note, number)).c_str(), transpose / 12 + 1);
    sheet.text(middleC);
    sheet.line("Reverb Rate   : %d\n", a->rev);
    sheet.text("------\n\n");
}

} // namespace

std::string VoiceSheet(const VCED* v, const ACED* a)
{
    std::string text;
    Sheet sheet(text);
    char name[11];
    for (int k = 0; k < 10; ++k)
        name[k] = v->voicename[k];
    name[10] = '\0';
    char heading[48];
    wsprintf(heading, "Voice Name    : %10.10s\n\n", name);
    sheet.text(heading);
    sheet.line("Algorithm     : %d\n", v->alg);
    sheet.line("Feedback      : %d\n", v->fbl);
    PrintOperators(sheet, v, a);
    PrintVoiceWide(sheet, v, a);
    return text;
}

void VoicePrint(VCED* v, ACED* a)
{
    Printout printout;
    if (printout.IsOpen())
        printout.Text(VoiceSheet(v, a).c_str());
}
