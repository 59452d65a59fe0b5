// Loading a file into the simulated instrument: its records framed as the dumps the instrument takes, and what it would not take.
#include "sim_load.h"

#include <algorithm>
#include <span>

#include "file_contents.h"
#include "file_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One message for the instrument and where what it came from stands in the file.
struct Placed {
    std::size_t offset;
    Bytes message;
};

std::string Where(std::size_t offset) { return " at byte " + std::to_string(offset); }

// "device 6", as the instrument's receive channel and --device count.
std::string DeviceWords(int device) { return "device " + std::to_string(device + 1); }

std::string ForAnotherDevice(const std::string& what, int device)
{
    return what + " for " + DeviceWords(device) + " (--device " + std::to_string(device + 1) + " loads it)";
}

// The dumps of one record: a voice as its ACED (when it came with one) and its VCED, any other record as its one dump.
std::vector<Bytes> DumpsOf(const FoundRecord& record, int device)
{
    if (record.kind != RecordKind::Voice)
        return {DumpFileOf(record.kind, record.data, {}, device)};
    std::vector<Bytes> dumps;
    if (!record.aced.empty())
        dumps.push_back(frameDump(dumpFormat(DumpKind::Aced), device, record.aced));
    dumps.push_back(frameDump(dumpFormat(DumpKind::Vced), device, record.data));
    return dumps;
}

// A record the instrument takes, or why not. A bank file of ours is no
// message: its bank is framed for the instrument whatever frame it keeps.
void TakeRecord(const FoundRecord& record, const FileContents& contents, int device, std::vector<Placed>& taken,
                std::vector<std::string>& notTaken)
{
    const std::string what = std::string(RecordKindWords(record.kind)) + Where(record.offset);
    if (record.kind == RecordKind::EffectBank) {
        notTaken.push_back(what + ": the TX81Z has no dump of a bank of effects");
        return;
    }
    if (!contents.ownBankFile && record.framed && record.device != device) {
        notTaken.push_back(ForAnotherDevice(what, record.device));
        return;
    }
    if (!contents.ownBankFile && !record.checksumRight) {
        notTaken.push_back(what + " whose checksum is wrong");
        return;
    }
    for (Bytes& dump : DumpsOf(record, device)) {
        if (dump.empty()) {   // a record of a size its dump does not have
            notTaken.push_back(what + ": no dump of the instrument's holds it");
            return;
        }
        taken.push_back({record.offset, std::move(dump)});
    }
}

// A parameter change the file holds goes to the instrument as it stands, when it is meant for it.
void TakeParameterChange(const ScannedMessage& message, std::span<const std::uint8_t> bytes, int device,
                         std::vector<Placed>& taken, std::vector<std::string>& notTaken)
{
    const std::string what = "a parameter change" + Where(message.offset);
    if (!message.complete || !message.sevenBit)
        notTaken.push_back(what + " cut off or damaged");
    else if (message.device != device)
        notTaken.push_back(ForAnotherDevice(what, message.device));
    else
        taken.push_back({message.offset, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(message.offset),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(message.offset + message.size))});
}

} // namespace

SimLoad LoadMessages(const std::string& path, int device)
{
    SimLoad load;
    const FileRead read = ReadFileContents(path);
    if (!read.ok) {
        load.problem = "cannot read " + path + ": " + read.reason;
        return load;
    }
    load.read = true;
    const FileContents& contents = read.contents;
    std::vector<Placed> taken;
    for (const FoundRecord& record : contents.records)
        TakeRecord(record, contents, device, taken, load.notTaken);
    for (const ScannedMessage& message : contents.messages)
        if (message.kind == MessageKind::ParameterChange)
            TakeParameterChange(message, read.bytes, device, taken, load.notTaken);
    load.notTaken.insert(load.notTaken.end(), contents.notTaken.begin(), contents.notTaken.end());
    std::stable_sort(taken.begin(), taken.end(), [](const Placed& a, const Placed& b) { return a.offset < b.offset; });
    for (Placed& placed : taken)
        load.messages.push_back(std::move(placed.message));
    if (load.messages.empty() && load.notTaken.empty())
        load.notTaken.push_back(WhyNoRecordOf(contents, RecordKind::VoiceBank, read.bytes.size()));
    return load;
}

bool LoadIntoSimulator(Tx81zSimulator& synth, const std::string& path, int device, std::FILE* report,
                       const std::function<void()>& afterEach)
{
    const SimLoad load = LoadMessages(path, device);
    if (!load.read) {
        std::fprintf(report, "tx81z-sim: %s\n", load.problem.c_str());
        return false;
    }
    for (const std::string& why : load.notTaken)
        std::fprintf(report, "tx81z-sim: %s: not taken: %s\n", path.c_str(), why.c_str());
    if (load.messages.empty()) {
        std::fprintf(report, "tx81z-sim: %s: nothing of it was taken\n", path.c_str());
        return false;
    }
    const bool protectedBefore = synth.memoryProtected();
    synth.setMemoryProtect(false);
    for (const std::vector<std::uint8_t>& message : load.messages) {
        synth.send(message);
        afterEach();
    }
    synth.setMemoryProtect(protectedBefore);
    return true;
}
