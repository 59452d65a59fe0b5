// Play: note on and note off of middle C on the device number's channel, held or for one second.
#include "play_note.h"

#include <chrono>
#include <thread>

#include "channel_message.h"
#include "problem.h"
#include "tx81zmid.h"
#include "user.h"

namespace {

constexpr unsigned char NOTE_OFF = 0x80, NOTE_ON = 0x90;   // + channel 0..15
constexpr unsigned char MIDDLE_C = 60;
constexpr unsigned char VELOCITY = 100;
constexpr unsigned char RELEASE_VELOCITY = 64;
constexpr auto HELD_FROM_THE_MENU = std::chrono::seconds(1);

bool held = false;

unsigned char Channel() { return static_cast<unsigned char>(midi->AskChanel() & 0x0F); }

bool SendNote(unsigned char status, unsigned char velocity)
{
    const unsigned char note[] = {static_cast<unsigned char>(status + Channel()), MIDDLE_C, velocity};
    if (SndChannelMessage(note, sizeof note) == 0)
        return true;
    SendProblem("Cannot send the note");
    return false;
}

} // namespace

void NoteOn()
{
    if (!held)
        held = SendNote(NOTE_ON, VELOCITY);   // a note that did not start needs no end
}

void NoteOff()
{
    if (!held)
        return;
    held = false;
    SendNote(NOTE_OFF, RELEASE_VELOCITY);
}

void PlayNote()
{
    NoteOn();
    if (!held)
        return;
    const HCURSOR before = SetCursor(LoadCursor(0, IDC_WAIT));
    std::this_thread::sleep_for(HELD_FROM_THE_MENU);
    SetCursor(before);
    NoteOff();
}
