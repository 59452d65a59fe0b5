// wexo-tool library: import files and folders into the patch library, find voices by name, the voices nearest one, a bank made of library records.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>

#include "library.h"
#include "profile.h"
#include "tool_arguments.h"
#include "tool_files.h"
#include "verb.h"

namespace {

constexpr std::string_view USAGE =
    "usage: wexo-tool library import [--db FILE] PATH...\n"
    "       wexo-tool library find [--db FILE] [--kind KIND] TEXT\n"
    "       wexo-tool library similar [--db FILE] [-n COUNT] FILE:BANK:SLOT\n"
    "       wexo-tool library export [--db FILE] --bank OUT [--force] ID...\n"
    "\n"
    "The patch library Wexo's Library window shows: every voice, performance and\n"
    "effect found in the files imported, each distinct one once with every place it\n"
    "was found.\n"
    "  import   reads files and folders (their .syx, .vce, .prf, .eff and .zip files,\n"
    "           at any depth, and the same inside .zip archives) and ends with one line\n"
    "           of what it found; each refused file with its reason on standard error.\n"
    "           Files are only read; a file imported before with the same bytes adds\n"
    "           nothing.\n"
    "  find     one line per distinct voice (--kind performance, effect,\n"
    "           octave-tuning, full-tuning for the others; a tuning table is named\n"
    "           after its file) whose name holds TEXT in any case: its name, how many\n"
    "           places, its first place as FILE:BANK:SLOT, separated by tabs. Bank 0\n"
    "           holds the records that stand on their own in a file.\n"
    "  similar  the voices nearest the one at FILE:BANK:SLOT (FILE may be the end of\n"
    "           the path), nearest first, COUNT of them (20): name, places, first place\n"
    "           and the distance (0 the same sound, 1 as far apart as can be).\n"
    "  export   writes a bank of the records ID (FILE:BANK:SLOT, up to 32 voices or\n"
    "           performances; the other slots as a new bank has them) to OUT: a .syx\n"
    "           file as the instrument's bulk dump, a .VCE or .PRF file as Wexo's bank\n"
    "           file. A file that is there is replaced only with --force.\n"
    "The library is FILE, else the file named by WEXO_LIBRARY, else the setting\n"
    "LibraryFile of Wexo's profile, else ~/.local/share/wexo/library.sqlite.\n";

constexpr int PROGRESS_WIDTH = 30;   // characters of the bar

int Usage(std::string_view problem) { return UsageError("library", problem, USAGE); }

std::string LibraryFile(const ToolArguments& parsed)
{
    if (const std::optional<std::string> db = parsed.Value("--db"))
        return *db;
    char setting[1024] = "";
    GetProfileString("Wexo", "LibraryFile", "", setting, sizeof setting);
    return LibraryPathFor(setting);
}

std::unique_ptr<Library> OpenLibrary(const ToolArguments& parsed)
{
    const std::string path = LibraryFile(parsed);
    LibraryOpening opening = LibraryOpening::CannotOpen;
    std::string message;
    std::unique_ptr<Library> library = Library::Open(path, opening, message);
    if (!library) {
        std::fprintf(stderr, "wexo-tool: %s\n", message.c_str());
        if (opening == LibraryOpening::NotALibrary || opening == LibraryOpening::Damaged
            || opening == LibraryOpening::NewerVersion)
            std::fprintf(stderr, "wexo-tool: start a new library with --db %s\n", NewLibraryPathBeside(path).c_str());
    }
    return library;
}

// The bar on standard error while it is a terminal: "[#####.....]  123/456 files".
void ShowProgress(int done, int total)
{
    const int filled = total > 0 ? done * PROGRESS_WIDTH / total : PROGRESS_WIDTH;
    std::fprintf(stderr, "\r[%s%s] %d/%d files", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(PROGRESS_WIDTH - filled), '.').c_str(), done, total);
    std::fflush(stderr);
}

int Import(const ToolArguments& parsed)
{
    if (parsed.words.size() < 2)
        return Usage("import takes the files and folders to import");
    std::unique_ptr<Library> library = OpenLibrary(parsed);
    if (!library)
        return TOOL_FILE_FAILED;
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    const std::vector<std::string> paths(parsed.words.begin() + 1, parsed.words.end());
    const LibraryImport import = library->Import(paths, [terminal](const std::string&, int done, int total) {
        if (terminal)
            ShowProgress(done, total);
    });
    if (terminal)
        std::fprintf(stderr, "\r%*s\r", PROGRESS_WIDTH + 24, "");
    for (const auto& [file, reason] : import.refused)
        FileError(file, reason);
    std::printf("%s\n", ImportSummary(import).c_str());
    if (import.stopped) {
        std::fprintf(stderr, "wexo-tool: %s\n", library->Problem().c_str());
        return TOOL_FILE_FAILED;
    }
    return import.refused.empty() ? TOOL_DONE : TOOL_FILE_FAILED;
}

void PrintEntry(const LibraryEntry& entry)
{
    std::printf("%s\t%d\t%s", entry.name.c_str(), entry.places, PlaceText(entry.file, entry.bank, entry.slot).c_str());
}

