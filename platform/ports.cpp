// Port access over the machine's port bus.
#include "ports.h"

#include <cstdint>

#include "backend.h"
#include "machine.h"
#include "transfer_watch.h"

void ShowBusyCursorDuringTransfers()
{
    TheTransferWatch().setListener([](bool busy) { CurrentBackend().setBusy(busy); });
}

int inp(unsigned port)
{
    TheTransferWatch().access();
    return TheMachine().bus().read(static_cast<std::uint16_t>(port));
}

int outp(unsigned port, int value)
{
    TheTransferWatch().access();
    TheMachine().bus().write(static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(value & 0xFF));
    return value;
}

void disable() {}
void enable() {}
