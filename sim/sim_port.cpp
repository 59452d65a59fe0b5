// Opening tx81z-sim's ports through RtMidi; RtMidi's errors stop here.
#include "sim_port.h"

#include <RtMidi.h>

#include <vector>

#include "midi_ports.h"

namespace {

void Deliver(double, std::vector<unsigned char>* message, void* port)
{
    if (message != nullptr)
        (*static_cast<SimPort::Incoming*>(port))(*message);
}

void Ignore(RtMidiError::Type, const std::string&, void*) {}

RtMidi::Api ApiNamed(const std::string& name)
{
    return name == "jack" ? RtMidi::UNIX_JACK : name == "alsa" ? RtMidi::LINUX_ALSA : RtMidi::UNSPECIFIED;
}

template <typename Port> int PortIndex(Port& port, const std::string& name)
{
    for (unsigned int k = 0; k < port.getPortCount(); ++k)
        if (port.getPortName(k) == name)
            return static_cast<int>(k);
    return -1;
}

} // namespace

std::unique_ptr<SimPort> SimPort::Open(const SimOptions& options, Incoming incoming, std::string& error)
{
    std::unique_ptr<SimPort> port(new SimPort);
    port->incoming_ = std::move(incoming);
    if (!options.port.empty())
        return port->openPair(options, error) ? std::move(port) : nullptr;

    std::vector<RtMidi::Api> apis;
    if (options.api.empty())
        RtMidi::getCompiledApi(apis);
    else
        apis.push_back(ApiNamed(options.api));
    for (RtMidi::Api api : apis) {
        if (api != RtMidi::RTMIDI_DUMMY && port->openVirtual(static_cast<int>(api), options, error))
            return port;
    }
    return nullptr;
}

SimPort::~SimPort()
{
    try {
        if (in_)
            in_->closePort();
        if (out_)
            out_->closePort();
    } catch (const RtMidiError&) {
        // The system went away first; the destructors finish the rest.
    }
}

bool SimPort::openVirtual(int api, const SimOptions& options, std::string& error)
{
    try {
        const auto system = static_cast<RtMidi::Api>(api);
        // The input first: on JACK it keeps the plain client name, the output gets "-01".
        in_ = std::make_unique<RtMidiIn>(system, options.name);
        listen();
        in_->openVirtualPort("in");
        out_ = std::make_unique<RtMidiOut>(system, options.name);
        out_->openVirtualPort("out");
        name_ = MidiSystemName(api) + ": " + CommonPortName(options.name + ":in");
        return true;
    } catch (const RtMidiError& failure) {
        error = failure.getMessage();
        in_.reset();
        out_.reset();
        return false;
    }
}

bool SimPort::openPair(const SimOptions& options, std::string& error)
{
    for (const MidiPortPair& pair : FindMidiPortPairs(options.name)) {
        if (pair.name != options.port)
            continue;
        try {
            const auto system = static_cast<RtMidi::Api>(pair.api);
            in_ = std::make_unique<RtMidiIn>(system, options.name);
            out_ = std::make_unique<RtMidiOut>(system, options.name);
            const int input = PortIndex(*in_, pair.input);
            const int output = PortIndex(*out_, pair.output);
            if (input < 0 || output < 0)
                break;
            listen();
            in_->openPort(static_cast<unsigned int>(input), "in");
            out_->openPort(static_cast<unsigned int>(output), "out");
            name_ = pair.name;
            return true;
        } catch (const RtMidiError& failure) {
            error = failure.getMessage();
            return false;
        }
    }
    error = "no port pair named \"" + options.port + "\"";
    return false;
}

void SimPort::listen()
{
    in_->ignoreTypes(false, true, true);
    in_->setCallback(Deliver, &incoming_);
}

void SimPort::write(std::span<const std::uint8_t> piece)
{
    if (!out_)
        return;
    try {
        out_->setErrorCallback(Ignore, nullptr);
        out_->sendMessage(piece.data(), piece.size());
    } catch (const RtMidiError&) {
        // The far side went away; the piece is lost as on a pulled cable.
    }
}

const std::string& SimPort::name() const
{
    return name_;
}
