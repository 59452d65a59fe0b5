// Which records of a file a verb takes: all of them, those a form can hold, or the one --bank N names.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tool_files.h"

// The records of the input that fit (all when fits is empty), or with a
// bank number (--bank N) only record N (numbered as list numbers them). A --bank N beyond the
// file's records, or naming one that does not fit, prints
// "wexo-tool: FILE: ..." and gives nullopt ("Its bank 2 is 32 performances,
// not WANTED."); so does a file where nothing fits (why in `missing`, a
// sentence).
struct Wanted {
    std::function<bool(const FoundRecord&)> fits;
    std::string words;     // "a voice bank"
    std::string missing;   // "It holds no voice bank to write as a .VCE file."
};
std::optional<std::vector<const FoundRecord*>> ChosenRecords(const ToolInput& input, std::optional<int> bank,
                                                              const Wanted& wanted);
