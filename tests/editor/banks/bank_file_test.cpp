// Tests of bank files on disk as the librarians read and write them: the bank chosen of several, why none, the comment record kept, no link needed.
#include "bank_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "librarian_reset.h"
#include "scratch_dir.h"
#include "tx81zbkv.h"
#include "tx81zmid.h"

namespace {

using namespace voice_librarian;

std::string FixtureBytes(const std::string& file)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Bank() { return std::string(reinterpret_cast<const char*>(&vmem_bnk), sizeof vmem_bnk); }

class BankFileTest : public testing::Test {
protected:
    void SetUp() override { ResetVoiceLibrarian(); }
    void TearDown() override { ResetVoiceLibrarian(); }
    ScratchDir dir;
};

TEST_F(BankFileTest, LoadBankReadsTheBankAskedForOfSeveral)
{
    dir.write("three.syx", FixtureBytes("preset-voices-A.syx") + FixtureBytes("preset-voices-B.syx")
                               + FixtureBytes("preset-voices-C.syx"));
    const std::string path = dir.file("three.syx");
    BankFileExtras extras;
    ASSERT_EQ(LoadBank(VOICE_LIBRARY, path.c_str(), &extras, 1), BankFileRead::Read);
    EXPECT_TRUE(Bank() == FixtureBytes("preset-voices-B.syx"));
    EXPECT_TRUE(extras.keepFileAsIs) << "a file of several banks is never rewritten";
    EXPECT_FALSE(extras.hasComments);

    EXPECT_EQ(LoadBank(VOICE_LIBRARY, path.c_str(), &extras, 3), BankFileRead::Refused);
    EXPECT_EQ(extras.why, "It holds no bank 4.");
    EXPECT_TRUE(Bank() == FixtureBytes("preset-voices-B.syx")) << "the bank stays as it was";

    EXPECT_EQ(LoadBank(VOICE_LIBRARY, dir.file("none.syx").c_str(), &extras), BankFileRead::Failed);
    EXPECT_EQ(extras.why, "It does not exist.");
}

TEST_F(BankFileTest, StoreBankWritesAValidFrameWithoutALinkAndKeepsTheCommentRecord)
{
    ASSERT_EQ(midi, nullptr);
    const std::string voices = FixtureBytes("preset-voices-D.syx");
    std::string record(sizeof(COMMENT32), '\0');
    record.replace(0, 8, "CMT_FORM");
    record.replace(8, 4, "kept");
    dir.write("bank.vce", std::string(4104, '\0') + record);   // a zero frame, and comments
    std::memcpy(&vmem_bnk, voices.data(), sizeof vmem_bnk);
    std::memset(&vmem_bnk, 0, 6);   // the frame in memory: stale, zero
    ASSERT_EQ(StoreBank(VOICE_LIBRARY, dir.file("bank.vce").c_str(), nullptr), 0);
    EXPECT_TRUE(dir.read("bank.vce") == voices + record) << "device 0's frame and checksum, the comments kept";
}

} // namespace
