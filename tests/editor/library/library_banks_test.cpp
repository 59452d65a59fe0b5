// Picks made a librarian's bank: in order with the librarian's own conversions, the rest as New Bank makes it, unsaved; the same bytes as the library's own bank of them.
#include "library_banks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "library_fixture.h"
#include "record_slots.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class LibraryBanksTest : public LibraryWindowTest {};

// The bank's bytes as the library makes them of the same records.
Bytes LibraryBankOf(Library& library, const std::vector<std::int64_t>& ids)
{
    LibraryKind kind = LibraryKind::Voice;
    return library.BankOf(ids, kind);
}

TEST_F(LibraryBanksTest, PickedVoicesBecomeTheVoiceLibrariansUnsavedBank)
{
    fillLibrary();
    std::unique_ptr<Library> library = look();
    std::vector<std::int64_t> ids;
    std::vector<Bytes> voices;
    for (const char* place : {"preset-voices-A.syx:1:15", "factory-voices-I.syx:1:1", "preset-voices-D.syx:1:32"}) {
        ids.push_back(*library->RecordAt(place));
        voices.push_back(library->Record(ids.back())->data);
    }
    std::strcpy(voice_librarian::MyFileName, "/somewhere/old.VCE");
    ASSERT_TRUE(TakeVoiceBank(0, voices));
    using namespace voice_librarian;
    EXPECT_STREQ(MyFileName, "") << "a new bank has no file";
    EXPECT_TRUE(bank_state.changed) << "leaving it asks to save it";
    for (unsigned ix = 0; ix < 3; ++ix) {
        VCED vced{};
        ACED aced{};
        Vmem2VbAb(ix, &vced, &aced, &vmem_bnk);
        EXPECT_EQ(0, std::memcmp(&vced, voices[ix].data(), sizeof vced)) << "slot " << ix + 1;
        EXPECT_EQ(0, std::memcmp(&aced, voices[ix].data() + sizeof vced, sizeof aced)) << "slot " << ix + 1;
    }
    VMEM_BANK fresh{};
    init_voice(&fresh);
    EXPECT_EQ(0, std::memcmp(&vmem_bnk.vmem.vmem[3], &fresh.vmem.vmem[3], sizeof fresh.vmem.vmem[3])) << "the rest: INIT VOICE";
    const Bytes bank = LibraryBankOf(*library, ids);
    ASSERT_EQ(bank.size(), sizeof vmem_bnk.vmem);
    EXPECT_EQ(0, std::memcmp(bank.data(), &vmem_bnk.vmem, bank.size())) << "wexo-tool's export makes the same bank";
}

TEST_F(LibraryBanksTest, PickedPerformancesBecomeThePerformanceLibrariansBank)
{
    fillLibrary();
    std::unique_ptr<Library> library = look();
    const std::int64_t id = *library->RecordAt("factory-performances.syx:1:6", LibraryKind::Performance);
    ASSERT_TRUE(TakePerformanceBank(0, {library->Record(id)->data}));
    using namespace perf_librarian;
    PCED first{};
    Pmem2Pced(0, &first, &pmem_bnk);
    EXPECT_EQ(std::string(first.PerfName, 10), "Wind Band ");
    PMEM fresh{};
    init_perf(&fresh);
    EXPECT_EQ(0, std::memcmp(&pmem_bnk.p[1], &fresh.p[1], sizeof fresh.p[1])) << "the rest: INIT-INIT!";
    LibraryKind kind = LibraryKind::Voice;
    const Bytes bank = library->BankOf({id}, kind);
    ASSERT_EQ(bank.size(), sizeof pmem_bnk);
    EXPECT_EQ(0, std::memcmp(bank.data(), &pmem_bnk, bank.size()));
}

TEST_F(LibraryBanksTest, TheLibraryOpensASlotAsTheVoiceLibrarianDoes)
{
    std::mt19937 random(23);
    VMEM_BANK bank{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&bank.vmem);
    for (std::size_t k = 0; k < sizeof bank.vmem; ++k)
        bytes[k] = static_cast<std::uint8_t>(random());
    for (unsigned ix = 0; ix < 32; ++ix) {
        VCED vced{};
        ACED aced{};
        Vmem2VbAb(ix, &vced, &aced, &bank);
        const VoiceRecordBytes voice = UnpackVoiceSlot(ConstVoiceSlot(bytes + 128 * ix, 128));
        EXPECT_EQ(0, std::memcmp(&vced, voice.vced.data(), sizeof vced)) << "slot " << ix;
        EXPECT_EQ(0, std::memcmp(&aced, voice.aced.data(), sizeof aced)) << "slot " << ix;
    }
}

}  // namespace
