// The MPU-401 port driver: command, data in and data out, each bounded by a count of status polls.
#pragma once

// The interface's two ports; the status/command port is always the data port + 1.
extern int MPU_PORT_DATA;   // default 0x330
extern int MPU_PORT_STAT;   // default 0x331

constexpr int MPU_STAT_CANNOT_TAKE = 0x40;   // status bit 6: interface cannot take a byte now
constexpr int MPU_STAT_NOTHING_IN = 0x80;    // status bit 7: no byte waiting to be read
constexpr int IO401_POLLS = 1000;            // status polls before a routine gives up

// Writes a command once the interface can take it and returns the byte that
// answered it (normally the acknowledge 0xFE); -1 when the interface stayed
// busy for 1000 polls (nothing written) or no answer came.
int io401_putcmd(unsigned char cmd);
// The next byte from the interface, 0..255; -1 when none came within 1000 polls.
int io401_getdata();
// Writes one data byte: 0 when written, -1 when the interface stayed busy for 1000 polls.
int io401_putdata(unsigned char c);
// Reads and discards until a read times out, so no stale byte is left waiting.
void syncronizeMPU();
