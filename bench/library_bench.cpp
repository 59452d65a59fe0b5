// Benchmark of the patch library: prints the import of 10,000 generated bank files, a name search while typing, Similar over 100,000 voices, the Library window's opening and the database's size.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "file_writer.h"
#include "headless_backend.h"
#include "input.h"
#include "library.h"
#include "library_session.h"
#include "library_window.h"
#include "record_slots.h"
#include "scratch_home.h"
#include "window_manager.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int FILES = 10000;
constexpr int DISTINCT = 100000;   // voices in the pool the files draw from: 320,000 places, each voice 3.2 times

// Words the generated names are made of, so that a search finds what names in collections hold.
constexpr const char* WORDS[] = {"BRASS", "PIANO", "BELL", "STRING", "BASS", "LEAD", "PAD", "ORGAN", "FLUTE", "CHOIR",
                                 "SYNTH", "GUITAR", "HARP", "CLAV", "E.PNO", "VIBES", "MARIMB", "SWEEP", "PLUCK", "DRUM"};

// Voice n of the pool: its parameters drawn from n, three output levels spelling n out so that no two are alike.
VoiceRecordBytes PoolVoice(int n)
{
    std::mt19937 random(static_cast<std::uint32_t>(n) * 2654435761u);
    auto upTo = [&random](int top) { return static_cast<std::uint8_t>(random() % static_cast<unsigned>(top + 1)); };
    VoiceRecordBytes voice;
    constexpr int OPERATOR_RANGES[13] = {31, 31, 31, 15, 15, 99, 3, 7, 1, 7, 99, 63, 6};
    for (std::size_t k = 0; k < 4; ++k) {
        for (std::size_t f = 0; f < 13; ++f)
            voice.vced[13 * k + f] = upTo(OPERATOR_RANGES[f]);
        voice.aced[5 * k + 3] = upTo(7);
    }
    voice.vced[10] = static_cast<std::uint8_t>(n % 100);
    voice.vced[23] = static_cast<std::uint8_t>(n / 100 % 100);
    voice.vced[36] = static_cast<std::uint8_t>(n / 10000 % 100);
    voice.vced[52] = upTo(7);
    voice.vced[53] = upTo(7);
    char name[16];
    std::snprintf(name, sizeof name, "%-6.6s%4d", WORDS[random() % std::size(WORDS)], n % 10000);
    std::copy_n(name, 10, voice.vced.begin() + VCED_NAME_OFFSET);
    return voice;
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// 10,000 bank files in 100 folders; file f slot s holds pool voice (32 f + s) mod 100,000.
void MakeCollection(const fs::path& root)
{
    std::vector<VoiceRecordBytes> pool;
    pool.reserve(DISTINCT);
    for (int n = 0; n < DISTINCT; ++n)
        pool.push_back(PoolVoice(n));
    for (int f = 0; f < FILES; ++f) {
        Bytes bank(TX81Z_VMEM_SIZE, 0);
        for (int s = 0; s < 32; ++s)
            PackVoiceSlot(pool[static_cast<std::size_t>((32 * f + s) % DISTINCT)],
                          VoiceSlot(bank.data() + static_cast<std::size_t>(s) * TX81Z_VOICE_SLOT_SIZE, TX81Z_VOICE_SLOT_SIZE));
        const fs::path folder = root / ("set" + std::to_string(f / 100));
        fs::create_directories(folder);
        WriteFile(folder / ("bank" + std::to_string(f) + ".syx"), DumpFileOf(RecordKind::VoiceBank, bank, {}, 0));
    }
}

double MillisecondsOf(Clock::time_point start) { return Milliseconds(Clock::now() - start); }

constexpr int FIND_FIELD = 601;   // the Library window's search box

// The Library window opened over a plain owner on the headless backend:
// the time until it waits for the musician (its results listed), then each
// letter of `typed` typed into the search box, the time until the results
// are listed anew. The window is closed with Escape.
struct WindowFigures {
    double opening = 0;
    std::vector<double> letters;
};
WindowFigures TimeTheWindow(HWND owner, const std::string& typed)
{
    WindowFigures figures;
    HeadlessBackend& backend = TheHeadlessBackend();
    Clock::time_point start = Clock::now();
    backend.queueInput([&] { figures.opening = MillisecondsOf(start); });
    for (std::size_t k = 1; k <= typed.size(); ++k) {
        backend.queueInput([&, k] {
            start = Clock::now();
            UserType(GetDlgItem(GetActiveWindow(), FIND_FIELD), typed.substr(0, k));
        });
        backend.queueInput([&] { figures.letters.push_back(MillisecondsOf(start)); });
    }
    backend.queueInput([] { UserKey(GetActiveWindow(), VK_ESCAPE); });
    start = Clock::now();
    LibraryHost host;
    host.opens[0] = true;
    RunLibraryWindow(owner, host);
    return figures;
}

}  // namespace

