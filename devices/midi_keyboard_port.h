// A controller keyboard on a MIDI input port: its messages taken on the port's thread and handed over on the program's.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// The keyboard's messages on their way in. The port's thread puts them in,
// the program's thread takes them out; both may run at once.
class MidiKeyboardInput {
public:
    static constexpr std::size_t CAPACITY = 1024;   // messages kept waiting; beyond, the oldest goes

    // One message from the port, on any thread: channel messages (status
    // 0x80..0xEF with its one or two data bytes) are kept, anything else
    // (System Exclusive, clock, active sensing) and a message cut short is
    // let go. The waker is called once the message is in.
    void receive(std::span<const std::uint8_t> message);
    // Hands every waiting message to take, oldest first, on the caller's
    // thread; take may not call receive. True when there was any.
    bool takeAll(const std::function<void(std::span<const std::uint8_t>)>& take);
    // Called on the port's thread after each message kept (the program's
    // wait for input ends then). An empty function: none.
    void setWaker(std::function<void()> waker);
    // Forgets every waiting message.
    void clear();

private:
    struct Message {
        std::array<std::uint8_t, 3> bytes{};
        std::uint8_t count = 0;
    };

    std::mutex mutex_;
    std::deque<Message> waiting_;
    std::function<void()> waker_;
};

// The one input every keyboard port feeds.
MidiKeyboardInput& TheMidiKeyboardInput();

// The input ports a keyboard can be on now, by the names the user sees:
// "ALSA: <port>", "JACK: <port>". The program's own ports are left out.
std::vector<std::string> MidiKeyboardNames();

// Listens to the named port from now on (the one before is closed); an
// empty name listens to none. False, listening to none, when there is no
// such port or it does not open.
bool OpenMidiKeyboard(const std::string& name);
// The port listened to now; empty for none.
std::string OpenedMidiKeyboard();
