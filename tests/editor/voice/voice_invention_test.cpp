// Tests of inventing voices: 1000 random and 1000 mutated voices against the rules of a voice that is heard, keep-switches, morph ends and middle, crosses, generations, the changes between two voices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "initvoice.h"
#include "tx81zfmx.h"
#include "voice_invention.h"

namespace {

VoiceRecords Initial() { return VoiceRecords{INITIAL_VCED, INITIAL_ACED}; }

// The records' ranges, field by field as the voice records define them.
bool OperatorInRange(const VCED_OP& op)
{
    return op.ar >= 0 && op.ar <= 31 && op.d1r >= 0 && op.d1r <= 31 && op.d2r >= 0 && op.d2r <= 31 && op.rr >= 0 &&
           op.rr <= 15 && op.d1l >= 0 && op.d1l <= 15 && op.ls >= 0 && op.ls <= 99 && op.rs >= 0 && op.rs <= 3 &&
           op.ebs >= 0 && op.ebs <= 7 && (op.ame == 0 || op.ame == 1) && op.kvs >= 0 && op.kvs <= 7 && op.out >= 0 &&
           op.out <= 99 && op.freq >= 0 && op.freq <= 63 && op.det >= 0 && op.det <= 6;
}

bool AdditionalInRange(const ACED_OP& op)
{
    return (op.fix == 0 || op.fix == 1) && op.fixrg >= 0 && op.fixrg <= 7 && op.fine >= 0 && op.fine <= 15 &&
           op.opw >= 0 && op.opw <= 7 && op.egsft >= 0 && op.egsft <= 3;
}

bool Within(char value, int high) { return value >= 0 && value <= high; }

bool InRange(const VoiceRecords& voice)
{
    const VCED& v = voice.vced;
    const ACED& a = voice.aced;
    for (int slot = 0; slot < 4; ++slot)
        if (!OperatorInRange(v.op[slot]) || !AdditionalInRange(a.op[slot]))
            return false;
    const bool common = Within(v.alg, 7) && Within(v.fbl, 7) && Within(v.lfs, 99) && Within(v.lfd, 99) &&
                        Within(v.pmd, 99) && Within(v.amd, 99) && Within(v.sy, 1) && Within(v.lfw, 3) &&
                        Within(v.pms, 7) && Within(v.ams, 3) && Within(v.trps, 48) && Within(v.mo, 1) &&
                        Within(v.pbr, 12) && Within(v.ftp, 1) && Within(v.port, 99) && Within(v.fcvol, 99) &&
                        Within(v.su, 1) && Within(v.po, 1) && Within(v.ch, 1) && Within(v.mwpitch, 99) &&
                        Within(v.mwampli, 99) && Within(v.bcpitch, 99) && Within(v.bcampli, 99) &&
                        Within(v.bcpbias, 99) && Within(v.bcebias, 99) && Within(a.rev, 7) && Within(a.fcpitch, 99) &&
                        Within(a.fcampli, 99);
    for (char c : v.voicename)
        if (c < 0x20)
            return false;
    return common;
}

// The slots of OP1 .. OP4, and the operators each algorithm lets be heard (ALG 1 .. ALG 8).
constexpr int SLOT[4] = {3, 1, 2, 0};
const std::vector<std::vector<int>> HEARD = {{0}, {0}, {0}, {0}, {0, 2}, {0, 1, 2}, {0, 1, 2}, {0, 1, 2, 3}};

std::vector<int> Carriers(const VoiceRecords& voice) { return HEARD[static_cast<std::size_t>(voice.vced.alg & 7)]; }

// The frequency the instrument's display gives, as hertz at middle C.
double Hertz(const VoiceRecords& voice, int ix)
{
    char text[8];
    freq(text, ix, &voice.vced, &voice.aced);
    const double shown = std::atof(text);
    if (voice.aced.op[SLOT[ix]].fix)
        return shown;
    return 261.63 * std::pow(2.0, (voice.vced.trps - 24) / 12.0) * shown;
}

const VCED_OP& Op(const VoiceRecords& voice, int ix) { return voice.vced.op[SLOT[ix]]; }

struct Rule {
    const char* name;
    std::function<bool(const VoiceRecords&)> holds;
};

const std::vector<Rule> RULES = {
    {"every parameter inside its range", InRange},
    {"a carrier at a real level (80 or more)",
     [](const VoiceRecords& v) {
         for (int ix : Carriers(v))
             if (Op(v, ix).out >= 80)
                 return true;
         return false;
     }},
    {"no carrier's envelope is silent (attack 10 or more)",
     [](const VoiceRecords& v) {
         for (int ix : Carriers(v))
             if (Op(v, ix).ar < 10)
                 return false;
         return true;
     }},
    {"a loud carrier rises fast, holds and is not scaled away",
     [](const VoiceRecords& v) {
         for (int ix : Carriers(v)) {
             const VCED_OP& op = Op(v, ix);
             if (op.out >= 80 && op.ar >= 16 && (op.d1l >= 6 || op.d1r <= 12) && op.ls <= 50)
                 return true;
         }
         return false;
     }},
    {"every carrier sounds between 20 Hz and 16 kHz at middle C",
     [](const VoiceRecords& v) {
         for (int ix : Carriers(v))
             if (Hertz(v, ix) < 19.9 || Hertz(v, ix) > 16000.0)
                 return false;
         return true;
     }},
};

void ExpectHeard(const VoiceRecords& voice, const std::string& what)
{
    for (const Rule& rule : RULES)
        EXPECT_TRUE(rule.holds(voice)) << what << ": " << rule.name;
    EXPECT_TRUE(IsAudible(voice)) << what;
}

// The playing part and the name, which no invention but Randomize's name touches.
std::string PlayingPart(const VoiceRecords& voice)
{
    return std::string(&voice.vced.trps, &voice.vced.bcebias + 1) + std::string(voice.vced.dx21_only, 6) +
           std::string(&voice.aced.fcpitch, 2);
}

TEST(VoiceInvention, AThousandRandomVoicesAreInsideTheirRangesAndHeard)
{
    InventionRandom random(20240901);
    VoiceRecords current = Initial();
    current.vced.trps = 48;   // transposed two octaves up: the ratios must still be heard
    std::set<std::string> distinct;
    for (int k = 0; k < 1000; ++k) {
        const VoiceRecords voice = RandomVoice(current, random);
        ExpectHeard(voice, "random voice " + std::to_string(k));
        EXPECT_EQ(PlayingPart(voice), PlayingPart(current)) << "random voice " << k;
        EXPECT_EQ(std::string(voice.vced.voicename, 10), "RANDOMIZED");
        distinct.insert(std::string(reinterpret_cast<const char*>(&voice), sizeof voice));
        if (k % 3 == 0)
            current.vced.trps = static_cast<char>(k % 49);
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_EQ(distinct.size(), 1000u);
}

TEST(VoiceInvention, AThousandMutatedVoicesAreInsideTheirRangesAndHeard)
{
    InventionRandom random(7);
    VoiceRecords parent = RandomVoice(Initial(), random);
    for (int k = 0; k < 1000; ++k) {
        const int amount = 1 + k % 100;
        const MutationKeeps keeps{k % 2 == 0, k % 3 == 0, k % 5 == 0, k % 7 == 0, k % 11 == 0};
        const VoiceRecords child = MutateVoice(parent, amount, keeps, random);
        ExpectHeard(child, "mutation " + std::to_string(k) + " at " + std::to_string(amount) + " %");
        EXPECT_EQ(PlayingPart(child), PlayingPart(parent));
        parent = k % 10 == 9 ? RandomVoice(child, random) : child;
        if (::testing::Test::HasFailure())
            break;
    }
}

// What each keep-switch holds, field by field.
struct KeepCase {
    const char* name;
    MutationKeeps keeps;
    std::function<std::string(const VoiceRecords&)> part;
};

std::string Fields(const VoiceRecords& v, const std::function<void(std::string&, const VCED_OP&, const ACED_OP&)>& add)
{
    std::string kept;
    for (int slot = 0; slot < 4; ++slot)
        add(kept, v.vced.op[slot], v.aced.op[slot]);
    return kept;
}

const std::vector<KeepCase> KEEP_CASES = {
    {"algorithm", {.algorithm = true},
     [](const VoiceRecords& v) { return std::string{v.vced.alg, v.vced.fbl}; }},
    {"envelopes", {.envelopes = true},
     [](const VoiceRecords& v) {
         return Fields(v, [](std::string& s, const VCED_OP& o, const ACED_OP& a) {
             s += {o.ar, o.d1r, o.d2r, o.rr, o.d1l, a.egsft};
         });
     }},
    {"frequencies", {.frequencies = true},
     [](const VoiceRecords& v) {
         return Fields(v, [](std::string& s, const VCED_OP& o, const ACED_OP& a) {
             s += {o.freq, o.det, a.fix, a.fixrg, a.fine};
         });
     }},
    {"output levels", {.levels = true},
     [](const VoiceRecords& v) {
         return Fields(v, [](std::string& s, const VCED_OP& o, const ACED_OP&) { s += o.out; });
     }},
    {"LFO", {.lfo = true},
     [](const VoiceRecords& v) {
         return std::string{v.vced.lfs, v.vced.lfd, v.vced.pmd, v.vced.amd, v.vced.sy, v.vced.lfw, v.vced.pms,
                            v.vced.ams};
     }},
};

TEST(VoiceInvention, KeepSwitchesKeepTheirPartAndTheRestMoves)
{
    InventionRandom random(99);
    for (const KeepCase& c : KEEP_CASES) {
        int othersMoved = 0;
        for (int k = 0; k < 200; ++k) {
            const VoiceRecords parent = RandomVoice(Initial(), random);
            const VoiceRecords child = MutateVoice(parent, 60, c.keeps, random);
            EXPECT_EQ(c.part(child), c.part(parent)) << c.name << ", child " << k;
            for (const KeepCase& other : KEEP_CASES)
                if (&other != &c && other.part(child) != other.part(parent))
                    ++othersMoved;
        }
        EXPECT_GT(othersMoved, 200) << "the parts not kept move (" << c.name << ")";
    }
}

TEST(VoiceInvention, AmountZeroIsTheParentAndMoreAmountMovesMore)
{
    InventionRandom random(3);
    const VoiceRecords parent = RandomVoice(Initial(), random);
    EXPECT_TRUE(MutateVoice(parent, 0, {}, random) == parent);
    EXPECT_TRUE(MutateVoice(parent, -5, {}, random) == parent);
    std::size_t small = 0, large = 0;
    for (int k = 0; k < 100; ++k) {
        small += VoiceChanges(parent, MutateVoice(parent, 5, {}, random)).size();
        large += VoiceChanges(parent, MutateVoice(parent, 80, {}, random)).size();
    }
    EXPECT_GT(small, 0u);
    EXPECT_GT(large, 4 * small);
}

TEST(VoiceInvention, TheSameSeedGivesTheSameVoices)
{
    InventionRandom first(12345), second(12345);
    for (int k = 0; k < 10; ++k) {
        const VoiceRecords a = RandomVoice(Initial(), first);
        EXPECT_TRUE(a == RandomVoice(Initial(), second));
        EXPECT_TRUE(MutateVoice(a, 40, {}, first) == MutateVoice(a, 40, {}, second));
    }
}

TEST(VoiceInvention, AMorphIsExactlyAAtZeroAndBAtAHundred)
{
    InventionRandom random(5);
    for (int k = 0; k < 50; ++k) {
        const VoiceRecords a = RandomVoice(Initial(), random);
        VoiceRecords b = RandomVoice(a, random);
        std::memcpy(b.vced.voicename, "OTHERVOICE", 10);
        b.vced.trps = 30;
        EXPECT_TRUE(MorphVoice(a, b, 0) == a);
        EXPECT_TRUE(MorphVoice(a, b, 100) == b);
        EXPECT_TRUE(MorphVoice(a, b, -10) == a);
        EXPECT_TRUE(MorphVoice(a, b, 140) == b);
    }
}

TEST(VoiceInvention, AMorphInterpolatesLevelsAndSwitchesTheRestAtTheMiddle)
{
    VoiceRecords a = Initial();
    VoiceRecords b = Initial();
    a.vced.op[3].out = 0;
    b.vced.op[3].out = 99;
    a.vced.op[3].ar = 31;
    b.vced.op[3].ar = 0;
    a.vced.alg = 0;
    b.vced.alg = 7;
    a.aced.op[3].opw = 1;
    b.aced.op[3].opw = 6;
    std::memcpy(b.vced.voicename, "OTHERVOICE", 10);
    struct Step {
        int percent;
        int out, ar, alg, wave;
        const char* name;
    };
    const std::vector<Step> steps = {
        {25, 25, 23, 0, 1, "DEFAULTORG"},
        {49, 49, 16, 0, 1, "DEFAULTORG"},
        {50, 50, 16, 7, 6, "OTHERVOICE"},
        {75, 74, 8, 7, 6, "OTHERVOICE"},
    };
    for (const Step& step : steps) {
        const VoiceRecords m = MorphVoice(a, b, step.percent);
        EXPECT_EQ(m.vced.op[3].out, step.out) << step.percent << " %";
        EXPECT_EQ(m.vced.op[3].ar, step.ar) << step.percent << " %";
        EXPECT_EQ(m.vced.alg, step.alg) << step.percent << " %";
        EXPECT_EQ(m.aced.op[3].opw, step.wave) << step.percent << " %";
        EXPECT_EQ(std::string(m.vced.voicename, 10), step.name) << step.percent << " %";
    }
}

TEST(VoiceInvention, TheChangesBetweenTwoVoicesAreTheBytesThatDiffer)
{
    VoiceRecords a = Initial();
    VoiceRecords b = a;
    EXPECT_TRUE(VoiceChanges(a, b).empty());
    b.vced.op[3].ar = 5;     // OP1's attack: parameter 39
    b.vced.alg = 2;          // 52
    b.aced.op[3].fine = 7;   // OP1's fine: ACED parameter 17
    b.aced.rev = 0;          // 20
    EXPECT_EQ(VoiceChanges(a, b), (std::vector<ParameterChange>{
                                      {GROUP_VCED, 39, 5}, {GROUP_VCED, 52, 2}, {GROUP_ACED, 17, 7}, {GROUP_ACED, 20, 0}}));
}

TEST(VoiceInvention, ACrossTakesEachOperatorWholeFromOneParent)
{
    // Two parents every crossing of which is heard: all four operators loud, ALG 8 or 6.
    VoiceRecords a = Initial();
    VoiceRecords b = Initial();
    for (int slot = 0; slot < 4; ++slot) {
        a.vced.op[slot].d1r = 3;
        b.vced.op[slot].d1r = 20;
        b.vced.op[slot].freq = 8;   // ratio 2.00
        b.aced.op[slot].opw = 5;
    }
    b.vced.alg = 5;
    b.vced.lfs = 80;
    b.vced.trps = 12;
    std::memcpy(b.vced.voicename, "OTHERVOICE", 10);
    InventionRandom random(11);
    std::set<std::string> seen;
    for (int k = 0; k < 64; ++k) {
        const VoiceRecords child = CrossVoices(a, b, random);
        std::string from;
        for (int slot = 0; slot < 4; ++slot) {
            const bool fromA = std::memcmp(&child.vced.op[slot], &a.vced.op[slot], sizeof(VCED_OP)) == 0 &&
                               std::memcmp(&child.aced.op[slot], &a.aced.op[slot], sizeof(ACED_OP)) == 0;
            const bool fromB = std::memcmp(&child.vced.op[slot], &b.vced.op[slot], sizeof(VCED_OP)) == 0 &&
                               std::memcmp(&child.aced.op[slot], &b.aced.op[slot], sizeof(ACED_OP)) == 0;
            EXPECT_TRUE(fromA || fromB) << "child " << k << ", slot " << slot;
            from += fromA ? 'a' : 'b';
        }
        EXPECT_EQ(PlayingPart(child), PlayingPart(a)) << "child " << k;
        EXPECT_EQ(std::string(child.vced.voicename, 10), "DEFAULTORG");
        seen.insert(from);
    }
    EXPECT_GT(seen.size(), 8u) << "the operators come from both parents in many ways";
}

TEST(VoiceInvention, AGenerationIsEightHeardChildren)
{
    InventionRandom random(21);
    const VoiceRecords a = RandomVoice(Initial(), random);
    const VoiceRecords b = RandomVoice(Initial(), random);
    for (const VoiceRecords* second : {static_cast<const VoiceRecords*>(nullptr), &b}) {
        const Generation children = BreedGeneration(a, second, 30, random);
        std::set<std::string> distinct;
        for (const VoiceRecords& child : children) {
            ExpectHeard(child, second ? "crossed child" : "mutated child");
            distinct.insert(std::string(reinterpret_cast<const char*>(&child), sizeof child));
        }
        EXPECT_GE(distinct.size(), 6u) << (second ? "crossed" : "mutated");
    }
}

TEST(VoiceInvention, TheParameterTableHoldsEveryByteOnceInRecordOrder)
{
    ASSERT_EQ(VOICE_FIELD_TABLE.size(), 116u);
    for (std::size_t k = 0; k < VOICE_FIELD_TABLE.size(); ++k) {
        const VoiceField& p = VOICE_FIELD_TABLE[k];
        EXPECT_EQ(p.group, k < 93 ? GROUP_VCED : GROUP_ACED);
        EXPECT_EQ(p.number, k < 93 ? k : k - 93);
    }
    // A few against the records: OP1's attack rate, the algorithm, OP1's fine frequency, the name.
    EXPECT_EQ(VOICE_FIELD_TABLE[39].high, 31);
    EXPECT_EQ(VOICE_FIELD_TABLE[39].gene, Gene::Envelope);
    EXPECT_EQ(VOICE_FIELD_TABLE[52].blend, Blend::Discrete);
    EXPECT_EQ(VOICE_FIELD_TABLE[93 + 17].high, 15);
    EXPECT_EQ(VOICE_FIELD_TABLE[93 + 17].gene, Gene::Frequency);
    EXPECT_EQ(VOICE_FIELD_TABLE[77].gene, Gene::Name);
}

} // namespace
