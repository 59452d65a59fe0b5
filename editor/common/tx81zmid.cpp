// The MIDI link: System Exclusive messages, bulk dumps with their checks, dump requests and dump files.
#include "tx81zmid.h"

#include <cstring>
#include <new>
#include <unistd.h>

#include "file_replace.h"
#include "io401.h"
#include "openfile.h"
#include "profile.h"

Tx81zMidi* midi = nullptr;
void (*LinkChanged)() = nullptr;

namespace {

constexpr char SYSEX = static_cast<char>(0xF0);
constexpr char YAMAHA = 0x43;
constexpr char END_OF_EXCLUSIVE = static_cast<char>(0xF7);
constexpr char NAMED_FORMAT = 0x7E;
constexpr char DUMP_REQUEST = 0x20;
constexpr int NAME_LENGTH = 10;
constexpr int START_MISSES = 1001;   // reads without 0xF0 before a receive gives up
constexpr unsigned long START_WAIT_POLLS = START_MISSES * static_cast<unsigned long>(IO401_POLLS);
constexpr unsigned char CMD_FORWARD_SYSEX = 0x97;
constexpr unsigned char CMD_STOP_SYSEX = 0x96;
constexpr unsigned char CMD_SYSTEM_MESSAGE = 0xDF;

char CountHigh(int count) { return static_cast<char>(count >> 7); }
char CountLow(int count) { return static_cast<char>(count & 0x7F); }
char Device(char chanel) { return static_cast<char>(chanel & 0x0F); }

// The answer's frame bytes 0, 1 and 3..5 as a dump of this identity and data
// length must have them. Byte 2, the device number, is looked at apart, so
// that an answer from another device can be told from a damaged one.
bool HeadMatches(const char* answer, char format, int count)
{
    return answer[0] == SYSEX && answer[1] == YAMAHA && (answer[2] & 0xF0) == 0 && answer[3] == format
        && answer[4] == CountHigh(count) && answer[5] == CountLow(count);
}

// A profile value outside its list (0..16 for the channel, 1..8 for the
// track) gives the default: the configuration dialog could show no choice
// for it, and the link would address a device that does not exist.
int ProfileIntIn(const char* key, int lowest, int highest, int fallback)
{
    const int value = static_cast<int>(GetProfileInt("Wexo", key, fallback));
    return value >= lowest && value <= highest ? value : fallback;
}

} // namespace

Tx81zMidi::Tx81zMidi()
    : chanel(static_cast<char>(ProfileIntIn("MIDIchanel", 0, 16, 1) - 1))
    , MPUtrack(static_cast<char>(ProfileIntIn("MPUtrack", 1, 8, 8) - 1))
{
    ConfigMpuPortFromProfile();
}

char Tx81zMidi::AskChanel() const { return chanel; }
void Tx81zMidi::ConfigChanel(char Init_chanel)
{
    if (Init_chanel == chanel)
        return;
    chanel = Init_chanel;
    askedSinceLinkChanged = false;
    if (LinkChanged)
        LinkChanged();
}

int Tx81zMidi::Answered(int result)
{
    askedSinceLinkChanged = true;
    if (LinkChanged)
        LinkChanged();
    return result;
}
char Tx81zMidi::AskMPUtrack() const { return MPUtrack; }
void Tx81zMidi::ConfigMPUtrack(char Init_track) { MPUtrack = Init_track; }

int Tx81zMidi::SndExcl(const char* Buf, int Len)
{
    syncronizeMPU();
    io401_putcmd(CMD_FORWARD_SYSEX);
    return SndExclFollowing(Buf, Len);
}

int Tx81zMidi::SndExclFollowing(const char* Buf, int Len)
{
    io401_putcmd(CMD_SYSTEM_MESSAGE);
    if (Len < 1)
        return SndData(Buf, Len);
    // The start byte opens the message; what follows is the message's inside.
    if (io401_putdata(static_cast<unsigned char>(Buf[0])) < 0)
        return -1;
    return SndData(Buf + 1, Len - 1);
}

int Tx81zMidi::SndData(const char* Buf, int Len)
{
    for (int k = 0; k < Len; ++k) {
        // Inside a System Exclusive message only 0xF7, its end, may have the top bit set:
        // any other such byte would end the message on the instrument and act on its own.
        const unsigned char c = static_cast<unsigned char>(Buf[k]);
        if (io401_putdata(static_cast<unsigned char>(c == 0xF7 ? c : c & 0x7F)) < 0)
            return -1;
    }
    return SentOn();
}

