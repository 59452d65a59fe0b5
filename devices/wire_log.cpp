// The wire log: messages sent to the instrument, their listener and their hex form.
#include "wire_log.h"

#include <utility>

void WireLog::record(const Message& message)
{
    if (keeping_)
        messages_.push_back(message);
    if (listener_)
        listener_(message);
}

const std::vector<WireLog::Message>& WireLog::messages() const
{
    return messages_;
}

void WireLog::setKeeping(bool keep)
{
    keeping_ = keep;
}

void WireLog::clear()
{
    messages_.clear();
}

void WireLog::setListener(std::function<void(const Message&)> listener)
{
    listener_ = std::move(listener);
}

std::string WireLog::hex(const Message& message)
{
    constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(message.size() * 3);
    for (std::uint8_t byte : message) {
        if (!text.empty())
            text += ' ';
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0x0F];
    }
    return text;
}
