// The machine: the port bus, the MPU-401 on it, and the endpoint behind the MPU's MIDI side.
#include "machine.h"

namespace {
constexpr std::chrono::nanoseconds REAL_PORT_ACCESS_TIME = std::chrono::microseconds{1};   // an ISA port access
}

Machine::Machine()
{
    wireLog_.setKeeping(false);
    mpu_.setWireLog(&wireLog_);
    setEndpoint(nullptr);
    setInterfacePresent(true);
}

PortBus& Machine::bus()
{
    return bus_;
}

Mpu401& Machine::mpu()
{
    return mpu_;
}

Tx81zSimulator& Machine::simulator()
{
    return simulator_;
}

WireLog& Machine::wireLog()
{
    return wireLog_;
}

void Machine::setInterfacePresent(bool present)
{
    if (present)
        bus_.attach(&mpu_, mpu_.base(), INTERFACE_PORTS);
    else
        bus_.detach(&mpu_);
    interfacePresent_ = present;
}

bool Machine::interfacePresent() const
{
    return interfacePresent_;
}

bool Machine::holdsMessagesUntilWhole() const
{
    return endpoint_ != nullptr && endpoint_->holdsMessagesUntilWhole();
}

void Machine::setEndpoint(MidiEndpoint* endpoint)
{
    MidiEndpoint* next = endpoint != nullptr ? endpoint : &simulator_;
    if (endpoint_ != nullptr && endpoint_ != next)
        endpoint_->connect(nullptr);
    endpoint_ = next;
    endpoint_->connect(&mpu_);
    mpu_.setEndpoint(endpoint_);
}

void Machine::setRealTime(bool on)
{
    bus_.setAccessTime(on ? REAL_PORT_ACCESS_TIME : std::chrono::nanoseconds{0});
    simulator_.setWireSpeed(on);
}

Machine& TheMachine()
{
    static Machine machine;
    return machine;
}
