// Bank comments: loading and saving the comment record of a bank file, and the texts it holds.
#include "tx81zcmt.h"

#include <cstring>
#include <unistd.h>

#include "openfile.h"
#include "problem.h"

namespace {

constexpr char FORMAT_TAG[] = "CMT_FORMAT32";   // its first 8 characters mark the record

void StoreComment(char* field, const char* text)
{
    std::memset(field, 0, COMMENT_LENGTH);
    if (text)
        std::strncpy(field, text, COMMENT_LENGTH - 1);   // the last byte stays 0
}

// A field read from a file always ends in its terminator.
void Terminate(COMMENT32& record)
{
    record.cmt_bank[COMMENT_LENGTH - 1] = '\0';
    for (char(&element)[COMMENT_LENGTH] : record.cmt_element)
        element[COMMENT_LENGTH - 1] = '\0';
}

} // namespace

Comment32::Comment32(const COMMENT32& record) : buf(record), fname{}, offset(-1), status(0) { Terminate(buf); }

Comment32::Comment32() : buf{}, fname{}, offset(-1), status(0) {}

Comment32::Comment32(const char* InitFname, long InitOffset) : buf{}, fname{}, offset(-1), status(0)
{
    SetFileName(InitFname, InitOffset);
    OFSTRUCT of;
    const HFILE handle = OpenFile(fname, &of, OF_READ);
    if (handle == HFILE_ERROR) {
        status = -1;
        return;
    }
    if (::lseek(handle, offset, SEEK_SET) != offset) {
        status = -1;
    } else {
        if (ReadAll(handle, reinterpret_cast<char*>(&buf), sizeof buf) != static_cast<long>(sizeof buf))
            std::memset(&buf, 0, sizeof buf);
        Terminate(buf);
        status = 0;
    }
    ::close(handle);
}

void Comment32::SetFileName(const char* InitFname, long InitOffset)
{
    std::memset(fname, 0, sizeof fname);
    if (InitFname)
        std::strncpy(fname, InitFname, sizeof fname - 1);
    offset = InitOffset;
}

int Comment32::Status() const { return status; }

char* Comment32::GetBankComment() { return buf.cmt_bank; }

void Comment32::PutBankComment(const char* cmt) { StoreComment(buf.cmt_bank, cmt); }

char* Comment32::GetElemComment(int ix)
{
    static char none[COMMENT_LENGTH];
    if (ix < 0 || ix >= COMMENT_ENTRIES) {
        none[0] = '\0';   // whatever a caller wrote there before
        return none;
    }
    return buf.cmt_element[ix];
}

void Comment32::PutElemComment(int ix, const char* cmt)
{
    if (ix >= 0 && ix < COMMENT_ENTRIES)
        StoreComment(buf.cmt_element[ix], cmt);
}

const COMMENT32& Comment32::Record()
{
    std::memcpy(buf.cmt_format, FORMAT_TAG, sizeof buf.cmt_format);
    return buf;
}

int Comment32::SaveComment()
{
    Record();
    OFSTRUCT of;
    const HFILE handle = OpenFile(fname, &of, OF_WRITE);
    int result = handle == HFILE_ERROR ? -1 : 0;
    if (result == 0
        && (::lseek(handle, offset, SEEK_SET) != offset
            || WriteAll(handle, reinterpret_cast<const char*>(&buf), sizeof buf) != static_cast<long>(sizeof buf)))
        result = -1;
    if (handle != HFILE_ERROR && ::close(handle) != 0)
        result = -1;
    if (result != 0)
        Problem("Cannot save comments (cannot open file for writing)");
    return result;
}