// The checksum is kept in 7 bits, so that of the record's bytes is also that
// of their low 7 bits, which is what SndSeven puts on the wire.
int Tx81zMidi::SndSeven(const char* Buf, int Len)
{
    for (int k = 0; k < Len; ++k) {
        if (io401_putdata(static_cast<unsigned char>(Buf[k] & 0x7F)) < 0)
            return -1;
    }
    return SentOn();
}

// A byte written is not yet a byte sent: the interface takes the next one only
// once it has passed this one on, and a MIDI output that does not take a
// message (a port gone) keeps it busy.
int Tx81zMidi::SentOn()
{
    return io401_waitready();
}

int Tx81zMidi::RcvExcl(char* Buf, int Len)
{
    if (Len < 1)
        return -1;
    // The wait for the start lasts at most START_MISSES reads or as many
    // time-outs' worth of polls, whatever comes meanwhile: messages broken
    // off or begun again count against it, so a far side that never stops
    // sending cannot hold the program.
    const unsigned long began = io401_polls();
    cutOffAt = 0;
    int misses = 0;
    auto waitedTooLong = [&] { return ++misses >= START_MISSES || io401_polls() - began >= START_WAIT_POLLS; };
    int c = io401_getdata();
    for (;;) {
        while (c != 0xF0) {
            if (waitedTooLong())
                return -1;
            c = io401_getdata();
        }
        Buf[0] = SYSEX;
        int k = 1;
        for (; k < Len; ++k) {
            c = io401_getdata();
            if (c < 0) {
                cutOffAt = k;   // begun, then nothing more came in time
                return -1;
            }
            // A new start begins a new message; any other status byte (the
            // interface's mark of bytes it had to drop) breaks this one off.
            if (c >= 0x80 && c != 0xF7)
                break;
            Buf[k] = static_cast<char>(c);
        }
        if (k == Len)
            break;
        if (waitedTooLong())
            return -1;
    }
    if (Buf[Len - 1] != END_OF_EXCLUSIVE)
        ResetMPU();   // longer than expected or damaged; the reset throws the rest away
    return 0;
}

char Tx81zMidi::CheckSum(const char* Buf, unsigned len) const
{
    return CheckSum(Buf, len, nullptr, 0);
}

char Tx81zMidi::CheckSum(const char* Buf1, unsigned len1, const char* Buf2, unsigned len2) const
{
    unsigned char sum = 0;
    for (unsigned k = 0; k < len1; ++k)
        sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(Buf1[k]));
    for (unsigned k = 0; k < len2; ++k)
        sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(Buf2[k]));
    return static_cast<char>((-sum) & 0x7F);
}

int Tx81zMidi::SndPatch(const char* Buf, int len, int ident)
{
    const char head[6] = {SYSEX, YAMAHA, Device(chanel), static_cast<char>(ident), CountHigh(len), CountLow(len)};
    const char tail[2] = {CheckSum(Buf, static_cast<unsigned>(len)), END_OF_EXCLUSIVE};
    if (SndExcl(head, sizeof head) < 0 || SndSeven(Buf, len) < 0 || SndData(tail, sizeof tail) < 0)
        return -1;
    return 0;
}

int Tx81zMidi::SndPatch(const char* Buf, int BufLen, const char* Ident)
{
    const int count = NAME_LENGTH + BufLen;
    const char head[6] = {SYSEX, YAMAHA, Device(chanel), NAMED_FORMAT, CountHigh(count), CountLow(count)};
    const char tail[2] = {CheckSum(Ident, NAME_LENGTH, Buf, static_cast<unsigned>(BufLen)), END_OF_EXCLUSIVE};
    if (SndExcl(head, sizeof head) < 0 || SndSeven(Ident, NAME_LENGTH) < 0 || SndSeven(Buf, BufLen) < 0
        || SndData(tail, sizeof tail) < 0)
        return -1;
    return 0;
}

int Tx81zMidi::GetPatch(char* Buf, int BufLen, int Ident)
{
    const int size = BufLen + 8;
    char* answer = new (std::nothrow) char[static_cast<size_t>(size)];
    if (!answer)
        return KeepAnswer(nullptr, size, false, false, false);
    std::memset(answer, 0, static_cast<size_t>(size));

    const char request[5] = {SYSEX, YAMAHA, static_cast<char>(DUMP_REQUEST + Device(chanel)),
                             static_cast<char>(Ident), END_OF_EXCLUSIVE};
    const bool asked = SndExcl(request, sizeof request) == 0;
    const bool received = asked && RcvExcl(answer, size) == 0;
    const bool fits = received && HeadMatches(answer, static_cast<char>(Ident), BufLen)
                   && answer[6 + BufLen] == CheckSum(answer + 6, static_cast<unsigned>(BufLen))
                   && answer[7 + BufLen] == END_OF_EXCLUSIVE;
    const int result = KeepAnswer(answer, size, asked, received, fits);
    if (result == 0)
        std::memcpy(Buf, answer + 6, static_cast<size_t>(BufLen));
    io401_putcmd(CMD_STOP_SYSEX);
    delete[] answer;
    return Answered(result);
}

