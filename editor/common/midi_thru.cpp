// MIDI thru: which of the keyboard's messages go on, on which channel, and their way through the MPU-401.
#include "midi_thru.h"

#include "channel_message.h"
#include "link_status.h"
#include "midi_keyboard.h"
#include "tx81zmid.h"

namespace {

constexpr unsigned char NOTE_OFF = 0x80, NOTE_ON = 0x90, CONTROLLER = 0xB0, CHANNEL_PRESSURE = 0xD0,
                        PITCH_BEND = 0xE0;

// Data bytes of the kinds passed on.
int DataBytes(unsigned char kind)
{
    switch (kind) {
    case NOTE_OFF:
    case NOTE_ON:
    case CONTROLLER:
    case PITCH_BEND: return 2;
    case CHANNEL_PRESSURE: return 1;
    default: return -1;
    }
}

bool failing = false;   // the last message did not go through

void PassOn(const unsigned char* bytes, int count)
{
    if (!midi)
        return;
    unsigned char message[3];
    const int length = ThruMessage(bytes, count, static_cast<unsigned char>(midi->AskChanel() & 0x0F), message);
    if (length == 0)
        return;
    const bool sent = SndChannelMessage(message, length) == 0;
    if (!sent && !failing)
        SetStatusLine("The MIDI keyboard's notes do not reach the TX81Z: the MPU-401 does not take them");
    failing = !sent;
}

} // namespace

int ThruMessage(const unsigned char* bytes, int count, unsigned char channel, unsigned char (&out)[3])
{
    if (!bytes || count < 1)
        return 0;
    const unsigned char kind = bytes[0] & 0xF0;
    const int data = DataBytes(kind);
    if (data < 0 || count < 1 + data)
        return 0;
    for (int k = 1; k <= data; ++k)
        if (bytes[k] & 0x80)
            return 0;
    out[0] = static_cast<unsigned char>(kind | (channel & 0x0F));
    for (int k = 1; k <= data; ++k)
        out[k] = bytes[k];
    return 1 + data;
}

void StartMidiThru()
{
    failing = false;
    SetMidiKeyboardHandler(PassOn);
}
