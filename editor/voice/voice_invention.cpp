// Inventing voices: the table of every voice parameter, the rules of a voice that is heard, and random voices, mutations, morphs, crosses and generations built on them.
#include "voice_invention.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "tx81zfil.h"
#include "tx81zfmx.h"

namespace {

constexpr Blend C = Blend::Continuous;
constexpr Blend D = Blend::Discrete;

// A field's range and kind.
struct FieldKind {
    std::uint8_t low, high;
    Blend blend;
    Gene gene;
};

// The ranges are those of the records' definitions (VCED_OP, VCED, ACED_OP, ACED).
constexpr FieldKind OPERATOR_FIELDS[13] = {
    {0, 31, C, Gene::Envelope},  {0, 31, C, Gene::Envelope}, {0, 31, C, Gene::Envelope},   // ar d1r d2r
    {0, 15, C, Gene::Envelope},  {0, 15, C, Gene::Envelope},                               // rr d1l
    {0, 99, C, Gene::Sound},     {0, 3, C, Gene::Sound},     {0, 7, C, Gene::Sound},       // ls rs ebs
    {0, 1, D, Gene::Sound},      {0, 7, C, Gene::Sound},                                   // ame kvs
    {0, 99, C, Gene::Level},                                                               // out
    {0, 63, C, Gene::Frequency}, {0, 6, C, Gene::Frequency},                               // freq det
};
constexpr FieldKind COMMON_FIELDS[41] = {
    {0, 7, D, Gene::Algorithm},  {0, 7, C, Gene::Algorithm},                               // alg fbl
    {0, 99, C, Gene::Lfo},       {0, 99, C, Gene::Lfo},     {0, 99, C, Gene::Lfo},         // lfs lfd pmd
    {0, 99, C, Gene::Lfo},       {0, 1, D, Gene::Lfo},      {0, 3, D, Gene::Lfo},          // amd sy lfw
    {0, 7, C, Gene::Lfo},        {0, 3, C, Gene::Lfo},                                     // pms ams
    {0, 48, D, Gene::Playing},   {0, 1, D, Gene::Playing},  {0, 12, C, Gene::Playing},     // trps mo pbr
    {0, 1, D, Gene::Playing},    {0, 99, C, Gene::Playing}, {0, 99, C, Gene::Playing},     // ftp port fcvol
    {0, 1, D, Gene::Playing},    {0, 1, D, Gene::Playing},  {0, 1, D, Gene::Playing},      // su po ch
    {0, 99, C, Gene::Playing},   {0, 99, C, Gene::Playing}, {0, 99, C, Gene::Playing},     // mwpitch .. bcpitch
    {0, 99, C, Gene::Playing},   {0, 99, C, Gene::Playing}, {0, 99, C, Gene::Playing},     // bcampli .. bcebias
    {32, 127, D, Gene::Name},    {32, 127, D, Gene::Name},  {32, 127, D, Gene::Name},      // voicename
    {32, 127, D, Gene::Name},    {32, 127, D, Gene::Name},  {32, 127, D, Gene::Name},
    {32, 127, D, Gene::Name},    {32, 127, D, Gene::Name},  {32, 127, D, Gene::Name},
    {32, 127, D, Gene::Name},
    {0, 127, D, Gene::Name},     {0, 127, D, Gene::Name},   {0, 127, D, Gene::Name},       // dx21_only
    {0, 127, D, Gene::Name},     {0, 127, D, Gene::Name},   {0, 127, D, Gene::Name},
};
constexpr FieldKind ADDITIONAL_OPERATOR_FIELDS[5] = {
    {0, 1, D, Gene::Frequency}, {0, 7, D, Gene::Frequency}, {0, 15, C, Gene::Frequency},   // fix fixrg fine
    {0, 7, D, Gene::Sound},     {0, 3, D, Gene::Envelope},                                 // opw egsft
};
constexpr FieldKind ADDITIONAL_FIELDS[3] = {
    {0, 7, C, Gene::Sound}, {0, 99, C, Gene::Playing}, {0, 99, C, Gene::Playing},   // rev fcpitch fcampli
};

constexpr VoiceField Entry(int group, int number, const FieldKind& kind)
{
    return {static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(number), kind.low, kind.high, kind.blend,
            kind.gene};
}

constexpr std::array<VoiceField, VOICE_FIELD_COUNT> MakeTable()
{
    std::array<VoiceField, VOICE_FIELD_COUNT> table{};
    std::size_t at = 0;
    for (int slot = 0; slot < 4; ++slot)
        for (int field = 0; field < 13; ++field)
            table[at++] = Entry(GROUP_VCED, 13 * slot + field, OPERATOR_FIELDS[field]);
    for (int field = 0; field < 41; ++field)
        table[at++] = Entry(GROUP_VCED, 52 + field, COMMON_FIELDS[field]);
    for (int slot = 0; slot < 4; ++slot)
        for (int field = 0; field < 5; ++field)
            table[at++] = Entry(GROUP_ACED, 5 * slot + field, ADDITIONAL_OPERATOR_FIELDS[field]);
    for (int field = 0; field < 3; ++field)
        table[at++] = Entry(GROUP_ACED, 20 + field, ADDITIONAL_FIELDS[field]);
    return table;
}

// The carriers of each algorithm, bit k = OP k+1, read off the instrument's algorithm chart.
constexpr std::uint8_t CARRIERS[8] = {0b0001, 0b0001, 0b0001, 0b0001, 0b0101, 0b0111, 0b0111, 0b1111};

// Rows of the ratio table whose first column is a whole ratio or a half: 0.50, 1.00, 2.00 .. 8.00.
constexpr int HARMONIC_ROWS[] = {0, 4, 8, 10, 13, 16, 19, 22, 25};

constexpr double MIDDLE_C_HERTZ = 261.6256;
constexpr double LOWEST_HEARD = 20.0, HIGHEST_HEARD = 16000.0;
constexpr int CARRIER_ATTACK = 10;
constexpr int LEADING_LEVEL = 80, LEADING_ATTACK = 16, LEADING_SUSTAIN = 6, LEADING_DECAY = 12, LEADING_SCALING = 50;
constexpr int RETRIES = 20;
constexpr char RANDOM_NAME[] = "RANDOMIZED";

// The genes as bits, for what may be changed.
using Genes = unsigned;
constexpr Genes Bit(Gene gene) { return 1u << static_cast<unsigned>(gene); }
constexpr Genes SOUND = Bit(Gene::Algorithm) | Bit(Gene::Envelope) | Bit(Gene::Frequency) | Bit(Gene::Level) |
                        Bit(Gene::Lfo) | Bit(Gene::Sound);

// A whole number from low to high, both included, the same on every system.
int Roll(InventionRandom& random, int low, int high)
{
    if (high <= low)
        return low;
    return low + static_cast<int>(random() % static_cast<std::uint32_t>(high - low + 1));
}

bool Chance(InventionRandom& random, int percent) { return Roll(random, 0, 99) < percent; }

std::uint8_t Byte(char value) { return static_cast<std::uint8_t>(value); }
char Char(int value) { return static_cast<char>(value); }

std::uint8_t* Bytes(VoiceRecords& voice, int group)
{
    return reinterpret_cast<std::uint8_t*>(group == GROUP_VCED ? static_cast<void*>(&voice.vced)
                                                               : static_cast<void*>(&voice.aced));
}
const std::uint8_t* Bytes(const VoiceRecords& voice, int group)
{
    return reinterpret_cast<const std::uint8_t*>(group == GROUP_VCED ? static_cast<const void*>(&voice.vced)
                                                                     : static_cast<const void*>(&voice.aced));
}

VoiceRecords Clamped(const VoiceRecords& voice)
{
    VoiceRecords clamped = voice;
    for (const VoiceField& parameter : VOICE_FIELD_TABLE)
        SetValue(clamped, parameter, std::clamp(ValueOf(voice, parameter), parameter.low, parameter.high));
    return clamped;
}

bool IsCarrier(const VoiceRecords& voice, int ix) { return (CarriersOf(voice.vced.alg) >> ix & 1) != 0; }

bool HeardAt(double hertz) { return hertz >= LOWEST_HEARD && hertz <= HIGHEST_HEARD; }

bool Leads(const VCED_OP& op)
{
    return op.out >= LEADING_LEVEL && op.ar >= LEADING_ATTACK && (op.d1l >= LEADING_SUSTAIN || op.d1r <= LEADING_DECAY) &&
           op.ls <= LEADING_SCALING;
}

// A harmonic ratio that sounds at middle C with the voice's transposition.
void PickHeardRatio(VoiceRecords& voice, int ix, InventionRandom& random)
{
    const int slot = fix(ix);
    voice.aced.op[slot].fix = 0;
    voice.aced.op[slot].fine = 0;
    int heard[std::size(HARMONIC_ROWS)];
    int count = 0;
    for (int row : HARMONIC_ROWS) {
        voice.vced.op[slot].freq = Char(row);
        if (HeardAt(OperatorHertz(voice, ix)))
            heard[count++] = row;
    }
    voice.vced.op[slot].freq = Char(count ? heard[Roll(random, 0, count - 1)] : 4);
}

// One carrier made to lead: only what the genes allowed may change; false when that is not enough.
bool MakeLead(VoiceRecords& voice, int ix, Genes allowed, InventionRandom& random)
{
    VCED_OP op = voice.vced.op[fix(ix)];
    const auto may = [allowed](Gene gene) { return (allowed & Bit(gene)) != 0; };
    if (op.out < LEADING_LEVEL && may(Gene::Level))
        op.out = Char(Roll(random, LEADING_LEVEL, 99));
    if (op.ar < LEADING_ATTACK && may(Gene::Envelope))
        op.ar = Char(Roll(random, LEADING_ATTACK, 31));
    if (op.d1l < LEADING_SUSTAIN && op.d1r > LEADING_DECAY && may(Gene::Envelope))
        op.d1l = Char(Roll(random, LEADING_SUSTAIN, 15));
    if (op.ls > LEADING_SCALING && may(Gene::Sound))
        op.ls = Char(Roll(random, 0, LEADING_SCALING));
    if (!Leads(op))
        return false;
    voice.vced.op[fix(ix)] = op;
    return true;
}

// Changes what the genes allow until the voice is heard, where they can.
void Repair(VoiceRecords& voice, Genes allowed, InventionRandom& random)
{
    int carriers[4];
    int count = 0;
    for (int ix = 0; ix < 4; ++ix)
        if (IsCarrier(voice, ix))
            carriers[count++] = ix;
    for (int k = 0; k < count; ++k) {
        const int ix = carriers[k];
        if (!HeardAt(OperatorHertz(voice, ix)) && (allowed & Bit(Gene::Frequency)))
            PickHeardRatio(voice, ix, random);
        VCED_OP& op = voice.vced.op[fix(ix)];
        if (op.ar < CARRIER_ATTACK && (allowed & Bit(Gene::Envelope)))
            op.ar = Char(Roll(random, CARRIER_ATTACK, 31));
    }
    for (int k = 0; k < count; ++k)
        if (Leads(voice.vced.op[fix(carriers[k])]))
            return;
    // The loudest carrier first: it needs the least change.
    std::sort(carriers, carriers + count,
              [&](int x, int y) { return voice.vced.op[fix(x)].out > voice.vced.op[fix(y)].out; });
    for (int k = 0; k < count; ++k)
        if (MakeLead(voice, carriers[k], allowed, random))
            return;
}

void RandomOperator(VoiceRecords& voice, int ix, InventionRandom& random)
{
    const int slot = fix(ix);
    const bool carrier = IsCarrier(voice, ix);
    VCED_OP& op = voice.vced.op[slot];
    ACED_OP& aop = voice.aced.op[slot];
    aop.fix = Char(!carrier && Chance(random, 10) ? 1 : 0);
    aop.fixrg = Char(Roll(random, 0, 5));
    op.freq = Char(Chance(random, 75) ? HARMONIC_ROWS[Roll(random, 0, carrier ? 5 : 8)] : Roll(random, 0, 63));
    aop.fine = Char(Chance(random, 80) ? 0 : Roll(random, 0, 15));
    op.det = Char(Roll(random, 0, 6));
    op.ar = Char(carrier ? Roll(random, LEADING_ATTACK, 31) : Roll(random, 0, 31));
    op.d1r = Char(Roll(random, 0, 31));
    op.d1l = Char(Roll(random, 0, 15));
    op.d2r = Char(Chance(random, 50) ? 0 : Roll(random, 0, 31));
    op.rr = Char(Roll(random, 2, 15));
    op.ls = Char(Roll(random, 0, 40));
    op.rs = Char(Roll(random, 0, 3));
    op.ebs = Char(Chance(random, 70) ? 0 : Roll(random, 0, 7));
    op.ame = Char(Chance(random, 20) ? 1 : 0);
    op.kvs = Char(Roll(random, 0, 7));
    op.out = Char(carrier ? Roll(random, 75, 99) : Roll(random, 20, 99));
    aop.opw = Char(Chance(random, 50) ? 0 : Roll(random, 1, 7));
    aop.egsft = Char(Chance(random, 80) ? 0 : Roll(random, 1, 3));
}

// A depth that mostly stays shallow.
int Depth(InventionRandom& random) { return Chance(random, 70) ? Roll(random, 0, 20) : Roll(random, 0, 99); }

void MutateParameter(VoiceRecords& child, const VoiceField& parameter, int amount, InventionRandom& random)
{
    const int value = ValueOf(child, parameter);
    const int range = parameter.high - parameter.low;
    if (parameter.blend == Blend::Continuous) {
        if (!Chance(random, amount))
            return;
        const int span = std::max(1, range * amount / 100);
        SetValue(child, parameter, static_cast<std::uint8_t>(std::clamp(value + Roll(random, -span, span),
                                                                        int{parameter.low}, int{parameter.high})));
        return;
    }
    if (!Chance(random, amount / 2) || range == 0)
        return;
    // Another of its values, each as likely.
    int other = Roll(random, parameter.low, parameter.high - 1);
    if (other >= value)
        ++other;
    SetValue(child, parameter, static_cast<std::uint8_t>(other));
}

Genes KeptGenes(MutationKeeps keeps)
{
    Genes kept = Bit(Gene::Playing) | Bit(Gene::Name);
    if (keeps.algorithm)
        kept |= Bit(Gene::Algorithm);
    if (keeps.envelopes)
        kept |= Bit(Gene::Envelope);
    if (keeps.frequencies)
        kept |= Bit(Gene::Frequency);
    if (keeps.levels)
        kept |= Bit(Gene::Level);
    if (keeps.lfo)
        kept |= Bit(Gene::Lfo);
    return kept;
}

} // namespace

