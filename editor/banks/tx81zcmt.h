// Bank comments: the COMMENT32 record stored after the bank data of a bank file, and Comment32, which owns one.
#pragma once

// The comment record as a bank file holds it, 2648 bytes, right after the bank data.
//    0..7     cmt_format   "CMT_FORM", no terminator; written on every save, never examined
//    8..87    cmt_bank     bank comment: at most 79 characters, 0-terminated and 0-padded
//   88..2647  cmt_element  comments of entries 0..31, entry 0 first, each like cmt_bank
constexpr int COMMENT_LENGTH = 80;   // 79 characters and the terminator
constexpr int COMMENT_ENTRIES = 32;

struct COMMENT32 {
    char cmt_format[8];
    char cmt_bank[COMMENT_LENGTH];
    char cmt_element[COMMENT_ENTRIES][COMMENT_LENGTH];
};
static_assert(sizeof(COMMENT32) == 2648);

// The comments of one bank and where in which bank file they are kept.
class Comment32 {
public:
    // Empty comments of a bank without file: every byte 0, no file, offset -1, status 0.
    Comment32();
    // Loads the record at InitOffset of the bank file InitFname. A file that
    // does not open, or a seek that does not reach InitOffset, gives status
    // -1 (the comments stay empty); a file that ends at or inside the record
    // gives empty comments and status 0. Every field loaded ends in a 0 byte,
    // so a full one never runs into the next.
    Comment32(const char* InitFname, long InitOffset);
    // The comments of a record read elsewhere; no file, offset -1, status 0.
    explicit Comment32(const COMMENT32& record);

    // Where the next SaveComment writes; a path longer than 127 characters is cut.
    void SetFileName(const char* InitFname, long InitOffset);
    int Status() const;   // 0 usable, -1 loading failed

    char* GetBankComment();
    // Keeps the first 79 characters of cmt; the rest of the field becomes 0.
    void PutBankComment(const char* cmt);
    // ix 0..31; for any other entry Get gives an empty text and Put stores
    // nothing, so no text lands outside the record.
    char* GetElemComment(int ix);
    void PutElemComment(int ix, const char* cmt);

    // Writes "CMT_FORM" and the record into the file at its offset; the file
    // must exist and is not emptied. A file that does not open, or a seek or
    // write that falls short, shows "Cannot save comments (cannot open file
    // for writing)" through Problem and gives -1.
    int SaveComment();
    // The record as a file holds it, "CMT_FORM" written into it.
    const COMMENT32& Record();

private:
    COMMENT32 buf;
    char fname[128];
    long offset;
    int status;
};
