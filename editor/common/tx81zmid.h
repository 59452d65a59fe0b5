// The TX81Z parameter records, the MIDI link object Tx81zMidi and the parameter-change sender MidiParam.
#pragma once

//
// Edit records: one byte per parameter, byte position = parameter number.
// Operators are held in slot order OP4, OP2, OP3, OP1 (see fix()).
//

struct VCED_OP {      // one operator of the voice edit buffer, 13 bytes
    char ar;          // 0..31 attack rate
    char d1r;         // 0..31 decay 1 rate
    char d2r;         // 0..31 decay 2 rate
    char rr;          // 0..15 release rate
    char d1l;         // 0..15 decay 1 level
    char ls;          // 0..99 keyboard scaling level
    char rs;          // 0..3 keyboard scaling rate
    char ebs;         // 0..7 EG bias sensitivity
    char ame;         // 0, 1 amplitude modulation enable
    char kvs;         // 0..7 key velocity sensitivity
    char out;         // 0..99 output level
    char freq;        // 0..63 coarse frequency: ratio row, or coarse step when fixed
    char det;         // 0..6 detune, 3 = none
};
static_assert(sizeof(VCED_OP) == 13);

struct VCED {                // voice edit buffer, 93 bytes, parameter group 0x12
    VCED_OP op[4];           // slots OP4, OP2, OP3, OP1
    char alg;                // 0..7 algorithm, "ALG 1".."ALG 8"
    char fbl;                // 0..7 feedback level of OP4
    char lfs;                // 0..99 LFO speed
    char lfd;                // 0..99 LFO delay
    char pmd;                // 0..99 pitch modulation depth
    char amd;                // 0..99 amplitude modulation depth
    char sy;                 // 0, 1 LFO sync
    char lfw;                // 0..3 LFO wave: saw up, square, triangle, sample/hold
    char pms;                // 0..7 pitch modulation sensitivity
    char ams;                // 0..3 amplitude modulation sensitivity
    char trps;               // 0..48 transpose, 24 = C3, no transposition
    char mo;                 // 0 poly, 1 mono
    char pbr;                // 0..12 pitch bend range
    char ftp;                // 0, 1 portamento mode, 1 = fingered
    char port;               // 0..99 portamento time
    char fcvol;              // 0..99 foot controller to volume
    char su;                 // 0, 1 sustain foot switch
    char po;                 // 0, 1 portamento foot switch
    char ch;                 // 0, 1 chorus switch
    char mwpitch;            // 0..99 modulation wheel to pitch modulation
    char mwampli;            // 0..99 modulation wheel to amplitude modulation
    char bcpitch;            // 0..99 breath controller to pitch modulation
    char bcampli;            // 0..99 breath controller to amplitude modulation
    char bcpbias;            // 0..99 breath controller to pitch bias
    char bcebias;            // 0..99 breath controller to EG bias
    char voicename[10];      // exactly 10 characters, blank padded, no terminator
    char dx21_only[6];       // used by the DX21 only; carried unchanged
};
static_assert(sizeof(VCED) == 93);

struct ACED_OP {      // one operator of the additional voice edit buffer, 5 bytes
    char fix;         // 0, 1 fixed-frequency mode
    char fixrg;       // 0..7 fixed range, "255Hz".."32kHz"
    char fine;        // 0..15 fine frequency
    char opw;         // 0..7 operator wave, "WAVE1".."WAVE8"
    char egsft;       // 0..3 EG shift: 96dB, 48dB, 24dB, 12dB
};
static_assert(sizeof(ACED_OP) == 5);

struct ACED {                // additional voice edit buffer, 23 bytes, parameter group 0x13
    ACED_OP op[4];           // slots OP4, OP2, OP3, OP1
    char rev;                // 0..7 reverb rate
    char fcpitch;            // 0..99 foot controller to pitch modulation
    char fcampli;            // 0..99 foot controller to amplitude modulation
};
static_assert(sizeof(ACED) == 23);

// The operator on/off mask is parameter 93 of group 0x12, kept in no record:
// bit 3 OP1, bit 2 OP2, bit 1 OP3, bit 0 OP4, set = sounding.
constexpr int VCED_OPERATOR_MASK = 93;

//
// Packed voice bank: 32 slots of 128 bytes, as the 32-voice bulk dump carries them.
//

