// Tests of the MT-260 panel: the program change each list sends, the MPU-401 track, failures, opening and closing.
#include <gtest/gtest.h>

#include <functional>

#include "answer_hints.h"
#include "mt260pe.h"
#include "ports.h"
#include "setup_fixture.h"
#include "tx81zmid.h"

namespace {

// Sits in front of the interface and notes every command written to it.
class CommandSpy : public PortDevice {
public:
    std::uint8_t read(std::uint16_t port) override { return TheMachine().mpu().read(port); }
    void write(std::uint16_t port, std::uint8_t value) override
    {
        if (port == 0x331)
            commands.push_back(value);
        TheMachine().mpu().write(port, value);
    }
    std::vector<std::uint8_t> commands;
};

class Mt260Test : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        TheMachine().bus().attach(&spy, 0x330, 2);
    }
    void TearDown() override
    {
        TheMachine().bus().detach(&spy);
        SetupTest::TearDown();
    }

    // Opens the panel, chooses a line and keeps what went to the interface and the wire.
    void choose(int id, int line)
    {
        menu(CMD_MT260);
        then([this] {
            spy.commands.clear();
            TheMachine().wireLog().clear();
        });
        then([id, line] { UserSelect(item(id), line, false); });
        then([this] {
            commands = spy.commands;
            sent = wire();
        });
        runProgram();
    }

    CommandSpy spy;
    std::vector<std::uint8_t> commands;
    std::vector<std::string> sent;
};

} // namespace

TEST_F(Mt260Test, EachListSendsItsProgramChangeOnItsChannelThroughTrack8)
{
    struct Case {
        const char* what;
        int list;
        int line;
        const char* message;
        int channel;
    };
    const Case cases[] = {
        {"Harp on the third list", 103, 25, "C2 19", 2},
        {"March in the rhythm list", 104, 19, "C3 13", 3},
        {"Piano on the first list", 101, 0, "C0 00", 0},
        {"Miracle on the second list", 102, 29, "C1 1D", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshMachine();
        TheMachine().bus().attach(&spy, 0x330, 2);
        choose(c.list, c.line);
        EXPECT_EQ(commands, (std::vector<std::uint8_t>{0xD7}));
        EXPECT_EQ(sent, (std::vector<std::string>{c.message}));
        EXPECT_EQ(synth().programChanges(c.channel), (std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.line)}));
        EXPECT_TRUE(boxes().empty());
    }
}

TEST_F(Mt260Test, TheConfiguredTrackAnnouncesTheMessage)
{
    WriteProfileString("Wexo", "MPUtrack", "3");
    choose(101, 4);
    EXPECT_EQ(commands, (std::vector<std::uint8_t>{0xD2}));
    EXPECT_EQ(sent, (std::vector<std::string>{"C0 04"}));
}

TEST_F(Mt260Test, ATrackOutsideTheInterfacesEightSendsNothing)
{
    WriteProfileString("Wexo", "MPUtrack", "12");   // read as the default track: 8
    choose(101, 4);
    EXPECT_EQ(commands, (std::vector<std::uint8_t>{0xD7}));

    then([] { midi->ConfigMPUtrack(11); });   // a track the interface does not have
    choose(101, 4);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Error Situation | Cannot send to MT260"}));
}

TEST_F(Mt260Test, WithNoInterfaceEachChoiceShowsOneMessage)
{
    TheMachine().bus().detach(&spy);
    TheMachine().setInterfacePresent(false);
    menu(CMD_MT260);
    then([] { UserSelect(item(101), 3, false); });
    then([] { UserSelect(item(104), 7, false); });
    runProgram();
    const std::string shown = std::string("Error Situation | Cannot send to MT260") + NO_INTERFACE_HINT;
    EXPECT_EQ(boxes(), (std::vector<std::string>{shown, shown}));
}

TEST_F(Mt260Test, BytesWaitingInTheInterfaceAreDrainedFirst)
{
    menu(CMD_MT260);
    then([] { outp(0x331, 0xAC); });   // leaves an acknowledge and the version waiting
    then([] { UserSelect(item(102), 6, false); });
    int left = 0;
    then([&] { left = inp(0x331) & 0x80; });
    runProgram();
    EXPECT_EQ(left, 0x80) << "the command's own acknowledge was read, nothing stays";
    EXPECT_EQ(synth().programChanges(1), (std::vector<std::uint8_t>{6}));
}

TEST_F(Mt260Test, OpeningClosingAndNoChoiceSendNothingAndTheNextOpeningShowsTheFirstLines)
{
    menu(CMD_MT260);
    then([] {
        EXPECT_EQ(caption(), "CASIO MT-260  -  Performance + Voice Administration");
        EXPECT_EQ(lineCount(101), 30);
        EXPECT_EQ(lineCount(104), 20);
        UserSelect(item(103), 5, false);
    });
    then([this] {
        TheMachine().wireLog().clear();
        spy.commands.clear();
        SendMessage(item(101), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SendMessage(active(), WM_COMMAND, 101, MAKELONG(item(101), CBN_SELCHANGE));
        SendMessage(active(), WM_COMMAND, 102, MAKELONG(item(102), CBN_DROPDOWN));
    });
    then([] { UserKey(active(), VK_ESCAPE); });
    menu(CMD_MT260);
    std::vector<int> shown;
    then([&] {
        for (int id = 101; id <= 104; ++id)
            shown.push_back(selection(id));
        EXPECT_EQ(text(103), "Piano");
    });
    then([] { UserKey(active(), VK_ESCAPE); });
    runProgram();
    EXPECT_TRUE(wire().empty());
    EXPECT_TRUE(spy.commands.empty());
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0}));
}
