// The Library from the main window: the record chosen handed to its editor through the editor's own dump file.
#include "library_command.h"

#include <cstring>

#include "library_banks.h"
#include "library_window.h"
#include "microtune_editor.h"
#include "tx81zbkp.h"
#include "tx81zbkv.h"
#include "tx81zeff.h"
#include "tx81zpe1.h"
#include "tx81zvp1.h"
#include "wcl.h"

namespace {

void OpenRecord(HWND hWnd, const LibraryOutcome& outcome)
{
    const std::vector<std::uint8_t>& data = outcome.record;
    switch (outcome.kind) {
    case LibraryKind::Voice: {
        VCED voice{};
        ACED additional{};
        if (data.size() != sizeof voice + sizeof additional)
            return;
        std::memcpy(&voice, data.data(), sizeof voice);
        std::memcpy(&additional, data.data() + sizeof voice, sizeof additional);
        KeepVoiceForOpening(&voice, &additional);
        ModalDialog("VOICE1", VOICE_PAGE1, hWnd);
        break;
    }
    case LibraryKind::Performance: {
        PCED performance{};
        if (data.size() != sizeof performance)
            return;
        std::memcpy(&performance, data.data(), sizeof performance);
        KeepPerfForOpening(&performance);
        ModalDialog("PERF1", PERF_PAGE1, hWnd);
        break;
    }
    case LibraryKind::Effect: {
        EFFBD effect{};
        if (data.size() < sizeof effect)
            return;
        std::memcpy(&effect, data.data(), sizeof effect);
        KeepEffectForOpening(&effect);
        ShowEffectEditor(hWnd);
        break;
    }
    case LibraryKind::OctaveTuning:
    case LibraryKind::FullTuning:
        KeepMicroTableForOpening(data.data(), data.size());
        ShowMicroTuneEditor(hWnd);
        break;
    }
}

void OpenNewBank(HWND hWnd, const LibraryOutcome& outcome)
{
    if (outcome.kind == LibraryKind::Voice) {
        if (!TakeVoiceBank(hWnd, outcome.bank))
            return;
        VCED voice = vb;
        ACED additional = ab;
        if (ReadVoiceFromBankFile(hWnd, &voice, &additional) == 1)
            KeepVoiceForOpening(&voice, &additional);
        ModalDialog("VOICE1", VOICE_PAGE1, hWnd);
    } else if (outcome.kind == LibraryKind::Performance) {
        if (!TakePerformanceBank(hWnd, outcome.bank))
            return;
        PCED performance = p;
        if (ReadPerfFromBankFile(hWnd, &performance) == 1)
            KeepPerfForOpening(&performance);
        ModalDialog("PERF1", PERF_PAGE1, hWnd);
    }
}

}  // namespace

void MainWindowLibrary(HWND hWnd)
{
    LibraryHost host;
    for (bool& opens : host.opens)
        opens = true;
    const LibraryOutcome outcome = RunLibraryWindow(hWnd, host);
    if (outcome.what == LibraryOutcome::What::Open)
        OpenRecord(hWnd, outcome);
    else if (outcome.what == LibraryOutcome::What::NewBank)
        OpenNewBank(hWnd, outcome);
}