// VMEM_VBDF_OP, 10 bytes (bit 7 of the packed bytes carries no field)
//  0 ar   1 d1r   2 d2r   3 rr   4 d1l   5 ls
//  6 -xxxxxxx  -a------ ame   --eee--- ebs   -----kkk kvs
//  7 out  8 freq
//  9 ---rrddd  ---rr--- rs    -----ddd det
struct VMEM_VBDF_OP {
    char ar, d1r, d2r, rr, d1l, ls;
    struct {
        unsigned char kvs : 3;
        unsigned char ebs : 3;
        unsigned char ame : 1;
        unsigned char unused : 1;
    } w6;
    char out, freq;
    struct {
        unsigned char det : 3;
        unsigned char rs : 2;
        unsigned char unused : 3;
    } w9;
};
static_assert(sizeof(VMEM_VBDF_OP) == 10);

// VMEM_VBDF, 73 bytes
//  0..39 op[4]
// 40 -sfffaaa  -s------ sy   --fff--- fbl   -----aaa alg
// 41 lfs  42 lfd  43 pmd  44 amd
// 45 -pppaaww  -ppp---- pms  ----aa-- ams   ------ww lfw
// 46 trps  47 pbr
// 48 ---cmspf  ---c---- ch   ----m--- mo   -----s-- su   ------p- po   -------f ftp
// 49 port  50 fcvol  51..56 mwpitch mwampli bcpitch bcampli bcpbias bcebias
// 57..66 voicename  67..72 dx21_only
struct VMEM_VBDF {
    VMEM_VBDF_OP op[4];
    struct {
        unsigned char alg : 3;
        unsigned char fbl : 3;
        unsigned char sy : 1;
        unsigned char unused : 1;
    } w40;
    char lfs, lfd, pmd, amd;
    struct {
        unsigned char lfw : 2;
        unsigned char ams : 2;
        unsigned char pms : 3;
        unsigned char unused : 1;
    } w45;
    char trps, pbr;
    struct {
        unsigned char ftp : 1;
        unsigned char po : 1;
        unsigned char su : 1;
        unsigned char mo : 1;
        unsigned char ch : 1;
        unsigned char unused : 3;
    } w48;
    char port, fcvol;
    char mwpitch, mwampli, bcpitch, bcampli, bcpbias, bcebias;
    char voicename[10];
    char dx21_only[6];
};
static_assert(sizeof(VMEM_VBDF) == 73);

// VMEM_AVBDF_OP, 2 bytes
//  0 --eefrrr  --ee---- egsft  ----f--- fix   -----rrr fixrg
//  1 -wwwffff  -www---- opw    ----ffff fine
struct VMEM_AVBDF_OP {
    struct {
        unsigned char fixrg : 3;
        unsigned char fix : 1;
        unsigned char egsft : 2;
        unsigned char unused : 2;
    } w0;
    struct {
        unsigned char fine : 4;
        unsigned char opw : 3;
        unsigned char unused : 1;
    } w1;
};
static_assert(sizeof(VMEM_AVBDF_OP) == 2);

struct VMEM_AVBDF {          // 11 bytes: op[4] at 0..7, then rev, fcpitch, fcampli
    VMEM_AVBDF_OP op[4];
    char rev, fcpitch, fcampli;
};
static_assert(sizeof(VMEM_AVBDF) == 11);

struct VMEM_VOICE {          // one packed voice slot, 128 bytes
    VMEM_VBDF vbdf;          // bytes 0..72
    VMEM_AVBDF avbdf;        // bytes 73..83
    char dummy[44];          // bytes 84..127, never read or written
};
static_assert(sizeof(VMEM_VOICE) == 128);

struct VMEM {                // the 32 voice slots, slot 0 first: 4096 bytes
    VMEM_VOICE vmem[32];
};
static_assert(sizeof(VMEM) == 4096);

struct VMEM_BANK {           // a voice bank as a bank file holds it: 4104 bytes
    char magic[6];           // frame head, kept as read (0 in a new bank)
    VMEM vmem;               // bytes 6..4101
    char magic2[2];          // frame tail, kept as read
};
static_assert(sizeof(VMEM_BANK) == 4104);

//
// Performance records.
//

