// wexo-tool tuning: a Scala scale put into the TX81Z's octave or full keyboard table and written as its bulk dump, and the tables of a .syx file printed key by key.
#include <cstdio>
#include <cstring>
#include <string>

#include "file_contents.h"
#include "file_writer.h"
#include "microtune.h"
#include "scala.h"
#include "tool_arguments.h"
#include "tool_files.h"
#include "verb.h"

namespace {

constexpr std::string_view USAGE =
    "usage: wexo-tool tuning SCALE.scl [--kbm MAP.kbm] --octave|--full [--device N] -o OUT.syx [--force]\n"
    "       wexo-tool tuning --print FILE.syx\n"
    "\n"
    "Puts a Scala scale into one of the TX81Z's micro-tuning tables and writes the\n"
    "table's bulk dump to OUT.syx (beside it first, then renamed into place):\n"
    "  --octave     the octave table: a scale of 12 notes repeating at 2/1\n"
    "  --full       the full keyboard table: any scale, 128 keys\n"
    "  --kbm MAP    the keyboard mapping; without one key 60 plays degree 0\n"
    "               and key 69 sounds 440 Hz\n"
    "  --device N   the MIDI channel the TX81Z receives on, 1..16 (1 when not given)\n"
    "  --force      replaces OUT.syx when it is there already\n"
    "Each key takes the nearest step (1/64 semitone); keys beyond what the table\n"
    "holds take its nearest end. Prints how many keys that was and the largest\n"
    "rounding error.\n"
    "\n"
    "With --print, prints every micro-tuning table FILE.syx holds, one line per\n"
    "key: its name, the note and fine step it plays, and its cents from equal\n"
    "temperament.\n";

constexpr const char* VERB = "tuning";

// The text of a file, or false with the reason printed.
bool ReadText(const std::string& path, std::string& text)
{
    const FileBytes file = ReadFileBytes(path);
    if (!file.ok) {
        FileError(path, file.reason);
        return false;
    }
    text.assign(file.bytes.begin(), file.bytes.end());
    return true;
}

template <std::size_t N>
std::vector<std::uint8_t> TableBytes(const std::array<MicroTuneEntry, N>& table)
{
    std::vector<std::uint8_t> bytes(2 * N);
    std::memcpy(bytes.data(), table.data(), bytes.size());
    return bytes;
}

int Import(ToolArguments& parsed)
{
    if (parsed.words.size() != 1)
        return UsageError(VERB, parsed.words.empty() ? "no scale given" : "one scale at a time", USAGE);
    const bool octave = parsed.Has("--octave");
    if (octave == parsed.Has("--full"))
        return UsageError(VERB, "say which table: --octave or --full", USAGE);
    const std::optional<std::string> out = parsed.Value("-o");
    if (!out)
        return UsageError(VERB, "no output file given (-o OUT.syx)", USAGE);
    int channel = 1;
    if (parsed.Value("--device")) {
        const std::optional<int> number = parsed.Number("--device", 1, 16);
        if (!number)
            return UsageError(VERB, parsed.problem, USAGE);
        channel = *number;
    }

    const std::string& scalePath = parsed.words.front();
    std::string text;
    if (!ReadText(scalePath, text))
        return TOOL_FILE_FAILED;
    const ScalaScaleRead scale = ReadScalaScale(text);
    if (!scale.ok)
        return FileError(scalePath, scale.problem);
    ScalaMap map = DefaultScalaMap();
    if (const std::optional<std::string> mapPath = parsed.Value("--kbm")) {
        if (!ReadText(*mapPath, text))
            return TOOL_FILE_FAILED;
        const ScalaMapRead read = ReadScalaMap(text);
        if (!read.ok)
            return FileError(*mapPath, read.problem);
        map = read.map;
    }

    const MicroImport import = octave ? ImportScalaOctave(scale.scale, map) : ImportScalaFull(scale.scale, map);
    if (!import.ok)
        return FileError(scalePath, import.problem);
    const std::vector<std::uint8_t> dump =
        octave ? DumpFileOf(RecordKind::MicroOctave, TableBytes(import.octave), {}, channel - 1)
               : DumpFileOf(RecordKind::MicroFull, TableBytes(import.full), {}, channel - 1);
    if (!WriteOutput(*out, dump, parsed.Has("--force")))
        return TOOL_FILE_FAILED;
    std::printf("%s: %s\n", out->c_str(), DescribeImport(import).c_str());
    return TOOL_DONE;
}

void PrintKey(const char* name, MicroTuneEntry entry, double cents)
{
    const char* note = MICRO_KEY_NAMES[entry.note & 0x7F];
    std::printf("%-5s %-5s %2d %+9.2f\n", name, note, entry.fine, cents);
}

int Print(ToolArguments& parsed)
{
    if (parsed.words.size() != 1)
        return UsageError(VERB, parsed.words.empty() ? "no file given" : "one file at a time", USAGE);
    if (parsed.Has("--octave") || parsed.Has("--full") || parsed.Has("--kbm") || parsed.Has("-o") || parsed.Has("--device") ||
        parsed.Has("--force"))
        return UsageError(VERB, "--print takes a file and nothing more", USAGE);
    const std::string& path = parsed.words.front();
    const std::optional<ToolInput> input = OpenInput(path);
    if (!input)
        return TOOL_FILE_FAILED;
    int printed = 0;
    for (const FoundRecord& record : input->contents.records) {
        const bool octave = record.kind == RecordKind::MicroOctave;
        if (!octave && record.kind != RecordKind::MicroFull)
            continue;
        std::printf("%s%s, device %d, checksum %s:\n", printed++ ? "\n" : "", std::string(RecordKindWords(record.kind)).c_str(),
                    record.device + 1, record.checksumRight ? "ok" : "wrong");
        const int keys = octave ? MICRO_OCTAVE_KEYS : MICRO_FULL_KEYS;
        for (int k = 0; k < keys; ++k) {
            const MicroTuneEntry entry{record.data[2 * static_cast<std::size_t>(k)],
                                       record.data[2 * static_cast<std::size_t>(k) + 1]};
            const int key = octave ? MICRO_OCTAVE_REFERENCE_KEY + k : k;
            PrintKey(octave ? MICRO_OCTAVE_NAMES[k] : MICRO_KEY_NAMES[k], entry, MicroCentsFromEqual(MicroPitch(entry), key));
        }
    }
    if (printed == 0)
        return FileError(path, WhyNoRecordOf(input->contents, RecordKind::MicroFull, input->size));
    return TOOL_DONE;
}

int Tuning(const std::vector<std::string>& arguments)
{
    ToolArguments parsed =
        ParseToolArguments(arguments, {{"--octave", "--full", "--print", "--force"}, {"--kbm", "--device", "-o"}});
    if (!parsed.problem.empty())
        return UsageError(VERB, parsed.problem, USAGE);
    return parsed.Has("--print") ? Print(parsed) : Import(parsed);
}

} // namespace

extern const Verb TUNING_VERB;
const Verb TUNING_VERB{"tuning", "a Scala scale into a micro-tuning table's dump; the tables of a file, key by key", USAGE,
                       Tuning};
