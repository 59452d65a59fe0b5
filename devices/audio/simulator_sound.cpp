// The simulator's changes and notes, as batches of engine events.
#include "simulator_sound.h"

#include <algorithm>

static_assert(TX81Z_VCED_SIZE == FM_VCED_SIZE && TX81Z_ACED_SIZE == FM_ACED_SIZE && TX81Z_VMEM_SIZE == FM_VMEM_SIZE &&
              TX81Z_PCED_SIZE == FM_PCED_SIZE && TX81Z_EFFECT_SIZE == FM_EFFECT_SIZE &&
              TX81Z_SYSTEM_SIZE == FM_SYSTEM_SIZE && TX81Z_MICRO_OCTAVE_SIZE == FM_MICRO_OCTAVE_SIZE &&
              TX81Z_MICRO_FULL_SIZE == FM_MICRO_FULL_SIZE);

namespace {

// The parts of the record that differ (or all of it), in event-sized pieces.
void AddRecord(std::vector<FmEvent>& batch, FmRecord record, std::span<const std::uint8_t> now,
               std::span<const std::uint8_t> before, bool everything)
{
    for (std::size_t start = 0; start < now.size(); start += FmEvent::MAX_BYTES) {
        const std::size_t count = std::min(FmEvent::MAX_BYTES, now.size() - start);
        const auto piece = now.subspan(start, count);
        if (!everything && std::equal(piece.begin(), piece.end(), before.begin() + static_cast<std::ptrdiff_t>(start)))
            continue;
        FmEvent event;
        FmBytesEvents(record, start, piece, std::span<FmEvent>(&event, 1));
        batch.push_back(event);
    }
}

bool IsChannelMessage(std::span<const std::uint8_t> message)
{
    return !message.empty() && message[0] >= 0x80 && message[0] < 0xF0;
}

} // namespace

SimulatorSound::SimulatorSound(FmEngine& engine)
    : engine_(engine)
{
    batch_.reserve(engine.queueCapacity());
}

void SimulatorSound::sync(const Tx81zState& state)
{
    std::lock_guard lock(mutex_);
    addChanges(state, true);
    post();
}

void SimulatorSound::accepted(std::span<const std::uint8_t> message, const Tx81zState& state)
{
    std::lock_guard lock(mutex_);
    addChanges(state, !inStep_);
    if (IsChannelMessage(message))
        batch_.push_back(FmChannelEvent(message));
    post();
}

std::size_t SimulatorSound::dropped() const
{
    std::lock_guard lock(mutex_);
    return dropped_;
}

void SimulatorSound::addChanges(const Tx81zState& state, bool everything)
{
    const auto one = [](const std::uint8_t& byte) { return std::span<const std::uint8_t>(&byte, 1); };
    AddRecord(batch_, FmRecord::Vced, state.vced, sent_.vced, everything);
    AddRecord(batch_, FmRecord::Aced, state.aced, sent_.aced, everything);
    AddRecord(batch_, FmRecord::OperatorMask, one(state.operatorMask), one(sent_.operatorMask), everything);
    AddRecord(batch_, FmRecord::Vmem, state.vmem, sent_.vmem, everything);
    AddRecord(batch_, FmRecord::Pced, state.pced, sent_.pced, everything);
    AddRecord(batch_, FmRecord::Effect, state.effect, sent_.effect, everything);
    AddRecord(batch_, FmRecord::System, state.system, sent_.system, everything);
    AddRecord(batch_, FmRecord::MicroOctave, state.microOctave, sent_.microOctave, everything);
    AddRecord(batch_, FmRecord::MicroFull, state.microFull, sent_.microFull, everything);
    if (everything || state.playMode != sent_.playMode)
        batch_.push_back(FmModeEvent(state.playMode == Tx81zPlayMode::Single ? FmPlayMode::Single
                                                                               : FmPlayMode::Performance));
    sent_ = state;
}

void SimulatorSound::post()
{
    // Never waits: the producer is the thread of the editor or of the MIDI
    // input, and a full queue means nobody takes from it now.
    inStep_ = engine_.post(batch_);
    if (!inStep_)
        ++dropped_;
    batch_.clear();
}
