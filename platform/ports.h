// Port access: the program's reads and writes of I/O ports, reaching the machine's port bus.
#pragma once

// Reads one byte from an I/O port; a port nothing answers on reads 0xFF.
int inp(unsigned port);
// Writes the low 8 bits of value to an I/O port; returns value.
int outp(unsigned port, int value);

// From now on a long transfer through a real MIDI port shows the busy
// cursor until the program waits for input again (with the simulator a
// transfer takes no noticeable time, and nothing shows). The program's start
// calls it once.
void ShowBusyCursorDuringTransfers();

// Interrupts off and on around a command and its acknowledge. Nothing else
// on this machine reads the interface behind the program's back, so these
// only mark the span.
void disable();
void enable();
