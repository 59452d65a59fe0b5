// Choosing a file's records for a verb: by what fits, and by --bank N.
#include "tool_choice.h"

#include "tool_arguments.h"
#include "tool_records.h"

std::optional<std::vector<const FoundRecord*>> ChosenRecords(const ToolInput& input, std::optional<int> bank,
                                                              const Wanted& wanted)
{
    const std::vector<FoundRecord>& records = input.contents.records;
    std::vector<const FoundRecord*> chosen;
    if (bank) {
        const std::optional<int> number = bank;
        if (static_cast<std::size_t>(*number) > records.size()) {
            FileError(input.path, "It holds " + std::to_string(records.size()) + (records.size() == 1 ? " bank" : " banks")
                                      + ", no bank " + std::to_string(*number) + ".");
            return std::nullopt;
        }
        const FoundRecord& record = records[static_cast<std::size_t>(*number - 1)];
        if (!wanted.fits(record)) {
            FileError(input.path, "Its bank " + std::to_string(*number) + " is " + KindWords(record.kind) + ", not "
                                      + wanted.words + ".");
            return std::nullopt;
        }
        chosen.push_back(&record);
        return chosen;
    }
    for (const FoundRecord& record : records)
        if (wanted.fits(record))
            chosen.push_back(&record);
    if (chosen.empty()) {
        FileError(input.path, wanted.missing);
        return std::nullopt;
    }
    return chosen;
}
