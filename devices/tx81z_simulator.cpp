// The simulated TX81Z: what it hears, how it stores it, and how it answers dump requests.
#include "tx81z_simulator.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>

#include "fm_presets.h"
#include "fm_records.h"
#include "tx81z_dump.h"
#include "tx81z_factory.h"

namespace {

using Byte = std::uint8_t;

constexpr Byte PROGRAM_CHANGE = 0xC0;      // + channel

// Parameter groups: one byte, or 0x10 followed by a second byte.
constexpr Byte GROUP_VCED = 0x12;
constexpr Byte GROUP_ACED = 0x13;
constexpr Byte GROUP_PCED = 0x10;
constexpr Byte GROUP_SETUP_PREFIX = 0x10;
constexpr Byte GROUP_SYSTEM = 0x7B;
constexpr Byte GROUP_EFFECT = 0x7C;
constexpr Byte GROUP_MICRO_OCTAVE = 0x7D;
constexpr Byte GROUP_MICRO_FULL = 0x7E;
constexpr std::size_t MICRO_TUNE_CHANGE_SIZE = 9;   // F0 43 1n 10 7D|7E key note fine F7
constexpr Byte OPERATOR_MASK_PARAMETER = 93;
constexpr Byte ALL_OPERATORS_ON = 0x0F;

// System setup bytes the instrument itself acts on.
constexpr std::size_t SYSTEM_RECEIVE_CHANNEL = 1;   // midbch: 0..15, 16 omni
constexpr std::size_t SYSTEM_TRANSMIT_CHANNEL = 2;  // midtch: 0..15
constexpr std::size_t SYSTEM_SYSEX_ON = 7;          // sysavl
constexpr std::size_t SYSTEM_MEMORY_PROTECT = 8;    // mlock
constexpr int LAST_DEVICE = 15;

// Effect parameters 0..6 and the record byte each one sets: pan select
// (byte 4) is parameter 5, pan direction (byte 5) parameter 4.
constexpr std::size_t EFFECT_OFFSET_OF_PARAMETER[] = {0, 1, 2, 3, 5, 4, 6};

// 10 bits at 31250 baud.
constexpr std::chrono::microseconds WIRE_BYTE_TIME{320};

// Bytes sent ahead of a dump damaged with JunkBeforeStart: active sensing and
// a note off. The interface passes neither to the host.
constexpr Byte JUNK[] = {0xFE, 0x80, 0x3C, 0x00};


template <typename State>
auto recordOf(State& state, DumpKind kind)
{
    using Element = std::conditional_t<std::is_const_v<State>, const Byte, Byte>;
    const auto whole = [](auto& array) { return std::span<Element>(array.data(), array.size()); };
    switch (kind) {
    case DumpKind::Vced: return whole(state.vced);
    case DumpKind::Aced: return whole(state.aced);
    case DumpKind::Vmem: return whole(state.vmem);
    case DumpKind::Pced: return whole(state.pced);
    case DumpKind::Pmem: return whole(state.pmem);
    case DumpKind::Effect: return whole(state.effect);
    case DumpKind::MicroOctave: return whole(state.microOctave);
    case DumpKind::MicroFull: return whole(state.microFull);
    case DumpKind::System: break;
    }
    return whole(state.system);
}

void storeInto(std::span<Byte> target, std::span<const Byte> data)
{
    std::copy(data.begin(), data.end(), target.begin());
}

// The voice number (0..159: I01..I32, then A01..D32) a program change
// selects, by the factory setting of the instrument's program change
// table: programs 0..127 select I01..I32, A01..A32, B01..B32 and C01..C32
// in turn. The simulator keeps no table of its own, so it is always that one.
int ProgramVoice(Byte program)
{
    return program & 0x7F;
}

bool isValidChannel(int channel)
{
    return channel >= 0 && channel <= LAST_DEVICE;
}

// A Yamaha System Exclusive message with nothing but data bytes between F0 and F7.
bool isYamahaSysEx(std::span<const Byte> message)
{
    return message.size() >= 5 && message.front() == SYSEX_START && message.back() == SYSEX_END &&
           message[1] == YAMAHA_ID &&
           std::all_of(message.begin() + 1, message.end() - 1, [](Byte byte) { return byte < 0x80; });
}

// A channel message whole: a status 0x80..0xEF and as many data bytes as it takes.
bool isChannelMessage(std::span<const Byte> message)
{
    if (message.empty() || message[0] < 0x80 || message[0] >= 0xF0)
        return false;
    const Byte kind = message[0] & 0xF0;
    const std::size_t length = kind == 0xC0 || kind == 0xD0 ? 2 : 3;
    return message.size() == length && std::all_of(message.begin() + 1, message.end(), [](Byte b) { return b < 0x80; });
}

void recomputeChecksum(std::vector<Byte>& dump)
{
    const std::span<const Byte> covered(dump.begin() + DUMP_HEAD_SIZE, dump.end() - 2);
    dump[dump.size() - 2] = dumpChecksum(covered);
}

// Damages a framed dump in one way; the checksum is made to fit the bytes
// as sent, so that only the damage named is wrong.
void damageDump(std::vector<Byte>& dump, AnswerDamage damage)
{
    const std::size_t checksumAt = dump.size() - 2;
    const bool named = dump[3] == DUMP_NAMED_FORMAT;
    switch (damage) {
    case AnswerDamage::None:
        break;
    case AnswerDamage::WrongDeviceNumber:
        dump[2] = static_cast<Byte>((dump[2] & 0xF0) | ((dump[2] + 1) & 0x0F));
        break;
    case AnswerDamage::WrongIdentity:
        if (named) {
            // The last name character: "LM  8976S0" becomes "LM  8976S1".
            ++dump[DUMP_HEAD_SIZE + DUMP_NAME_SIZE - 1];
            recomputeChecksum(dump);
        } else {
            ++dump[3];
        }
        break;
    case AnswerDamage::WrongByteCount: {
        const std::size_t count = ((static_cast<std::size_t>(dump[4]) << 7) | dump[5]) + 1;
        dump[4] = static_cast<Byte>((count >> 7) & 0x7F);
        dump[5] = static_cast<Byte>(count & 0x7F);
        break;
    }
    case AnswerDamage::WrongChecksum:
        dump[checksumAt] = static_cast<Byte>((dump[checksumAt] + 1) & 0x7F);
        break;
    case AnswerDamage::WrongEndByte:
        dump.back() = 0x00;
        break;
    case AnswerDamage::OneByteShort:
        dump.erase(dump.begin() + static_cast<std::ptrdiff_t>(checksumAt) - 1);
        recomputeChecksum(dump);
        break;
    case AnswerDamage::OneByteLong:
        dump.insert(dump.begin() + static_cast<std::ptrdiff_t>(checksumAt), Byte{0x00});
        recomputeChecksum(dump);
        break;
    case AnswerDamage::JunkBeforeStart:
        dump.insert(dump.begin(), std::begin(JUNK), std::end(JUNK));
        break;
    case AnswerDamage::CutOffHalfWay:
        dump.resize(dump.size() / 2);
        break;
    }
}

} // namespace

