// Reading and writing Scala's .scl and .kbm files, and the pitches of the keys they give, onto the TX81Z's tables.
#include "scala.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr long long LARGEST_NUMBER = 2147483647;   // 2^31 - 1, the largest Scala reads in a ratio
constexpr double OCTAVE_CENTS = 1200.0;
constexpr double OCTAVE_TOLERANCE_CENTS = 0.001;   // a period written in cents counts as 2/1 within this

// One line of a file with its number (1 for the first).
struct Line {
    int number = 0;
    std::string_view text;
};

// The lines of a text, without their line ends (LF or CRLF).
std::vector<Line> LinesOf(std::string_view text)
{
    std::vector<Line> lines;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back({++number, line});
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first word of a line: what stands before the first blank.
std::string_view FirstWord(std::string_view text)
{
    text = Trimmed(text);
    const auto end = std::find_if(text.begin(), text.end(), IsBlank);
    return text.substr(0, static_cast<std::size_t>(end - text.begin()));
}

bool IsComment(std::string_view text) { return !text.empty() && text.front() == '!'; }

std::string At(int line) { return "line " + std::to_string(line) + ": "; }

std::string Notes(long long count) { return std::to_string(count) + (count == 1 ? " note" : " notes"); }

std::string Quoted(std::string_view text)
{
    constexpr std::size_t LONGEST = 24;
    return "\"" + std::string(text.substr(0, LONGEST)) + (text.size() > LONGEST ? "..." : "") + "\"";
}

// A whole number at the start of a word, digits only after an optional sign;
// nullopt when the word does not start so. rest gets what follows it.
std::optional<long long> LeadingInteger(std::string_view word, std::string_view& rest)
{
    std::size_t at = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '-' || word[0] == '+'))
        ++at;
    const std::size_t digits = at;
    long long value = 0;
    while (at < word.size() && word[at] >= '0' && word[at] <= '9') {
        value = std::min(value * 10 + (word[at] - '0'), LARGEST_NUMBER + 1);
        ++at;
    }
    if (at == digits)
        return std::nullopt;
    rest = word.substr(at);
    return negative ? -value : value;
}

// A field of a keyboard mapping: a whole number as the line's first word.
std::optional<long long> WholeNumber(std::string_view text)
{
    std::string_view rest;
    return LeadingInteger(FirstWord(text), rest);
}

// One pitch line of a scale: cents (a number with a period) or a ratio
// (one or two whole numbers, with a slash between them); what follows the
// value is let go. problem gets why the line is no pitch.
std::optional<double> PitchOf(std::string_view text, std::string& problem)
{
    const std::string_view word = FirstWord(text);
    const std::string_view value = word.substr(0, word.find('!'));
    if (value.find('.') != std::string_view::npos) {
        const std::string number(value);
        char* end = nullptr;
        errno = 0;
        const double cents = std::strtod(number.c_str(), &end);
        const bool digits = std::any_of(number.c_str(), static_cast<const char*>(end),
                                        [](char c) { return c >= '0' && c <= '9'; });
        if (end == number.c_str() || !digits || errno == ERANGE || !std::isfinite(cents)) {
            problem = Quoted(word) + " is not a pitch: write cents as 701.955 or a ratio as 3/2.";
            return std::nullopt;
        }
        return cents;
    }
    std::string_view rest;
    const std::optional<long long> numerator = LeadingInteger(value, rest);
    long long denominator = 1;
    if (numerator && !rest.empty() && rest.front() == '/') {
        std::string_view after;
        const std::optional<long long> below = LeadingInteger(rest.substr(1), after);
        if (!below) {
            problem = Quoted(word) + " is not a pitch: a ratio needs a number after its slash, as in 3/2.";
            return std::nullopt;
        }
        denominator = *below;
    } else if (!numerator) {
        problem = Quoted(word) + " is not a pitch: write cents as 701.955 or a ratio as 3/2.";
        return std::nullopt;
    }
    if (*numerator < 0 || denominator < 0) {
        problem = Quoted(word) + " is a negative ratio, which no pitch is.";
        return std::nullopt;
    }
    if (*numerator == 0 || denominator == 0) {
        problem = Quoted(word) + " is a ratio with zero, which no pitch is.";
        return std::nullopt;
    }
    if (*numerator > LARGEST_NUMBER || denominator > LARGEST_NUMBER) {
        problem = Quoted(word) + " has a number above 2147483647, more than a ratio may hold.";
        return std::nullopt;
    }
    return OCTAVE_CENTS * std::log2(static_cast<double>(*numerator) / static_cast<double>(denominator));
}