int Tx81zMidi::GetPatch(char* Buf, int BufLen, const char* Ident)
{
    const int count = NAME_LENGTH + BufLen;
    const int size = count + 8;
    char* answer = new (std::nothrow) char[static_cast<size_t>(size)];
    if (!answer)
        return KeepAnswer(nullptr, size, false, false, false);
    std::memset(answer, 0, static_cast<size_t>(size));

    const char head[4] = {SYSEX, YAMAHA, static_cast<char>(DUMP_REQUEST + Device(chanel)), NAMED_FORMAT};
    const char end[1] = {END_OF_EXCLUSIVE};
    const bool asked =
        SndExcl(head, sizeof head) == 0 && SndData(Ident, NAME_LENGTH) == 0 && SndData(end, sizeof end) == 0;
    const bool received = asked && RcvExcl(answer, size) == 0;
    const bool fits = received && HeadMatches(answer, NAMED_FORMAT, count)
                   && std::memcmp(answer + 6, Ident, NAME_LENGTH) == 0
                   && answer[16 + BufLen] == CheckSum(answer + 6, static_cast<unsigned>(count))
                   && answer[17 + BufLen] == END_OF_EXCLUSIVE;
    const int result = KeepAnswer(answer, size, asked, received, fits);
    if (result == 0)
        std::memcpy(Buf, answer + 16, static_cast<size_t>(BufLen));
    io401_putcmd(CMD_STOP_SYSEX);
    delete[] answer;
    return Answered(result);
}

// The answer is accepted only from the device number as stored: with the
// channel OFF (-1) none is. A message that began but broke off (its start
// byte is in the zeroed buffer) counts as damaged, not as nothing; one that
// began and then stopped coming before any end byte was cut off on the way.
int Tx81zMidi::KeepAnswer(const char* answer, int size, bool asked, bool received, bool fits)
{
    answerWanted = size;
    const bool ended = answer && cutOffAt > 0 && std::memchr(answer, END_OF_EXCLUSIVE, static_cast<size_t>(cutOffAt));
    if (!asked)
        lastAnswer = AnswerSeen::NotAsked;
    else if (fits && answer[2] == chanel)
        lastAnswer = AnswerSeen::Accepted;
    else if (fits)
        lastAnswer = AnswerSeen::OtherDevice;
    else if (!received && cutOffAt > 0 && !ended)
        lastAnswer = AnswerSeen::CutOff;
    else if (received || answer[0] == SYSEX)
        lastAnswer = AnswerSeen::Damaged;
    else
        lastAnswer = AnswerSeen::Nothing;
    answeringDevice = lastAnswer == AnswerSeen::OtherDevice ? answer[2] : 0;
    return lastAnswer == AnswerSeen::Accepted ? 0 : -1;
}

AnswerSeen Tx81zMidi::AskLastAnswer() const { return lastAnswer; }
int Tx81zMidi::AskAnsweringDevice() const { return answeringDevice; }
int Tx81zMidi::AskAnswerBytesCome() const { return lastAnswer == AnswerSeen::CutOff ? cutOffAt : 0; }
int Tx81zMidi::AskAnswerBytesWanted() const { return answerWanted; }
bool Tx81zMidi::AskedSinceLinkChanged() const { return askedSinceLinkChanged; }
void Tx81zMidi::ForgetAnswer() { askedSinceLinkChanged = false; }

// Written beside and renamed into place: a full disk never leaves an empty
// or half-written dump file behind.
int Tx81zMidi::PatchToFile(const char* Fname, const char* Buf, int Len)
{
    FileReplacement replacement(Fname);
    if (!replacement.Ready() || !replacement.Write(Buf, Len))
        return -1;
    return replacement.Commit();
}