const std::array<VoiceField, VOICE_FIELD_COUNT> VOICE_FIELD_TABLE = MakeTable();

bool VoiceRecords::operator==(const VoiceRecords& other) const
{
    return std::memcmp(&vced, &other.vced, sizeof vced) == 0 && std::memcmp(&aced, &other.aced, sizeof aced) == 0;
}

std::uint8_t ValueOf(const VoiceRecords& voice, const VoiceField& parameter)
{
    return Bytes(voice, parameter.group)[parameter.number];
}

void SetValue(VoiceRecords& voice, const VoiceField& parameter, std::uint8_t value)
{
    Bytes(voice, parameter.group)[parameter.number] = value;
}

std::uint8_t CarriersOf(int alg) { return CARRIERS[alg & 7]; }

double OperatorHertz(const VoiceRecords& voice, int ix)
{
    const int slot = fix(ix);
    const int coarse = Byte(voice.vced.op[slot].freq) & 63;
    const int fine = Byte(voice.aced.op[slot].fine) & 15;
    if (voice.aced.op[slot].fix) {
        // As the instrument shows a fixed frequency: only coarse / 4 counts above the lowest four.
        const int base = coarse < 4 ? 8 + std::min(fine, 7) : 16 * (coarse / 4) + fine;
        return std::ldexp(static_cast<double>(base), Byte(voice.aced.op[slot].fixrg) & 7);
    }
    const int ratio = freq_matrix[coarse][fine] ? freq_matrix[coarse][fine] : freq_matrix[coarse][0];
    const int transpose = std::clamp(int{Byte(voice.vced.trps)}, 0, 48) - 24;
    return MIDDLE_C_HERTZ * std::exp2(transpose / 12.0) * ratio / 100.0;
}