long long FloorDivide(long long a, long long b)
{
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The cents of any degree of the scale, its repetitions included.
double DegreeCents(const ScalaScale& scale, long long degree)
{
    const long long size = static_cast<long long>(scale.cents.size());
    const long long period = FloorDivide(degree, size);
    const long long within = degree - period * size;
    const double base = within == 0 ? 0.0 : scale.cents[static_cast<std::size_t>(within - 1)];
    return base + static_cast<double>(period) * scale.cents.back();
}

// The degree a key plays, or nullopt when the mapping leaves it out.
std::optional<long long> DegreeOf(const ScalaScale& scale, const ScalaMap& map, int key)
{
    const long long steps = key - map.middle;
    if (map.size == 0)
        return steps;
    const long long repetition = FloorDivide(steps, map.size);
    const long long entry = steps - repetition * map.size;
    if (entry >= static_cast<long long>(map.mapping.size()) || map.mapping[static_cast<std::size_t>(entry)] < 0)
        return std::nullopt;
    const long long octave = map.octaveDegree > 0 ? map.octaveDegree : static_cast<long long>(scale.cents.size());
    return map.mapping[static_cast<std::size_t>(entry)] + repetition * octave;
}

std::string Number(double value, int decimals)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The table's entries, each at its nearest step, into the import's record.
void TakePitch(MicroImport& import, MicroTuneEntry& entry, double semitones)
{
    const MicroNearest nearest = MicroEntryNearest(semitones);
    entry = nearest.entry;
    if (nearest.clamped)
        ++import.clamped;
    else
        import.largestErrorCents = std::max(import.largestErrorCents, std::abs(nearest.errorCents));
}

std::string ScaleText(std::string_view fileName, std::string_view description, const std::vector<double>& cents,
                      const std::string& period)
{
    std::string text = "! " + std::string(fileName) + "\n!\n" + std::string(description) + "\n " +
                       std::to_string(cents.size() + 1) + "\n!\n";
    for (double value : cents)
        text += " " + Number(value, 6) + "\n";
    return text + " " + period + "\n";
}

std::string MapText(std::string_view fileName, int size, int middle, int reference, double hertz, int octave,
                    const std::vector<int>& mapping)
{
    std::string text = "! " + std::string(fileName) + "\n!\n! Size of map:\n" + std::to_string(size) +
                       "\n! First MIDI note number to retune:\n0\n! Last MIDI note number to retune:\n127\n"
                       "! Middle note where the first entry of the mapping is mapped to:\n" +
                       std::to_string(middle) + "\n! Reference note for which frequency is given:\n" +
                       std::to_string(reference) + "\n! Frequency to tune the above note to:\n" + Number(hertz, 9) +
                       "\n! Scale degree to consider as formal octave:\n" + std::to_string(octave) +
                       "\n! Mapping.\n";
    for (int degree : mapping)
        text += std::to_string(degree) + "\n";
    return text;
}

} // namespace

ScalaMap DefaultScalaMap() { return ScalaMap{}; }

ScalaScaleRead ReadScalaScale(std::string_view text)
{
    ScalaScaleRead read;
    std::optional<int> countLine;
    long long count = 0;
    bool described = false;
    int lastLine = 0;
    for (const Line& line : LinesOf(text)) {
        lastLine = line.number;
        if (IsComment(line.text))
            continue;
        if (!described) {
            read.scale.description = std::string(Trimmed(line.text));
            described = true;
            continue;
        }
        if (!countLine) {
            const std::optional<long long> number = WholeNumber(line.text);
            if (!number) {
                read.problem = At(line.number) + "the number of notes should stand here, not " +
                               Quoted(Trimmed(line.text)) + ".";
                return read;
            }
            if (*number <= 0) {
                read.problem = At(line.number) + "the scale has no notes.";
                return read;
            }
            if (*number > LARGEST_NUMBER) {
                read.problem = At(line.number) + "the number of notes is beyond any scale.";
                return read;
            }
            count = *number;
            countLine = line.number;
            continue;
        }
        if (Trimmed(line.text).empty())
            continue;
        if (static_cast<long long>(read.scale.cents.size()) == count) {
            read.problem = At(line.number) + "line " + std::to_string(*countLine) + " says " + Notes(count) +
                           ", but more pitch lines follow.";
            return read;
        }
        std::string problem;
        const std::optional<double> cents = PitchOf(line.text, problem);
        if (!cents) {
            read.problem = At(line.number) + problem;
            return read;
        }
        read.scale.cents.push_back(*cents);
    }
    if (!countLine) {
        read.problem = At(lastLine + 1) + "the file ends before the number of notes.";
        return read;
    }
    if (static_cast<long long>(read.scale.cents.size()) != count) {
        read.problem = At(*countLine) + "the scale says " + Notes(count) + ", but " +
                       std::to_string(read.scale.cents.size()) + " pitch lines follow.";
        return read;
    }
    read.ok = true;
    return read;
}

