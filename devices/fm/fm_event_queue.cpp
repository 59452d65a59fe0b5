// The engine's events and their single-producer, single-consumer ring.
#include "fm_event_queue.h"

#include <algorithm>
#include <bit>

std::size_t FmBytesEvents(FmRecord record, std::size_t offset, std::span<const std::uint8_t> data,
                          std::span<FmEvent> out)
{
    std::size_t written = 0;
    for (std::size_t start = 0; start < data.size() && written < out.size(); start += FmEvent::MAX_BYTES) {
        FmEvent& event = out[written++];
        event = FmEvent{};
        event.kind = FmEvent::Kind::Bytes;
        event.record = record;
        event.offset = static_cast<std::uint16_t>(offset + start);
        event.count = static_cast<std::uint8_t>(std::min(FmEvent::MAX_BYTES, data.size() - start));
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(start), event.count, event.bytes);
    }
    return written;
}

FmEvent FmChannelEvent(std::span<const std::uint8_t> message)
{
    FmEvent event;
    event.kind = FmEvent::Kind::Channel;
    event.count = static_cast<std::uint8_t>(std::min<std::size_t>(message.size(), 3));
    std::copy_n(message.begin(), event.count, event.bytes);
    return event;
}

FmEvent FmModeEvent(FmPlayMode mode)
{
    FmEvent event;
    event.kind = FmEvent::Kind::Mode;
    event.mode = mode;
    return event;
}

FmEventQueue::FmEventQueue(std::size_t capacity)
    : slots_(std::make_unique<FmEvent[]>(std::bit_ceil(std::max<std::size_t>(capacity, 2)))),
      mask_(std::bit_ceil(std::max<std::size_t>(capacity, 2)) - 1)
{
}

bool FmEventQueue::push(std::span<const FmEvent> batch)
{
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t head = head_.load(std::memory_order_acquire);
    if (capacity() - (tail - head) < batch.size())
        return false;
    for (std::size_t k = 0; k < batch.size(); ++k)
        slots_[(tail + k) & mask_] = batch[k];
    tail_.store(tail + batch.size(), std::memory_order_release);
    return true;
}

bool FmEventQueue::pop(FmEvent& event)
{
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire))
        return false;
    event = slots_[head & mask_];
    head_.store(head + 1, std::memory_order_release);
    return true;
}
