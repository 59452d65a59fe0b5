// Reading a standard MIDI file: the header, the tracks with running status, the tempo map.
#include "midi_file.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr double DEFAULT_MICROSECONDS_PER_QUARTER = 500000;   // 120 beats a minute

struct TrackEvent {
    std::uint64_t tick = 0;
    int track = 0;
    bool isTempo = false;                // a tempo event: no message of its own
    std::uint32_t tempo = 0;             // microseconds per quarter, for a tempo event
    std::vector<std::uint8_t> bytes;     // empty for a tempo event
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool has(std::size_t count) const { return bytes_.size() - at_ >= count; }
    std::uint8_t byte() { return bytes_[at_++]; }
    std::uint8_t peek() const { return bytes_[at_]; }
    std::uint32_t number(int count)
    {
        std::uint32_t value = 0;
        for (int k = 0; k < count; ++k)
            value = value << 8 | byte();
        return value;
    }
    // A variable-length quantity: seven bits a byte, high bit set on all but the last.
    bool quantity(std::uint32_t& value)
    {
        value = 0;
        for (int k = 0; k < 4; ++k) {
            if (!has(1))
                return false;
            const std::uint8_t b = byte();
            value = value << 7 | (b & 0x7F);
            if ((b & 0x80) == 0)
                return true;
        }
        return false;
    }
    std::span<const std::uint8_t> take(std::size_t count)
    {
        const auto part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }
private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Ticks a quarter note (1..32767), or SMPTE: one of the frame rates 24, 25,
// 29 (30 drop-frame) and 30 as a negative byte, and at least one tick a frame.
bool ValidDivision(int division)
{
    if ((division & 0x8000) == 0)
        return division > 0;
    const int frames = 256 - (division >> 8);
    const int ticksPerFrame = division & 0xFF;
    return (frames == 24 || frames == 25 || frames == 29 || frames == 30) && ticksPerFrame > 0;
}

bool ChunkNamed(Reader& in, const char* name, std::uint32_t& length)
{
    if (!in.has(8))
        return false;
    const auto id = in.take(4);
    length = in.number(4);
    return std::memcmp(id.data(), name, 4) == 0 && in.has(length);
}

std::size_t DataBytes(std::uint8_t status)
{
    const std::uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

bool ReadTrack(std::span<const std::uint8_t> data, int track, std::vector<TrackEvent>& events)
{
    Reader in(data);
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (in.has(1)) {
        std::uint32_t delta = 0;
        if (!in.quantity(delta) || !in.has(1))
            return false;
        tick += delta;
        TrackEvent event;
        event.tick = tick;
        event.track = track;
        std::uint8_t status = in.peek();
        if (status < 0x80) {
            if (running == 0)
                return false;   // data with no status before it
            status = running;
        } else {
            in.byte();
        }
        if (status == 0xFF) {
            if (!in.has(1))
                return false;
            const std::uint8_t type = in.byte();
            std::uint32_t length = 0;
            if (!in.quantity(length) || !in.has(length))
                return false;
            const auto body = in.take(length);
            if (type == 0x2F)
                return true;    // end of track
            if (type == 0x51 && length == 3) {
                event.isTempo = true;
                event.tempo = static_cast<std::uint32_t>(body[0] << 16 | body[1] << 8 | body[2]);
                events.push_back(std::move(event));
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            if (!in.quantity(length) || !in.has(length))
                return false;
            const auto body = in.take(length);
            if (status == 0xF0 && !body.empty() && body.back() == 0xF7) {
                event.bytes.push_back(0xF0);
                event.bytes.insert(event.bytes.end(), body.begin(), body.end());
                events.push_back(std::move(event));
            }
            running = 0;
            continue;
        }
        if (status >= 0xF0)
            return false;   // no other system message belongs in a file
        running = status;
        const std::size_t count = DataBytes(status);
        if (!in.has(count))
            return false;
        event.bytes.push_back(status);
        for (std::size_t k = 0; k < count; ++k)
            event.bytes.push_back(in.byte() & 0x7F);
        events.push_back(std::move(event));
    }
    return true;   // a track without its end event: what it held counts
}

} // namespace

std::optional<std::vector<TimedMessage>> ParseMidiFile(std::span<const std::uint8_t> file, std::string& problem)
{
    Reader in(file);
    std::uint32_t length = 0;
    if (!ChunkNamed(in, "MThd", length) || length < 6) {
        problem = "not a standard MIDI file";
        return std::nullopt;
    }
    const auto header = in.take(length);
    const int format = header[0] << 8 | header[1];
    const int tracks = header[2] << 8 | header[3];
    const int division = header[4] << 8 | header[5];
    if (format > 2) {
        problem = "a MIDI file of an unknown format (" + std::to_string(format) + ")";
        return std::nullopt;
    }
    if (!ValidDivision(division)) {
        problem = "a MIDI file without a valid time division";
        return std::nullopt;
    }

    std::vector<TrackEvent> events;
    for (int track = 0; track < tracks && in.has(8); ++track) {
        if (!ChunkNamed(in, "MTrk", length)) {
            problem = "a damaged track in the MIDI file";
            return std::nullopt;
        }
        if (!ReadTrack(in.take(length), track, events)) {
            problem = "a track of the MIDI file ends inside an event";
            return std::nullopt;
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const TrackEvent& a, const TrackEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.track < b.track;
    });

    // SMPTE division: frames a second (as a negative byte) times ticks a frame.
    const bool smpte = (division & 0x8000) != 0;
    const double smpteTicksPerSecond = smpte ? (256 - (division >> 8)) * static_cast<double>(division & 0xFF) : 0;
    double microsecondsPerQuarter = DEFAULT_MICROSECONDS_PER_QUARTER;
    double seconds = 0;
    std::uint64_t lastTick = 0;
    std::vector<TimedMessage> messages;
    for (TrackEvent& event : events) {
        const double ticks = static_cast<double>(event.tick - lastTick);
        seconds += smpte ? ticks / smpteTicksPerSecond : ticks * microsecondsPerQuarter / 1e6 / division;
        lastTick = event.tick;
        if (event.isTempo) {
            // A tempo of 0 would stop time; such an event is let go.
            if (event.tempo != 0)
                microsecondsPerQuarter = event.tempo;
            continue;
        }
        messages.push_back({seconds, std::move(event.bytes)});
    }
    return messages;
}

bool KeepFirstSeconds(std::vector<TimedMessage>& messages, double seconds)
{
    const auto after = std::find_if(messages.begin(), messages.end(),
                                    [seconds](const TimedMessage& message) { return !(message.seconds <= seconds); });
    const bool dropped = after != messages.end();
    messages.erase(after, messages.end());
    return dropped;
}
