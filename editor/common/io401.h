// The MPU-401 port driver: command, data in and data out, each bounded by a count of status polls.
#pragma once

// The interface's two ports; the status/command port is always the data port + 1.
extern int MPU_PORT_DATA;   // default 0x330
extern int MPU_PORT_STAT;   // default 0x331

constexpr int MPU_STAT_CANNOT_TAKE = 0x40;   // status bit 6: interface cannot take a byte now
constexpr int MPU_STAT_NOTHING_IN = 0x80;    // status bit 7: no byte waiting to be read
constexpr int IO401_POLLS = 1000;            // status polls before a routine gives up
constexpr long IO401_DRAIN_POLLS = 20L * IO401_POLLS;   // the longest drain: more than the interface holds (16 kB)

// Writes a command once the interface can take it and returns the byte that
// answered it (normally the acknowledge 0xFE); -1 when the interface stayed
// busy for 1000 polls (nothing written) or no answer came.
int io401_putcmd(unsigned char cmd);
// The next byte from the interface, 0..255; -1 when none came within 1000 polls.
int io401_getdata();
// Writes one data byte: 0 when written, -1 when the interface stayed busy for 1000 polls.
int io401_putdata(unsigned char c);
// Waits until the interface can take a byte again, which is when it has
// passed on the bytes it was given: 0 then, -1 when it stayed busy for 1000
// polls (its MIDI output did not take them).
int io401_waitready();
// Reads and discards until a read times out, so no stale byte is left
// waiting; but for no more than IO401_DRAIN_POLLS polls, so that input that
// never pauses (a flood from the far side) cannot hold the program: the
// command that follows then goes ahead and succeeds or fails on its own.
void syncronizeMPU();
// Status polls made so far, for waits that must end however much input comes.
unsigned long io401_polls();

// Why the interface last let the program down, for the message that explains
// a send that failed. Known from the interface's answers, not from the card:
// one that answers a command is there; when it then stays busy with bytes it
// was given, its MIDI output does not take them.
enum class InterfaceTrouble : char {
    None,          // the last command was answered, and no byte failed since
    NoAnswer,      // a command found the interface busy or got no answer: none at the port
    OutputStuck,   // it answered, then took no more bytes: its MIDI port has gone (or is full)
};
InterfaceTrouble io401_trouble();

// The port text of the profile (PortMPU) as the interface's base port:
// hexadecimal, cut to a 16-port boundary; 0x330 when it is no number.
int MpuPortFromText(const char* text);
// Sets MPU_PORT_DATA and MPU_PORT_STAT from PortMPU of [Wexo].
void ConfigMpuPortFromProfile();
