// Voice bank conversions between a packed bank slot and the edit records, the new bank, and the voice librarian's operations.
#include "tx81zbkv.h"

#include <cstddef>
#include <cstring>

#include "bank_transfer.h"
#include "edit_session.h"
#include "problem.h"
#include "tx81zrvd.h"

namespace {

// The voice every slot of a new bank holds ("INIT VOICE"): all fields 0 but
// these, the additional part included.
constexpr VCED_OP NEW_OPERATOR = {.ar = 31, .d1r = 31, .d2r = 0, .rr = 15, .d1l = 15, .ls = 0, .rs = 0,
                                  .ebs = 0, .ame = 0, .kvs = 0, .out = 90, .freq = 4, .det = 3};  // ratio 1.00

constexpr VCED new_bank_voice()
{
    VCED v{};
    for (VCED_OP& op : v.op)
        op = NEW_OPERATOR;
    v.alg = 1;  // "ALG 2"
    v.lfs = 35;
    v.pms = 6;
    v.trps = 24;
    v.pbr = 4;
    v.fcvol = 40;
    v.mwpitch = 50;
    constexpr char name[] = "INIT VOICE";
    for (int c = 0; c < 10; ++c)
        v.voicename[c] = name[c];
    return v;
}

constexpr VCED NEW_BANK_VCED = new_bank_voice();
constexpr ACED NEW_BANK_ACED = {};

void unpack_operator(VCED_OP& e, ACED_OP& a, const VMEM_VBDF_OP& p, const VMEM_AVBDF_OP& pa)
{
    e.ar = p.ar;
    e.d1r = p.d1r;
    e.d2r = p.d2r;
    e.rr = p.rr;
    e.d1l = p.d1l;
    e.ls = p.ls;
    e.rs = p.w9.rs;
    e.ebs = p.w6.ebs;
    e.ame = p.w6.ame;
    e.kvs = p.w6.kvs;
    e.out = p.out;
    e.freq = p.freq;
    e.det = p.w9.det;

    a.fix = pa.w0.fix;
    a.fixrg = pa.w0.fixrg;
    a.fine = pa.w1.fine;
    a.opw = pa.w1.opw;
    a.egsft = pa.w0.egsft;
}

// Each packed field gets its value cut to the field's width; assigning a bit
// field changes only its own bits, so the bits no field owns stay as they were.
void pack_operator(VMEM_VBDF_OP& p, VMEM_AVBDF_OP& pa, const VCED_OP& e, const ACED_OP& a)
{
    p.ar = e.ar;
    p.d1r = e.d1r;
    p.d2r = e.d2r;
    p.rr = e.rr;
    p.d1l = e.d1l;
    p.ls = e.ls;
    p.w6.kvs = e.kvs & 0x07;
    p.w6.ebs = e.ebs & 0x07;
    p.w6.ame = e.ame & 0x01;
    p.out = e.out;
    p.freq = e.freq;
    p.w9.det = e.det & 0x07;
    p.w9.rs = e.rs & 0x03;

    pa.w0.fixrg = a.fixrg & 0x07;
    pa.w0.fix = a.fix & 0x01;
    pa.w0.egsft = a.egsft & 0x03;
    pa.w1.fine = a.fine & 0x0F;
    pa.w1.opw = a.opw & 0x07;
}

}  // namespace

namespace {

void UnpackVoice(const VMEM_VOICE& slot, VCED* vb, ACED* ab)
{
    const VMEM_VBDF& p = slot.vbdf;
    const VMEM_AVBDF& pa = slot.avbdf;

    for (int k = 0; k < 4; ++k)
        unpack_operator(vb->op[k], ab->op[k], p.op[k], pa.op[k]);

    vb->alg = p.w40.alg;
    vb->fbl = p.w40.fbl;
    vb->lfs = p.lfs;
    vb->lfd = p.lfd;
    vb->pmd = p.pmd;
    vb->amd = p.amd;
    vb->sy = p.w40.sy;
    vb->lfw = p.w45.lfw;
    vb->pms = p.w45.pms;
    vb->ams = p.w45.ams;
    vb->trps = p.trps;
    vb->mo = p.w48.mo;
    vb->pbr = p.pbr;
    vb->ftp = p.w48.ftp;
    vb->port = p.port;
    vb->fcvol = p.fcvol;
    vb->su = p.w48.su;
    vb->po = p.w48.po;
    vb->ch = p.w48.ch;
    vb->mwpitch = p.mwpitch;
    vb->mwampli = p.mwampli;
    vb->bcpitch = p.bcpitch;
    vb->bcampli = p.bcampli;
    vb->bcpbias = p.bcpbias;
    vb->bcebias = p.bcebias;
    std::memcpy(vb->voicename, p.voicename, sizeof vb->voicename);
    std::memcpy(vb->dx21_only, p.dx21_only, sizeof vb->dx21_only);

    ab->rev = pa.rev;
    ab->fcpitch = pa.fcpitch;
    ab->fcampli = pa.fcampli;
}

}  // namespace

