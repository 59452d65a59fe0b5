// Tests of parameter-change messages: their bytes, the two-value form, a run of changes, and reported failures.
#include <gtest/gtest.h>

#include "answer_hints.h"
#include "link_fixture.h"
#include "param_changes.h"

namespace {

struct ChangeCase {
    int group;
    int param;
    int value;
    int device;
    const char* expected;
};

const ChangeCase CHANGE_CASES[] = {
    {GROUP_VCED, 39, 31, 0, "F0 43 10 12 27 1F F7"},       // OP1 attack rate
    {GROUP_ACED, 17, 9, 0, "F0 43 10 13 11 09 F7"},        // OP1 fine
    {GROUP_PCED, 100, 'A', 3, "F0 43 13 10 64 41 F7"},     // name character
    {GROUP_SYSBD, 3, 1, 2, "F0 43 12 10 7B 03 01 F7"},     // program change switch
    {GROUP_EFFBD, 5, 2, 0, "F0 43 10 10 7C 05 02 F7"},     // pan select
    {GROUP_VCED, 93, 10, 0, "F0 43 10 12 5D 0A F7"},       // operator on/off
    {GROUP_VCED, 54, 200, 0, "F0 43 10 12 36 48 F7"},      // top bit cleared
    {GROUP_VCED, 0xF7, 1, 0, "F0 43 10 12 77 01 F7"},      // a parameter number cannot end the message
    {GROUP_VCED, 0, 5, -1, "F0 43 1F 12 00 05 F7"},        // device OFF
};

} // namespace

TEST_F(LinkTest, ParameterChangeMessageBytes)
{
    for (const ChangeCase& c : CHANGE_CASES) {
        link.ConfigChanel(static_cast<char>(c.device));
        MidiParam param(static_cast<char>(c.param), c.group);
        param.SendParam(static_cast<char>(c.value));
        EXPECT_EQ(wire(), std::vector<std::string>{c.expected}) << c.expected;
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(LinkTest, ChangeReachesTheSynthsEditBuffer)
{
    MidiParam attack(39, GROUP_VCED);
    attack.SendParam(17);
    EXPECT_EQ(synth().state().vced[39], 17);
    attack.NewParamNum(40);
    attack.SendParam(3);
    EXPECT_EQ(synth().state().vced[40], 3);
    EXPECT_EQ(attack.GroupId, GROUP_VCED);
}

TEST_F(LinkTest, TwoValueFormSendsTwoConsecutiveParameters)
{
    MidiParam voice(1, GROUP_PCED);
    voice.SendParam(static_cast<char>(130 >> 7), static_cast<char>(130 & 0x7F));
    EXPECT_EQ(wire(), (std::vector<std::string>{"F0 43 10 10 01 01 F7", "F0 43 10 10 02 02 F7"}));
    EXPECT_EQ(synth().state().pced[1], 1);
    EXPECT_EQ(synth().state().pced[2], 2);
}

TEST_F(LinkTest, FailedChangeIsReportedOncePerSend)
{
    TheMachine().setInterfacePresent(false);
    MidiParam param(39, GROUP_VCED);
    param.SendParam(1);
    param.SendParam(2);
    const std::string shown = std::string("Error Situation | SndData Parameter") + NO_INTERFACE_HINT;
    EXPECT_EQ(boxes(), (std::vector<std::string>{shown, shown}));
    EXPECT_EQ(TheHeadlessBackend().boxes()[0].style, MB_OK | MB_ICONSTOP);
}

TEST_F(LinkTest, FailedFirstOfTwoValuesStopsBeforeTheSecond)
{
    TheMachine().setInterfacePresent(false);
    MidiParam voice(1, GROUP_PCED);
    voice.SendParam(1, 2);
    EXPECT_EQ(boxes(), std::vector<std::string>{std::string("Error Situation | SndData Parameter [1]") + NO_INTERFACE_HINT});
}

// A run of changes goes out as the single sends would, each whole, the interface drained only before the first.
TEST_F(LinkTest, ARunOfChangesSendsEachAsSendParamDoes)
{
    std::vector<ParameterChange> run;
    std::vector<std::string> expected;
    for (const ChangeCase& c : CHANGE_CASES) {
        if (c.device != 0)
            continue;
        run.push_back({c.group, static_cast<char>(c.param), static_cast<char>(c.value)});
        expected.push_back(c.expected);
    }
    SendParameterChanges(run);
    EXPECT_EQ(wire(), expected);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(synth().state().vced[39], 31) << "the instrument took them";
    SendParameterChanges({});
    EXPECT_TRUE(wire().empty());
}

// Outside a user action each failure shows at once (inside one, Problem counts them in one box): none is skipped.
TEST_F(LinkTest, EveryChangeOfARunThatFailsIsTriedAndReported)
{
    TheMachine().setInterfacePresent(false);
    SendParameterChanges({{GROUP_VCED, 39, 1}, {GROUP_VCED, 40, 2}, {GROUP_ACED, 17, 3}});
    EXPECT_EQ(boxes(), std::vector<std::string>(3, "Error Situation | SndData Parameter"));
}
