// What a file holds: the shapes banks come in from the wild, each read and, where refused, why.
#include "file_contents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "hex_bytes.h"

namespace {

Bytes Fixture(const std::string& name)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Voices() { return Fixture("factory-voices-I.syx"); }
Bytes Presets() { return Fixture("preset-voices-A.syx"); }
Bytes Performances() { return Fixture("factory-performances.syx"); }

// A DX7 bank's frame around 4096 bytes: format 9.
Bytes Dx7Bank()
{
    Bytes bank = Voices();
    bank[3] = 0x09;
    return bank;
}

Bytes WithDevice(Bytes dump, int device)
{
    dump[2] = static_cast<std::uint8_t>(device);
    return dump;
}

Bytes WithByte(Bytes bytes, std::size_t at, std::uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

Bytes Body(const Bytes& dump) { return Bytes(dump.begin() + 6, dump.begin() + 6 + 4096); }

const Bytes PARAMETER_CHANGE = fromHex("F0 43 10 12 27 40 F7");

struct Shape {
    const char* what;
    Bytes bytes;
    const char* fileName;
    std::size_t voiceBanks;
    std::size_t performanceBanks;
    const char* whyNoVoiceBank;         // when no voice bank is found
    const char* whyNoPerformanceBank;   // when no performance bank is found
};

class FileShapes : public testing::TestWithParam<Shape> {};

TEST_P(FileShapes, FindsTheBanksAndSaysWhyNot)
{
    const Shape& shape = GetParam();
    const FileContents contents = ReadContents(shape.bytes, shape.fileName);
    EXPECT_EQ(RecordsOf(contents, RecordKind::VoiceBank).size(), shape.voiceBanks);
    EXPECT_EQ(RecordsOf(contents, RecordKind::PerformanceBank).size(), shape.performanceBanks);
    if (shape.voiceBanks == 0) {
        EXPECT_EQ(WhyNoRecordOf(contents, RecordKind::VoiceBank, shape.bytes.size()), shape.whyNoVoiceBank);
    }
    if (shape.performanceBanks == 0) {
        EXPECT_EQ(WhyNoRecordOf(contents, RecordKind::PerformanceBank, shape.bytes.size()), shape.whyNoPerformanceBank);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wild, FileShapes,
    testing::Values(
        Shape{"a voice bank", Voices(), "a.syx", 1, 0, "", "It is a voice bank: open it in the voice editor."},
        Shape{"a performance bank", Performances(), "p.syx", 0, 1, "It is a performance bank: open it in the performance editor.", ""},
        Shape{"four voice banks", joined({Voices(), Presets(), Voices(), Presets()}), "four.syx", 4, 0, "", "It is a voice bank: open it in the voice editor."},
        Shape{"a parameter change first", joined({PARAMETER_CHANGE, Voices()}), "pc.syx", 1, 0, "", "It is a voice bank: open it in the voice editor."},
        Shape{"a DX7 bank first", joined({Dx7Bank(), Voices()}), "dx7then.syx", 1, 0, "", "It holds a DX7 bank (format 9), not TX81Z performances."},
        Shape{"a DX7 bank", Dx7Bank(), "dx7.syx", 0, 0, "It holds a DX7 bank (format 9), not TX81Z voices.", "It holds a DX7 bank (format 9), not TX81Z performances."},
        Shape{"a DX7 bank named .VCE", Dx7Bank(), "DX7.VCE", 0, 0, "It holds a DX7 bank (format 9), not TX81Z voices.", "It holds a DX7 bank (format 9), not TX81Z performances."},
        Shape{"another maker", WithByte(Voices(), 1, 0x41), "roland.syx", 0, 0, "It holds a message of another maker (ID 0x41), not TX81Z voices.", "It holds a message of another maker (ID 0x41), not TX81Z performances."},
        Shape{"another device number", WithDevice(Voices(), 5), "dev6.syx", 1, 0, "", "It is a voice bank: open it in the voice editor."},
        Shape{"a CRLF tail", joined({Voices(), fromHex("0D 0A")}), "crlf.syx", 1, 0, "", "It is a voice bank: open it in the voice editor."},
        Shape{"no F7", Cut(Voices(), 4103), "short.syx", 0, 0, "It ends before the bank does (4103 of 4104 bytes).", "It holds no performance bank."},
        Shape{"cut off mid-way", Cut(Voices(), 2000), "half.syx", 0, 0, "It ends before the bank does (2000 of 4104 bytes).", "It holds no performance bank."},
        Shape{"no end byte", WithByte(Voices(), 4103, 0x00), "noend.syx", 0, 0, "It has no end byte (F7) after the bank.", "It holds no performance bank."},
        Shape{"one byte too many", joined({Cut(Voices(), 4103), fromHex("00 F7")}), "long.syx", 0, 0, "It is longer than the bank (4105 of 4104 bytes).", "It holds no performance bank."},
        Shape{"a performance bank cut short", Cut(Performances(), 2449), "cut.syx", 0, 0, "It holds no voice bank.", "It ends before the bank does (2449 of 2450 bytes)."},
        Shape{"a byte with the top bit set", WithByte(Voices(), 100, 0x90), "hot.syx", 0, 0, "It holds bytes inside the bank that no MIDI message can hold.", "It holds no performance bank."},
        Shape{"a raw body", Body(Voices()), "raw.bin", 1, 0, "", "It is a voice bank: open it in the voice editor."},
        Shape{"an empty file", Bytes{}, "empty.syx", 0, 0, "It is empty.", "It is empty."},
        Shape{"text", textBytes("not a bank at all"), "notes.txt", 0, 0, "It holds no System Exclusive messages and is no bank file.", "It holds no System Exclusive messages and is no bank file."},
        Shape{"a short .VCE", Cut(Voices(), 1000), "SHORT.VCE", 0, 0, "It ends before the bank does (1000 of 4104 bytes).", "It holds no performance bank."},
        Shape{"a .VCE with a zero frame", joined({Bytes(6, 0), Body(Voices()), Bytes(2, 0)}), "ZERO.VCE", 1, 0, "", "It is a voice bank: open it in the voice editor."}),
    [](const testing::TestParamInfo<Shape>& shapeInfo) {
        std::string name = shapeInfo.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(FileContents, BanksKeepTheirBytesDeviceAndChecksum)
{
    const Bytes voices = Voices();
    const FileContents contents = ReadContents(joined({PARAMETER_CHANGE, WithDevice(voices, 3)}), "x.syx");
    ASSERT_EQ(contents.records.size(), 1u);
    const FoundRecord& bank = contents.records[0];
    EXPECT_EQ(bank.offset, PARAMETER_CHANGE.size());
    EXPECT_EQ(bank.device, 3);
    EXPECT_TRUE(bank.framed);
    EXPECT_TRUE(bank.checksumRight);
    EXPECT_EQ(bank.data, Body(voices));

    Bytes damaged = voices;
    damaged[4102] ^= 0x01;
    const FileContents wrong = ReadContents(damaged, "x.syx");
    ASSERT_EQ(wrong.records.size(), 1u);
    EXPECT_FALSE(wrong.records[0].checksumRight);
    EXPECT_EQ(wrong.records[0].data, Body(voices));
}

TEST(FileContents, BankFileOfOursTakesItsCommentRecordAndNothingElse)
{
    Bytes comments(COMMENT_RECORD_SIZE, 0);
    std::copy(COMMENT_RECORD_TAG.begin(), COMMENT_RECORD_TAG.end(), comments.begin());
    comments[8] = 'B';
    const FileContents withComments = ReadContents(joined({Voices(), comments}), "BANK.VCE");
    ASSERT_EQ(withComments.records.size(), 1u);
    EXPECT_TRUE(withComments.ownBankFile);
    EXPECT_TRUE(withComments.records[0].hasComments);
    EXPECT_EQ(withComments.records[0].comments[8], 'B');
    EXPECT_FALSE(withComments.moreAfterBank);

    const FileContents withMore = ReadContents(joined({Voices(), Voices()}), "TWO.VCE");
    ASSERT_EQ(withMore.records.size(), 1u);
    EXPECT_TRUE(withMore.moreAfterBank);
    EXPECT_FALSE(withMore.records[0].hasComments);

    const Bytes performanceDump = Performances();
    const Bytes pmem(performanceDump.begin() + 16, performanceDump.begin() + 16 + 2432);
    const FileContents performances = ReadContents(joined({pmem, comments}), "PERF.PRF");
    ASSERT_EQ(RecordsOf(performances, RecordKind::PerformanceBank).size(), 1u);
    EXPECT_EQ(performances.records[0].data, pmem);
    EXPECT_EQ(performances.records[0].device, -1);
}

TEST(FileContents, SingleVoiceIsItsVcedWithTheAcedBesideIt)
{
    Bytes vced(93, 0x10);
    Bytes aced(23, 0x02);
    const Bytes vcedDump = frameDump(dumpFormat(DumpKind::Vced), 0, vced);
    const Bytes acedDump = frameDump(dumpFormat(DumpKind::Aced), 0, aced);
    for (const Bytes& file : {joined({acedDump, vcedDump}), joined({vcedDump, acedDump})}) {
        const FileContents contents = ReadContents(file, "voice.syx");
        ASSERT_EQ(contents.records.size(), 1u);
        EXPECT_EQ(contents.records[0].kind, RecordKind::Voice);
        EXPECT_EQ(contents.records[0].data, vced);
        EXPECT_EQ(contents.records[0].aced, aced);
        EXPECT_EQ(contents.records[0].offset, 0u);
        EXPECT_TRUE(contents.notTaken.empty());
    }
    const FileContents alone = ReadContents(acedDump, "aced.syx");
    EXPECT_TRUE(alone.records.empty());
    ASSERT_EQ(alone.notTaken.size(), 1u);
    EXPECT_EQ(WhyNoRecordOf(alone, RecordKind::Voice, acedDump.size()), "It holds no single voice.");
}

TEST(FileContents, BankEntriesAreNamedWhereTheirSlotsKeepThem)
{
    const Bytes voices = Body(Voices());
    const Bytes performanceDump = Performances();
    const Bytes pmem(performanceDump.begin() + 16, performanceDump.begin() + 16 + 2432);
    Bytes effects(EFFECT_BANK_SIZE, 0x11);
    const std::string effectName = "Hall  \x01 XY";   // a control byte among the letters
    std::copy(effectName.begin(), effectName.end(), effects.begin() + 31 * 65 + 55);
    effects[3 * 65 + 55] = 'A';
    effects[3 * 65 + 56] = 0;   // a name ended early
    struct Case {
        RecordKind bank;
        const Bytes* data;
        std::size_t entry;
        const char* name;
    };
    for (const Case& c : {Case{RecordKind::VoiceBank, &voices, 0, "GrandPiano"}, Case{RecordKind::VoiceBank, &voices, 31, "Hand Drum "},
                          Case{RecordKind::PerformanceBank, &pmem, 0, "AcustcGuit"}, Case{RecordKind::PerformanceBank, &pmem, 31, "SINGLE    "},
                          Case{RecordKind::EffectBank, &effects, 31, "Hall  ? XY"}, Case{RecordKind::EffectBank, &effects, 3, "A"},
                          Case{RecordKind::VoiceBank, &voices, 32, ""}, Case{RecordKind::Voice, &voices, 0, ""}})
        EXPECT_EQ(BankEntryName(c.bank, *c.data, c.entry), c.name) << RecordKindWords(c.bank) << " " << c.entry;
}

TEST(FileContents, ForeignMessagesAreNamedWhereTheyStand)
{
    const FileContents contents = ReadContents(joined({Dx7Bank(), Voices(), fromHex("F0 41 10 42 F7")}), "mixed.syx");
    ASSERT_EQ(contents.notTaken.size(), 2u);
    EXPECT_EQ(contents.notTaken[0], "a DX7 bank (format 9) at byte 0");
    EXPECT_EQ(contents.notTaken[1], "a message of another maker (ID 0x41) at byte 8208");
}

class ScratchFiles : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/wexo-formats-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string dir;
};

TEST_F(ScratchFiles, FilesThatCannotBeReadSayWhy)
{
    EXPECT_EQ(ReadFileBytes(dir + "/none.syx").reason, "It does not exist.");
    EXPECT_EQ(ReadFileBytes(dir).reason, "It is a directory.");
    const std::string fifo = dir + "/fifo.syx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadFileBytes(fifo).reason, "It is not a regular file.");   // and it did not wait for a writer
    const FileBytes regular = ReadFileBytes(Write("v.syx", Voices()));
    EXPECT_TRUE(regular.ok);
    EXPECT_EQ(regular.bytes, Voices());
}

TEST_F(ScratchFiles, SysExFileTakesItsCommentsFromBeside)
{
    Bytes comments(COMMENT_RECORD_SIZE, 0);
    std::copy(COMMENT_RECORD_TAG.begin(), COMMENT_RECORD_TAG.end(), comments.begin());
    comments[88] = 'E';
    const std::string path = Write("bank.syx", Voices());
    Write("bank.syx.cmt", comments);
    const FileRead read = ReadFileContents(path);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.contents.records.size(), 1u);
    EXPECT_TRUE(read.contents.records[0].hasComments);
    EXPECT_EQ(read.contents.records[0].comments[88], 'E');
}

} // namespace
