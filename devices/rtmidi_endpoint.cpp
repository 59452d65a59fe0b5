// The RtMidi endpoint: opening a port pair, RtMidi's input callback into the bridge, parts out to the port.
#include "rtmidi_endpoint.h"

#include <RtMidi.h>

#include <atomic>
#include <vector>

#include "jack_watch.h"
#include "transfer_watch.h"

namespace {

// The index of the port of that name, or -1.
template <typename Port> int PortIndex(Port& port, const std::string& name)
{
    const unsigned int count = port.getPortCount();
    for (unsigned int k = 0; k < count; ++k)
        if (port.getPortName(k) == name)
            return static_cast<int>(k);
    return -1;
}

void Incoming(double /* delta seconds */, std::vector<unsigned char>* message, void* bridge)
{
    if (message != nullptr)
        static_cast<MidiPortBridge*>(bridge)->deliver(*message);
}

// Once the ports are open, RtMidi reports its errors (a full output buffer, a
// port gone) through this instead of printing or throwing them.
void Failed(RtMidiError::Type, const std::string&, void* flag)
{
    if (flag != nullptr)
        static_cast<std::atomic<bool>*>(flag)->store(true);
}

} // namespace

RtMidiEndpoint::RtMidiEndpoint(MidiPortPair pair)
    : pair_(std::move(pair))
    , bridge_([this](std::span<const std::uint8_t> part) { return write(part); },
              [] { TheTransferWatch().access(); })
{
}

std::unique_ptr<RtMidiEndpoint> RtMidiEndpoint::Open(const MidiPortPair& pair, const std::string& clientName)
{
    std::unique_ptr<RtMidiEndpoint> endpoint(new RtMidiEndpoint(pair));
    try {
        const auto api = static_cast<RtMidi::Api>(pair.api);
        endpoint->out_ = std::make_unique<RtMidiOut>(api, clientName);
        endpoint->in_ = std::make_unique<RtMidiIn>(api, clientName);
        const int output = PortIndex(*endpoint->out_, pair.output);
        const int input = PortIndex(*endpoint->in_, pair.input);
        if (output < 0 || input < 0)
            return nullptr;
        endpoint->in_->ignoreTypes(false, false, false);
        endpoint->in_->setCallback(Incoming, &endpoint->bridge_);
        endpoint->out_->openPort(static_cast<unsigned int>(output), "out");
        endpoint->in_->openPort(static_cast<unsigned int>(input), "in");
        endpoint->out_->setErrorCallback(Failed, &endpoint->writeFailed_);
        endpoint->in_->setErrorCallback(Failed, nullptr);
        if (api == RtMidi::UNIX_JACK && !(endpoint->jack_ = JackWatch::Open()))
            return nullptr;
    } catch (const RtMidiError&) {
        return nullptr;
    }
    return endpoint;
}

RtMidiEndpoint::~RtMidiEndpoint()
{
    if (jack_ && jack_->serverGone()) {
        // RtMidi's JACK ports crash when they are closed after their server
        // went away: they are left as they are, and what they hold is lost.
        static_cast<void>(in_.release());
        static_cast<void>(out_.release());
        return;
    }
    try {
        if (in_) {
            in_->closePort();
            in_->cancelCallback();
        }
        if (out_)
            out_->closePort();
    } catch (const RtMidiError&) {
        // Closing failed: the port went away; RtMidi's destructors finish the rest.
    }
}

void RtMidiEndpoint::connect(MidiInput* input)
{
    bridge_.connect(input);
}

void RtMidiEndpoint::send(std::span<const std::uint8_t> message)
{
    bridge_.send(message);
}

const MidiPortPair& RtMidiEndpoint::ports() const
{
    return pair_;
}

bool RtMidiEndpoint::tookLastMessage() const
{
    return bridge_.tookLastMessage();
}

// RtMidi's ALSA and JACK inputs hand a System Exclusive message over once they have seen its end.
bool RtMidiEndpoint::holdsMessagesUntilWhole() const
{
    return true;
}

bool RtMidiEndpoint::portThere() const
{
    if (jack_)
        return jack_->hasPort(pair_.output);
    try {
        return PortIndex(*out_, pair_.output) >= 0;
    } catch (const RtMidiError&) {
        return false;
    }
}

bool RtMidiEndpoint::write(std::span<const std::uint8_t> part)
{
    // A port that has gone takes nothing: the messages would be lost without a word.
    if (!portThere())
        return false;
    writeFailed_ = false;
    try {
        out_->sendMessage(part.data(), part.size());
    } catch (const RtMidiError&) {
        return false;
    }
    return !writeFailed_;
}