struct PCED_INSTR {          // one instrument of a performance, 12 bytes
    char Notes;              // 0..8 notes this instrument may play at once
    char VoiceH;             // 0..1 voice number / 128
    char VoiceL;             // 0..127 voice number % 128
    char Chanel;             // 0..16 receive channel, 16 = omni
    char LimitL;             // 0..127 lowest key, MIDI note
    char LimitH;             // 0..127 highest key
    char Detune;             // 0..14, 7 = none
    char Nshift;             // 0..48 note shift, 24 = none
    char Volume;             // 0..99
    char Out;                // 0..3 off, I, II, I+II
    char LFO;                // 0..3 off, LFO 1, LFO 2, vibrato
    char uTune;              // 0, 1 micro tuning on
};
static_assert(sizeof(PCED_INSTR) == 12);

struct PCED {                // performance edit buffer, 110 bytes, parameter group 0x10
    PCED_INSTR i[8];         // instrument k at 12 * k
    char uTuneTable;         // 0..12 octave, full, eleven presets
    char Assign;             // 0 normal, 1 alternate
    char Effect;             // 0..3 off, delay, pan, chord
    char uTuneKey;           // 0..11 key C..B
    char PerfName[10];       // exactly 10 characters, blank padded
};
static_assert(sizeof(PCED) == 110);

// PMEM_INSTR, 8 bytes
//  0 -oovnnnn  -oo----- Out    ---v---- VoiceH   ----nnnn Notes
//  1 VoiceL
//  2 -llccccc  -ll----- LFO    ---ccccc Chanel
//  3 LimitL  4 LimitH  5 Detune
//  6 -ussssss  -u------ uTune  --ssssss Nshift
//  7 Volume
struct PMEM_INSTR {
    struct {
        unsigned char Notes : 4;
        unsigned char VoiceH : 1;
        unsigned char Out : 2;
        unsigned char unused : 1;
    } w0;
    char VoiceL;
    struct {
        unsigned char Chanel : 5;
        unsigned char LFO : 2;
        unsigned char unused : 1;
    } w2;
    char LimitL, LimitH, Detune;
    struct {
        unsigned char Nshift : 6;
        unsigned char uTune : 1;
        unsigned char unused : 1;
    } w6;
    char Volume;
};
static_assert(sizeof(PMEM_INSTR) == 8);

// PMEM_PERF, 76 bytes
//  0..63 i[8]   64 uTuneTable
// 65 -kkkkeea  -kkkk--- uTuneKey   -----ee- Effect   -------a Assign
// 66..75 PerfName
struct PMEM_PERF {
    PMEM_INSTR i[8];
    char uTuneTable;
    struct {
        unsigned char Assign : 1;
        unsigned char Effect : 2;
        unsigned char uTuneKey : 4;
        unsigned char unused : 1;
    } w65;
    char PerfName[10];
};
static_assert(sizeof(PMEM_PERF) == 76);

constexpr int NUMPERFS = 32;

struct PMEM {                // the 32 performance memories, 2432 bytes
    PMEM_PERF p[NUMPERFS];
};
static_assert(sizeof(PMEM) == 2432);

//
// Effect and system setup records.
//

struct EFF_CHORD {           // the four notes of one key's chord, 24 = the key itself
    char note[4];            // 0..48 semitones from the key, biased by 24
};
static_assert(sizeof(EFF_CHORD) == 4);

struct EFFBD {               // effect setup, 55 bytes, parameter group 0x107C
    char ef1t;               // 0..127 delay time                  (parameter 0)
    char ef1p;               // 0..48 delay pitch shift, 24 = none (parameter 1)
    char ef1f;               // 0..7 delay feedback                (parameter 2)
    char ef1l;               // 0..99 delay level                  (parameter 3)
    char ef2s;               // 0..2 pan select: LFO, velocity, note (sent as parameter 5)
    char ef2d;               // 0..1 pan direction: I>II, II>I       (sent as parameter 4)
    char ef2r;               // 0..99 pan range                    (parameter 6)
    EFF_CHORD chord_key[12]; // chords for C, C#, D, D#, E, F, F#, G, G#, A, B flat, B
};
static_assert(sizeof(EFFBD) == 55);

struct EFFBNK {              // one effect bank slot, 65 bytes
    EFFBD eff;
    char EffName[10];        // up to 10 characters; a shorter name ends with a zero byte
};
static_assert(sizeof(EFFBNK) == 65);

