// The MPU-401 port driver, busy polling the status port.
#include "io401.h"

#include <cstdio>

#include "ports.h"
#include "profile.h"
#include "tx81zmid.h"

int MPU_PORT_DATA = 0x330;
int MPU_PORT_STAT = 0x331;

namespace {

constexpr int DEFAULT_PORT = 0x330;
constexpr int PORT_MASK = 0xFF0;   // the interface sits on a 16-port boundary
constexpr unsigned char CMD_RESET = 0xFF;
constexpr unsigned char CMD_VERSION = 0xAC;
constexpr unsigned char CMD_REVISION = 0xAD;

unsigned long polls = 0;
InterfaceTrouble trouble = InterfaceTrouble::None;

// A command not taken or not answered: no interface there, unless it is one
// whose output was stuck a moment ago (it stays busy for a while then).
int CommandFailed()
{
    if (trouble != InterfaceTrouble::OutputStuck)
        trouble = InterfaceTrouble::NoAnswer;
    return -1;
}

// A byte not taken after a command was answered: the MIDI output is stuck.
int ByteFailed()
{
    if (trouble != InterfaceTrouble::NoAnswer)
        trouble = InterfaceTrouble::OutputStuck;
    return -1;
}

// Polls until the status has the given bit clear; false after 1000 polls.
bool WaitForClear(int bit)
{
    for (int poll = 0; poll < IO401_POLLS; ++poll) {
        ++polls;
        if ((inp(static_cast<unsigned>(MPU_PORT_STAT)) & bit) == 0)
            return true;
    }
    return false;
}

} // namespace

int io401_putcmd(unsigned char cmd)
{
    if (!WaitForClear(MPU_STAT_CANNOT_TAKE))
        return CommandFailed();
    disable();
    outp(static_cast<unsigned>(MPU_PORT_STAT), cmd);
    const int answer = io401_getdata();
    enable();
    if (answer < 0)
        return CommandFailed();
    trouble = InterfaceTrouble::None;
    return answer;
}

int io401_getdata()
{
    if (!WaitForClear(MPU_STAT_NOTHING_IN))
        return -1;
    return inp(static_cast<unsigned>(MPU_PORT_DATA)) & 0xFF;
}

int io401_putdata(unsigned char c)
{
    if (!WaitForClear(MPU_STAT_CANNOT_TAKE))
        return ByteFailed();
    outp(static_cast<unsigned>(MPU_PORT_DATA), c);
    return 0;
}

int io401_waitready()
{
    return WaitForClear(MPU_STAT_CANNOT_TAKE) ? 0 : ByteFailed();
}

void syncronizeMPU()
{
    const unsigned long start = polls;
    while (io401_getdata() != -1 && polls - start < IO401_DRAIN_POLLS) {
    }
}

unsigned long io401_polls()
{
    return polls;
}

InterfaceTrouble io401_trouble()
{
    return trouble;
}

int MpuPortFromText(const char* text)
{
    unsigned int port = 0;
    if (std::sscanf(text, "%x", &port) != 1)
        return DEFAULT_PORT;
    return static_cast<int>(port) & PORT_MASK;
}

void ConfigMpuPortFromProfile()
{
    char text[4];   // up to 3 digits
    GetProfileString("Wexo", "PortMPU", "330", text, sizeof text);
    MPU_PORT_DATA = MpuPortFromText(text);
    MPU_PORT_STAT = MPU_PORT_DATA + 1;
}

void Tx81zMidi::ResetMPU()
{
    syncronizeMPU();
    io401_putcmd(CMD_RESET);
}

void Tx81zMidi::TestMPU(char* ver, char* rev)
{
    syncronizeMPU();
    io401_putcmd(CMD_VERSION);
    *ver = static_cast<char>(io401_getdata());
    io401_putcmd(CMD_REVISION);
    *rev = static_cast<char>(io401_getdata());
}
