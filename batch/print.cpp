// wexo-tool print: the parameter sheets of a file's voices and performances, as the program's Print writes them, or as a PDF.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "printer.h"
#include "sheet_pdf.h"
#include "tool_arguments.h"
#include "tool_choice.h"
#include "tool_files.h"
#include "tool_records.h"
#include "verb.h"

namespace {

constexpr std::string_view USAGE =
    "usage: wexo-tool print FILE [--voice N | --performance N | --all] [--bank N]\n"
    "                       [--pdf OUT.pdf [--force]]\n"
    "\n"
    "Writes the parameter sheets of FILE's voices and performances on standard\n"
    "output, exactly as the program's Print writes them (each line ended by CR LF):\n"
    "  --voice N        the sheet of voice N (1..32) of the voice bank\n"
    "  --performance N  the sheet of performance N (1..32) of the performance bank\n"
    "  --all            every voice and performance of the file (the default)\n"
    "  --bank N         only bank N of FILE, numbered as wexo-tool list numbers them\n"
    "                   (needed with --voice or --performance where FILE holds\n"
    "                   several banks of that kind)\n"
    "  --pdf OUT.pdf    the same sheets as a PDF, one a page, as a table in a\n"
    "                   monospaced font under the voice's or performance's name;\n"
    "                   OUT.pdf is written beside and renamed into place, and a file\n"
    "                   that is there already is replaced only with --force\n";

struct Choice {
    std::optional<int> voice;
    std::optional<int> performance;
};

// The records with the sheets asked for.
Wanted WantedBy(const Choice& choice)
{
    if (choice.voice)
        return {[](const FoundRecord& record) { return record.kind == RecordKind::VoiceBank; }, "a voice bank",
                "It holds no voice bank."};
    if (choice.performance)
        return {[](const FoundRecord& record) { return record.kind == RecordKind::PerformanceBank; }, "a performance bank",
                "It holds no performance bank."};
    return {HasSheets, "a voice or performance", "It holds no voice or performance: only those have sheets."};
}

std::vector<PdfSheet> SheetsOf(const Choice& choice, const std::vector<const FoundRecord*>& records)
{
    std::vector<PdfSheet> sheets;
    for (const FoundRecord* record : records) {
        if (choice.voice || choice.performance) {
            sheets.push_back(SheetOf(*record, static_cast<std::size_t>(choice.voice ? *choice.voice - 1 : *choice.performance - 1)));
            continue;
        }
        const std::size_t entries = EntryCount(*record);
        for (std::size_t ix = 0; ix < std::max<std::size_t>(entries, 1); ++ix)
            sheets.push_back(SheetOf(*record, ix));
    }
    return sheets;
}

std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1); }

int WritePdf(const std::string& in, const std::string& pdf, bool force, const std::vector<PdfSheet>& sheets)
{
    struct stat info {};
    if (!force && ::lstat(pdf.c_str(), &info) == 0)
        return FileError(pdf, "It exists already: --force replaces it.");
    std::string problem;
    if (WriteSheetsPdf(pdf, FileNameOf(in), sheets, problem) != 0)
        return FileError(pdf, problem);
    return TOOL_DONE;
}

int Print(const std::vector<std::string>& arguments)
{
    ToolArguments parsed = ParseToolArguments(arguments, {{"--all", "--force"}, {"--voice", "--performance", "--bank", "--pdf"}});
    Choice choice;
    choice.voice = parsed.Number("--voice", 1, 32);
    choice.performance = parsed.Number("--performance", 1, 32);
    const std::optional<int> bank = parsed.Number("--bank", 1, 9999);
    if (!parsed.problem.empty())
        return UsageError("print", parsed.problem, USAGE);
    if ((choice.voice ? 1 : 0) + (choice.performance ? 1 : 0) + (parsed.Has("--all") ? 1 : 0) > 1)
        return UsageError("print", "--voice, --performance and --all choose one of them", USAGE);
    if (parsed.Has("--force") && !parsed.Has("--pdf"))
        return UsageError("print", "--force goes with --pdf", USAGE);
    if (parsed.words.size() != 1)
        return UsageError("print", "it takes one FILE", USAGE);
    const std::string& in = parsed.words[0];
    const std::optional<ToolInput> input = ReadInput(in);
    if (!input)
        return TOOL_FILE_FAILED;
    const auto chosen = ChosenRecords(*input, bank, WantedBy(choice));
    if (!chosen)
        return TOOL_FILE_FAILED;
    if ((choice.voice || choice.performance) && chosen->size() > 1)
        return UsageError("print", in + " holds " + std::to_string(chosen->size()) + (choice.voice ? " voice" : " performance")
                                       + " banks: pick one with --bank N (wexo-tool list " + in + " numbers them)",
                          USAGE);
    for (const FoundRecord* record : *chosen)
        if (!record->checksumRight)
            return ChecksumError(*input, *record);
    const std::vector<PdfSheet> sheets = SheetsOf(choice, *chosen);
    if (const std::optional<std::string> pdf = parsed.Value("--pdf"))
        return WritePdf(in, *pdf, parsed.Has("--force"), sheets);
    for (const PdfSheet& sheet : sheets) {
        const std::string text = PrinterText(sheet.text.c_str());
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? TOOL_DONE : FileError("standard output", "It could not be written.");
}

} // namespace

extern const Verb PRINT_VERB;
const Verb PRINT_VERB{"print", "the parameter sheets of voices and performances, as Print writes them, or as a PDF", USAGE, Print};
