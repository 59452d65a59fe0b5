// The MicroTune editor's files through the open and save-as dialogs: Scala scales and mappings in and out, the tables' dumps in .syx files.
#include "microtune_files.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "file_contents.h"
#include "file_replace.h"
#include "file_writer.h"
#include "msgbox.h"
#include "opendlg.h"
#include "problem.h"
#include "savasdlg.h"
#include "scala.h"
#include "tx81zmid.h"
#include "wcl.h"

namespace {

constexpr const char* CAPTION = "MicroTune";
constexpr const char* MAP_QUESTION =
    "Place the scale on the keys with a keyboard mapping (.kbm)? Without one, C3 (key 60) plays its first "
    "degree and A3 sounds 440 Hz.";

// The open dialog on a pattern; the name chosen, or empty when cancelled.
// The name the voice editor's title shows stays as it was.
std::string ChooseFile(HWND hDlg, const char* pattern, const char* extension)
{
    char openBefore[sizeof OpenName];
    std::memcpy(openBefore, OpenName, sizeof OpenName);
    std::snprintf(DefSpec, FILE_SPEC_SIZE, "%s", pattern);
    std::snprintf(DefExt, FILE_EXT_SIZE, "%s", extension);
    ModalDialog open("OpenDlg", OPENDLG, hDlg);
    const std::string chosen = open.AskValue() == 1 ? OpenName : "";
    std::memcpy(OpenName, openBefore, sizeof OpenName);
    return chosen;
}

std::string ChooseNewName(HWND hDlg, const char* pattern, const char* extension)
{
    std::snprintf(SaDefSpec, FILE_SPEC_SIZE, "%s", pattern);
    std::snprintf(SaDefExt, FILE_EXT_SIZE, "%s", extension);
    ModalDialog saveAs("SaveAs_Dlg", SAVEASDLG, hDlg);
    return saveAs.AskValue() == 1 ? SaSaveName : "";
}

void Refuse(const std::string& first, const std::string& why)
{
    Problem((first + "\n" + why).c_str());
}

// The text of a file, or false with "Cannot read scale NAME" (or the mapping's) and why.
bool ReadText(const std::string& name, const char* what, std::string& text)
{
    const FileBytes file = ReadFileBytes(name);
    if (!file.ok) {
        Refuse(std::string("Cannot read ") + what + " " + name, file.reason);
        return false;
    }
    text.assign(file.bytes.begin(), file.bytes.end());
    return true;
}

bool WriteWhole(const std::string& name, const void* bytes, std::size_t size)
{
    FileReplacement replacement(name.c_str());
    if (replacement.Ready() && replacement.Write(static_cast<const char*>(bytes), static_cast<long>(size)) &&
        replacement.Commit() == 0)
        return true;
    Problem(("Cannot write to file " + name).c_str());
    return false;
}

// NAME.scl becomes NAME.kbm; a name without .scl gets .kbm added.
std::string MapNameOf(const std::string& scale)
{
    const std::size_t dot = scale.find_last_of('.');
    const std::size_t slash = scale.find_last_of("/\\");
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? scale.substr(0, dot) : scale) + ".kbm";
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <std::size_t N>
void TakeTable(const FoundRecord& record, std::array<MicroTuneEntry, N>& table)
{
    std::memcpy(table.data(), record.data.data(), std::min(record.data.size(), sizeof table));
}

} // namespace

bool ImportScala(HWND hDlg, MicroTableKind kind, MicroImport& import)
{
    const std::string scaleName = ChooseFile(hDlg, "*.SCL", ".SCL");
    if (scaleName.empty())
        return false;
    ShowPendingProblems();
    const int placed = MessageBox(hDlg, MAP_QUESTION, CAPTION, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (placed == IDCANCEL)
        return false;
    std::string mapName;
    if (placed == IDYES) {
        mapName = ChooseFile(hDlg, "*.KBM", ".KBM");
        if (mapName.empty())
            return false;
    }
    std::string text;
    if (!ReadText(scaleName, "scale", text))
        return false;
    const ScalaScaleRead scale = ReadScalaScale(text);
    if (!scale.ok) {
        Refuse("Cannot read scale " + scaleName, scale.problem);
        return false;
    }
    ScalaMap map = DefaultScalaMap();
    if (!mapName.empty()) {
        if (!ReadText(mapName, "keyboard mapping", text))
            return false;
        const ScalaMapRead read = ReadScalaMap(text);
        if (!read.ok) {
            Refuse("Cannot read keyboard mapping " + mapName, read.problem);
            return false;
        }
        map = read.map;
    }
    import = kind == MicroTableKind::Octave ? ImportScalaOctave(scale.scale, map) : ImportScalaFull(scale.scale, map);
    if (!import.ok) {
        Refuse("Cannot import scale " + scaleName + " into " + MicroTableWords(kind), import.problem);
        return false;
    }
    return true;
}

bool ExportScala(HWND hDlg, MicroTableKind kind, std::span<const MicroTuneEntry> table)
{
    const std::string scaleName = ChooseNewName(hDlg, "*.SCL", ".SCL");
    if (scaleName.empty())
        return false;
    ScalaFiles files;
    if (kind == MicroTableKind::Octave) {
        MicroOctaveTable octave;
        std::copy(table.begin(), table.end(), octave.begin());
        files = ExportScalaOctave(octave, BaseName(scaleName));
    } else {
        MicroFullTable full;
        std::copy(table.begin(), table.end(), full.begin());
        files = ExportScalaFull(full, BaseName(scaleName));
    }
    return WriteWhole(scaleName, files.scale.data(), files.scale.size()) &&
           WriteWhole(MapNameOf(scaleName), files.map.data(), files.map.size());
}

bool OpenTableFile(HWND hDlg, MicroTableKind shown, MicroTablesRead& read)
{
    const std::string name = ChooseFile(hDlg, "*.SYX", ".SYX");
    if (name.empty())
        return false;
    const FileRead file = ReadFileContents(name);
    if (!file.ok) {
        Refuse("Cannot read file " + name, file.reason);
        return false;
    }
    for (const FoundRecord& record : file.contents.records) {
        if (record.kind == RecordKind::MicroOctave && !read.octave) {
            TakeTable(record, read.octaveTable);
            read.octave = true;
        } else if (record.kind == RecordKind::MicroFull && !read.full) {
            TakeTable(record, read.fullTable);
            read.full = true;
        }
    }
    if (read.octave || read.full)
        return true;
    const RecordKind wanted = shown == MicroTableKind::Octave ? RecordKind::MicroOctave : RecordKind::MicroFull;
    Refuse("Cannot read file " + name, WhyNoRecordOf(file.contents, wanted, ReadFileBytes(name).bytes.size()));
    return false;
}

bool SaveTableFile(HWND hDlg, MicroTableKind kind, std::span<const MicroTuneEntry> table)
{
    const std::string name = ChooseNewName(hDlg, "*.SYX", ".SYX");
    if (name.empty())
        return false;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(table.data()), table.size_bytes());
    const std::vector<std::uint8_t> dump =
        DumpFileOf(kind == MicroTableKind::Octave ? RecordKind::MicroOctave : RecordKind::MicroFull, bytes, {},
                   midi ? midi->AskChanel() & 0x0F : 0);
    return WriteWhole(name, dump.data(), dump.size());
}
