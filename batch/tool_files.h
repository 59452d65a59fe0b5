// What the verbs share about files: an input read with the reason it cannot be used, the records a verb takes, an output written beside and renamed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "file_contents.h"

// One file given to a verb, read through the reader the librarians use.
struct ToolInput {
    std::string path;
    std::size_t size = 0;      // the file's length in bytes
    FileContents contents;
    std::vector<std::uint8_t> bytes;   // the file's bytes; the messages of contents point into them
};

// Reads the file; when it cannot be read, prints one line
// "wexo-tool: FILE: REASON" and gives nullopt.
std::optional<ToolInput> OpenInput(const std::string& path);
// Reads the file. When it cannot be read, or holds no bank or record at
// all, prints one line "wexo-tool: FILE: REASON" and gives nullopt.
std::optional<ToolInput> ReadInput(const std::string& path);

// Why the file holds no bank or record at all, in one sentence for a
// musician: "It is empty.", "It holds a DX7 bank (format 9), not TX81Z
// voices.", "It ends before the bank does (4103 of 4104 bytes)."
std::string WhyNothingIn(const ToolInput& input);

// The number of a record as list shows it: 1 for the first of the file.
std::size_t RecordNumber(const ToolInput& input, const FoundRecord& record);

// The first record of the file whose checksum is wrong, or nullptr. A verb
// that writes or prints takes nothing from such a file: it prints
// "wexo-tool: FILE: bank N's checksum is wrong: the file may be damaged."
const FoundRecord* WrongChecksum(const ToolInput& input);
// Prints that line for the record; returns TOOL_FILE_FAILED.
int ChecksumError(const ToolInput& input, const FoundRecord& record);

// What a file name says it holds, by its extension (any case).
enum class OutputForm {
    SysEx,             // .syx: the instrument's dumps, comments beside in NAME.syx.cmt
    VoiceBankFile,     // .VCE
    PerformanceBankFile,   // .PRF
    EffectBankFile,    // .EFF
    Unknown,
};
OutputForm OutputFormOf(const std::string& path);
// ".syx, .VCE, .PRF or .EFF" for a usage line.
extern const char* const OUTPUT_FORMS;

// The bytes of a file of that form holding the record, and those of its
// comment file beside (.syx only; empty when the record has no comments).
// Empty bytes, with why in problem ("A .VCE file holds a voice bank, not a
// performance bank."), when the form cannot hold the record.
struct OutputBytes {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> comments;
    bool commentsBeside = false;   // a .syx file: its comments live in NAME.syx.cmt
    std::string problem;
};
OutputBytes OutputOf(const FoundRecord& record, OutputForm form);
// Whether the form can hold the record.
bool FormHolds(OutputForm form, const FoundRecord& record);
// The file name extension of the form (".syx", ".VCE", ...).
std::string ExtensionOf(OutputForm form);

// Writes the file whole: into a copy beside it, renamed into place once all
// of it is written, so the old file stays whole when anything fails. A file
// that exists is replaced only with force; the input of the verb never
// without it either. On failure prints "wexo-tool: FILE: REASON" and gives
// false.
bool WriteOutput(const std::string& path, const std::vector<std::uint8_t>& bytes, bool force);
// The file and, for a .syx file, its comment file beside it (path +
// ".cmt"), each as WriteOutput does. The comment file belongs to the file:
// one that is there is replaced (or, when the record has no comments,
// removed) only with force, checked before anything is written, so that no
// stale comments pass to the new file.
bool WriteOutputs(const std::string& path, const OutputBytes& output, bool force);

// The name of the comment file of a .syx file.
std::string CommentFileOf(const std::string& path);