bool IsAudible(const VoiceRecords& voice)
{
    bool led = false;
    for (int ix = 0; ix < 4; ++ix) {
        if (!IsCarrier(voice, ix))
            continue;
        const VCED_OP& op = voice.vced.op[fix(ix)];
        if (!HeardAt(OperatorHertz(voice, ix)) || op.ar < CARRIER_ATTACK)
            return false;
        led = led || Leads(op);
    }
    return led;
}

VoiceRecords RandomVoice(const VoiceRecords& current, InventionRandom& random)
{
    VoiceRecords voice = Clamped(current);
    VCED& v = voice.vced;
    v.alg = Char(Roll(random, 0, 7));
    v.fbl = Char(Roll(random, 0, 7));
    v.lfs = Char(Roll(random, 0, 99));
    v.lfd = Char(Roll(random, 0, 99));
    v.pmd = Char(Depth(random));
    v.amd = Char(Depth(random));
    v.sy = Char(Roll(random, 0, 1));
    v.lfw = Char(Roll(random, 0, 3));
    v.pms = Char(Roll(random, 0, 7));
    v.ams = Char(Roll(random, 0, 3));
    for (int ix = 0; ix < 4; ++ix)
        RandomOperator(voice, ix, random);
    voice.aced.rev = Char(Roll(random, 0, 7));
    std::memcpy(v.voicename, RANDOM_NAME, sizeof v.voicename);
    Repair(voice, SOUND, random);
    return voice;
}

