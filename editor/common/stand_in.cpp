// Dump files that hold a stand-in: opening an editor's record from its file or from the instrument, and marking what the instrument never gave.
#include "stand_in.h"

#include <unistd.h>

#include <cstring>
#include <vector>

#include "file_replace.h"
#include "home_dir.h"
#include "tx81zmid.h"

namespace {

constexpr char MARK_TEXT[] =
    "The dump file beside this one holds a record the TX81Z did not give (a stand-in and edits of it).\n"
    "Wexo asks the instrument first when the editor opens, and never sends that record whole.\n";

bool Marked(const char* dumpFile) { return IsRegularFile(StandInMarkOf(dumpFile).c_str()); }

void Mark(const char* dumpFile, bool standIn)
{
    const std::string mark = StandInMarkOf(dumpFile);
    if (!standIn) {
        ::unlink(mark.c_str());
        return;
    }
    if (Marked(dumpFile))
        return;
    FileReplacement file(mark.c_str());
    if (file.Ready() && file.Write(MARK_TEXT, static_cast<long>(sizeof MARK_TEXT - 1)))
        file.Commit();
}

} // namespace

std::string StandInMarkOf(const char* dumpFile) { return InHome(dumpFile) + STAND_IN_SUFFIX; }

RecordOrigin OpenEditorRecord(const char* dumpFile, char* record, int size, const std::function<int(char*)>& receive,
                              const std::function<void(char*)>& makeStandIn)
{
    std::vector<char> kept(record, record + size);
    const bool read = midi->PatchFromFile(InHome(dumpFile).c_str(), kept.data(), size) == 0;
    const bool keptStandIn = read && Marked(dumpFile);
    if (read && !keptStandIn) {
        std::memcpy(record, kept.data(), static_cast<std::size_t>(size));
        return RecordOrigin::DumpFile;
    }
    if (receive(record) == 0)
        return RecordOrigin::Instrument;
    if (keptStandIn)
        std::memcpy(record, kept.data(), static_cast<std::size_t>(size));
    else
        makeStandIn(record);
    return RecordOrigin::StandIn;
}

void CloseEditorRecord(const char* dumpFile, const char* record, int size, bool standIn)
{
    // The mark first: a stand-in is never in the file without it.
    if (standIn)
        Mark(dumpFile, true);
    const bool written = midi->PatchToFile(InHome(dumpFile).c_str(), record, size) == 0;
    if (!standIn && written)
        Mark(dumpFile, false);
}