int main()
{
    const ScratchHome home;   // the profile and the library (WEXO_LIBRARY) go there
    if (!home.made())
        return 1;
    const fs::path scratch = fs::current_path();
    const fs::path collection = scratch / "collection";
    const std::string path = LibraryPathFor("");
    std::printf("library_bench: %d generated bank files, %d voice places, %d distinct voices\n", FILES, FILES * 32, DISTINCT);
    MakeCollection(collection);

    LibraryOpening opening;
    std::string message;
    std::unique_ptr<Library> library = Library::Open(path, opening, message);
    if (!library) {
        std::fprintf(stderr, "library_bench: %s\n", message.c_str());
        return 1;
    }
    const double cpuBefore = CpuSeconds();
    Clock::time_point start = Clock::now();
    const LibraryImport import = library->Import({collection.string()});
    const double importSeconds = MillisecondsOf(start) / 1000;
    const double importCpu = CpuSeconds() - cpuBefore;
    std::printf("  import:                %7.1f s   (%.1f s CPU, one thread; goal under 30 s)\n", importSeconds, importCpu);
    std::printf("                         %s\n", ImportSummary(import).c_str());

    start = Clock::now();
    const LibraryImport again = library->Import({collection.string()});
    std::printf("  import again:          %7.1f s   (%d new voices)\n", MillisecondsOf(start) / 1000, again.newRecords[0]);

    // The library's own search, as the window asks it: the first reads the
    // records into memory (the window does it when it opens), then typing
    // "brass 12" one letter at a time.
    const std::string typed = "brass 12";
    LibraryFilter first;
    first.limit = LIBRARY_WINDOW_RESULTS;
    start = Clock::now();
    library->Find(first);
    std::printf("  first search:          %7.2f ms (the records read into memory)\n", MillisecondsOf(start));
    double slowest = 0, total = 0;
    for (int round = 0; round < 5; ++round) {
        for (std::size_t k = 1; k <= typed.size(); ++k) {
            LibraryFilter filter;
            filter.text = typed.substr(0, k);
            filter.limit = LIBRARY_WINDOW_RESULTS;
            start = Clock::now();
            const std::size_t found = library->Find(filter).size();
            const double ms = MillisecondsOf(start);
            slowest = std::max(slowest, ms);
            total += ms;
            if (round == 0)
                std::printf("  search \"%s\":%*s%7.2f ms  (%zu listed)\n", filter.text.c_str(), static_cast<int>(10 - k), "", ms, found);
        }
    }
    std::printf("  search while typing:   %7.2f ms slowest, %.2f ms on average (goal under 20 ms)\n", slowest,
                total / (5.0 * static_cast<double>(typed.size())));

    LibraryFilter one;
    one.text = "PIANO";
    one.limit = 1;
    const std::vector<LibraryEntry> piano = library->Find(one);
    double similarSlowest = 0;
    for (int round = 0; round < 5 && !piano.empty(); ++round) {
        start = Clock::now();
        const std::size_t found = library->Similar(piano[0].id + round, 20).size();
        similarSlowest = std::max(similarSlowest, MillisecondsOf(start));
        if (found != 20)
            std::printf("  Similar found %zu\n", found);
    }
    std::printf("  Similar over %d:   %7.2f ms slowest of 5, the first reading the voices (goal under 100 ms)\n",
                library->Counts().records[0], similarSlowest);
    library.reset();

    // The window, as the musician meets it: the first opening of the run
    // opens the library and reads its records, the next finds them read.
    SetBackend(&TheHeadlessBackend());
    const HWND owner = BenchOwner();
    const WindowFigures cold = TimeTheWindow(owner, typed);
    const WindowFigures warm = TimeTheWindow(owner, typed);
    std::printf("  Library window opens: %7.2f ms the first time in a run, %.2f ms after (goal under 100 ms)\n", cold.opening,
                warm.opening);
    const double slowestLetter = *std::max_element(warm.letters.begin(), warm.letters.end());
    std::printf("  a letter typed there:  %7.2f ms slowest until its results are listed (goal under 20 ms)\n", slowestLetter);
    CloseTheLibrary();

    const double bytes = static_cast<double>(fs::file_size(path));
    std::printf("  database:              %7.1f MB, %.0f kB per 1,000 voices (with their %.1f places each)\n", bytes / 1e6,
                bytes / 1e3 / (DISTINCT / 1000.0), FILES * 32.0 / DISTINCT);
    return 0;
}
