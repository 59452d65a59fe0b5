// The MIDI keyboard over the device layer's keyboard port: the port chosen, and its messages taken while the loops wait.
#include "midi_keyboard.h"

#include "backend.h"
#include "midi_keyboard_port.h"
#include "window_manager.h"

const char* const MIDI_KEYBOARD_NONE = "None";

namespace {

MidiKeyboardHandler handler = nullptr;

// While a loop waits: what came from the keyboard goes to the program.
void TakeKeyboardMessages()
{
    TheMidiKeyboardInput().takeAll([](std::span<const std::uint8_t> message) {
        if (handler)
            handler(message.data(), static_cast<int>(message.size()));
    });
}

} // namespace

std::vector<std::string> MidiKeyboardList()
{
    std::vector<std::string> list{MIDI_KEYBOARD_NONE};
    for (const std::string& name : MidiKeyboardNames())
        list.push_back(name);
    return list;
}

bool UseMidiKeyboard(const std::string& name)
{
    return OpenMidiKeyboard(name == MIDI_KEYBOARD_NONE ? std::string() : name);
}

void SetMidiKeyboardHandler(MidiKeyboardHandler newHandler)
{
    handler = newHandler;
    TheMidiKeyboardInput().setWaker(newHandler ? WakeBackend : nullptr);
    WindowManager::instance().setWaitHook(newHandler ? TakeKeyboardMessages : nullptr);
}
