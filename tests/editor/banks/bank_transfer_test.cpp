// Tests of Send Bank with its check through the simulator: stored, ignored under memory protection, partly kept, answered from another device, and the setting off.
#include "bank_transfer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <cstring>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "librarian_fixture.h"
#include "tx81zbkp.h"
#include "tx81zbkv.h"

namespace {

using Lines = std::vector<std::string>;

constexpr char STORED_VOICES[] = "TX81Z stored all 32 voices";
constexpr char STORED_PERFORMANCES[] = "TX81Z stored all 24 performances (it has no memories for 25 to 32)";
constexpr char PROTECTED_QUESTION[] =
    "The TX81Z ignored the bank: its memory protection is on. Switch it off and send again?";
constexpr char ASK_VOICES[] = "Sending the bank replaces the 32 internal voices of the TX81Z.";
constexpr char ASK_PERFORMANCES[] = "Sending the bank replaces the 24 performances of the TX81Z (it has no memories for 25 to 32).";
constexpr char NOT_WHOLE[] = "Its memory protection is off, so the bank most likely did not arrive whole: check the "
                             "MIDI cable to the TX81Z and that nothing else sends on it, then send again.";

// The messages on the wire, each by what it is; anything else as its hex.
std::string Named(const std::string& hex)
{
    const struct {
        const char* head;
        const char* name;
    } known[] = {
        {"F0 43 00 04 20 00", "voice bank"},
        {"F0 43 00 7E 13 0A 4C 4D 20 20 38 39 37 36 50 4D", "performance bank"},
        {"F0 43 20 04 F7", "voice bank request"},
        {"F0 43 20 7E 4C 4D 20 20 38 39 37 36 50 4D F7", "performance bank request"},
        {"F0 43 20 7E 4C 4D 20 20 38 39 37 36 53 30 F7", "system setup request"},
        {"F0 43 10 10 7B 08 00 F7", "memory protection off"},
    };
    for (const auto& k : known)
        if (hex.rfind(k.head, 0) == 0)
            return k.name;
    return hex;
}

std::string FixtureBytes(const std::string& file)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Changes what the simulated instrument holds right after it has taken a message.
class AfterAMessage : public Tx81zListener {
public:
    std::function<void(std::span<const std::uint8_t>, Tx81zState&)> change;

    void accepted(std::span<const std::uint8_t> message, const Tx81zState&) override
    {
        if (change)
            change(message, TheMachine().simulator().state());
    }
};

// A bank dump of either kind: F0 43 0n 04 or F0 43 0n 7E 13 0A.
bool IsBank(std::span<const std::uint8_t> message)
{
    return message.size() > 6 && (message[3] == 0x04 || (message[3] == 0x7E && message[4] == 0x13));
}

class BankTransferTest : public LibrarianTest {
protected:
    void SetUp() override
    {
        LibrarianTest::SetUp();
        synth().setListener(&meddler);
        init_voice(&voice_librarian::vmem_bnk);
        std::memcpy(voice_librarian::vmem_bnk.vmem.vmem[4].vbdf.voicename, "SENT VOICE", 10);
        init_perf(&perf_librarian::pmem_bnk);
        std::memcpy(perf_librarian::pmem_bnk.p[7].PerfName, "SENT PERF ", 10);
        wire();
    }
    void TearDown() override
    {
        synth().setListener(nullptr);
        perf_librarian::pmem_bnk = PMEM{};
        LibrarianTest::TearDown();
    }

    static int Run(const std::function<int(HWND)>& operation)
    {
        int result = 0;
        InsideEditor([&](HWND hDlg) { result = operation(hDlg); });
        return result;
    }
    int sendVoices() { return Run([this](HWND h) { return SendBankFile(h, &vb, &ab); }); }
    int sendPerfs() { return Run([this](HWND h) { return SendBankFile(h, &pb); }); }

    static Lines sent()
    {
        Lines names;
        for (const std::string& hex : wire())
            names.push_back(Named(hex));
        return names;
    }
    // What the instrument holds changes right after it took a bank.
    void afterABank(std::function<void(Tx81zState&)> change)
    {
        meddler.change = [change](std::span<const std::uint8_t> message, Tx81zState& s) {
            if (IsBank(message))
                change(s);
        };
    }
    static bool voicesStored()
    {
        const auto& held = synth().state().vmem;
        return std::memcmp(held.data(), &voice_librarian::vmem_bnk.vmem, held.size()) == 0;
    }

