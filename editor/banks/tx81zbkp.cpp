// Performance bank conversions between a packed bank slot and the edit record, the default bank, and the performance librarian.
#include "tx81zbkp.h"

#include <cstring>

#include "bank_transfer.h"
#include "edit_session.h"
#include "problem.h"

namespace {

constexpr int NUM_INSTRUMENTS = 8;

// The performance every slot of the default bank holds: instrument k plays
// voice I01 + k, receives on MIDI channel k + 1 and sounds on both outputs.
constexpr PCED default_performance()
{
    PCED p{};
    for (int k = 0; k < NUM_INSTRUMENTS; ++k) {
        p.i[k] = PCED_INSTR{.Notes = 1, .VoiceH = 0, .VoiceL = static_cast<char>(k),
                            .Chanel = static_cast<char>(k), .LimitL = 0, .LimitH = 127,
                            .Detune = 7, .Nshift = 24, .Volume = 99, .Out = 3, .LFO = 1, .uTune = 0};
    }
    constexpr char name[] = "INIT-INIT!";
    for (int c = 0; c < 10; ++c)
        p.PerfName[c] = name[c];
    return p;  // uTuneTable, Assign, Effect and uTuneKey stay 0
}

constexpr PCED DEFAULT_PCED = default_performance();

void unpack_instrument(PCED_INSTR& e, const PMEM_INSTR& p)
{
    e.Notes = p.w0.Notes;
    e.VoiceH = p.w0.VoiceH;
    e.VoiceL = p.VoiceL;
    e.Chanel = p.w2.Chanel;
    e.LimitL = p.LimitL;
    e.LimitH = p.LimitH;
    e.Detune = p.Detune;
    e.Nshift = p.w6.Nshift;
    e.Volume = p.Volume;
    e.Out = p.w0.Out;
    e.LFO = p.w2.LFO;
    e.uTune = p.w6.uTune;
}

// Each packed field gets its value cut to the field's width; assigning a bit
// field changes only its own bits, so bit 7 keeps what the bank held.
void pack_instrument(PMEM_INSTR& p, const PCED_INSTR& e)
{
    p.w0.Notes = e.Notes & 0x0F;
    p.w0.VoiceH = e.VoiceH & 0x01;
    p.w0.Out = e.Out & 0x03;
    p.VoiceL = e.VoiceL;
    p.w2.Chanel = e.Chanel & 0x1F;
    p.w2.LFO = e.LFO & 0x03;
    p.LimitL = e.LimitL;
    p.LimitH = e.LimitH;
    p.Detune = e.Detune;
    p.w6.Nshift = e.Nshift & 0x3F;
    p.w6.uTune = e.uTune & 0x01;
    p.Volume = e.Volume;
}

}  // namespace

namespace {

void UnpackSlot(const PMEM_PERF& p, PCED* pced)
{
    for (int k = 0; k < NUM_INSTRUMENTS; ++k)
        unpack_instrument(pced->i[k], p.i[k]);
    pced->uTuneTable = p.uTuneTable;
    pced->Assign = p.w65.Assign;
    pced->Effect = p.w65.Effect;
    pced->uTuneKey = p.w65.uTuneKey;
    std::memcpy(pced->PerfName, p.PerfName, sizeof pced->PerfName);
}

}  // namespace

void Pmem2Pced(unsigned ix, PCED* pced, const PMEM* pmem)
{
    UnpackSlot(pmem->p[ix], pced);
}

bool SamePerf(const PMEM& a, const PMEM& b, unsigned ix)
{
    PCED pa{}, pb{};
    UnpackSlot(a.p[ix], &pa);
    UnpackSlot(b.p[ix], &pb);
    return std::memcmp(&pa, &pb, sizeof pa) == 0;
}

void Pced2Pmem(unsigned ix, PMEM* pmem, const PCED* pced)
{
    PMEM_PERF& p = pmem->p[ix];
    for (int k = 0; k < NUM_INSTRUMENTS; ++k)
        pack_instrument(p.i[k], pced->i[k]);
    p.uTuneTable = pced->uTuneTable;
    p.w65.Assign = pced->Assign & 0x01;
    p.w65.Effect = pced->Effect & 0x03;
    p.w65.uTuneKey = pced->uTuneKey & 0x0F;
    std::memcpy(p.PerfName, pced->PerfName, sizeof p.PerfName);
}

void init_perf(PMEM* pmem)
{
    PCED pced = DEFAULT_PCED;
    for (unsigned ix = 0; ix < NUMPERFS; ++ix)
        Pced2Pmem(ix, pmem, &pced);
}