void Vmem2VbAb(unsigned ix, VCED* vb, ACED* ab, const VMEM_BANK* vm)
{
    UnpackVoice(vm->vmem.vmem[ix], vb, ab);
}

bool SameVoice(const VMEM& a, const VMEM& b, unsigned ix)
{
    VCED va{}, vb{};
    ACED aa{}, ab{};
    UnpackVoice(a.vmem[ix], &va, &aa);
    UnpackVoice(b.vmem[ix], &vb, &ab);
    return std::memcmp(&va, &vb, offsetof(VCED, dx21_only)) == 0 && std::memcmp(&aa, &ab, sizeof aa) == 0;
}

void VbAb2Vmem(unsigned ix, VMEM_BANK* vm, const VCED* vb, const ACED* ab)
{
    VMEM_VBDF& p = vm->vmem.vmem[ix].vbdf;
    VMEM_AVBDF& pa = vm->vmem.vmem[ix].avbdf;

    for (int k = 0; k < 4; ++k)
        pack_operator(p.op[k], pa.op[k], vb->op[k], ab->op[k]);

    p.w40.alg = vb->alg & 0x07;
    p.w40.fbl = vb->fbl & 0x07;
    p.w40.sy = vb->sy & 0x01;
    p.lfs = vb->lfs;
    p.lfd = vb->lfd;
    p.pmd = vb->pmd;
    p.amd = vb->amd;
    p.w45.lfw = vb->lfw & 0x03;
    p.w45.ams = vb->ams & 0x03;
    p.w45.pms = vb->pms & 0x07;
    p.trps = vb->trps;
    p.pbr = vb->pbr;
    p.w48.ftp = vb->ftp & 0x01;
    p.w48.po = vb->po & 0x01;
    p.w48.su = vb->su & 0x01;
    p.w48.mo = vb->mo & 0x01;
    p.w48.ch = vb->ch & 0x01;
    p.port = vb->port;
    p.fcvol = vb->fcvol;
    p.mwpitch = vb->mwpitch;
    p.mwampli = vb->mwampli;
    p.bcpitch = vb->bcpitch;
    p.bcampli = vb->bcampli;
    p.bcpbias = vb->bcpbias;
    p.bcebias = vb->bcebias;
    std::memcpy(p.voicename, vb->voicename, sizeof p.voicename);
    std::memcpy(p.dx21_only, vb->dx21_only, sizeof p.dx21_only);

    pa.rev = ab->rev;
    pa.fcpitch = ab->fcpitch;
    pa.fcampli = ab->fcampli;
}

void init_voice(VMEM_BANK* vmem_bnk)
{
    std::memset(vmem_bnk, 0, sizeof *vmem_bnk);
    VCED vb = NEW_BANK_VCED;
    ACED ab = NEW_BANK_ACED;
    for (unsigned ix = 0; ix < 32; ++ix)
        VbAb2Vmem(ix, vmem_bnk, &vb, &ab);
}

