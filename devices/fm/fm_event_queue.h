// What reaches the sound engine from the instrument, and the lock-free queue that carries it to the audio thread.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// The records the engine keeps a copy of.
enum class FmRecord : std::uint8_t { Vced, Aced, OperatorMask, Vmem, Pced, Effect, System, MicroOctave, MicroFull };

// What the instrument plays: the edit voice, or the performance edit buffer.
enum class FmPlayMode : std::uint8_t { Single, Performance };

// One change, fixed in size so that the queue never allocates.
struct FmEvent {
    static constexpr std::size_t MAX_BYTES = 56;
    enum class Kind : std::uint8_t {
        Bytes,      // `count` bytes of `record` from `offset` on
        Channel,    // a channel message: status and up to two data bytes in `bytes`, `count` of them
        Mode,       // `mode` is now played; a change of mode silences every note
    };
    Kind kind = Kind::Bytes;
    FmRecord record = FmRecord::Vced;
    FmPlayMode mode = FmPlayMode::Single;
    std::uint8_t count = 0;
    std::uint16_t offset = 0;
    std::uint8_t bytes[MAX_BYTES] = {};
};

// Events for the bytes of a record from `offset` on, as many as it takes.
// Returns how many were written to `out` (which must have room for
// (data.size() + 55) / 56 of them).
std::size_t FmBytesEvents(FmRecord record, std::size_t offset, std::span<const std::uint8_t> data,
                          std::span<FmEvent> out);
// A channel message of 1..3 bytes; longer ones keep their first three.
FmEvent FmChannelEvent(std::span<const std::uint8_t> message);
FmEvent FmModeEvent(FmPlayMode mode);

// One producer, one consumer, no lock and no allocation after construction.
// A batch is published at once: the consumer sees all of it or none of it,
// so a whole voice dump changes the sound between two blocks, never inside
// one. The producer is the side that calls push; the consumer the side
// that calls pop (the audio thread).
class FmEventQueue {
public:
    explicit FmEventQueue(std::size_t capacity);   // rounded up to a power of two
    FmEventQueue(const FmEventQueue&) = delete;
    FmEventQueue& operator=(const FmEventQueue&) = delete;

    // Appends the whole batch; false, with nothing appended, when there is
    // not room for all of it.
    bool push(std::span<const FmEvent> batch);
    // The oldest event not yet taken; false when there is none.
    bool pop(FmEvent& event);
    std::size_t capacity() const { return mask_ + 1; }

private:
    std::unique_ptr<FmEvent[]> slots_;
    std::size_t mask_;
    alignas(64) std::atomic<std::size_t> head_{0};   // next to pop; written by the consumer
    alignas(64) std::atomic<std::size_t> tail_{0};   // next to push; written by the producer
};
