// End-to-end tests of the link through a real JACK MIDI connection to tx81z-sim at wire speed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "jack_fixture.h"
#include "transfer_watch.h"
#include "tx81zbkv.h"

namespace {

template <typename Record> bool Same(const Record& a, const Record& b)
{
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

void Rename(char* name, const char* text)
{
    std::memset(name, ' ', 10);
    std::memcpy(name, text, std::strlen(text));
}

} // namespace

TEST_F(JackLinkTest, VoiceSentThenReceivedBack)
{
    VCED voice{};
    ACED extra{};
    ASSERT_EQ(link.GetPatch(&extra), 0);
    ASSERT_EQ(link.GetPatch(&voice), 0);
    voice.alg = 5;
    voice.op[3].ar = 17;
    Rename(voice.voicename, "JACKVOICE");
    extra.op[0].opw = 6;
    extra.rev = 3;
    // The extra data first: the instrument takes it with the voice dump that follows.
    ASSERT_EQ(link.SndPatch(&extra), 0);
    ASSERT_EQ(link.SndPatch(&voice), 0);

    VCED voiceBack{};
    ACED extraBack{};
    ASSERT_EQ(link.GetPatch(&voiceBack), 0);
    ASSERT_EQ(link.GetPatch(&extraBack), 0);
    EXPECT_TRUE(Same(voiceBack, voice));
    EXPECT_TRUE(Same(extraBack, extra));
}

TEST_F(JackLinkTest, VoiceBankSentThenReceivedBack)
{
    VMEM bank{};
    ASSERT_EQ(link.GetPatch(&bank), 0);
    for (int k = 0; k < 32; ++k)
        bank.vmem[k].vbdf.voicename[0] = static_cast<char>('A' + k % 26);
    bank.vmem[31].vbdf.op[0].out = 42;
    ASSERT_EQ(link.SndPatch(&bank), 0);

    VMEM back{};
    ASSERT_EQ(link.GetPatch(&back), 0);
    EXPECT_TRUE(Same(back, bank));
}

TEST_F(JackLinkTest, PerformanceBankSentThenReceivedBack)
{
    PMEM bank{};
    ASSERT_EQ(link.GetPatch(&bank), 0);
    bank.p[0].PerfName[0] = 'J';
    bank.p[23].i[7].Volume = 77;   // PF24, the last performance the instrument stores
    ASSERT_EQ(link.SndPatch(&bank), 0);

    PMEM back{};
    ASSERT_EQ(link.GetPatch(&back), 0);
    EXPECT_TRUE(Same(back, bank));
}

TEST_F(JackLinkTest, BankReceiveShowsTheBusyCursorUntilTheProgramWaitsAgain)
{
    std::vector<bool> busy;
    HeadlessBackend::Listeners listeners;
    listeners.busy = [&](bool on) { busy.push_back(on); };
    TheHeadlessBackend().setListeners(listeners);
    VMEM bank{};
    EXPECT_EQ(link.GetPatch(&bank), 0);
    const std::vector<bool> during = busy;
    TheTransferWatch().idle();   // what the message loop does before it waits for input
    TheHeadlessBackend().setListeners({});
    EXPECT_EQ(during, std::vector<bool>{true});
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

// The path a control move takes; the voice editor's scripted slider comes with that editor.
TEST_F(JackLinkTest, ParameterChangesReachTheInstrument)
{
    MidiParam attack(39, GROUP_VCED);   // OP1 attack rate
    MidiParam fine(17, GROUP_ACED);     // OP1 fine frequency
    for (char value : {3, 9, 12})
        attack.SendParam(value);
    fine.SendParam(7);

    VCED voice{};
    ACED extra{};
    ASSERT_EQ(link.GetPatch(&extra), 0);
    ASSERT_EQ(link.GetPatch(&voice), 0);
    EXPECT_EQ(voice.op[3].ar, 12);
    EXPECT_EQ(extra.op[3].fine, 7);
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

TEST_F(JackLinkTest, TestMpuAnswersFromTheEmulation)
{
    char version = 0;
    char revision = 0;
    link.TestMPU(&version, &revision);
    EXPECT_EQ(version, 0x15);
    EXPECT_EQ(revision, 0x01);
}

TEST_F(JackLinkTest, PortGoneDuringBankTimesOutAndANewPortWorks)
{
    std::thread pull([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds{300});
        sim.stop();
    });
    VMEM bank{};
    EXPECT_EQ(link.GetPatch(&bank), -1);
    pull.join();

    ASSERT_TRUE(startSim()) << sim.problem();
    ASSERT_TRUE(ConnectMidiDevice(sim.device()));
    VCED voice{};
    EXPECT_EQ(link.GetPatch(&voice), 0);
}

TEST_F(JackLinkTest, SendsToAPortThatHasGoneFail)
{
    VCED voice{};
    ASSERT_EQ(link.SndPatch(&voice), 0);
    sim.stop();
    EXPECT_EQ(link.SndPatch(&voice), -1);
    MidiParam(39, GROUP_VCED).SendParam(3);
    ASSERT_EQ(TheHeadlessBackend().boxes().size(), 1u);
    const std::string& shown = TheHeadlessBackend().boxes()[0].text;
    EXPECT_EQ(shown.substr(0, shown.find('\n')), "SndData Parameter");
    EXPECT_NE(shown.find("\nThe MIDI port takes nothing: it has gone"), std::string::npos) << shown;
}

// Send Bank through the whole program's path: the bank to tx81z-sim, back, compared.
TEST_F(JackLinkTest, SendBankIsVerifiedEndToEnd)
{
    using namespace voice_librarian;
    init_voice(&vmem_bnk);
    Rename(vmem_bnk.vmem.vmem[9].vbdf.voicename, "OVER JACK");
    VCED vb{};
    ACED ab{};
    EXPECT_EQ(SendBankFile(0, &vb, &ab), 1);   // the question answered with its first button, OK
    std::vector<std::string> texts;
    for (const RecordedBox& box : TheHeadlessBackend().boxes())
        texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Sending the bank replaces the 32 internal voices of the TX81Z.",
                                               "TX81Z stored all 32 voices"}));
    vmem_bnk = VMEM_BANK{};
}
