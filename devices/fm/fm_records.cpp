// Reading the voice records for the sound, and opening up the packed voice and performance slots.
#include "fm_records.h"

#include <algorithm>

namespace {

using Byte = std::uint8_t;

// VCED: 13 bytes per operator slot; the voice-wide values from byte 52 on.
constexpr std::size_t VCED_OPERATOR_SIZE = 13;
constexpr std::size_t ACED_OPERATOR_SIZE = 5;
enum VcedOperatorByte { AR, D1R, D2R, RR, D1L, LS, RS, EBS, AME, KVS, OUT, FREQ, DET };
enum AcedOperatorByte { FIX, FIXRG, FINE, OPW, EGSFT };
enum VcedByte {
    ALG = 52, FBL, LFS, LFD, PMD, AMD, SY, LFW, PMS, AMS, TRPS, MO, PBR, FTP, PORT, FCVOL, SU, PO, CH,
    MWPITCH, MWAMPLI, BCPITCH, BCAMPLI, BCPBIAS, BCEBIAS, VOICENAME
};
constexpr std::size_t VCED_NAME_AND_DX21_SIZE = 16;   // 10 name characters, 6 bytes only the DX21 reads
enum AcedByte { REV = 20, FCPITCH, FCAMPLI };
constexpr int NO_TRANSPOSE = 24;
constexpr int CENTRE_DETUNE = 3;

// The byte as a value of 0..highest.
int upTo(Byte value, int highest)
{
    return std::min<int>(value, highest);
}

bool flag(Byte value)
{
    return value != 0;
}

// Bits [shift, shift + width) of a packed byte.
Byte bits(Byte value, int shift, int width)
{
    return static_cast<Byte>((value >> shift) & ((1 << width) - 1));
}

FmOperatorSetting decodeOperator(const Byte* v, const Byte* a, bool on)
{
    FmOperatorSetting op;
    op.attackRate = upTo(v[AR], 31);
    op.decay1Rate = upTo(v[D1R], 31);
    op.decay2Rate = upTo(v[D2R], 31);
    op.releaseRate = upTo(v[RR], 15);
    op.decay1Level = upTo(v[D1L], 15);
    op.levelScaling = upTo(v[LS], 99);
    op.rateScaling = upTo(v[RS], 3);
    op.egBiasSensitivity = upTo(v[EBS], 7);
    op.amplitudeModulation = flag(v[AME]);
    op.velocitySensitivity = upTo(v[KVS], 7);
    op.outputLevel = upTo(v[OUT], 99);
    op.coarse = upTo(v[FREQ], 63);
    op.detune = upTo(v[DET], 6) - CENTRE_DETUNE;
    op.fixed = flag(a[FIX]);
    op.fixedRange = upTo(a[FIXRG], 7);
    op.fine = upTo(a[FINE], 15);
    op.wave = upTo(a[OPW], 7);
    op.egShift = upTo(a[EGSFT], 3);
    op.on = on;
    return op;
}

} // namespace

FmVoiceSetting FmDecodeVoice(FmVcedBytes vced, FmAcedBytes aced, std::uint8_t operatorMask)
{
    FmVoiceSetting voice;
    for (int k = 0; k < FM_OPERATORS; ++k) {
        const auto slot = static_cast<std::size_t>(FmRecordSlot(k));
        const bool on = (operatorMask >> (3 - k)) & 1;   // bit 3 is OP1
        voice.op[k] = decodeOperator(&vced[slot * VCED_OPERATOR_SIZE], &aced[slot * ACED_OPERATOR_SIZE], on);
    }
    voice.algorithm = upTo(vced[ALG], 7);
    voice.feedback = upTo(vced[FBL], 7);
    voice.lfoSpeed = upTo(vced[LFS], 99);
    voice.lfoDelay = upTo(vced[LFD], 99);
    voice.pitchDepth = upTo(vced[PMD], 99);
    voice.amplitudeDepth = upTo(vced[AMD], 99);
    voice.lfoSync = flag(vced[SY]);
    voice.lfoWave = upTo(vced[LFW], 3);
    voice.pitchSensitivity = upTo(vced[PMS], 7);
    voice.amplitudeSensitivity = upTo(vced[AMS], 3);
    voice.transpose = upTo(vced[TRPS], 48) - NO_TRANSPOSE;
    voice.mono = flag(vced[MO]);
    voice.pitchBendRange = upTo(vced[PBR], 12);
    voice.portamentoMode = upTo(vced[FTP], 1);
    voice.portamentoTime = upTo(vced[PORT], 99);
    voice.footVolume = upTo(vced[FCVOL], 99);
    voice.portamentoFootSwitch = flag(vced[PO]);
    voice.wheelPitch = upTo(vced[MWPITCH], 99);
    voice.wheelAmplitude = upTo(vced[MWAMPLI], 99);
    voice.breathPitch = upTo(vced[BCPITCH], 99);
    voice.breathAmplitude = upTo(vced[BCAMPLI], 99);
    voice.breathPitchBias = upTo(vced[BCPBIAS], 99);
    voice.breathEgBias = upTo(vced[BCEBIAS], 99);
    voice.reverbRate = upTo(aced[REV], 7);
    voice.footPitch = upTo(aced[FCPITCH], 99);
    voice.footAmplitude = upTo(aced[FCAMPLI], 99);
    return voice;
}