int Tx81zMidi::PatchFromFile(const char* Fname, char* Buf, int Len)
{
    OFSTRUCT of;
    const HFILE handle = OpenFile(Fname, &of, OF_READ);
    if (handle == HFILE_ERROR)
        return -1;
    // Read beside the record, so that a short file leaves the record as it was.
    char* incoming = new (std::nothrow) char[static_cast<size_t>(Len > 0 ? Len : 1)];
    if (!incoming) {
        ::close(handle);
        return -1;
    }
    const long got = ReadAll(handle, incoming, Len);
    ::close(handle);
    if (got == Len)
        std::memcpy(Buf, incoming, static_cast<size_t>(Len));
    delete[] incoming;
    return got == Len ? 0 : -1;
}

//
// Per-record forms: each names the record's length and dump identity.
//
namespace {
template <typename Record> char* Bytes(Record* record) { return reinterpret_cast<char*>(record); }
template <typename Record> const char* Bytes(const Record* record) { return reinterpret_cast<const char*>(record); }
template <typename Record> constexpr int Size() { return static_cast<int>(sizeof(Record)); }
} // namespace

int Tx81zMidi::SndPatch(const VCED* v) { return SndPatch(Bytes(v), Size<VCED>(), VCED_FORMAT); }
int Tx81zMidi::GetPatch(VCED* v) { return GetPatch(Bytes(v), Size<VCED>(), VCED_FORMAT); }
int Tx81zMidi::SndPatch(const ACED* a) { return SndPatch(Bytes(a), Size<ACED>(), ACED_NAME); }
int Tx81zMidi::GetPatch(ACED* a) { return GetPatch(Bytes(a), Size<ACED>(), ACED_NAME); }
int Tx81zMidi::SndPatch(const VMEM* m) { return SndPatch(Bytes(m), Size<VMEM>(), VMEM_FORMAT); }
int Tx81zMidi::GetPatch(VMEM* m) { return GetPatch(Bytes(m), Size<VMEM>(), VMEM_FORMAT); }
int Tx81zMidi::SndPatch(const PCED* p) { return SndPatch(Bytes(p), Size<PCED>(), PCED_NAME); }
int Tx81zMidi::GetPatch(PCED* p) { return GetPatch(Bytes(p), Size<PCED>(), PCED_NAME); }
int Tx81zMidi::SndPatch(const PMEM* m) { return SndPatch(Bytes(m), Size<PMEM>(), PMEM_NAME); }
int Tx81zMidi::GetPatch(PMEM* m) { return GetPatch(Bytes(m), Size<PMEM>(), PMEM_NAME); }
int Tx81zMidi::SndPatch(const EFFBD* e) { return SndPatch(Bytes(e), Size<EFFBD>(), EFFBD_NAME); }
int Tx81zMidi::GetPatch(EFFBD* e) { return GetPatch(Bytes(e), Size<EFFBD>(), EFFBD_NAME); }
int Tx81zMidi::SndPatch(const SYSBD* s) { return SndPatch(Bytes(s), Size<SYSBD>(), SYSBD_NAME); }
int Tx81zMidi::GetPatch(SYSBD* s) { return GetPatch(Bytes(s), Size<SYSBD>(), SYSBD_NAME); }

int Tx81zMidi::PatchToFile(const char* Fname, VCED* Buf) { return PatchToFile(Fname, Bytes(Buf), Size<VCED>()); }
int Tx81zMidi::PatchFromFile(const char* Fname, VCED* Buf) { return PatchFromFile(Fname, Bytes(Buf), Size<VCED>()); }
int Tx81zMidi::PatchToFile(const char* Fname, ACED* Buf) { return PatchToFile(Fname, Bytes(Buf), Size<ACED>()); }
int Tx81zMidi::PatchFromFile(const char* Fname, ACED* Buf) { return PatchFromFile(Fname, Bytes(Buf), Size<ACED>()); }
int Tx81zMidi::PatchToFile(const char* Fname, PCED* Buf) { return PatchToFile(Fname, Bytes(Buf), Size<PCED>()); }
int Tx81zMidi::PatchFromFile(const char* Fname, PCED* Buf) { return PatchFromFile(Fname, Bytes(Buf), Size<PCED>()); }
int Tx81zMidi::PatchToFile(const char* Fname, EFFBD* Buf) { return PatchToFile(Fname, Bytes(Buf), Size<EFFBD>()); }
int Tx81zMidi::PatchFromFile(const char* Fname, EFFBD* Buf) { return PatchFromFile(Fname, Bytes(Buf), Size<EFFBD>()); }
int Tx81zMidi::PatchToFile(const char* Fname, SYSBD* Buf) { return PatchToFile(Fname, Bytes(Buf), Size<SYSBD>()); }
int Tx81zMidi::PatchFromFile(const char* Fname, SYSBD* Buf) { return PatchFromFile(Fname, Bytes(Buf), Size<SYSBD>()); }
