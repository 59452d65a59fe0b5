// Benchmark of the voice librarian: prints the time to open a bank file with comments up to the bank list, to open the last bank of a collection of 64, and to save a bank with comments.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "choose_bank.h"
#include "headless_backend.h"
#include "input.h"
#include "opendlg.h"
#include "tx81zbkv.h"
#include "tx81zcmt.h"
#include "window_manager.h"

namespace {

namespace fs = std::filesystem;
using namespace voice_librarian;

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

HWND Item(int id) { return GetDlgItem(GetActiveWindow(), id); }

// The musician's input for one Open Bank: the name typed, Open, then OK in the bank list.
void QueueOpenBank()
{
    HeadlessBackend& backend = TheHeadlessBackend();
    backend.queueInput([] { UserType(Item(FILE_DLG_NAME), "bench.vce"); });
    backend.queueInput([] { UserClick(Item(IDOK)); });
    backend.queueInput([] { UserClick(Item(IDOK)); });
}

// The same for a file of many banks: the question which one opens is answered with the last.
void QueueOpenLastBankOf(const char* file, int banks)
{
    HeadlessBackend& backend = TheHeadlessBackend();
    backend.queueInput([file] { UserType(Item(FILE_DLG_NAME), file); });
    backend.queueInput([] { UserClick(Item(IDOK)); });
    backend.queueInput([banks] { UserSelect(Item(ID_CHOOSE_BANK_LIST), banks - 1, false); });
    backend.queueInput([] { UserClick(Item(IDOK)); });
    backend.queueInput([] { UserClick(Item(IDOK)); });
}

template <typename Work> double MillisecondsPerRun(int runs, Work work)
{
    const double start = Seconds();
    for (int k = 0; k < runs; ++k)
        work();
    return (Seconds() - start) * 1e3 / runs;
}

} // namespace

int main()
{
    SetBackend(&TheHeadlessBackend());   // no screen: the headless backend answers the boxes
    std::string pattern = (fs::temp_directory_path() / "wexo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path previous = fs::current_path();
    fs::current_path(pattern);
    setenv("WEXO_INI", (fs::path(pattern) / "win.ini").c_str(), 1);

    Tx81zMidi link;
    midi = &link;
    VCED vb{};
    ACED ab{};

    // A bank file with comments in every field.
    init_voice(&vmem_bnk);
    std::strcpy(MyFileName, "bench.vce");
    AllocComment();
    cmt->PutBankComment("Bank comment of the benchmark, long enough to be a real one ...........");
    for (int ix = 0; ix < 32; ++ix)
        cmt->PutElemComment(ix, "Comment of one voice, as long as the field takes ......................");
    WriteBankFile(0, &vb, &ab);

    int failures = 0;
    const int runs = 200;
    const double open = MillisecondsPerRun(runs, [&] {
        QueueOpenBank();
        failures += ReadBankFile(0, &vb, &ab) != 1;
    });
    std::printf("open bank file with comments, to the bank list and OK: %7.3f ms   (goal < 10 ms)\n", open);

    const double save = MillisecondsPerRun(runs, [&] { WriteBankFile(0, &vb, &ab); });
    std::printf("save bank with comments:                               %7.3f ms   (goal < 10 ms)\n", save);
    if (fs::file_size("bench.vce") != 4104 + sizeof(COMMENT32) || !cmt || TheHeadlessBackend().boxes().size() != 0)
        ++failures;

    // A collection as they come: 64 voice banks in one .syx file, 263 KB.
    constexpr int COLLECTION = 64;
    {
        std::ifstream bank("bench.vce", std::ios::binary);
        std::string dump(4104, '\0');
        bank.read(dump.data(), static_cast<std::streamsize>(dump.size()));
        std::ofstream collection("collection.syx", std::ios::binary);
        for (int k = 0; k < COLLECTION; ++k)
            collection << dump;
    }
    const double collection = MillisecondsPerRun(runs / 4, [&] {
        QueueOpenLastBankOf("collection.syx", COLLECTION);
        failures += ReadBankFile(0, &vb, &ab) != 1;
    });
    std::printf("open the last of 64 banks in one file, asked which:    %7.3f ms   (goal < 10 ms)\n", collection);

    if (failures)
        std::printf("%d runs failed\n", failures);

    delete cmt;
    cmt = nullptr;
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    return failures == 0 ? 0 : 1;
}