//
// The performance librarian: the performance bank described once for the
// operations all librarians share.
//
namespace perf_librarian {

PMEM pmem_bnk{};
int curr_perf = 0;
char MyFileName[BANK_PATH_SIZE] = "";
BankFileState bank_state{};
Comment32* cmt = nullptr;
PCED* pb0 = nullptr;

namespace {

constexpr char NAMED_FORMAT = 0x7E;

const char* PerfName(int ix) { return pmem_bnk.p[ix].PerfName; }
void UnpackPerf(int ix) { Pmem2Pced(static_cast<unsigned>(ix), pb0, &pmem_bnk); }

// The bank's performance to the edit buffer; what the entry does not hold is the editor's.
void AuditionPerf(int ix)
{
    PCED record = pb0 ? *pb0 : PCED{};
    Pmem2Pced(static_cast<unsigned>(ix), &record, &pmem_bnk);
    if (!midi || midi->SndPatch(&record) < 0)
        SendProblem("SndPatch PCED");
}

}  // namespace

const BankLibrary PERF_LIBRARY = {
    .bank = reinterpret_cast<char*>(&pmem_bnk),
    .size = static_cast<int>(sizeof pmem_bnk),
    .kind = RecordKind::PerformanceBank,
    .pattern = "*.PRF",
    .extension = ".PRF",
    .clearCaption = "REMOVE (=CLEAR) ALL PERFORMANCES FROM BANK?",
    .kindName = "performance",
    .fileName = MyFileName,
    .comments = &cmt,
    .current = &curr_perf,
    .EntryName = PerfName,
    .Unpack = UnpackPerf,
    .ListDialog = READPERFDLG,
    .state = &bank_state,
    .listLabel = "&Performances:",
    .entryCommentLabel = "Performance &comment:",
    .Audition = AuditionPerf,
    .SendBack = SendEditedRecord,
};

void AllocComment() { ::AllocComment(PERF_LIBRARY); }
void AllocComment(const char* fname) { ::AllocComment(PERF_LIBRARY, fname); }

}  // namespace perf_librarian

namespace {

using namespace perf_librarian;

void StoreCurrentPerf(const PCED* pb)
{
    if (curr_perf >= 0 && curr_perf < BANK_ENTRIES)
        Pced2Pmem(static_cast<unsigned>(curr_perf), &pmem_bnk, pb);
    BankChanged(PERF_LIBRARY);
}

}  // namespace

int CreateBankFile(HWND hDlg, PCED* pb)
{
    if (!MaySetBankAside(PERF_LIBRARY, hDlg) || !ConfirmNewBank(PERF_LIBRARY))
        return 2;
    init_perf(&pmem_bnk);
    BankReplaced(PERF_LIBRARY);
    ReadPerfFromBankFile(hDlg, pb);
    return 1;
}

int ReadBankFile(HWND hDlg, PCED* pb)
{
    pb0 = pb;
    return OpenBankFile(PERF_LIBRARY, hDlg);
}

int ReceiveBankFile(HWND hDlg, PCED* pb)
{
    if (!MaySetBankAside(PERF_LIBRARY, hDlg))
        return 2;
    if (!midi || midi->GetPatch(&pmem_bnk) != 0) {
        ReceiveProblem("Cannot receive bank file");
        return 2;
    }
    BankReplaced(PERF_LIBRARY);
    return ReadPerfFromBankFile(hDlg, pb);
}

int ReadPerfFromBankFile(HWND hDlg, PCED* pb)
{
    pb0 = pb;
    return RunBankList(PERF_LIBRARY, hDlg);
}

void WritePerfToBankFile(HWND, const PCED* pb) { StoreCurrentPerf(pb); }

void WriteToAnotherBankFile(HWND hDlg, const PCED* pb)
{
    StoreCurrentPerf(pb);
    SaveBankAs(PERF_LIBRARY, hDlg);
}

void WriteBankFile(HWND hDlg, const PCED* pb)
{
    StoreCurrentPerf(pb);
    SaveBank(PERF_LIBRARY, hDlg);
}

void ClosePerfBankFile() { CloseBank(PERF_LIBRARY); }

namespace {

// The instrument has memories for performances 1..24 only.
constexpr int STORED_PERFORMANCES = 24;

bool SameSentPerf(const char* sent, const char* back, int ix)
{
    return SamePerf(*reinterpret_cast<const PMEM*>(sent), *reinterpret_cast<const PMEM*>(back),
                    static_cast<unsigned>(ix));
}

}  // namespace

int SendBankFile(HWND, PCED*)
{
    const BankDump dump = {.kind = InstrumentBank::Performances,
                           .bytes = reinterpret_cast<char*>(&pmem_bnk),
                           .size = static_cast<int>(sizeof pmem_bnk),
                           .format = NAMED_FORMAT,
                           .name = PMEM_NAME,
                           .stored = STORED_PERFORMANCES,
                           .SameEntry = SameSentPerf};
    return SendBank(dump);
}

BOOL READPERFDLG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    return BankListDialog(PERF_LIBRARY, hDlg, message, wParam, lParam);
}