std::optional<LibraryKind> KindNamed(const std::string& name)
{
    if (name == "voice")
        return LibraryKind::Voice;
    if (name == "performance")
        return LibraryKind::Performance;
    if (name == "effect")
        return LibraryKind::Effect;
    if (name == "octave-tuning")
        return LibraryKind::OctaveTuning;
    if (name == "full-tuning")
        return LibraryKind::FullTuning;
    return std::nullopt;
}

int Find(const ToolArguments& parsed)
{
    if (parsed.words.size() != 2)
        return Usage("find takes one TEXT");
    LibraryFilter filter;
    filter.text = parsed.words[1];
    filter.limit = INT_MAX;
    if (const std::optional<std::string> kind = parsed.Value("--kind")) {
        const std::optional<LibraryKind> named = KindNamed(*kind);
        if (!named)
            return Usage("--kind takes voice, performance, effect, octave-tuning or full-tuning, not '" + *kind + "'");
        filter.kind = *named;
    }
    std::unique_ptr<Library> library = OpenLibrary(parsed);
    if (!library)
        return TOOL_FILE_FAILED;
    for (const LibraryEntry& entry : library->Find(filter)) {
        PrintEntry(entry);
        std::printf("\n");
    }
    if (!library->Problem().empty()) {
        std::fprintf(stderr, "wexo-tool: %s\n", library->Problem().c_str());
        return TOOL_FILE_FAILED;
    }
    return TOOL_DONE;
}

int Similar(ToolArguments& parsed)
{
    if (parsed.words.size() != 2)
        return Usage("similar takes one FILE:BANK:SLOT");
    const std::optional<int> count = parsed.Number("-n", 1, 100000);
    if (!parsed.problem.empty())
        return Usage(parsed.problem);
    std::unique_ptr<Library> library = OpenLibrary(parsed);
    if (!library)
        return TOOL_FILE_FAILED;
    const std::optional<std::int64_t> voice = library->RecordAt(parsed.words[1], LibraryKind::Voice);
    if (!voice) {
        std::fprintf(stderr, "wexo-tool: %s\n", library->Problem().c_str());
        return TOOL_FILE_FAILED;
    }
    for (const LibraryEntry& entry : library->Similar(*voice, count.value_or(20))) {
        PrintEntry(entry);
        std::printf("\t%.3f\n", entry.distance);
    }
    return TOOL_DONE;
}

int Export(const ToolArguments& parsed)
{
    const std::optional<std::string> out = parsed.Value("--bank");
    if (!out)
        return Usage("export takes --bank OUT.syx");
    if (parsed.words.size() < 2)
        return Usage("export takes the records to put in the bank");
    std::unique_ptr<Library> library = OpenLibrary(parsed);
    if (!library)
        return TOOL_FILE_FAILED;
    std::vector<std::int64_t> ids;
    for (std::size_t k = 1; k < parsed.words.size(); ++k) {
        const std::optional<std::int64_t> id = library->RecordAt(parsed.words[k]);
        if (!id) {
            std::fprintf(stderr, "wexo-tool: %s\n", library->Problem().c_str());
            return TOOL_FILE_FAILED;
        }
        ids.push_back(*id);
    }
    LibraryKind kind = LibraryKind::Voice;
    const std::vector<std::uint8_t> bank = library->BankOf(ids, kind);
    if (bank.empty()) {
        std::fprintf(stderr, "wexo-tool: %s\n", library->Problem().c_str());
        return TOOL_FILE_FAILED;
    }
    FoundRecord record;
    record.kind = kind == LibraryKind::Voice ? RecordKind::VoiceBank : RecordKind::PerformanceBank;
    record.device = 0;
    record.data = bank;
    const OutputForm form = OutputFormOf(*out);
    if (form == OutputForm::Unknown)
        return Usage(std::string("--bank takes a file named ") + OUTPUT_FORMS + ", not '" + *out + "'");
    const OutputBytes output = OutputOf(record, form);
    if (!output.problem.empty())
        return FileError(*out, output.problem);
    if (!WriteOutputs(*out, output, parsed.Has("--force")))
        return TOOL_FILE_FAILED;
    std::printf("%s: %zu %s, the other %zu as a new bank has them\n", out->c_str(), ids.size(),
                kind == LibraryKind::Voice ? "voices" : "performances", 32 - ids.size());
    return TOOL_DONE;
}

int Run(const std::vector<std::string>& arguments)
{
    ToolArguments parsed = ParseToolArguments(arguments, {.flags = {"--force"}, .valued = {"--db", "--kind", "-n", "--bank"}});
    if (!parsed.problem.empty())
        return Usage(parsed.problem);
    if (parsed.words.empty())
        return Usage("import, find, similar or export?");
    const std::string& what = parsed.words[0];
    if (what == "import")
        return Import(parsed);
    if (what == "find")
        return Find(parsed);
    if (what == "similar")
        return Similar(parsed);
    if (what == "export")
        return Export(parsed);
    return Usage("unknown library command '" + what + "'");
}

}  // namespace

extern const Verb LIBRARY_VERB;
const Verb LIBRARY_VERB{"library", "the patch library: import, find, similar voices, export a bank", USAGE, Run};
