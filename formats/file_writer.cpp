// Writing the instrument's dumps and our bank files as bytes, every framed byte 7-bit.
#include "file_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

Bytes Dump(DumpKind kind, std::span<const std::uint8_t> data, int device)
{
    const DumpFormat& format = dumpFormat(kind);
    if (data.size() != format.length)
        return {};
    return frameDump(format, device, data);
}

} // namespace

std::vector<std::uint8_t> DumpFileOf(RecordKind kind, std::span<const std::uint8_t> data,
                                     std::span<const std::uint8_t> aced, int device)
{
    switch (kind) {
    case RecordKind::VoiceBank: return Dump(DumpKind::Vmem, data, device);
    case RecordKind::PerformanceBank: return Dump(DumpKind::Pmem, data, device);
    case RecordKind::Performance: return Dump(DumpKind::Pced, data, device);
    case RecordKind::Effect: return Dump(DumpKind::Effect, data, device);
    case RecordKind::System: return Dump(DumpKind::System, data, device);
    case RecordKind::MicroOctave: return Dump(DumpKind::MicroOctave, data, device);
    case RecordKind::MicroFull: return Dump(DumpKind::MicroFull, data, device);
    case RecordKind::EffectBank: return {};
    case RecordKind::Voice: break;
    }
    Bytes file;
    if (!aced.empty()) {
        file = Dump(DumpKind::Aced, aced, device);
        if (file.empty())
            return {};
    }
    const Bytes voice = Dump(DumpKind::Vced, data, device);
    if (voice.empty())
        return {};
    Append(file, voice);
    return file;
}

std::vector<std::uint8_t> OwnBankFileOf(RecordKind kind, std::span<const std::uint8_t> data, int device,
                                        const std::uint8_t* comments)
{
    Bytes file;
    switch (kind) {
    case RecordKind::VoiceBank: file = Dump(DumpKind::Vmem, data, device); break;
    case RecordKind::PerformanceBank:
        if (data.size() == TX81Z_PMEM_SIZE)
            file.assign(data.begin(), data.end());
        break;
    case RecordKind::EffectBank:
        if (data.size() == EFFECT_BANK_SIZE)
            file.assign(data.begin(), data.end());
        break;
    default: break;
    }
    if (!file.empty() && comments != nullptr)
        file.insert(file.end(), comments, comments + COMMENT_RECORD_SIZE);
    return file;
}
