// Finding the System Exclusive messages of a file and telling each apart: its maker, kind, device, format, size and checksum.
#include "sysex_scan.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr std::uint8_t MESSAGE_KIND_MASK = 0xF0;
constexpr std::uint8_t TOP_BIT = 0x80;

// Other Yamaha dumps a collection of banks brings along, by their format
// number, as Yamaha's published formats name them.
struct KnownYamahaFormat {
    int formatNumber;
    const char* description;
};
constexpr KnownYamahaFormat OTHER_YAMAHA_FORMATS[] = {
    {0, "a DX7 voice (format 0)"},
    {9, "a DX7 bank (format 9)"},
};

// Where the message that starts at `from` (an F0) ends: after its F7, or at
// the next status byte that cannot be inside it (another F0), or at the end.
std::size_t EndOfMessage(std::span<const std::uint8_t> bytes, std::size_t from, bool& complete, bool& sevenBit)
{
    complete = false;
    sevenBit = true;
    for (std::size_t k = from + 1; k < bytes.size(); ++k) {
        if (bytes[k] == SYSEX_END) {
            complete = true;
            return k + 1;
        }
        if (bytes[k] == SYSEX_START)
            return k;
        if ((bytes[k] & TOP_BIT) != 0)
            sevenBit = false;
    }
    return bytes.size();
}

bool NameIs(std::span<const std::uint8_t> bytes, std::string_view name)
{
    return bytes.size() >= name.size()
        && std::equal(name.begin(), name.end(), bytes.begin(),
                      [](char character, std::uint8_t byte) { return static_cast<std::uint8_t>(character) == byte; });
}

const DumpFormat* Tx81zFormatOf(std::span<const std::uint8_t> message)
{
    const std::uint8_t formatNumber = message[3];
    const std::span<const std::uint8_t> afterHead = message.subspan(std::min(DUMP_HEAD_SIZE, message.size()));
    for (const DumpFormat& format : DUMP_FORMATS) {
        if (format.formatNumber != formatNumber)
            continue;
        if (format.formatNumber != DUMP_NAMED_FORMAT || NameIs(afterHead, format.name))
            return &format;
    }
    return nullptr;
}

std::size_t NameSize(const DumpFormat& format) { return format.formatNumber == DUMP_NAMED_FORMAT ? DUMP_NAME_SIZE : 0; }

// The checks of a TX81Z dump: its count, its bytes, its checksum.
void CheckTx81zDump(std::span<const std::uint8_t> message, ScannedMessage& found)
{
    const DumpFormat& format = *found.format;
    const std::size_t covered = NameSize(format) + format.length;
    found.expectedSize = dumpMessageSize(format);
    const std::size_t count = message.size() >= DUMP_HEAD_SIZE
        ? (static_cast<std::size_t>(message[4]) << 7 | message[5]) : 0;
    found.countFits = count == covered;
    if (!found.countFits || message.size() < DUMP_HEAD_SIZE + covered)
        return;
    found.data = message.subspan(DUMP_HEAD_SIZE + NameSize(format), format.length);
    found.checksumRight = found.complete && message.size() == found.expectedSize
        && message[DUMP_HEAD_SIZE + covered] == dumpChecksum(message.subspan(DUMP_HEAD_SIZE, covered));
}

ScannedMessage Classify(std::span<const std::uint8_t> message, std::size_t offset, bool complete, bool sevenBit)
{
    ScannedMessage found;
    found.offset = offset;
    found.size = message.size();
    found.complete = complete;
    found.sevenBit = sevenBit;
    if (message.size() < 2 || message[1] == SYSEX_END) {
        found.kind = MessageKind::OtherMaker;
        return found;
    }
    found.maker = message[1];
    if (message[1] != YAMAHA_ID) {
        found.kind = MessageKind::OtherMaker;
        return found;
    }
    if (message.size() < 3) {
        found.kind = MessageKind::OtherYamaha;
        return found;
    }
    found.device = message[2] & 0x0F;
    switch (message[2] & MESSAGE_KIND_MASK) {
    case DUMP_CHANNEL: break;
    case PARAMETER_CHANNEL: found.kind = MessageKind::ParameterChange; return found;
    case REQUEST_CHANNEL: found.kind = MessageKind::DumpRequest; return found;
    default: found.kind = MessageKind::OtherYamaha; return found;
    }
    found.kind = MessageKind::OtherYamahaDump;
    if (message.size() < 4)
        return found;
    found.formatNumber = message[3];
    if (found.formatNumber == DUMP_NAMED_FORMAT && message.size() >= DUMP_HEAD_SIZE + DUMP_NAME_SIZE)
        found.dumpName.assign(message.begin() + DUMP_HEAD_SIZE, message.begin() + DUMP_HEAD_SIZE + DUMP_NAME_SIZE);
    found.format = Tx81zFormatOf(message);
    if (found.format != nullptr) {
        found.kind = MessageKind::Tx81zDump;
        CheckTx81zDump(message, found);
    }
    return found;
}

// A dump's name as it can be shown: other bytes than printable ASCII as '?'.
std::string PrintableName(std::string name)
{
    for (char& character : name)
        if (character < ' ' || character > '~')
            character = '?';
    return name;
}

} // namespace

std::vector<ScannedMessage> ScanSysEx(std::span<const std::uint8_t> bytes)
{
    std::vector<ScannedMessage> messages;
    std::size_t k = 0;
    while (k < bytes.size()) {
        if (bytes[k] != SYSEX_START) {
            ++k;
            continue;
        }
        bool complete = false;
        bool sevenBit = true;
        const std::size_t end = EndOfMessage(bytes, k, complete, sevenBit);
        messages.push_back(Classify(bytes.subspan(k, end - k), k, complete, sevenBit));
        k = end;
    }
    return messages;
}

std::string DescribeMessage(const ScannedMessage& message)
{
    char text[80];
    switch (message.kind) {
    case MessageKind::Tx81zDump: return std::string(message.format->description);
    case MessageKind::ParameterChange: return "a parameter change";
    case MessageKind::DumpRequest: return "a dump request";
    case MessageKind::OtherYamaha: return "a Yamaha message of another kind";
    case MessageKind::OtherMaker:
        if (message.maker < 0)
            return "an empty message";
        std::snprintf(text, sizeof text, "a message of another maker (ID 0x%02X)", message.maker);
        return text;
    case MessageKind::OtherYamahaDump: break;
    }
    const auto known = std::find_if(std::begin(OTHER_YAMAHA_FORMATS), std::end(OTHER_YAMAHA_FORMATS),
                                    [&](const KnownYamahaFormat& format) { return format.formatNumber == message.formatNumber; });
    if (known != std::end(OTHER_YAMAHA_FORMATS))
        return known->description;
    if (message.formatNumber < 0)
        return "a Yamaha dump cut off before its format";
    if (!message.dumpName.empty())
        return "a Yamaha dump named \"" + PrintableName(message.dumpName) + "\"";
    std::snprintf(text, sizeof text, "a Yamaha dump of format %d", message.formatNumber);
    return text;
}
