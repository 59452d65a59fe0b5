// Port access over the machine's port bus.
#include "ports.h"

#include <cstdint>

#include "machine.h"

int inp(unsigned port)
{
    return TheMachine().bus().read(static_cast<std::uint16_t>(port));
}

int outp(unsigned port, int value)
{
    TheMachine().bus().write(static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(value & 0xFF));
    return value;
}

void disable() {}
void enable() {}
