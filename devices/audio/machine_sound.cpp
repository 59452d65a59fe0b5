// The built-in simulator's audio output and the listener that feeds its engine.
#include "machine_sound.h"

#include <memory>

#include "audio_output.h"
#include "machine.h"
#include "simulator_sound.h"

namespace {

// The client name the program's stream carries on the audio system.
constexpr const char* OWN_CLIENT = "Wexo";

struct MachineSound {
    // The machine is made first, so that it outlives the sound at exit.
    MachineSound() { TheMachine(); }
    ~MachineSound() { TheMachine().simulator().setListener(nullptr); }

    std::unique_ptr<AudioOutput> output;
    std::unique_ptr<SimulatorSound> sound;
};

MachineSound& Current()
{
    static MachineSound current;
    return current;
}

void Silence()
{
    TheMachine().simulator().setListener(nullptr);
    Current().sound.reset();
    Current().output.reset();   // stops the stream
}

} // namespace

bool PlayMachineSound(const std::string& output, std::string& problem)
{
    MachineSound& current = Current();
    if (current.output && current.output->name() == output)
        return true;
    Silence();
    if (output.empty())
        return true;
    std::unique_ptr<AudioOutput> opened = AudioOutput::Open(output, OWN_CLIENT, problem);
    if (!opened)
        return false;
    Tx81zSimulator& simulator = TheMachine().simulator();
    current.sound = std::make_unique<SimulatorSound>(opened->engine());
    current.sound->sync(simulator.state());
    simulator.setListener(current.sound.get());
    current.output = std::move(opened);
    return true;
}

std::string MachineSoundOutput()
{
    return Current().output ? Current().output->name() : std::string();
}
