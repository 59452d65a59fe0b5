// Putting picked records into a librarian's bank with the librarian's own conversions.
#include "library_banks.h"

#include <cstring>

#include "bank_library.h"
#include "tx81zbkp.h"
#include "tx81zbkv.h"

bool TakeVoiceBank(HWND hDlg, const std::vector<std::vector<std::uint8_t>>& voices)
{
    using namespace voice_librarian;
    if (voices.empty() || voices.size() > BANK_ENTRIES || !MaySetBankAside(VOICE_LIBRARY, hDlg))
        return false;
    init_voice(&vmem_bnk);
    for (std::size_t k = 0; k < voices.size(); ++k) {
        VCED voice{};
        ACED additional{};
        if (voices[k].size() != sizeof voice + sizeof additional)
            continue;
        std::memcpy(&voice, voices[k].data(), sizeof voice);
        std::memcpy(&additional, voices[k].data() + sizeof voice, sizeof additional);
        VbAb2Vmem(static_cast<unsigned>(k), &vmem_bnk, &voice, &additional);
    }
    BankReplaced(VOICE_LIBRARY);
    curr_voice = 0;
    BankChanged(VOICE_LIBRARY);
    return true;
}

bool TakePerformanceBank(HWND hDlg, const std::vector<std::vector<std::uint8_t>>& performances)
{
    using namespace perf_librarian;
    if (performances.empty() || performances.size() > BANK_ENTRIES || !MaySetBankAside(PERF_LIBRARY, hDlg))
        return false;
    init_perf(&pmem_bnk);
    for (std::size_t k = 0; k < performances.size(); ++k) {
        PCED performance{};
        if (performances[k].size() != sizeof performance)
            continue;
        std::memcpy(&performance, performances[k].data(), sizeof performance);
        Pced2Pmem(static_cast<unsigned>(k), &pmem_bnk, &performance);
    }
    BankReplaced(PERF_LIBRARY);
    curr_perf = 0;
    BankChanged(PERF_LIBRARY);
    return true;
}