ScalaMapRead ReadScalaMap(std::string_view text)
{
    struct Field {
        const char* name;
        long long lowest;
        long long highest;
    };
    constexpr Field FIELDS[] = {
        {"the size of the map", 0, MICRO_FULL_KEYS},
        {"the first key to retune", 0, 127},
        {"the last key to retune", 0, 127},
        {"the middle key (of degree 0)", 0, 127},
        {"the reference key", 0, 127},
        {"the reference frequency", 0, 0},   // a number of its own, checked below
        {"the degree of the formal octave", 0, LARGEST_NUMBER},
    };
    ScalaMapRead read;
    ScalaMap& map = read.map;
    int* const integers[] = {&map.size, &map.first, &map.last, &map.middle, &map.reference, nullptr, &map.octaveDegree};
    std::size_t field = 0;
    int lastLine = 0;
    for (const Line& line : LinesOf(text)) {
        lastLine = line.number;
        const std::string_view trimmed = Trimmed(line.text);
        if (IsComment(line.text) || trimmed.empty())
            continue;
        if (field == 5) {
            const std::string word(FirstWord(trimmed));
            char* end = nullptr;
            const double hertz = std::strtod(word.c_str(), &end);
            if (end == word.c_str() || !std::isfinite(hertz) || hertz <= 0) {
                read.problem = At(line.number) + "the reference frequency should stand here in hertz (as 440.0), "
                               "not " + Quoted(trimmed) + ".";
                return read;
            }
            map.frequency = hertz;
            ++field;
            continue;
        }
        if (field < std::size(FIELDS)) {
            const std::optional<long long> number = WholeNumber(trimmed);
            if (!number) {
                read.problem = At(line.number) + std::string(FIELDS[field].name) + " should stand here, not " +
                               Quoted(trimmed) + ".";
                return read;
            }
            if (*number < FIELDS[field].lowest || *number > FIELDS[field].highest) {
                read.problem = At(line.number) + std::string(FIELDS[field].name) + " is " + std::to_string(*number) +
                               ", outside " + std::to_string(FIELDS[field].lowest) + ".." +
                               std::to_string(FIELDS[field].highest) + ".";
                return read;
            }
            *integers[field] = static_cast<int>(*number);
            if (field == 2 && map.last < map.first) {
                read.problem = At(line.number) + "the last key to retune (" + std::to_string(map.last) +
                               ") lies below the first (" + std::to_string(map.first) + ").";
                return read;
            }
            ++field;
            continue;
        }
        if (static_cast<int>(map.mapping.size()) == map.size) {
            read.problem = At(line.number) + "the map's size is " + std::to_string(map.size) +
                           ", but more mapping entries follow.";
            return read;
        }
        const std::string_view word = FirstWord(trimmed);
        if (word == "x" || word == "X") {
            map.mapping.push_back(-1);
            continue;
        }
        const std::optional<long long> degree = WholeNumber(trimmed);
        if (!degree || *degree < 0 || *degree > LARGEST_NUMBER) {
            read.problem = At(line.number) + "a mapping entry is a scale degree (0 and up) or x, not " +
                           Quoted(trimmed) + ".";
            return read;
        }
        map.mapping.push_back(static_cast<int>(*degree));
    }
    if (field < std::size(FIELDS)) {
        read.problem = At(lastLine + 1) + "the file ends before " + FIELDS[field].name + ".";
        return read;
    }
    read.ok = true;
    return read;
}

ScalaKeyPitches KeyPitchesOf(const ScalaScale& scale, const ScalaMap& map)
{
    ScalaKeyPitches pitches;
    if (scale.cents.empty()) {
        pitches.problem = "The scale has no notes.";
        return pitches;
    }
    const std::optional<long long> reference = DegreeOf(scale, map, map.reference);
    if (!reference) {
        pitches.problem = "The keyboard mapping leaves its reference key " + std::to_string(map.reference) +
                          " unmapped, so no key has a frequency.";
        return pitches;
    }
    const double referenceSemitones = MICRO_A3_KEY + 12.0 * std::log2(map.frequency / MICRO_A3_HERTZ);
    const double referenceCents = DegreeCents(scale, *reference);
    for (int key = 0; key < MICRO_FULL_KEYS; ++key) {
        const std::optional<long long> degree =
            key >= map.first && key <= map.last ? DegreeOf(scale, map, key) : std::nullopt;
        const auto k = static_cast<std::size_t>(key);
        pitches.mapped[k] = degree.has_value();
        pitches.semitones[k] = degree ? referenceSemitones + (DegreeCents(scale, *degree) - referenceCents) / 100.0
                                      : static_cast<double>(key);
    }
    pitches.ok = true;
    return pitches;
}