Tx81zSimulator::Tx81zSimulator()
    : state_(factoryState(0))
{
    setMemoryProtect(true);   // as the instrument comes up
}

void Tx81zSimulator::connect(MidiInput* input)
{
    input_ = input;
}

void Tx81zSimulator::send(std::span<const std::uint8_t> message)
{
    if (!powered_)
        return;
    if (isChannelMessage(message)) {
        recordProgramChange(message);
        takeChannelMessage(message);
        if (listener_ != nullptr)
            listener_->accepted(message, state_);
        return;
    }
    // The kept ACED counts only for a voice dump that comes right after it.
    std::optional<Aced> acedBefore = std::exchange(acedForNextVoice_, std::nullopt);
    if (takeMessage(message, acedBefore)) {
        heard_.emplace_back(message.begin(), message.end());
        followPlayMode(message);
        if (listener_ != nullptr)
            listener_->accepted(message, state_);
    } else {
        acedForNextVoice_ = std::move(acedBefore);
    }
}

void Tx81zSimulator::setPowered(bool on)
{
    if (on && !powered_)
        setMemoryProtect(true);   // the instrument comes up protected
    powered_ = on;
}

bool Tx81zSimulator::powered() const
{
    return powered_;
}

void Tx81zSimulator::setMemoryProtect(bool on)
{
    state_.system[SYSTEM_MEMORY_PROTECT] = on ? 1 : 0;
}

