// The controller keyboard's input: the queue between the port's thread and the program's, and the RtMidi input port.
#include "midi_keyboard_port.h"

#include <RtMidi.h>

#include <memory>

#include "midi_ports.h"

namespace {

// The client name this program's ports carry on the MIDI system.
constexpr const char* OWN_CLIENT = "Wexo";

// Data bytes after each channel status, by its high four bits 0x8 .. 0xE.
constexpr std::uint8_t DATA_BYTES[] = {2, 2, 2, 2, 1, 1, 2};

struct OpenPort {
    std::unique_ptr<RtMidiIn> in;
    std::string name;
};

OpenPort& Opened()
{
    static OpenPort port;
    return port;
}

void Incoming(double /* delta seconds */, std::vector<unsigned char>* message, void*)
{
    if (message != nullptr)
        TheMidiKeyboardInput().receive(*message);
}

void Close()
{
    OpenPort& port = Opened();
    if (port.in) {
        try {
            port.in->closePort();
        } catch (const RtMidiError&) {
            // a port that has gone is closed already
        }
    }
    port.in.reset();
    port.name.clear();
}

} // namespace

void MidiKeyboardInput::receive(std::span<const std::uint8_t> message)
{
    if (message.empty() || message[0] < 0x80 || message[0] >= 0xF0)
        return;
    const std::size_t length = 1u + DATA_BYTES[(message[0] >> 4) - 8];
    if (message.size() < length)
        return;
    Message kept;
    kept.count = static_cast<std::uint8_t>(length);
    for (std::size_t k = 0; k < length; ++k)
        kept.bytes[k] = message[k];
    std::function<void()> waker;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (waiting_.size() == CAPACITY)
            waiting_.pop_front();
        waiting_.push_back(kept);
        waker = waker_;
    }
    if (waker)
        waker();
}

bool MidiKeyboardInput::takeAll(const std::function<void(std::span<const std::uint8_t>)>& take)
{
    std::deque<Message> taken;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        taken.swap(waiting_);
    }
    for (const Message& message : taken)
        take(std::span<const std::uint8_t>(message.bytes.data(), message.count));
    return !taken.empty();
}

void MidiKeyboardInput::setWaker(std::function<void()> waker)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    waker_ = std::move(waker);
}

void MidiKeyboardInput::clear()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_.clear();
}

MidiKeyboardInput& TheMidiKeyboardInput()
{
    static MidiKeyboardInput input;
    return input;
}

std::vector<std::string> MidiKeyboardNames()
{
    std::vector<std::string> names;
    for (const MidiInputPort& port : FindMidiInputs(OWN_CLIENT))
        names.push_back(port.name);
    return names;
}

bool OpenMidiKeyboard(const std::string& name)
{
    TheMidiKeyboardInput();   // made before the port, so that it outlives the port's thread at exit
    Close();
    if (name.empty())
        return true;
    for (const MidiInputPort& port : FindMidiInputs(OWN_CLIENT)) {
        if (port.name != name)
            continue;
        try {
            auto in = std::make_unique<RtMidiIn>(static_cast<RtMidi::Api>(port.api), OWN_CLIENT);
            const unsigned int count = in->getPortCount();
            for (unsigned int k = 0; k < count; ++k) {
                if (in->getPortName(k) != port.port)
                    continue;
                in->ignoreTypes(true, true, true);
                in->setCallback(Incoming, nullptr);
                in->openPort(k, "keyboard");
                Opened() = OpenPort{std::move(in), name};
                return true;
            }
        } catch (const RtMidiError&) {
            // it does not open: listening to none
        }
        break;
    }
    return false;
}

std::string OpenedMidiKeyboard()
{
    return Opened().name;
}
