// Parameter-change messages: one synth parameter and the sending of a new value for it.
#include "tx81zmid.h"

#include "problem.h"

namespace {

constexpr char SYSEX = static_cast<char>(0xF0);
constexpr char YAMAHA = 0x43;
constexpr char PARAMETER_CHANGE = 0x10;
constexpr char END_OF_EXCLUSIVE = static_cast<char>(0xF7);

char ToDevice() { return static_cast<char>(PARAMETER_CHANGE + (midi->chanel & 0x0F)); }
char Seven(char value) { return static_cast<char>(value & 0x7F); }

} // namespace

MidiParam::MidiParam(char InitParam, int InitGroup) : ParamId(InitParam), GroupId(InitGroup) {}

void MidiParam::NewParamNum(char InitParam)
{
    ParamId = InitParam;
}

int MidiParam::FormatParam(char value, char (&message)[8]) const
{
    int length = 0;
    message[length++] = SYSEX;
    message[length++] = YAMAHA;
    message[length++] = ToDevice();
    if (GroupId > 127) {
        message[length++] = static_cast<char>(GroupId >> 8);
        message[length++] = static_cast<char>(GroupId & 0x7F);
    } else {
        message[length++] = static_cast<char>(GroupId);
    }
    message[length++] = Seven(ParamId);
    message[length++] = Seven(value);
    message[length++] = END_OF_EXCLUSIVE;
    return length;
}

void MidiParam::SendParam(char value)
{
    char message[8];
    const int length = FormatParam(value, message);
    if (midi->SndExcl(message, length) < 0)
        SendProblem("SndData Parameter");
}

void MidiParam::SendParam(char value1, char value2)
{
    char message[7] = {SYSEX, YAMAHA, ToDevice(), Seven(static_cast<char>(GroupId & 0xFF)), Seven(ParamId),
                       Seven(value1), END_OF_EXCLUSIVE};
    if (midi->SndExcl(message, sizeof message) < 0) {
        SendProblem("SndData Parameter [1]");
        return;
    }
    message[4] = Seven(static_cast<char>(ParamId + 1));
    message[5] = Seven(value2);
    if (midi->SndExcl(message, sizeof message) < 0)
        SendProblem("SndData Parameter [2]");
}