bool Tx81zSimulator::memoryProtected() const
{
    return state_.system[SYSTEM_MEMORY_PROTECT] != 0;
}

void Tx81zSimulator::setDevice(int device)
{
    if (!isValidChannel(device))
        return;
    device_ = device;
    transmitChannel_ = device;
    state_.system[SYSTEM_RECEIVE_CHANNEL] = static_cast<Byte>(device);
    state_.system[SYSTEM_TRANSMIT_CHANNEL] = static_cast<Byte>(device);
}

int Tx81zSimulator::device() const
{
    return device_;
}

void Tx81zSimulator::setTransmitChannel(int channel)
{
    if (isValidChannel(channel))
        transmitChannel_ = channel;
}

int Tx81zSimulator::transmitChannel() const
{
    return transmitChannel_;
}

void Tx81zSimulator::damageNextAnswer(AnswerDamage damage)
{
    damage_ = damage;
}

void Tx81zSimulator::setWireSpeed(bool on)
{
    wireSpeed_ = on;
}

Tx81zState& Tx81zSimulator::state()
{
    return state_;
}

const Tx81zState& Tx81zSimulator::state() const
{
    return state_;
}

void Tx81zSimulator::resetToFactory()
{
    state_ = factoryState(device_);
    setMemoryProtect(true);
    transmitChannel_ = device_;
    acedForNextVoice_.reset();
    damage_ = AnswerDamage::None;
    for (std::vector<Byte>& programs : programChanges_)
        programs.clear();
}

const std::vector<std::uint8_t>& Tx81zSimulator::programChanges(int channel) const
{
    static const std::vector<std::uint8_t> none;
    return isValidChannel(channel) ? programChanges_[static_cast<std::size_t>(channel)] : none;
}

const std::vector<std::vector<std::uint8_t>>& Tx81zSimulator::heard() const
{
    return heard_;
}

void Tx81zSimulator::clearHeard()
{
    heard_.clear();
}

void Tx81zSimulator::setListener(Tx81zListener* listener)
{
    listener_ = listener;
}

bool Tx81zSimulator::takeMessage(std::span<const std::uint8_t> message, const std::optional<Aced>& acedBefore)
{
    if (!isYamahaSysEx(message) || state_.system[SYSTEM_SYSEX_ON] == 0 || (message[2] & 0x0F) != device_)
        return false;
    switch (message[2] & 0xF0) {
    case PARAMETER_CHANNEL: return takeParameterChange(message);
    case DUMP_CHANNEL: return takeDump(message, acedBefore);
    case REQUEST_CHANNEL: return takeRequest(message);
    default: return false;
    }
}

void Tx81zSimulator::recordProgramChange(std::span<const std::uint8_t> message)
{
    if (message.size() == 2 && (message[0] & 0xF0) == PROGRAM_CHANGE && message[1] < 0x80)
        programChanges_[message[0] & 0x0F].push_back(message[1]);
}

bool Tx81zSimulator::takeParameterChange(std::span<const std::uint8_t> message)
{
    if (message.size() == MICRO_TUNE_CHANGE_SIZE && message[3] == GROUP_SETUP_PREFIX)
        return takeMicroTuneParameter(message);
    if (message.size() == 8 && message[3] == GROUP_SETUP_PREFIX) {
        if (message[4] == GROUP_SYSTEM)
            return takeSystemParameter(message[5], message[6]);
        if (message[4] == GROUP_EFFECT)
            return takeEffectParameter(message[5], message[6]);
        return false;
    }
    if (message.size() != 7)
        return false;
    const std::uint8_t parameter = message[4];
    const std::uint8_t value = message[5];
    switch (message[3]) {
    case GROUP_VCED:
        if (parameter == OPERATOR_MASK_PARAMETER) {
            state_.operatorMask = value & ALL_OPERATORS_ON;
            return true;
        }
        if (parameter >= state_.vced.size())
            return false;
        state_.vced[parameter] = value;
        return true;
    case GROUP_ACED:
        if (parameter >= state_.aced.size())
            return false;
        state_.aced[parameter] = value;
        return true;
    case GROUP_PCED:
        if (parameter >= state_.pced.size())
            return false;
        state_.pced[parameter] = value;
        return true;
    default:
        return false;
    }
}

