// Held notes: the keys sounding now, their note on and note off through the MPU-401 on the device number's channel.
#include "held_notes.h"

#include <algorithm>
#include <bitset>

#include "channel_message.h"
#include "problem.h"
#include "tx81zmid.h"

namespace {

constexpr unsigned char NOTE_OFF = 0x80, NOTE_ON = 0x90;   // + channel 0..15
constexpr unsigned char RELEASE_VELOCITY = 64;
constexpr int KEYS = 128;

std::bitset<KEYS> held;

bool SendNote(unsigned char status, int key, int velocity)
{
    const unsigned char channel = static_cast<unsigned char>(midi->AskChanel() & 0x0F);
    const unsigned char note[] = {static_cast<unsigned char>(status + channel), static_cast<unsigned char>(key),
                                  static_cast<unsigned char>(velocity)};
    if (SndChannelMessage(note, sizeof note) == 0)
        return true;
    Problem("Cannot send the note");
    return false;
}

bool IsKey(int key) { return key >= 0 && key < KEYS; }

} // namespace

bool StartHeldNote(int key, int velocity)
{
    if (!IsKey(key))
        return false;
    if (held.test(static_cast<std::size_t>(key)))
        return true;
    if (!SendNote(NOTE_ON, key, std::clamp(velocity, 1, 127)))
        return false;
    held.set(static_cast<std::size_t>(key));
    return true;
}

void EndHeldNote(int key)
{
    if (!IsKey(key) || !held.test(static_cast<std::size_t>(key)))
        return;
    held.reset(static_cast<std::size_t>(key));
    SendNote(NOTE_OFF, key, RELEASE_VELOCITY);
}

void EndHeldNotes()
{
    for (int key = 0; key < KEYS; ++key)
        EndHeldNote(key);
}

bool IsNoteHeld(int key) { return IsKey(key) && held.test(static_cast<std::size_t>(key)); }
