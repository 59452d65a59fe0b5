// Performance page 1's controls: building them from the performance, showing a new one, taking them back, sending it.
#include "tx81zpc1.h"

#include "note_names.h"
#include "problem.h"

namespace performance {

const char* const notes_tab[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", nullptr};
// MIDI channels 1..16 are the values 0..15; 16 is omni.
const char* const chan_tab[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12",
                                "13", "14", "15", "16", "omni", nullptr};
const char* const LFO_tab[] = {"Off", "1", "2", "Vib", nullptr};
const char* const out_tab[] = {"Off", "I", "II", "I II", nullptr};
// The octave and full tables of the musician's own, then the instrument's eleven preset tunings.
const char* const utunetab_tab[] = {"Oct.", "Full", "1: Equal", "2: Pure + Key", "3: Pure + Key",
                                    "4: Mean Tone + Key", "5: Pythagorean + Key", "6: Werckmeister",
                                    "7: Kirnberger", "8: Vallotti & Young", "9: 1/4 Shift eql", "10: 1/4 Tone",
                                    "11: 1/8 Tone", nullptr};
// The twelve keys upward from C; B is B flat, H is B natural.
const char* const utunekey_tab[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "B", "H", nullptr};
// The voice numbers 0..159: the 32 voices of the instrument's memory, shown
// without a name, then its preset banks A to D with the names the
// instrument's own display gives them, 14 characters each.
const char* const voice_tab[] = {
    "I01", "I02", "I03", "I04", "I05", "I06", "I07", "I08",
    "I09", "I10", "I11", "I12", "I13", "I14", "I15", "I16",
    "I17", "I18", "I19", "I20", "I21", "I22", "I23", "I24",
    "I25", "I26", "I27", "I28", "I29", "I30", "I31", "I32",
    "A01 GrandPiano", "A02 Uprt piano", "A03 Deep Grd  ", "A04 HonkeyTonk",
    "A05 Elec Grand", "A06 Fuzz Piano", "A07 SkoolPiano", "A08 Thump Pno ",
    "A09 LoTine81Z ", "A10 HiTine81Z ", "A11 ElectroPno", "A12 NewElectro",
    "A13 DynomiteEP", "A14 DynoWurlie", "A15 Wood Piano", "A16 Reed Piano",
    "A17 PercOrgan ", "A18 16 8 4 2 F", "A19 PumpOrgan ", "A20 <6 Tease> ",
    "A21 Farcheeza ", "A22 Small Pipe", "A23 Big Church", "A24 AnalogOrgn",
    "A25 Thin Clav ", "A26 EZ Clav   ", "A27 Fuzz Clavi", "A28 LiteHarpsi",
    "A29 RichHarpsi", "A30 Celeste   ", "A31 BriteCelst", "A32 Squeezebox",
    "B01 Trumpet81Z", "B02 Full Brass", "B03 Flugelhorn", "B04 ChorusBras",
    "B05 FrenchHorn", "B06 AtackBrass", "B07 SpitBoneBC", "B08 Horns BC  ",
    "B09 MelloTenor", "B10 RaspAlto  ", "B11 Flute     ", "B12 Pan Floot ",
    "B13 Bassoon   ", "B14 Oboe      ", "B15 Clarinet  ", "B16 Harmonica ",
    "B17 DoubleBass", "B18 BowCello  ", "B19 BoxCello  ", "B20 SoloViolin",
    "B21 HiString 1", "B22 LowString ", "B23 Pizzicato ", "B24 Harp      ",
    "B25 ReverbStrg", "B26 SynString ", "B27 Voices    ", "B28 HarmoPad  ",
    "B29 FanfarTpts", "B30 HiString 2", "B31 PercFlute ", "B32 BreathOrgn",
    "C01 NylonGuit ", "C02 Guitar #1 ", "C03 TwelveStrg", "C04 Funky Pick",
    "C05 AllThatJaz", "C06 HeavyMetal", "C07 Old Banjo ", "C08 Zither    ",
    "C09 ElecBass 1", "C10 SqncrBass ", "C11 SynFunkBas", "C12 ElecBass 2",
    "C13 AnalogBass", "C14 Jaco Bass ", "C15 LatelyBass", "C16 MonophBass",
    "C17 StadiumSol", "C18 TrumptSolo", "C19 BCSexyPhon", "C20 Lyrisyn   ",
    "C21 WarmSquare", "C22 Sync Lead ", "C23 MellowSqar", "C24 Jazz Flute",
    "C25 HeavyLead ", "C26 Java Jive ", "C27 Xylophone ", "C28 GreatVibes",
    "C29 Sitar     ", "C30 Bell Pad  ", "C31 PlasticHit", "C32 DigiAnnie ",
    "D01 BaadBreath", "D02 VocalNuts ", "D03 KrstlChoir", "D04 Metalimba ",
    "D05 WaterGlass", "D06 BowedBell ", "D07 >>WOW<<   ", "D08 Fuzzy Koto",
    "D09 Spc Midiot", "D10 Gurgle    ", "D11 Hole in 1 ", "D12 Birds     ",
    "D13 MalibuNite", "D14 Helicopter", "D15 Flight Sim", "D16 Brthbells ",
    "D17 Storm Wind", "D18 Alarm Call", "D19 Racing Car", "D20 Whistling ",
    "D21 Space Talk", "D22 Space Vibe", "D23 Timpani   ", "D24 FM Hi-Hats",
    "D25 Bass Drum ", "D26 Tube Bells", "D27 Noise Shot", "D28 Snare 1   ",
    "D29 Snare 2   ", "D30 Hand Drum ", "D31 Synballs  ", "D32 Efem Toms ",
    nullptr};

}  // namespace performance

namespace {

using namespace performance;

// Parameter numbers: the field's byte position in PCED; instrument k's are
// its position in PCED_INSTR plus 12 per instrument.
constexpr int PCED_INSTR_SIZE = 12;
constexpr int P_NOTES = 0, P_VOICE = 1, P_CHANEL = 3, P_DETUNE = 6, P_VOLUME = 8, P_OUT = 9, P_LFO = 10, P_UTUNE = 11;
constexpr char P_UTUNE_TABLE = 96, P_ASSIGN = 97, P_EFFECT = 98, P_UTUNE_KEY = 99;
constexpr int LAST_EFFECT = ID_EFFECT_CHORD - ID_EFFECT_OFF;
constexpr WORD DETUNE_HIGHEST = 14, VOLUME_HIGHEST = 99;

char Parameter(int ix, int field) { return static_cast<char>(PCED_INSTR_SIZE * ix + field); }
WORD Id(int ix, int first) { return static_cast<WORD>(first + INSTR_STEP * ix); }
// Record bytes are read as unsigned, so a damaged byte never turns negative.
WORD Byte(char value) { return static_cast<unsigned char>(value); }

// The line a list shows for a record byte; a byte without a line leaves the list without a selection.
WORD Line(char value) { return Byte(value); }
WORD VoiceLine(const PCED_INSTR& instrument)
{
    const int number = VoiceNumber(instrument);
    return static_cast<WORD>(number < 0 ? NUM_VOICES : number);
}

// A list without a selection (a record value outside its table) keeps the record's value.
char ListValue(FixedComboBox& list, char recorded)
{
    const short line = list.AskValue();
    return line < 0 ? recorded : static_cast<char>(line);
}

WORD EffectButton(const PCED* p) { return static_cast<WORD>(ID_EFFECT_OFF + Byte(p->Effect)); }

}  // namespace

void KeptByte::Keep(char recorded, WORD shown)
{
    recorded_ = recorded;
    shown_ = shown;
}

char KeptByte::Saved(WORD now) const { return now == shown_ ? recorded_ : static_cast<char>(now); }

int VoiceNumber(const PCED_INSTR& instrument)
{
    const int high = Byte(instrument.VoiceH);
    const int low = Byte(instrument.VoiceL);
    const int number = 128 * high + low;
    return high > 1 || low > 127 || number >= NUM_VOICES ? -1 : number;
}

InstrPage1::InstrPage1(HWND hDlg, PCED* p, int ix)
    : Voice(hDlg, Id(ix, ID_INSTR_VOICE), voice_tab, VoiceLine(p->i[ix]), Parameter(ix, P_VOICE), GROUP_PCED),
      Notes(hDlg, Id(ix, ID_INSTR_NOTES), notes_tab, Line(p->i[ix].Notes), Parameter(ix, P_NOTES), GROUP_PCED),
      Chanel(hDlg, Id(ix, ID_INSTR_CHANEL), chan_tab, Line(p->i[ix].Chanel), Parameter(ix, P_CHANEL), GROUP_PCED),
      LFO(hDlg, Id(ix, ID_INSTR_LFO), LFO_tab, Line(p->i[ix].LFO), Parameter(ix, P_LFO), GROUP_PCED),
      Out(hDlg, Id(ix, ID_INSTR_OUT), out_tab, Line(p->i[ix].Out), Parameter(ix, P_OUT), GROUP_PCED),
      uTune(hDlg, Id(ix, ID_INSTR_UTUNE), Byte(p->i[ix].uTune), Parameter(ix, P_UTUNE), GROUP_PCED),
      Detune(hDlg, Id(ix, ID_INSTR_DETUNE), 0, DETUNE_HIGHEST, Byte(p->i[ix].Detune), Parameter(ix, P_DETUNE),
             GROUP_PCED),
      Volume(hDlg, Id(ix, ID_INSTR_VOLUME), 0, VOLUME_HIGHEST, Byte(p->i[ix].Volume), Parameter(ix, P_VOLUME),
             GROUP_PCED)
{
    KeepSliders(p->i[ix]);
    Detune.ShowIn(static_cast<WORD>(ID_DETUNE_SHOWN + SHOWN_STEP * ix), PERF_DETUNE_READOUT);
    Volume.ShowIn(static_cast<WORD>(ID_VOLUME_SHOWN + SHOWN_STEP * ix), PLAIN_READOUT);
}

void InstrPage1::KeepSliders(const PCED_INSTR& instrument)
{
    detuneByte_.Keep(instrument.Detune, Detune.AskValue());
    volumeByte_.Keep(instrument.Volume, Volume.AskValue());
}

void InstrPage1::Update(PCED* p, int ix)
{
    const PCED_INSTR& instrument = p->i[ix];
    Volume.SetValue(static_cast<short>(Byte(instrument.Volume)));
    Detune.SetValue(static_cast<short>(Byte(instrument.Detune)));
    uTune.SetValue(Byte(instrument.uTune));
    Voice.SetValue(VoiceLine(instrument));
    Notes.SetValue(Line(instrument.Notes));
    Chanel.SetValue(Line(instrument.Chanel));
    LFO.SetValue(Line(instrument.LFO));
    Out.SetValue(Line(instrument.Out));
    KeepSliders(instrument);
}

void InstrPage1::SavePerf(PCED* p, int ix)
{
    PCED_INSTR& instrument = p->i[ix];
    instrument.Volume = volumeByte_.Saved(Volume.AskValue());
    instrument.Detune = detuneByte_.Saved(Detune.AskValue());
    instrument.uTune = static_cast<char>(uTune.AskValue());
    const short voice = Voice.AskValue();
    if (voice >= 0) {
        instrument.VoiceH = static_cast<char>(voice / 128);
        instrument.VoiceL = static_cast<char>(voice & 0x7F);
    }
    instrument.Notes = ListValue(Notes, instrument.Notes);
    instrument.Chanel = ListValue(Chanel, instrument.Chanel);
    instrument.LFO = ListValue(LFO, instrument.LFO);
    instrument.Out = ListValue(Out, instrument.Out);
}

MidiPotentiometer* InstrPage1::SliderOf(int id)
{
    if (id == Detune.ident)
        return &Detune;
    if (id == Volume.ident)
        return &Volume;
    return nullptr;
}

PerfPage1::PerfPage1(HWND hDlg, PCED* p)
    : Effect(hDlg, ID_EFFECT_OFF, ID_EFFECT_CHORD, EffectButton(p), P_EFFECT, GROUP_PCED),
      Assign(hDlg, ID_ASSIGN, Byte(p->Assign), P_ASSIGN, GROUP_PCED),
      uTuneTab(hDlg, ID_UTUNE_TABLE, utunetab_tab, Line(p->uTuneTable), P_UTUNE_TABLE, GROUP_PCED),
      uTuneKey(hDlg, ID_UTUNE_KEY, NoteTable(utunekey_tab, Accidentals::Flats), Line(p->uTuneKey), P_UTUNE_KEY,
               GROUP_PCED),
      i1(hDlg, p, 0), i2(hDlg, p, 1), i3(hDlg, p, 2), i4(hDlg, p, 3), i5(hDlg, p, 4), i6(hDlg, p, 5),
      i7(hDlg, p, 6), i8(hDlg, p, 7)
{
    ShowPerfName(hDlg, p);
}

void PerfPage1::Update(HWND hDlg, PCED* p)
{
    ShowPerfName(hDlg, p);
    Assign.SetValue(Byte(p->Assign));
    if (Byte(p->Effect) <= LAST_EFFECT)
        Effect.SelectRadioButton(EffectButton(p));
    else
        Effect.RadioButton::SelectRadioButton(EffectButton(p));   // no button for it: nothing to send
    uTuneTab.SetValue(Line(p->uTuneTable));
    uTuneKey.SetValue(Line(p->uTuneKey));
    for (int ix = 0; ix < NUM_INSTRUMENTS; ++ix)
        Instrument(ix)->Update(p, ix);
}

void PerfPage1::SavePerf(PCED* p)
{
    p->Assign = static_cast<char>(Assign.AskValue());
    p->Effect = static_cast<char>(Effect.AskValue());
    p->uTuneTable = ListValue(uTuneTab, p->uTuneTable);
    p->uTuneKey = ListValue(uTuneKey, p->uTuneKey);
    for (int ix = 0; ix < NUM_INSTRUMENTS; ++ix)
        Instrument(ix)->SavePerf(p, ix);
}

InstrPage1* PerfPage1::Instrument(int ix)
{
    InstrPage1* instruments[] = {&i1, &i2, &i3, &i4, &i5, &i6, &i7, &i8};
    return ix >= 0 && ix < NUM_INSTRUMENTS ? instruments[ix] : nullptr;
}

MidiPotentiometer* PerfPage1::SliderOf(int id)
{
    InstrPage1* instrument = Instrument((id - ID_INSTR_VOICE) / INSTR_STEP);
    return id >= ID_INSTR_VOICE && instrument ? instrument->SliderOf(id) : nullptr;
}

void ShowPerfName(HWND hDlg, const PCED* p)
{
    char name[sizeof p->PerfName + 1];
    for (std::size_t k = 0; k < sizeof p->PerfName; ++k)
        name[k] = p->PerfName[k];
    name[sizeof p->PerfName] = '\0';
    SetDlgItemText(hDlg, ID_PERF_NAME, name);
}

void SendPatchToSynth(const PCED* p)
{
    if (midi->SndPatch(p) < 0)
        SendProblem("SndPatch PCED");
}

int GetPatchFromSynth(PCED* p)
{
    if (midi->GetPatch(p) < 0) {
        ReceiveProblem("GetPatch PCED");
        return -1;
    }
    return 0;
}
