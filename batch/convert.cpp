// wexo-tool convert: one bank or record into the form the output's name asks for, its comments carried along.
#include <string>

#include "tool_arguments.h"
#include "tool_choice.h"
#include "tool_files.h"
#include "verb.h"

namespace {

constexpr std::string_view USAGE =
    "usage: wexo-tool convert IN OUT [--bank N] [--force]\n"
    "\n"
    "Writes a bank or record of IN into OUT, in the form OUT's extension names:\n"
    "  .syx  the instrument's bulk dumps: a voice bank (4104 bytes), a performance\n"
    "        bank (the 2450-byte dump \"LM  8976PM\"), a voice (its ACED and VCED\n"
    "        dumps), a performance, an effect or a system setup; the comments go\n"
    "        into OUT.syx.cmt beside it\n"
    "  .VCE  a voice bank file, .PRF a performance bank file, .EFF an effect bank\n"
    "        file, each with its comments inside\n"
    "IN is any file Wexo reads. --bank N picks bank N of IN (numbered as wexo-tool\n"
    "list numbers them) where it holds several that OUT can hold.\n"
    "OUT is written beside and renamed into place; a file that is there already (IN\n"
    "among them, and the comment file of a .syx OUT) is replaced only with --force.\n";

// What a file of the form takes from IN.
Wanted WantedBy(OutputForm form)
{
    const auto fits = [form](const FoundRecord& record) { return FormHolds(form, record); };
    switch (form) {
    case OutputForm::SysEx:
        return {fits, "a bank or record with a System Exclusive form",
                "It holds only effect banks, which have no System Exclusive form."};
    case OutputForm::VoiceBankFile: return {fits, "a voice bank", "It holds no voice bank to write as a .VCE file."};
    case OutputForm::PerformanceBankFile:
        return {fits, "a performance bank", "It holds no performance bank to write as a .PRF file."};
    case OutputForm::EffectBankFile: return {fits, "an effect bank", "It holds no effect bank to write as a .EFF file."};
    case OutputForm::Unknown: break;
    }
    return {fits, "", ""};
}

int Convert(const std::vector<std::string>& arguments)
{
    ToolArguments parsed = ParseToolArguments(arguments, {{"--force"}, {"--bank"}});
    const std::optional<int> bank = parsed.Number("--bank", 1, 9999);
    if (!parsed.problem.empty())
        return UsageError("convert", parsed.problem, USAGE);
    if (parsed.words.size() != 2)
        return UsageError("convert", "it takes IN and OUT", USAGE);
    const std::string& in = parsed.words[0];
    const std::string& out = parsed.words[1];
    const OutputForm form = OutputFormOf(out);
    if (form == OutputForm::Unknown)
        return UsageError("convert", "OUT must end in " + std::string(OUTPUT_FORMS), USAGE);
    const std::optional<ToolInput> input = ReadInput(in);
    if (!input)
        return TOOL_FILE_FAILED;
    const auto chosen = ChosenRecords(*input, bank, WantedBy(form));
    if (!chosen)
        return TOOL_FILE_FAILED;
    if (chosen->size() > 1)
        return UsageError("convert", in + " holds " + std::to_string(chosen->size()) + " banks " + ExtensionOf(form)
                                         + " can hold: pick one with --bank N (wexo-tool list " + in + " numbers them)",
                          USAGE);
    const FoundRecord& record = *chosen->front();
    if (!record.checksumRight)
        return ChecksumError(*input, record);
    const OutputBytes output = OutputOf(record, form);
    if (!output.problem.empty())
        return FileError(in, output.problem);
    return WriteOutputs(out, output, parsed.Has("--force")) ? TOOL_DONE : TOOL_FILE_FAILED;
}

} // namespace

extern const Verb CONVERT_VERB;
const Verb CONVERT_VERB{"convert", "one bank or record into a .syx, .VCE, .PRF or .EFF file, comments along", USAGE, Convert};
