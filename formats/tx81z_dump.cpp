// Framing and checking of the TX81Z's bulk dumps and dump requests.
#include "tx81z_dump.h"

#include <algorithm>

namespace {

constexpr std::size_t NUMBERED_REQUEST_SIZE = 5;  // F0 43 2n ff F7
constexpr std::size_t NAMED_REQUEST_SIZE = 5 + DUMP_NAME_SIZE;

bool isNamed(const DumpFormat& format)
{
    return format.formatNumber == DUMP_NAMED_FORMAT;
}

// The bytes the byte count and the checksum cover: name and data.
std::size_t coveredSize(const DumpFormat& format)
{
    return format.length + (isNamed(format) ? DUMP_NAME_SIZE : 0);
}

bool nameIs(std::span<const std::uint8_t> bytes, std::string_view name)
{
    const auto same = [](std::uint8_t byte, char character) { return byte == static_cast<std::uint8_t>(character); };
    return bytes.size() == name.size() && std::equal(bytes.begin(), bytes.end(), name.begin(), same);
}

const DumpFormat* findFormat(std::uint8_t formatNumber, std::span<const std::uint8_t> name)
{
    for (const DumpFormat& format : DUMP_FORMATS) {
        if (format.formatNumber != formatNumber)
            continue;
        if (!isNamed(format) || nameIs(name, format.name))
            return &format;
    }
    return nullptr;
}

bool isYamahaSysEx(std::span<const std::uint8_t> message, std::uint8_t channelKind)
{
    return message.size() >= NUMBERED_REQUEST_SIZE && message.front() == SYSEX_START && message[1] == YAMAHA_ID &&
           (message[2] & 0xF0) == channelKind && message.back() == SYSEX_END;
}

} // namespace

const DumpFormat& dumpFormat(DumpKind kind)
{
    return *std::find_if(std::begin(DUMP_FORMATS), std::end(DUMP_FORMATS),
                         [kind](const DumpFormat& format) { return format.kind == kind; });
}

std::uint8_t dumpChecksum(std::span<const std::uint8_t> bytes)
{
    std::uint8_t sum = 0;
    for (std::uint8_t byte : bytes)
        sum = static_cast<std::uint8_t>(sum + byte);
    return static_cast<std::uint8_t>(-sum) & 0x7F;
}

std::vector<std::uint8_t> frameDump(const DumpFormat& format, int device, std::span<const std::uint8_t> data)
{
    const std::size_t count = coveredSize(format);
    std::vector<std::uint8_t> message;
    message.reserve(DUMP_HEAD_SIZE + format.name.size() + data.size() + DUMP_TAIL_SIZE);
    for (std::uint8_t byte : {SYSEX_START, YAMAHA_ID, static_cast<std::uint8_t>(DUMP_CHANNEL | (device & 0x0F)),
                              format.formatNumber, static_cast<std::uint8_t>((count >> 7) & 0x7F),
                              static_cast<std::uint8_t>(count & 0x7F)})
        message.push_back(byte);
    message.insert(message.end(), format.name.begin(), format.name.end());
    // Inside the frame only F7 may have its top bit set: each byte goes as its low 7 bits.
    for (std::uint8_t byte : data)
        message.push_back(byte & 0x7F);
    message.push_back(dumpChecksum(std::span(message).subspan(DUMP_HEAD_SIZE)));
    message.push_back(SYSEX_END);
    return message;
}

std::optional<ReceivedDump> parseDump(std::span<const std::uint8_t> message)
{
    if (!isYamahaSysEx(message, DUMP_CHANNEL) || message.size() < DUMP_HEAD_SIZE + DUMP_TAIL_SIZE)
        return std::nullopt;
    const std::uint8_t formatNumber = message[3];
    const std::span<const std::uint8_t> afterHead = message.subspan(DUMP_HEAD_SIZE);
    const DumpFormat* format =
        findFormat(formatNumber, afterHead.first(std::min(DUMP_NAME_SIZE, afterHead.size())));
    if (format == nullptr)
        return std::nullopt;
    const std::size_t covered = coveredSize(*format);
    const std::size_t count = (static_cast<std::size_t>(message[4]) << 7) | message[5];
    if (count != covered || message.size() != DUMP_HEAD_SIZE + covered + DUMP_TAIL_SIZE)
        return std::nullopt;
    if (message[DUMP_HEAD_SIZE + covered] != dumpChecksum(afterHead.first(covered)))
        return std::nullopt;
    return ReceivedDump{format, message[2] & 0x0F, afterHead.subspan(covered - format->length, format->length)};
}

const DumpFormat* requestedFormat(std::span<const std::uint8_t> message)
{
    if (!isYamahaSysEx(message, REQUEST_CHANNEL))
        return nullptr;
    if (message.size() == NUMBERED_REQUEST_SIZE && message[3] != DUMP_NAMED_FORMAT)
        return findFormat(message[3], {});
    if (message.size() == NAMED_REQUEST_SIZE && message[3] == DUMP_NAMED_FORMAT)
        return findFormat(DUMP_NAMED_FORMAT, message.subspan(4, DUMP_NAME_SIZE));
    return nullptr;
}
