// The files Wexo writes read back as what was written, every framed byte 7-bit.
#include "file_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "hex_bytes.h"

namespace {

Bytes Pattern(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t k = 0; k < size; ++k)
        bytes[k] = static_cast<std::uint8_t>((k * 37 + seed) & 0x7F);
    return bytes;
}

bool SevenBitInside(const Bytes& file)
{
    for (const ScannedMessage& message : ScanSysEx(file))
        if (!message.complete || !message.sevenBit)
            return false;
    return true;
}

TEST(FileWriter, DumpsReadBackAsWritten)
{
    struct Case {
        RecordKind kind;
        std::size_t size;
    };
    for (const Case& record : {Case{RecordKind::VoiceBank, 4096}, Case{RecordKind::PerformanceBank, 2432},
                               Case{RecordKind::Performance, 110}, Case{RecordKind::Effect, 55},
                               Case{RecordKind::System, 27}, Case{RecordKind::MicroOctave, 24},
                               Case{RecordKind::MicroFull, 256}}) {
        const Bytes data = Pattern(record.size, 3);
        const Bytes file = DumpFileOf(record.kind, data, {}, 6);
        const FileContents contents = ReadContents(file, "out.syx");
        ASSERT_EQ(contents.records.size(), 1u) << RecordKindWords(record.kind);
        EXPECT_EQ(contents.records[0].kind, record.kind);
        EXPECT_EQ(contents.records[0].data, data);
        EXPECT_EQ(contents.records[0].device, 6);
        EXPECT_TRUE(contents.records[0].checksumRight);
    }
    EXPECT_TRUE(DumpFileOf(RecordKind::VoiceBank, Pattern(100, 0), {}, 0).empty());   // not a bank's size
}

TEST(FileWriter, VoiceIsItsAcedThenItsVced)
{
    const Bytes vced = Pattern(93, 1);
    const Bytes aced = Pattern(23, 2);
    const Bytes file = DumpFileOf(RecordKind::Voice, vced, aced, 0);
    ASSERT_EQ(file.size(), (6 + 10 + 23 + 2) + (6 + 93 + 2u));
    EXPECT_EQ(file[3], 0x7E);   // the named ACED dump first
    const FileContents contents = ReadContents(file, "voice.syx");
    ASSERT_EQ(contents.records.size(), 1u);
    EXPECT_EQ(contents.records[0].data, vced);
    EXPECT_EQ(contents.records[0].aced, aced);
}

TEST(FileWriter, BytesWithTheTopBitSetGoInsideAsTheirLowSevenBits)
{
    Bytes pmem = Pattern(2432, 5);
    pmem[0] = 0xF0;
    pmem[100] = 0xFF;
    const Bytes file = DumpFileOf(RecordKind::PerformanceBank, pmem, {}, 0);
    EXPECT_TRUE(SevenBitInside(file));
    const FileContents contents = ReadContents(file, "perf.syx");
    ASSERT_EQ(contents.records.size(), 1u);
    EXPECT_TRUE(contents.records[0].checksumRight);
    EXPECT_EQ(contents.records[0].data[0], 0x70);
    EXPECT_EQ(contents.records[0].data[100], 0x7F);
}

TEST(FileWriter, BankFilesOfOursCarryTheirCommentRecord)
{
    Bytes comments(COMMENT_RECORD_SIZE, 0);
    std::copy(COMMENT_RECORD_TAG.begin(), COMMENT_RECORD_TAG.end(), comments.begin());
    comments[8] = 'X';
    struct Case {
        RecordKind kind;
        std::size_t size;
        const char* name;
    };
    for (const Case& bank : {Case{RecordKind::VoiceBank, 4096, "B.VCE"}, Case{RecordKind::PerformanceBank, 2432, "B.PRF"},
                             Case{RecordKind::EffectBank, 2080, "B.EFF"}}) {
        const Bytes data = Pattern(bank.size, 9);
        const FileContents contents = ReadContents(OwnBankFileOf(bank.kind, data, 1, comments.data()), bank.name);
        ASSERT_EQ(contents.records.size(), 1u) << bank.name;
        EXPECT_TRUE(contents.ownBankFile);
        EXPECT_EQ(contents.records[0].data, data);
        EXPECT_TRUE(contents.records[0].hasComments);
        EXPECT_EQ(contents.records[0].comments[8], 'X');
    }
}

} // namespace