    AfterAMessage meddler;
    VCED vb{};
    ACED ab{};
    PCED pb{};
};

TEST_F(BankTransferTest, ABankTheInstrumentStoresIsVerifiedInOneLine)
{
    const struct {
        const char* label;
        std::string bank;   // the 4104 bytes of a voice bank file; empty: the new bank of the fixture
    } cases[] = {{"a new bank", ""},
                 {"the factory voices", FixtureBytes("factory-voices-I.syx")},
                 {"preset bank D", FixtureBytes("preset-voices-D.syx")}};
    for (const auto& c : cases) {
        TheHeadlessBackend().clearBoxes();
        if (!c.bank.empty())
            std::memcpy(&voice_librarian::vmem_bnk, c.bank.data(), sizeof voice_librarian::vmem_bnk);
        EXPECT_EQ(sendVoices(), 1) << c.label;
        EXPECT_EQ(sent(), (Lines{"voice bank", "voice bank request"})) << c.label;
        EXPECT_EQ(texts(), (Lines{ASK_VOICES, STORED_VOICES})) << c.label;
        EXPECT_EQ(TheHeadlessBackend().boxes().back().caption, "Send Bank");
        EXPECT_TRUE(voicesStored()) << c.label;
    }
}

TEST_F(BankTransferTest, UnderMemoryProtectionOkSwitchesItOffSendsAgainAndVerifies)
{
    synth().setMemoryProtect(true);
    const auto before = synth().state().vmem;
    // OK to the question before sending, then OK to switching protection off.
    TheHeadlessBackend().queueAnswer(IDOK);
    TheHeadlessBackend().queueAnswer(IDOK);
    EXPECT_EQ(sendVoices(), 1);
    EXPECT_EQ(sent(), (Lines{"voice bank", "voice bank request", "system setup request", "memory protection off",
                             "voice bank", "voice bank request"}));
    EXPECT_EQ(texts(), (Lines{ASK_VOICES, PROTECTED_QUESTION, STORED_VOICES}));
    EXPECT_EQ(TheHeadlessBackend().boxes()[1].style & MB_TYPEMASK, MB_OKCANCEL);
    EXPECT_FALSE(synth().memoryProtected());
    EXPECT_TRUE(voicesStored());
    EXPECT_NE(synth().state().vmem, before);
}

TEST_F(BankTransferTest, UnderMemoryProtectionCancelSendsNothingMore)
{
    synth().setMemoryProtect(true);
    const auto before = synth().state().vmem;
    TheHeadlessBackend().queueAnswer(IDOK);
    TheHeadlessBackend().queueAnswer(IDCANCEL);
    EXPECT_EQ(sendVoices(), 2);
    EXPECT_EQ(sent(), (Lines{"voice bank", "voice bank request", "system setup request"}));
    EXPECT_EQ(texts(), (Lines{ASK_VOICES, PROTECTED_QUESTION}));
    EXPECT_TRUE(synth().memoryProtected());
    EXPECT_EQ(synth().state().vmem, before);
}

TEST_F(BankTransferTest, ProtectionThatStaysOnIsNamedWithoutAskingAgain)
{
    synth().setMemoryProtect(true);
    // Switched off by the program, and on again at the panel before the bank arrives.
    meddler.change = [](std::span<const std::uint8_t> message, Tx81zState& s) {
        if (message.size() == 8 && message[4] == 0x7B && message[5] == 0x08)
            s.system[8] = 1;
    };
    const auto before = synth().state().vmem;
    EXPECT_EQ(sendVoices(), 2);
    EXPECT_EQ(sent(), (Lines{"voice bank", "voice bank request", "system setup request", "memory protection off",
                             "voice bank", "voice bank request", "system setup request"}));
    EXPECT_EQ(texts(), (Lines{ASK_VOICES, PROTECTED_QUESTION,
                              "The TX81Z did not store 32 of the 32 voices: I01, I02, I03, I04, I05, I06, I07, I08 "
                              "and 24 more.\nIts memory protection is still on: switch it off at the TX81Z "
                              "(UTILITY, SYS) and send again."}));
    EXPECT_EQ(TheHeadlessBackend().boxes()[2].style & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(synth().state().vmem, before);
}

// What the instrument holds differently after the bank, and what the check says.
TEST_F(BankTransferTest, OnlyWhatTheInstrumentKeepsIsCompared)
{
    const struct {
        const char* label;
        std::function<void(Tx81zState&)> change;
        std::string result;
    } cases[] = {
        {"a dummy byte, a DX21-only byte and a bit no field owns",
         [](Tx81zState& s) {
             s.vmem[128 * 5 + 100] ^= 0x11;   // slot 6, dummy bytes
             s.vmem[128 * 6 + 67] ^= 0x22;    // slot 7, dx21_only
             s.vmem[128 * 7 + 9] |= 0x60;     // slot 8, w9 bits 5 and 6
         },
         STORED_VOICES},
        {"a name and an algorithm",
         [](Tx81zState& s) {
             s.vmem[128 * 2 + 57] = 'X';                                    // I03's name
             s.vmem[128 * 31 + 40] = static_cast<std::uint8_t>(s.vmem[128 * 31 + 40] ^ 0x01);   // I32's algorithm
         },
         std::string("The TX81Z did not store 2 of the 32 voices: I03, I32.\n") + NOT_WHOLE},
    };
    for (const auto& c : cases) {
        TheHeadlessBackend().clearBoxes();
        afterABank(c.change);
        const bool stored = c.result == STORED_VOICES;
        EXPECT_EQ(sendVoices(), stored ? 1 : 2) << c.label;
        EXPECT_EQ(texts(), (Lines{ASK_VOICES, c.result})) << c.label;
        Lines expected{"voice bank", "voice bank request"};
        if (!stored)
            expected.push_back("system setup request");   // why: memory protection is read
        EXPECT_EQ(sent(), expected) << c.label;
    }
}

TEST_F(BankTransferTest, APerformanceBankIsVerifiedOnTheTwentyFourTheInstrumentStores)
{
    // The instrument keeps its own PF25 .. PF32: they differ from the bank sent.
    EXPECT_EQ(sendPerfs(), 1);
    EXPECT_EQ(sent(), (Lines{"performance bank", "performance bank request"}));
    EXPECT_EQ(texts(), (Lines{ASK_PERFORMANCES, STORED_PERFORMANCES}));
    EXPECT_NE(std::memcmp(&synth().state().pmem[76 * 24], &perf_librarian::pmem_bnk.p[24], 76), 0);

    TheHeadlessBackend().clearBoxes();
    afterABank([](Tx81zState& s) {
        s.pmem[76 * 3 + 7] = 12;    // PF04, instrument 1's volume
        s.pmem[76 * 29 + 7] = 12;   // PF30: no memory of the instrument, not compared
    });
    EXPECT_EQ(sendPerfs(), 2);
    EXPECT_EQ(texts(), (Lines{ASK_PERFORMANCES,
                              std::string("The TX81Z did not store 1 of the 24 performances: PF04.\n") + NOT_WHOLE}));
}

TEST_F(BankTransferTest, AnAnswerFromAnotherDeviceIsNamed)
{
    synth().setTransmitChannel(2);   // device 3, while the program uses device 1
    EXPECT_EQ(sendVoices(), 2);
    EXPECT_EQ(sent(), (Lines{"voice bank", "voice bank request"}));
    EXPECT_EQ(texts(), (Lines{ASK_VOICES, "Cannot receive the bank back to check it\nThe TX81Z answered as device 3: "
                                          "set MIDI channel 3 in File > Configure, or its transmit channel to 1"}));
    EXPECT_EQ(TheHeadlessBackend().boxes().back().caption, "Error Situation");
    EXPECT_TRUE(voicesStored()) << "the bank itself went to the right device";
}

TEST_F(BankTransferTest, WithTheSettingOffTheBankGoesOutAloneAsBefore)
{
    sendWithoutVerifying();
    synth().setMemoryProtect(true);
    const struct {
        const char* label;
        std::function<int()> send;
        const char* question;
        const char* dump;
    } cases[] = {{"voices", [this] { return sendVoices(); }, ASK_VOICES, "voice bank"},
                 {"performances", [this] { return sendPerfs(); }, ASK_PERFORMANCES, "performance bank"}};
    for (const auto& c : cases) {
        TheHeadlessBackend().clearBoxes();
        EXPECT_EQ(c.send(), 1) << c.label;
        EXPECT_EQ(sent(), (Lines{c.dump})) << c.label;
        EXPECT_EQ(texts(), (Lines{c.question})) << c.label;
    }
    EXPECT_TRUE(synth().memoryProtected());
    EXPECT_FALSE(voicesStored()) << "ignored, and nothing said: as without the check";
}

} // namespace