struct SYSBD {               // system setup, 27 bytes, parameter group 0x107B
    char tune;               // 0..127 master tune in 100/64 cent, 64 = centre
    char midbch;             // 0..16 receive channel, 16 = omni
    char midtch;             // 0..15 transmit channel
    char pcinf;              // 0..2 program change: off, common, individual
    char coinf;              // 0..18 control change: off, normal, channels 1..16, omni
    char pbsw;               // 0..18 pitch bend, same scale as coinf
    char notesw;             // 0..2 notes: all, odd, even
    char sysavl;             // 0, 1 system exclusive enabled
    char mlock;              // 0, 1 memory protection
    char cmbin;              // 0, 1 combine mode
    char at;                 // 0, 1 after touch
    char id[16];             // greeting text, no terminator
};
static_assert(sizeof(SYSBD) == 27);

//
// Parameter groups of the parameter-change messages.
//
constexpr int GROUP_VCED = 0x12;
constexpr int GROUP_ACED = 0x13;
constexpr int GROUP_PCED = 0x10;
constexpr int GROUP_SYSBD = 0x107B;
constexpr int GROUP_EFFBD = 0x107C;

// What the last dump request got back, for the message that explains a
// receive that failed.
enum class AnswerSeen : char {
    Accepted,      // the answer asked for
    NotAsked,      // the request could not be sent (or no memory for the answer)
    Nothing,       // no message began in time
    OtherDevice,   // the answer asked for, whole and right, but from another device number
    Damaged,       // a message came, but not the answer asked for
    CutOff,        // an answer began, then no more of it came before its end
};

//
// The MIDI link to the TX81Z. Every transfer returns 0 when done and -1 when
// it failed; nothing here shows a message, the callers report.
//
class Tx81zMidi {
public:
    // Reads MIDIchanel (0..16, default 1) and MPUtrack (1..8, default 8) of
    // [Wexo], each minus 1; a value outside its range counts as missing.
    // Sets the interface's ports from PortMPU as well.
    Tx81zMidi();

    char AskChanel() const;            // device number 0..15, -1 = OFF
    // A new device number; the last answer, if any, was on the old one.
    void ConfigChanel(char Init_chanel);
    char AskMPUtrack() const;                // MPU-401 track 0..7
    void ConfigMPUtrack(char Init_track);

    // MPU-401 housekeeping (driver level, uses no member).
    void ResetMPU();
    void TestMPU(char* ver, char* rev);   // 0xFF, 0xFF when no interface answers

    // Sends the first (or only) part of a System Exclusive message: drains the
    // interface, switches SysEx forwarding on and announces a system message.
    int SndExcl(const char* Buf, int Len);
    // Sends a whole System Exclusive message right after one sent by SndExcl,
    // in a run of messages no answer comes between (parameter changes): it is
    // announced as a system message without draining the interface again.
    int SndExclFollowing(const char* Buf, int Len);
    // Sends further bytes of the message begun by SndExcl. Bytes of 0x80 and
    // up other than 0xF7 (the end) go out as their low 7 bits, here and after
    // the start byte in SndExcl: inside the message they would be MIDI status.
    int SndData(const char* Buf, int Len);
    // Receives one System Exclusive message of exactly Len bytes into Buf
    // (Len >= 1). Bytes before 0xF0 are skipped; a 0xF0 inside the message
    // starts it again, any other byte of 0x80 and up but 0xF7 breaks it off and
    // the wait for a start goes on. -1 when no whole message has begun within
    // 1001 reads or 1001 read time-outs' worth of polls, or a byte times out.
    // A message not ending in 0xF7 at Len resets the interface but still
    // returns 0: the caller's checks reject it.
    int RcvExcl(char* Buf, int Len);

    // Yamaha checksum: (-sum) & 0x7F.
    char CheckSum(const char* Buf, unsigned len) const;
    char CheckSum(const char* Buf1, unsigned len1, const char* Buf2, unsigned len2) const;

    // Numbered dump with format number ident; named dump with a 10-character name.
    // Name and data go out as their low 7 bits (a 0xF7 among them too), and
    // the checksum is that of what went out; Buf itself is not changed.
    int SndPatch(const char* Buf, int len, int ident);
    int SndPatch(const char* Buf, int BufLen, const char* Ident);
    // Requests a dump and accepts only an answer whose every frame byte,
    // count and checksum match; on any failure Buf is left untouched.
    int GetPatch(char* Buf, int BufLen, int Ident);
    int GetPatch(char* Buf, int BufLen, const char* Ident);
    // What the last GetPatch got back (Accepted before the first), and for
    // OtherDevice the device number 0..15 that answer carried in byte 2.
    AnswerSeen AskLastAnswer() const;
    int AskAnsweringDevice() const;
    // For CutOff: the bytes of the answer that came, and the bytes it should have had.
    int AskAnswerBytesCome() const;
    int AskAnswerBytesWanted() const;
    // Whether a dump request was made since the interface or the device
    // number last changed; ForgetAnswer starts again as not asked.
    bool AskedSinceLinkChanged() const;
    void ForgetAnswer();

