// MIDI thru end to end: a controller keyboard on a real JACK MIDI port, its notes through the program's loop to the simulated TX81Z's wire.
#include <gtest/gtest.h>

#include <RtMidi.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "fresh_machine.h"
#include "headless_backend.h"
#include "io401.h"
#include "midi_keyboard.h"
#include "midi_thru.h"
#include "sim_launcher.h"
#include "tx81zmid.h"
#include "user.h"

namespace {

// The name under which the keyboard list shows a port of this client.
std::string ListedName(const std::string& client)
{
    for (const std::string& name : MidiKeyboardList())
        if (name.find(client) != std::string::npos)
            return name;
    return {};
}

TEST(JackThru, AKeyboardOnAJackPortPlaysTheInstrumentOnTheLinksChannel)
{
    if (const std::string problem = JackServerProblem(); !problem.empty())
        GTEST_SKIP() << problem;
    FreshMachine();
    MPU_PORT_DATA = 0x330;
    MPU_PORT_STAT = 0x331;
    Tx81zMidi link;
    link.ConfigChanel(2);
    link.ConfigMPUtrack(7);
    midi = &link;

    const std::string client = "thru-keys-" + std::to_string(getpid());
    auto keys = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, client);
    keys->openVirtualPort("out");
    const std::string name = ListedName(client);
    ASSERT_FALSE(name.empty()) << "the keyboard's port is listed";
    ASSERT_TRUE(UseMidiKeyboard(name)) << name;
    StartMidiThru();

    std::vector<std::string> notes;
    int waits = 0;
    HeadlessBackend& backend = TheHeadlessBackend();
    backend.clearInput();
    backend.setEndOfInput([&] {
        for (const std::string& message : TakeWire())
            notes.push_back(message);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return notes.size() < 3 && ++waits < 300;
    });
    const std::vector<std::vector<unsigned char>> played = {
        {0x90, 0x3C, 0x64}, {0xC0, 0x07} /* not passed on */, {0xB0, 0x01, 0x30}, {0x80, 0x3C, 0x40}};
    for (const std::vector<unsigned char>& sent : played)
        keys->sendMessage(&sent);
    MSG message;
    while (GetMessage(&message, 0, 0, 0))
        DispatchMessage(&message);

    backend.setEndOfInput(nullptr);
    SetMidiKeyboardHandler(nullptr);
    UseMidiKeyboard("");
    midi = nullptr;
    EXPECT_EQ(notes, (std::vector<std::string>{"92 3C 64", "B2 01 30", "82 3C 40"}));
}

} // namespace