bool Tx81zSimulator::takeSystemParameter(std::uint8_t parameter, std::uint8_t value)
{
    if (parameter >= state_.system.size())
        return false;
    state_.system[parameter] = value;
    if (parameter == SYSTEM_RECEIVE_CHANNEL && isValidChannel(value))
        device_ = value;
    if (parameter == SYSTEM_TRANSMIT_CHANNEL && isValidChannel(value))
        transmitChannel_ = value;
    return true;
}

bool Tx81zSimulator::takeEffectParameter(std::uint8_t parameter, std::uint8_t value)
{
    // The chord table's notes follow as parameters 7 .. 54 at their own bytes
    // (assumed to match the dump's order, as every other effect byte but pan
    // select and direction does).
    if (parameter >= std::size(EFFECT_OFFSET_OF_PARAMETER) && parameter < state_.effect.size()) {
        state_.effect[parameter] = value;
        return true;
    }
    if (parameter >= std::size(EFFECT_OFFSET_OF_PARAMETER))
        return false;
    state_.effect[EFFECT_OFFSET_OF_PARAMETER[parameter]] = value;
    return true;
}

bool Tx81zSimulator::takeMicroTuneParameter(std::span<const std::uint8_t> message)
{
    const std::size_t key = message[5];
    std::span<Byte> table;
    if (message[4] == GROUP_MICRO_OCTAVE)
        table = state_.microOctave;
    else if (message[4] == GROUP_MICRO_FULL)
        table = state_.microFull;
    if (table.empty() || 2 * key >= table.size() || memoryProtected())
        return false;
    table[2 * key] = message[6];
    table[2 * key + 1] = message[7];
    return true;
}

bool Tx81zSimulator::takeDump(std::span<const std::uint8_t> message, const std::optional<Aced>& acedBefore)
{
    const std::optional<ReceivedDump> dump = parseDump(message);
    if (!dump)
        return false;
    if (dump->format->memoryProtected && memoryProtected())
        return false;
    switch (dump->format->kind) {
    case DumpKind::Aced:
        acedForNextVoice_.emplace();
        storeInto(*acedForNextVoice_, dump->data);
        return true;
    case DumpKind::Vced:
        storeInto(state_.vced, dump->data);
        state_.aced = acedBefore.value_or(Aced{});
        state_.operatorMask = ALL_OPERATORS_ON;
        return true;
    case DumpKind::System:
        storeInto(state_.system, dump->data);
        followSystemChannels();
        return true;
    case DumpKind::Pmem:
        // The instrument stores PF01 .. PF24 only; the last eight slots of
        // the dump find no memory and stay as they were.
        storeInto(state_.pmem, dump->data.first(TX81Z_STORED_PERFORMANCES * TX81Z_PERF_SLOT_SIZE));
        return true;
    default:
        storeInto(recordOf(state_, dump->format->kind), dump->data);
        return true;
    }
}

bool Tx81zSimulator::takeRequest(std::span<const std::uint8_t> message)
{
    const DumpFormat* format = requestedFormat(message);
    if (format == nullptr)
        return false;
    answerDump(format->kind);
    if (format->kind == DumpKind::Aced)
        answerDump(DumpKind::Vced);
    return true;
}

void Tx81zSimulator::followSystemChannels()
{
    const int receive = state_.system[SYSTEM_RECEIVE_CHANNEL];
    const int transmit = state_.system[SYSTEM_TRANSMIT_CHANNEL];
    if (isValidChannel(receive))
        device_ = receive;
    if (isValidChannel(transmit))
        transmitChannel_ = transmit;
}

void Tx81zSimulator::answerDump(DumpKind kind)
{
    std::vector<Byte> dump = frameDump(dumpFormat(kind), transmitChannel_, recordOf(std::as_const(state_), kind));
    damageDump(dump, std::exchange(damage_, AnswerDamage::None));
    transmit(dump);
}