    // Dump files hold the bare record bytes. A file shorter than Len fails
    // and leaves Buf exactly as it was; a longer one gives its first Len bytes.
    // A write goes to a new copy beside the file, renamed into place: a write
    // that fails leaves the file as it was.
    int PatchToFile(const char* Fname, const char* Buf, int Len);
    int PatchFromFile(const char* Fname, char* Buf, int Len);

    int SndPatch(const VCED* v);
    int GetPatch(VCED* v);
    int SndPatch(const ACED* a);
    int GetPatch(ACED* a);
    int SndPatch(const VMEM* m);
    int GetPatch(VMEM* m);
    int SndPatch(const PCED* p);
    int GetPatch(PCED* p);
    int SndPatch(const PMEM* m);
    int GetPatch(PMEM* m);
    int SndPatch(const EFFBD* e);
    int GetPatch(EFFBD* e);
    int SndPatch(const SYSBD* s);
    int GetPatch(SYSBD* s);

    int PatchToFile(const char* Fname, VCED* Buf);
    int PatchFromFile(const char* Fname, VCED* Buf);
    int PatchToFile(const char* Fname, ACED* Buf);
    int PatchFromFile(const char* Fname, ACED* Buf);
    int PatchToFile(const char* Fname, PCED* Buf);
    int PatchFromFile(const char* Fname, PCED* Buf);
    int PatchToFile(const char* Fname, EFFBD* Buf);
    int PatchFromFile(const char* Fname, EFFBD* Buf);
    int PatchToFile(const char* Fname, SYSBD* Buf);
    int PatchFromFile(const char* Fname, SYSBD* Buf);

    char chanel;             // device number 0..15, -1 = OFF
    char MPUtrack;           // MPU-401 track 0..7

private:
    // Keeps what a request got back: accepted, or why not. received: RcvExcl
    // gave a whole message; fits: that message is the dump asked for but for
    // its device number, byte 2.
    int KeepAnswer(const char* answer, int size, bool asked, bool received, bool fits);

    AnswerSeen lastAnswer = AnswerSeen::Accepted;
    char answeringDevice = 0;
    int cutOffAt = 0;       // the bytes of the last message RcvExcl began that came before a time-out; 0 for none
    int answerWanted = 0;   // the bytes of the last answer asked for
    bool askedSinceLinkChanged = false;

    // Sends record bytes inside a message: each as its low 7 bits.
    int SndSeven(const char* Buf, int Len);
    // 0 once the interface has passed on what it was given, -1 when it could not.
    int SentOn();
    // Keeps what a dump request brought (result 0: a whole answer) and tells LinkChanged; returns result.
    int Answered(int result);
};

// The one link object, created by the main window.
extern Tx81zMidi* midi;
// Called after every dump request and every change of the device number,
// so that what shows the link to the musician can follow; null: nothing does.
extern void (*LinkChanged)();

// Dump identities.
constexpr int VCED_FORMAT = 3;
constexpr int VMEM_FORMAT = 4;
constexpr const char* ACED_NAME = "LM  8976AE";
constexpr const char* PCED_NAME = "LM  8976PE";
constexpr const char* PMEM_NAME = "LM  8976PM";
constexpr const char* EFFBD_NAME = "LM  8976S2";
constexpr const char* SYSBD_NAME = "LM  8976S0";

//
// One synth parameter (group, number) and the sending of a new value for it
// through midi. A failed send shows "SndData Parameter" through SendProblem.
//
class MidiParam {
public:
    MidiParam(char InitParam, int InitGroup);
    void NewParamNum(char InitParam);
    // One message: value & 0x7F to ParamId; a group above 127 goes out as two bytes.
    void SendParam(char value);
    // That message, into message (8 bytes at most); its length.
    int FormatParam(char value, char (&message)[8]) const;
    // Two one-byte-group messages: value1 to ParamId, then value2 to ParamId + 1.
    void SendParam(char value1, char value2);

    char ParamId;
    int GroupId;
};
