// MIDI channel messages through the MPU-401: the track's announcement, then the bytes.
#include "channel_message.h"

#include "io401.h"
#include "tx81zmid.h"

namespace {

constexpr unsigned char MPU_SEND_CHANNEL_MESSAGE = 0xD0;   // + track 0..7
constexpr int MPU_TRACKS = 8;

} // namespace

int SndChannelMessage(const unsigned char* bytes, int count)
{
    const int track = static_cast<unsigned char>(midi->AskMPUtrack());
    if (track >= MPU_TRACKS)
        return -1;
    // Stale acknowledges and stray input would otherwise be taken for the command's answer.
    syncronizeMPU();
    if (io401_putcmd(static_cast<unsigned char>(MPU_SEND_CHANNEL_MESSAGE + track)) < 0)
        return -1;
    for (int k = 0; k < count; ++k) {
        if (io401_putdata(bytes[k]) < 0)
            return -1;
    }
    return 0;
}
