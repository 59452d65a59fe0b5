// The three librarians put back as at program start: bank, entry, file name, state and comments.
#pragma once
#include <cstring>

#include "tx81zbke.h"
#include "tx81zbkp.h"
#include "tx81zbkv.h"
#include "tx81zcmt.h"

inline void ResetVoiceLibrarian()
{
    using namespace voice_librarian;
    vmem_bnk = VMEM_BANK{};
    curr_voice = 0;
    MyFileName[0] = '\0';
    bank_state = BankFileState{};
    delete cmt;
    cmt = nullptr;
}

inline void ResetPerfLibrarian()
{
    using namespace perf_librarian;
    pmem_bnk = PMEM{};
    curr_perf = 0;
    MyFileName[0] = '\0';
    bank_state = BankFileState{};
    delete cmt;
    cmt = nullptr;
}

inline void ResetEffectLibrarian()
{
    using namespace effect_librarian;
    std::memset(eff_bnk, 0, sizeof eff_bnk);
    curr_eff = 0;
    MyFileName[0] = '\0';
    bank_state = BankFileState{};
    delete cmt;
    cmt = nullptr;
}
