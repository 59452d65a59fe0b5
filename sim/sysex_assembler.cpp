// The System Exclusive assembler of tx81z-sim.
#include "sysex_assembler.h"

void SysExAssembler::take(std::span<const std::uint8_t> piece)
{
    for (std::uint8_t byte : piece) {
        if (byte >= 0xF8)
            continue;
        if (byte == 0xF0) {
            message_.assign(1, byte);
            inMessage_ = true;
        } else if (byte >= 0x80 && byte != 0xF7) {
            inMessage_ = false;
        } else if (inMessage_) {
            message_.push_back(byte);
            if (byte == 0xF7) {
                inMessage_ = false;
                sink_(message_);
            }
        }
    }
}
