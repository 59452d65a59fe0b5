// Tests of the bank list's audition: a click sends the entry, Space and Play sound it, CANCEL sends back what the editor holds, a double click is OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_keys.h"
#include "edit_session.h"
#include "perf_fixture.h"
#include "voice_fixture.h"

namespace {

constexpr int ENTRIES = 101;

std::string SynthVoiceName()
{
    const auto& vced = TheMachine().simulator().state().vced;
    return std::string(vced.begin() + 77, vced.begin() + 87);
}

int Position(int id) { return GetScrollPos(GetDlgItem(GetActiveWindow(), id), SB_CTL); }

std::string Title()
{
    char title[200] = "";
    GetWindowText(GetActiveWindow(), title, sizeof title);
    return title;
}

class VoiceAuditionTest : public VoiceTest {};

TEST_F(VoiceAuditionTest, AClickIsHeardAndCancelSendsBackTheVoiceAsThePageShowsIt)
{
    openVoiceEditor();
    then([] { UserScroll(item(108), SB_THUMBPOSITION, 8); });   // OP1 attack 31 -> 23, not yet in vb
    then([] { UserScroll(item(108), SB_ENDSCROLL, 0); });
    then([] { UserMenu(active(), 514); });   // Receive Bank...: the bank list
    std::vector<std::string> clicked, again, back;
    std::string heard, afterCancel;
    int attackAfterCancel = -1, pageAfterCancel = -1;
    then([] {
        forgetWire();
        UserSelect(item(ENTRIES), 5, false);
    });
    then([&] {
        clicked = wire();
        heard = SynthVoiceName();
        UserSelect(item(ENTRIES), 5, false);
    });
    then([&] {
        again = wire();
        UserClick(item(IDCANCEL));
    });
    then([&] {
        back = wire();
        afterCancel = SynthVoiceName();
        attackAfterCancel = TheMachine().simulator().state().vced[39];
        pageAfterCancel = Position(108);
    });
    runProgram();
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[0].substr(0, 11), "F0 43 00 7E") << "the additional part first";
    EXPECT_EQ(clicked[1].substr(0, 11), "F0 43 00 03");
    EXPECT_EQ(heard, "SIM VCE 06");
    EXPECT_TRUE(again.empty()) << "the entry heard already is not sent again";
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(afterCancel, "DEFAULTORG");
    EXPECT_EQ(attackAfterCancel, 23);
    EXPECT_EQ(pageAfterCancel, 8);
}

TEST_F(VoiceAuditionTest, CancelWithoutAClickSendsNothing)
{
    openVoiceEditor();
    then([] { UserMenu(active(), 503); });   // Edit...
    std::vector<std::string> sent;
    then([] {
        forgetWire();
        UserClick(item(IDCANCEL));
    });
    then([&] { sent = wire(); });
    runProgram();
    EXPECT_TRUE(sent.empty());
}

TEST_F(VoiceAuditionTest, ADoubleClickTakesTheEntryAndUndoPutsTheVoiceBack)
{
    openVoiceEditor();
    then([] { UserMenu(active(), 514); });
    then([] { UserSelect(item(ENTRIES), 7, true); });
    std::string chosenTitle, undoneTitle, undoneOnSynth;
    then([&] {
        chosenTitle = Title();
        UserDialogKey(active(), 'Z', FCONTROL, KeyMotion::Press, false);
    });
    then([&] {
        undoneTitle = Title();
        undoneOnSynth = SynthVoiceName();
    });
    runProgram();
    EXPECT_NE(chosenTitle.find("[SIM VCE 08]"), std::string::npos) << chosenTitle;
    EXPECT_NE(undoneTitle.find("[DEFAULTORG]"), std::string::npos) << undoneTitle;
    EXPECT_EQ(undoneOnSynth, "DEFAULTORG");
}

constexpr int ID_PLAY = 602;

void Space(KeyMotion motion) { UserDialogKey(GetActiveWindow(), VK_SPACE, 0, motion, FocusTakesTyping()); }

// Space held and Play sound the entry heard last; one chosen but not yet heard is sent first.
TEST_F(VoiceAuditionTest, SpaceAndPlaySoundTheEntryJustAuditioned)
{
    openVoiceEditor();
    then([] { UserMenu(active(), 514); });   // Receive Bank...: entry 1 chosen, not yet heard
    std::vector<std::string> firstPlay, held, released, secondPlay;
    std::string heardFirst, heardSecond;
    then([] {
        forgetWire();
        UserClick(item(ID_PLAY));
    });
    then([&] {
        firstPlay = wire();
        heardFirst = SynthVoiceName();
        UserSelect(item(ENTRIES), 3, false);
    });
    then([] {
        forgetWire();
        Space(KeyMotion::Press);
        Space(KeyMotion::Repeat);
    });
    then([&] {
        held = wire();
        heardSecond = SynthVoiceName();
        Space(KeyMotion::Release);
    });
    then([&] {
        released = wire();
        UserFocus(item(103));   // the entry's comment: the space bar types there
    });
    then([] {
        Space(KeyMotion::Press);
        Space(KeyMotion::Release);
    });
    then([&] {
        secondPlay = wire();
        UserClick(item(IDCANCEL));
    });
    runProgram();
    ASSERT_EQ(firstPlay.size(), 4u);
    EXPECT_EQ(firstPlay[1].substr(0, 11), "F0 43 00 03") << "the entry chosen is heard first";
    EXPECT_EQ(firstPlay[2], "90 3C 64");
    EXPECT_EQ(firstPlay[3], "80 3C 40");
    EXPECT_EQ(heardFirst, "SIM VCE 01");
    EXPECT_EQ(held, std::vector<std::string>{"90 3C 64"}) << "the entry clicked was heard already";
    EXPECT_EQ(heardSecond, "SIM VCE 04");
    EXPECT_EQ(released, std::vector<std::string>{"80 3C 40"});
    EXPECT_TRUE(secondPlay.empty()) << "typed into the comment";
}

class PerfAuditionTest : public PerfTest {};

TEST_F(PerfAuditionTest, APerformanceClickedIsHeardAndCancelPutsTheEditedOneBack)
{
    openPerfEditor();
    then([] { UserMenu(active(), 514); });
    std::string heard, back;
    then([] { UserSelect(item(ENTRIES), 2, false); });
    then([&] {
        const auto& pced = TheMachine().simulator().state().pced;
        heard = std::string(pced.begin() + 100, pced.begin() + 110);
        UserClick(item(IDCANCEL));
    });
    then([&] {
        const auto& pced = TheMachine().simulator().state().pced;
        back = std::string(pced.begin() + 100, pced.begin() + 110);
    });
    runProgram();
    EXPECT_EQ(heard, "SIM PRF 03");
    EXPECT_EQ(back, std::string(10, '\0')) << "the performance being edited, all zero at the first opening";
}

} // namespace