void Tx81zSimulator::transmit(std::span<const std::uint8_t> bytes)
{
    if (input_ == nullptr)
        return;
    const Clock::time_point now = Clock::now();
    if (!wireSpeed_) {
        for (Byte byte : bytes)
            input_->receive(byte, now);
        return;
    }
    Clock::time_point due = std::max(now, lastDue_);
    for (Byte byte : bytes) {
        due += WIRE_BYTE_TIME;
        input_->receive(byte, due);
    }
    lastDue_ = due;
}

void Tx81zSimulator::takeChannelMessage(std::span<const std::uint8_t> message)
{
    constexpr std::size_t SYSTEM_PROGRAM_CHANGE_IN = 3;   // 0 off, 1 common, 2 individual
    constexpr Byte OMNI = 16;
    constexpr std::size_t INSTRUMENT_SIZE = 12;
    constexpr std::size_t INSTRUMENT_VOICEH = 1, INSTRUMENT_VOICEL = 2, INSTRUMENT_CHANEL = 3;
    if ((message[0] & 0xF0) != PROGRAM_CHANGE)
        return;
    const Byte reception = state_.system[SYSTEM_PROGRAM_CHANGE_IN];
    const Byte channel = message[0] & 0x0F;
    const Byte program = message[1];
    const Byte basic = state_.system[SYSTEM_RECEIVE_CHANNEL];
    const bool onBasicChannel = basic == channel || basic >= OMNI;
    if (reception == 0)
        return;
    if (state_.playMode == Tx81zPlayMode::Single) {
        if (!onBasicChannel)
            return;
        FmUnpackVoiceSlot(voiceSlot(ProgramVoice(program)), state_.vced, state_.aced);
        state_.operatorMask = ALL_OPERATORS_ON;
        return;
    }
    if (reception == 1) {
        if (onBasicChannel && program < 32)
            FmUnpackPerformanceSlot(std::span<const Byte, FM_PERF_SLOT_SIZE>(
                                        &state_.pmem[program * TX81Z_PERF_SLOT_SIZE], FM_PERF_SLOT_SIZE),
                                    state_.pced);
        return;
    }
    const int voice = ProgramVoice(program);
    for (std::size_t k = 0; k < 8; ++k) {
        Byte* instrument = &state_.pced[INSTRUMENT_SIZE * k];
        if (instrument[INSTRUMENT_CHANEL] == channel || instrument[INSTRUMENT_CHANEL] >= OMNI) {
            instrument[INSTRUMENT_VOICEH] = static_cast<Byte>(voice / 128);
            instrument[INSTRUMENT_VOICEL] = static_cast<Byte>(voice % 128);
        }
    }
}

std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE> Tx81zSimulator::voiceSlot(int number) const
{
    if (number < FM_INTERNAL_VOICES)
        return std::span<const Byte, FM_VOICE_SLOT_SIZE>(
            &state_.vmem[static_cast<std::size_t>(number) * TX81Z_VOICE_SLOT_SIZE], FM_VOICE_SLOT_SIZE);
    return FmPresetSlot((number - FM_INTERNAL_VOICES) / FM_VOICES_PER_BANK, number % FM_VOICES_PER_BANK);
}

void Tx81zSimulator::followPlayMode(std::span<const std::uint8_t> message)
{
    const Byte kind = message[2] & 0xF0;
    if (kind == PARAMETER_CHANNEL && message.size() == 7) {
        if (message[3] == GROUP_VCED || message[3] == GROUP_ACED)
            state_.playMode = Tx81zPlayMode::Single;
        else if (message[3] == GROUP_PCED)
            state_.playMode = Tx81zPlayMode::Performance;
    } else if (kind == DUMP_CHANNEL && message.size() > DUMP_HEAD_SIZE + DUMP_NAME_SIZE) {
        const std::string_view name(reinterpret_cast<const char*>(&message[DUMP_HEAD_SIZE]), DUMP_NAME_SIZE);
        if (message[3] == dumpFormat(DumpKind::Vced).formatNumber)
            state_.playMode = Tx81zPlayMode::Single;
        else if (message[3] == DUMP_NAMED_FORMAT && name == dumpFormat(DumpKind::Pced).name)
            state_.playMode = Tx81zPlayMode::Performance;
    }
}