//
// The voice librarian: the voice bank described once for the operations all
// librarians share.
//
namespace voice_librarian {

VMEM_BANK vmem_bnk{};
int curr_voice = 0;
char MyFileName[BANK_PATH_SIZE] = "";
BankFileState bank_state{};
Comment32* cmt = nullptr;

namespace {

const char* VoiceName(int ix) { return vmem_bnk.vmem.vmem[ix].vbdf.voicename; }
void UnpackVoice(int ix) { Vmem2VbAb(static_cast<unsigned>(ix), vb0, ab0, &vmem_bnk); }

// The bank's voice to the edit buffer, its additional part first, as the editor sends a voice.
void AuditionVoice(int ix)
{
    VCED voice{};
    ACED additional{};
    Vmem2VbAb(static_cast<unsigned>(ix), &voice, &additional, &vmem_bnk);
    if (!midi || midi->SndPatch(&additional) < 0)
        SendProblem("SndPatch ACED");
    else if (midi->SndPatch(&voice) < 0)
        SendProblem("SndPatch VCED");
}

}  // namespace

const BankLibrary VOICE_LIBRARY = {
    .bank = reinterpret_cast<char*>(&vmem_bnk),
    .size = static_cast<int>(sizeof vmem_bnk),
    .kind = RecordKind::VoiceBank,
    .pattern = "*.VCE",
    .extension = ".VCE",
    .clearCaption = "REMOVE (=CLEAR) ALL VOICES FROM BANK?",
    .kindName = "voice",
    .fileName = MyFileName,
    .comments = &cmt,
    .current = &curr_voice,
    .EntryName = VoiceName,
    .Unpack = UnpackVoice,
    .ListDialog = READVCEDLG,
    .state = &bank_state,
    .Audition = AuditionVoice,
    .SendBack = SendEditedRecord,
};

void AllocComment() { ::AllocComment(VOICE_LIBRARY); }
void AllocComment(const char* fname) { ::AllocComment(VOICE_LIBRARY, fname); }

}  // namespace voice_librarian

namespace {

using namespace voice_librarian;

void StoreCurrentVoice(const VCED* vb, const ACED* ab)
{
    if (curr_voice >= 0 && curr_voice < BANK_ENTRIES)
        VbAb2Vmem(static_cast<unsigned>(curr_voice), &vmem_bnk, vb, ab);
    BankChanged(VOICE_LIBRARY);
}

}  // namespace

int CreateBankFile(HWND hDlg, VCED* vb, ACED* ab)
{
    if (!MaySetBankAside(VOICE_LIBRARY, hDlg) || !ConfirmNewBank(VOICE_LIBRARY))
        return 2;
    init_voice(&vmem_bnk);
    BankReplaced(VOICE_LIBRARY);
    ReadVoiceFromBankFile(hDlg, vb, ab);
    return 1;
}

int ReadBankFile(HWND hDlg, VCED* vb, ACED* ab)
{
    vb0 = vb;
    ab0 = ab;
    return OpenBankFile(VOICE_LIBRARY, hDlg);
}

int ReceiveBankFile(HWND hDlg, VCED* vb, ACED* ab)
{
    if (!MaySetBankAside(VOICE_LIBRARY, hDlg))
        return 2;
    if (!midi || midi->GetPatch(&vmem_bnk.vmem) != 0) {
        ReceiveProblem("Cannot receive bank file");
        return 2;
    }
    BankReplaced(VOICE_LIBRARY);
    return ReadVoiceFromBankFile(hDlg, vb, ab);
}

int ReadVoiceFromBankFile(HWND hDlg, VCED* vb, ACED* ab)
{
    vb0 = vb;
    ab0 = ab;
    return RunBankList(VOICE_LIBRARY, hDlg);
}

void WriteVoiceToBankFile(HWND, const VCED* vb, const ACED* ab) { StoreCurrentVoice(vb, ab); }

void WriteToAnotherBankFile(HWND hDlg, const VCED* vb, const ACED* ab)
{
    StoreCurrentVoice(vb, ab);
    SaveBankAs(VOICE_LIBRARY, hDlg);
}

void WriteBankFile(HWND hDlg, const VCED* vb, const ACED* ab)
{
    StoreCurrentVoice(vb, ab);
    SaveBank(VOICE_LIBRARY, hDlg);
}

void CloseVoiceBankFile() { CloseBank(VOICE_LIBRARY); }

namespace {

bool SameSentVoice(const char* sent, const char* back, int ix)
{
    return SameVoice(*reinterpret_cast<const VMEM*>(sent), *reinterpret_cast<const VMEM*>(back),
                     static_cast<unsigned>(ix));
}

}  // namespace

int SendBankFile(HWND, VCED*, ACED*)
{
    const BankDump dump = {.kind = InstrumentBank::Voices,
                           .bytes = reinterpret_cast<char*>(&vmem_bnk.vmem),
                           .size = static_cast<int>(sizeof vmem_bnk.vmem),
                           .format = VMEM_FORMAT,
                           .name = nullptr,
                           .stored = BANK_ENTRIES,
                           .SameEntry = SameSentVoice};
    return SendBank(dump);
}
