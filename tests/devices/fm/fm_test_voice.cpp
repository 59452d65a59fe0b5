// The engine test rig: test voices packed into bank slots, records posted to an engine, sound rendered.
#include "fm_test_voice.h"

#include <cmath>

std::array<std::uint8_t, FM_VOICE_SLOT_SIZE> PackedVoice(const TestVoice& voice)
{
    std::array<std::uint8_t, FM_VOICE_SLOT_SIZE> slot{};
    const auto& v = voice.vced;
    const auto& a = voice.aced;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint8_t* o = &v[13 * k];
        std::uint8_t* p = &slot[10 * k];
        p[0] = o[AR];
        p[1] = o[D1R];
        p[2] = o[D2R];
        p[3] = o[RR];
        p[4] = o[D1L];
        p[5] = o[LS];
        p[6] = static_cast<std::uint8_t>(o[KVS] | o[EBS] << 3 | o[AME] << 6);
        p[7] = o[OUT];
        p[8] = o[FREQ];
        p[9] = static_cast<std::uint8_t>(o[DET] | o[RS] << 3);
        const std::uint8_t* e = &a[5 * k];
        slot[73 + 2 * k] = static_cast<std::uint8_t>(e[FIXRG] | e[FIX] << 3 | e[EGSFT] << 4);
        slot[74 + 2 * k] = static_cast<std::uint8_t>(e[FINE] | e[OPW] << 4);
    }
    slot[40] = static_cast<std::uint8_t>(v[ALG] | v[FBL] << 3 | v[SY] << 6);
    slot[41] = v[LFS];
    slot[42] = v[LFD];
    slot[43] = v[PMD];
    slot[44] = v[AMD];
    slot[45] = static_cast<std::uint8_t>(v[LFW] | v[AMS] << 2 | v[PMS] << 4);
    slot[46] = v[TRPS];
    slot[47] = v[PBR];
    slot[48] = static_cast<std::uint8_t>(v[FTP] | v[PO] << 1 | v[SU] << 2 | v[MO] << 3 | v[CH] << 4);
    slot[49] = v[PORT];
    slot[50] = v[FCVOL];
    for (std::size_t k = 0; k < 6; ++k)
        slot[51 + k] = v[MWPITCH + k];
    slot[81] = a[REV];
    slot[82] = a[FCPITCH];
    slot[83] = a[FCAMPLI];
    return slot;
}

EngineRig::EngineRig()
{
    // System setup: tune at the centre, basic channel 1, controllers and
    // pitch bend received normally, all notes.
    setSystem(0, 64);
    setSystem(4, 1);
    setSystem(5, 1);
}

void EngineRig::post(const FmEvent& event)
{
    engine.post(std::span<const FmEvent>(&event, 1));
}

void EngineRig::post(FmRecord record, std::size_t offset, std::span<const std::uint8_t> bytes)
{
    std::vector<FmEvent> events((bytes.size() + FmEvent::MAX_BYTES - 1) / FmEvent::MAX_BYTES);
    FmBytesEvents(record, offset, bytes, events);
    engine.post(events);
}

void EngineRig::playVoice(const TestVoice& voice)
{
    post(FmRecord::Vced, 0, voice.vced);
    post(FmRecord::Aced, 0, voice.aced);
    post(FmModeEvent(FmPlayMode::Single));
}

void EngineRig::playPerformance(std::initializer_list<TestInstrument> instruments,
                                std::initializer_list<TestVoice> voices, int effect, int assign)
{
    std::size_t slot = 0;
    for (const TestVoice& voice : voices) {
        const auto packed = PackedVoice(voice);
        post(FmRecord::Vmem, FM_VOICE_SLOT_SIZE * slot++, packed);
    }
    std::array<std::uint8_t, FM_PCED_SIZE> pced{};
    std::size_t k = 0;
    for (const TestInstrument& i : instruments) {
        const int bytes[12] = {i.notes, 0, i.voice, i.channel, i.lowKey, i.highKey, i.detune, i.shift, i.volume, i.out, i.lfo, 0};
        for (std::size_t b = 0; b < 12; ++b)
            pced[12 * k + b] = static_cast<std::uint8_t>(bytes[b]);
        ++k;
    }
    pced[97] = static_cast<std::uint8_t>(assign);
    pced[98] = static_cast<std::uint8_t>(effect);
    post(FmRecord::Pced, 0, pced);
    post(FmModeEvent(FmPlayMode::Performance));
}

void EngineRig::setEffect(std::initializer_list<std::uint8_t> head)
{
    post(FmRecord::Effect, 0, std::span<const std::uint8_t>(head.begin(), head.size()));
}

void EngineRig::setSystem(std::size_t byte, int value)
{
    const std::uint8_t b = static_cast<std::uint8_t>(value);
    post(FmRecord::System, byte, std::span<const std::uint8_t>(&b, 1));
}

void EngineRig::setVoiceByte(std::size_t byte, int value)
{
    const std::uint8_t b = static_cast<std::uint8_t>(value);
    post(FmRecord::Vced, byte, std::span<const std::uint8_t>(&b, 1));
}

void EngineRig::setOperatorByte(int op, OperatorField field, int value)
{
    setVoiceByte(13 * static_cast<std::size_t>(FmRecordSlot(op)) + field, value);
}

void EngineRig::send(std::initializer_list<std::uint8_t> message)
{
    post(FmChannelEvent(std::span<const std::uint8_t>(message.begin(), message.size())));
}

Stereo EngineRig::render(double seconds)
{
    const auto frames = static_cast<std::size_t>(seconds * TEST_RATE);
    Stereo out;
    out.left.reserve(frames);
    out.right.reserve(frames);
    std::vector<float> block(512);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min<std::size_t>(256, frames - done);
        engine.render(block.data(), n);
        for (std::size_t k = 0; k < n; ++k) {
            out.left.push_back(block[2 * k]);
            out.right.push_back(block[2 * k + 1]);
        }
        done += n;
    }
    return out;
}

double KeyHertz(int key)
{
    return 440.0 * std::exp2((key - 69) / 12.0);
}