VoiceRecords MutateVoice(const VoiceRecords& parent, int amount, MutationKeeps keeps, InventionRandom& random)
{
    amount = std::clamp(amount, 0, 100);
    if (amount == 0)
        return parent;
    const Genes kept = KeptGenes(keeps);
    const VoiceRecords start = Clamped(parent);
    for (int attempt = 0; attempt < RETRIES; ++attempt) {
        VoiceRecords child = start;
        for (const VoiceField& parameter : VOICE_FIELD_TABLE)
            if (!(kept & Bit(parameter.gene)))
                MutateParameter(child, parameter, amount, random);
        if (IsAudible(child))
            return child;
        Repair(child, ~kept & SOUND, random);
        if (IsAudible(child))
            return child;
    }
    VoiceRecords child = start;
    Repair(child, ~kept & SOUND, random);
    return child;
}

VoiceRecords MorphVoice(const VoiceRecords& a, const VoiceRecords& b, int percent)
{
    percent = std::clamp(percent, 0, 100);
    VoiceRecords voice = a;
    for (const VoiceField& parameter : VOICE_FIELD_TABLE) {
        const int from = ValueOf(a, parameter);
        const int to = ValueOf(b, parameter);
        int value = percent < 50 ? from : to;
        if (parameter.blend == Blend::Continuous)
            value = (from * (100 - percent) + to * percent + 50) / 100;
        SetValue(voice, parameter, static_cast<std::uint8_t>(value));
    }
    return voice;
}

