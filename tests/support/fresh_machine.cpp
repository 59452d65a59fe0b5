// Test helpers for the machine: its power-on state and the messages on the wire.
#include "fresh_machine.h"

#include "machine.h"

void FreshMachine()
{
    Machine& machine = TheMachine();
    machine.setEndpoint(nullptr);
    machine.setInterfacePresent(true);
    machine.setRealTime(false);
    machine.mpu().reset();
    machine.simulator().resetToFactory();
    machine.simulator().setPowered(true);
    machine.simulator().setDevice(0);
    machine.simulator().damageNextAnswer(AnswerDamage::None);
    machine.wireLog().clear();
    machine.wireLog().setKeeping(true);
}

std::vector<std::string> TakeWire()
{
    std::vector<std::string> sent;
    for (const WireLog::Message& message : TheMachine().wireLog().messages())
        sent.push_back(WireLog::hex(message));
    TheMachine().wireLog().clear();
    return sent;
}