// The packed voice slot, bytes 0..83 (84..127 carry nothing):
//   op k at 10k  ar d1r d2r rr d1l ls w6 out freq w9
//                w6 -aeeekkk  ame, ebs, kvs;   w9 ---rrddd  rs, det
//   40 w40       -sfffaaa  sy, fbl, alg
//   41..44       lfs lfd pmd amd
//   45 w45       -pppaall  pms, ams, lfw
//   46 47        trps pbr
//   48 w48       ---cmspf  ch, mo, su, po, ftp
//   49..56       port fcvol mwpitch mwampli bcpitch bcampli bcpbias bcebias
//   57..72       name (10), the six bytes only the DX21 reads
//   op k at 73+2k  w0 --eefrrr  egsft, fix, fixrg;   w1 -wwwffff  opw, fine
//   81..83       rev fcpitch fcampli
void FmUnpackVoiceSlot(std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE> slot,
                       std::span<std::uint8_t, FM_VCED_SIZE> vced, std::span<std::uint8_t, FM_ACED_SIZE> aced)
{
    for (std::size_t k = 0; k < FM_OPERATORS; ++k) {
        const Byte* p = &slot[10 * k];
        Byte* v = &vced[VCED_OPERATOR_SIZE * k];
        v[AR] = p[0];
        v[D1R] = p[1];
        v[D2R] = p[2];
        v[RR] = p[3];
        v[D1L] = p[4];
        v[LS] = p[5];
        v[KVS] = bits(p[6], 0, 3);
        v[EBS] = bits(p[6], 3, 3);
        v[AME] = bits(p[6], 6, 1);
        v[OUT] = p[7];
        v[FREQ] = p[8];
        v[DET] = bits(p[9], 0, 3);
        v[RS] = bits(p[9], 3, 2);
        const Byte* q = &slot[73 + 2 * k];
        Byte* a = &aced[ACED_OPERATOR_SIZE * k];
        a[FIXRG] = bits(q[0], 0, 3);
        a[FIX] = bits(q[0], 3, 1);
        a[EGSFT] = bits(q[0], 4, 2);
        a[FINE] = bits(q[1], 0, 4);
        a[OPW] = bits(q[1], 4, 3);
    }
    vced[ALG] = bits(slot[40], 0, 3);
    vced[FBL] = bits(slot[40], 3, 3);
    vced[SY] = bits(slot[40], 6, 1);
    vced[LFS] = slot[41];
    vced[LFD] = slot[42];
    vced[PMD] = slot[43];
    vced[AMD] = slot[44];
    vced[LFW] = bits(slot[45], 0, 2);
    vced[AMS] = bits(slot[45], 2, 2);
    vced[PMS] = bits(slot[45], 4, 3);
    vced[TRPS] = slot[46];
    vced[PBR] = slot[47];
    vced[FTP] = bits(slot[48], 0, 1);
    vced[PO] = bits(slot[48], 1, 1);
    vced[SU] = bits(slot[48], 2, 1);
    vced[MO] = bits(slot[48], 3, 1);
    vced[CH] = bits(slot[48], 4, 1);
    vced[PORT] = slot[49];
    vced[FCVOL] = slot[50];
    std::copy_n(&slot[51], BCEBIAS - MWPITCH + 1, &vced[MWPITCH]);
    std::copy_n(&slot[57], VCED_NAME_AND_DX21_SIZE, &vced[VOICENAME]);
    aced[REV] = slot[81];
    aced[FCPITCH] = slot[82];
    aced[FCAMPLI] = slot[83];
}

// The packed performance slot:
//   instrument k at 8k  w0 -oovnnnn  Out, VoiceH, Notes;  VoiceL;
//                       w2 -llccccc  LFO, Chanel;  LimitL; LimitH; Detune;
//                       w6 -ussssss  uTune, Nshift;  Volume
//   64 uTuneTable;  65 w65 -kkkkeea  uTuneKey, Effect, Assign;  66..75 name
void FmUnpackPerformanceSlot(std::span<const std::uint8_t, FM_PERF_SLOT_SIZE> slot,
                             std::span<std::uint8_t, FM_PCED_SIZE> pced)
{
    enum InstrumentByte { NOTES, VOICEH, VOICEL, CHANEL, LIMITL, LIMITH, DETUNE, NSHIFT, VOLUME, OUTPUT, LFO, UTUNE };
    constexpr std::size_t INSTRUMENT_SIZE = 12;
    for (std::size_t k = 0; k < 8; ++k) {
        const Byte* b = &slot[8 * k];
        Byte* i = &pced[INSTRUMENT_SIZE * k];
        i[NOTES] = bits(b[0], 0, 4);
        i[VOICEH] = bits(b[0], 4, 1);
        i[OUTPUT] = bits(b[0], 5, 2);
        i[VOICEL] = b[1];
        i[CHANEL] = bits(b[2], 0, 5);
        i[LFO] = bits(b[2], 5, 2);
        i[LIMITL] = b[3];
        i[LIMITH] = b[4];
        i[DETUNE] = b[5];
        i[NSHIFT] = bits(b[6], 0, 6);
        i[UTUNE] = bits(b[6], 6, 1);
        i[VOLUME] = b[7];
    }
    pced[96] = slot[64];
    pced[97] = bits(slot[65], 0, 1);
    pced[98] = bits(slot[65], 1, 2);
    pced[99] = bits(slot[65], 3, 4);
    std::copy_n(&slot[66], 10, &pced[100]);
}
