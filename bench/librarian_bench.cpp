// Benchmark of the voice librarian: prints the time to open a bank file with comments up to the bank list, and to save a bank with comments.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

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
    if (failures)
        std::printf("%d runs failed\n", failures);

    delete cmt;
    cmt = nullptr;
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    return failures == 0 ? 0 : 1;
}
