// Record of every message that leaves the interface towards the instrument.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class WireLog {
public:
    using Message = std::vector<std::uint8_t>;

    // Appends the message (while keeping) and hands it to the listener, if one is set.
    void record(const Message& message);
    // Whether recorded messages are kept for messages(): on by default; the
    // machine's own log keeps them only when a test asks.
    void setKeeping(bool keep);
    // Every message recorded since the last clear, oldest first.
    const std::vector<Message>& messages() const;
    // Forgets the messages; the listener stays.
    void clear();

    // Called with each message as it is recorded (the headless driver prints
    // them); an empty function removes the listener.
    void setListener(std::function<void(const Message&)> listener);

    // "F0 43 10 12 27 1F F7": upper-case hex bytes separated by blanks; "" for no bytes.
    static std::string hex(const Message& message);

private:
    std::vector<Message> messages_;
    std::function<void(const Message&)> listener_;
    bool keeping_ = true;
};
