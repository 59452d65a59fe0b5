// The voice, performance and effect editors' Library: the window opened on their kind, what it hands back taken into their records or their librarian.
#include "library_hosts.h"

#include <cstring>

#include "edit_session.h"
#include "library_banks.h"
#include "library_window.h"
#include "tx81zbkp.h"
#include "tx81zbkv.h"

int VoiceEditorLibrary(HWND hDlg, VCED* vb, ACED* ab)
{
    LibraryHost host;
    host.opens[static_cast<int>(LibraryKind::Voice)] = true;
    host.firstKind = LibraryKind::Voice;
    host.SendBack = SendEditedRecord;
    const LibraryOutcome outcome = RunLibraryWindow(hDlg, host);
    switch (outcome.what) {
    case LibraryOutcome::What::Open:
        if (outcome.kind != LibraryKind::Voice || outcome.record.size() != sizeof *vb + sizeof *ab)
            return 2;
        std::memcpy(vb, outcome.record.data(), sizeof *vb);
        std::memcpy(ab, outcome.record.data() + sizeof *vb, sizeof *ab);
        return 1;
    case LibraryOutcome::What::NewBank:
        if (outcome.kind != LibraryKind::Voice || !TakeVoiceBank(hDlg, outcome.bank))
            return 2;
        return ReadVoiceFromBankFile(hDlg, vb, ab);
    case LibraryOutcome::What::Nothing: break;
    }
    return 2;
}

int PerfEditorLibrary(HWND hDlg, PCED* pb)
{
    LibraryHost host;
    host.opens[static_cast<int>(LibraryKind::Performance)] = true;
    host.firstKind = LibraryKind::Performance;
    host.SendBack = SendEditedRecord;
    const LibraryOutcome outcome = RunLibraryWindow(hDlg, host);
    switch (outcome.what) {
    case LibraryOutcome::What::Open:
        if (outcome.kind != LibraryKind::Performance || outcome.record.size() != sizeof *pb)
            return 2;
        std::memcpy(pb, outcome.record.data(), sizeof *pb);
        return 1;
    case LibraryOutcome::What::NewBank:
        if (outcome.kind != LibraryKind::Performance || !TakePerformanceBank(hDlg, outcome.bank))
            return 2;
        return ReadPerfFromBankFile(hDlg, pb);
    case LibraryOutcome::What::Nothing: break;
    }
    return 2;
}

int EffectEditorLibrary(HWND hDlg, EFFBD* ef)
{
    LibraryHost host;
    host.opens[static_cast<int>(LibraryKind::Effect)] = true;
    host.firstKind = LibraryKind::Effect;
    host.SendBack = SendEditedRecord;
    const LibraryOutcome outcome = RunLibraryWindow(hDlg, host);
    if (outcome.what != LibraryOutcome::What::Open || outcome.kind != LibraryKind::Effect
        || outcome.record.size() < sizeof *ef)
        return 2;
    std::memcpy(ef, outcome.record.data(), sizeof *ef);   // the effect; its name is a bank entry's
    return 1;
}