VoiceRecords CrossVoices(const VoiceRecords& a, const VoiceRecords& b, InventionRandom& random)
{
    VoiceRecords child = a;
    for (int slot = 0; slot < 4; ++slot) {
        if (Chance(random, 50)) {
            child.vced.op[slot] = b.vced.op[slot];
            child.aced.op[slot] = b.aced.op[slot];
        }
    }
    if (Chance(random, 50)) {
        child.vced.alg = b.vced.alg;
        child.vced.fbl = b.vced.fbl;
    }
    if (Chance(random, 50)) {
        // LFO speed .. amplitude modulation sensitivity, one after the other in the record.
        std::memcpy(&child.vced.lfs, &b.vced.lfs, static_cast<std::size_t>(&b.vced.ams - &b.vced.lfs + 1));
    }
    if (Chance(random, 50))
        child.aced.rev = b.aced.rev;
    child = Clamped(child);
    if (!IsAudible(child))
        Repair(child, SOUND, random);
    return child;
}

Generation BreedGeneration(const VoiceRecords& a, const VoiceRecords* b, int amount, InventionRandom& random)
{
    Generation children{};
    for (VoiceRecords& child : children)
        child = b ? CrossVoices(a, *b, random) : MutateVoice(a, amount, MutationKeeps{}, random);
    return children;
}

std::vector<ParameterChange> VoiceChanges(const VoiceRecords& from, const VoiceRecords& to)
{
    std::vector<ParameterChange> changes;
    for (const VoiceField& parameter : VOICE_FIELD_TABLE) {
        const std::uint8_t value = ValueOf(to, parameter);
        if (value != ValueOf(from, parameter))
            changes.push_back({parameter.group, static_cast<char>(parameter.number), static_cast<char>(value)});
    }
    return changes;
}