MicroImport ImportScalaFull(const ScalaScale& scale, const ScalaMap& map)
{
    MicroImport import;
    const ScalaKeyPitches pitches = KeyPitchesOf(scale, map);
    if (!pitches.ok) {
        import.problem = pitches.problem;
        return import;
    }
    import.keys = MICRO_FULL_KEYS;
    for (std::size_t k = 0; k < MICRO_FULL_KEYS; ++k) {
        if (!pitches.mapped[k])
            ++import.unmapped;
        TakePitch(import, import.full[k], pitches.semitones[k]);
    }
    import.ok = true;
    return import;
}

MicroImport ImportScalaOctave(const ScalaScale& scale, const ScalaMap& map)
{
    MicroImport import;
    const std::size_t notes = scale.cents.size();
    if (notes != MICRO_OCTAVE_KEYS) {
        import.problem = "The scale has " + Notes(static_cast<long long>(notes)) + " to its period; the octave table holds 12 to the octave. Import it into the full table.";
        return import;
    }
    if (std::abs(scale.cents.back() - OCTAVE_CENTS) > OCTAVE_TOLERANCE_CENTS) {
        import.problem = "The scale repeats at " + Number(scale.cents.back(), 3) +
                         " cents, not at the octave (2/1) as the octave table does. Import it into the full table.";
        return import;
    }
    const int octave = map.octaveDegree > 0 ? map.octaveDegree : MICRO_OCTAVE_KEYS;
    if (map.size != 0 && (map.size != MICRO_OCTAVE_KEYS || octave != MICRO_OCTAVE_KEYS)) {
        import.problem = "The keyboard mapping repeats every " + std::to_string(map.size) + " keys by " +
                         std::to_string(octave) +
                         " degrees; the octave table repeats every 12 keys by an octave. Import it into the full table.";
        return import;
    }
    const ScalaKeyPitches pitches = KeyPitchesOf(scale, map);
    if (!pitches.ok) {
        import.problem = pitches.problem;
        return import;
    }
    import.keys = MICRO_OCTAVE_KEYS;
    for (std::size_t j = 0; j < MICRO_OCTAVE_KEYS; ++j) {
        const std::size_t key = MICRO_OCTAVE_REFERENCE_KEY + j;
        if (!pitches.mapped[key])
            ++import.unmapped;
        TakePitch(import, import.octave[j], pitches.semitones[key]);
    }
    import.ok = true;
    return import;
}

std::string DescribeImport(const MicroImport& import)
{
    std::string text = std::to_string(import.keys) + " keys tuned";
    if (import.unmapped > 0)
        text += ", " + std::to_string(import.unmapped) + " of them not in the mapping (left at equal temperament)";
    text += "; " + std::to_string(import.clamped) + (import.clamped == 1 ? " key" : " keys") +
            " beyond the table's range held at its ends; largest rounding error " +
            Number(import.largestErrorCents, 2) + " cents.";
    return text;
}

ScalaFiles ExportScalaOctave(const MicroOctaveTable& table, std::string_view fileName)
{
    const double base = MicroOctavePitch(table, MICRO_OCTAVE_REFERENCE_KEY);
    std::vector<double> cents;
    for (int j = 1; j < MICRO_OCTAVE_KEYS; ++j)
        cents.push_back((MicroOctavePitch(table, MICRO_OCTAVE_REFERENCE_KEY + j) - base) * 100.0);
    std::vector<int> mapping;
    for (int j = 0; j < MICRO_OCTAVE_KEYS; ++j)
        mapping.push_back(j);
    return {ScaleText(fileName, "TX81Z octave micro-tuning table", cents, "2/1"),
            MapText(fileName, MICRO_OCTAVE_KEYS, MICRO_OCTAVE_REFERENCE_KEY, MICRO_OCTAVE_REFERENCE_KEY,
                    MicroHertz(base), MICRO_OCTAVE_KEYS, mapping)};
}

ScalaFiles ExportScalaFull(const MicroFullTable& table, std::string_view fileName)
{
    const double base = MicroPitch(table[0]);
    std::vector<double> cents;
    for (std::size_t k = 1; k < MICRO_FULL_KEYS; ++k)
        cents.push_back((MicroPitch(table[k]) - base) * 100.0);
    // The period comes after the last key: no key of the keyboard reaches it.
    const std::string period = Number(cents.back() + 100.0, 6);
    return {ScaleText(fileName, "TX81Z full keyboard micro-tuning table", cents, period),
            MapText(fileName, 0, 0, 0, MicroHertz(base), 0, {})};
}
