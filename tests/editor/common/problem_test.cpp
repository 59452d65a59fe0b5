// Tests of the error box's second line for a send that failed: why, and what to do, as far as the interface's answers tell.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "answer_hints.h"
#include "link_fixture.h"
#include "link_status.h"
#include "midi_devices.h"
#include "problem.h"

namespace {

// The MIDI side of an interface whose port has gone: nothing it is given leaves.
class GonePort : public MidiEndpoint {
public:
    void connect(MidiInput*) override {}
    void send(std::span<const std::uint8_t>) override {}
    bool tookLastMessage() const override { return false; }
};

class SendProblemTest : public LinkTest {
protected:
    void TearDown() override
    {
        TheMachine().setEndpoint(nullptr);
        NoteMidiInterface(SIMULATOR_DEVICE);
        LinkTest::TearDown();
    }

    // The box a failed voice send shows.
    std::string failedSend()
    {
        VCED voice{};
        if (link.SndPatch(&voice) == 0)
            return "sent";
        TheHeadlessBackend().clearBoxes();
        SendProblem("SndPatch VCED");
        return TheHeadlessBackend().boxes().empty() ? "no box" : TheHeadlessBackend().boxes().back().text;
    }

    GonePort gone;
};

TEST_F(SendProblemTest, TheSecondLineSaysWhyTheSendFailedAndWhatToDo)
{
    const std::string otherDevice =
        "\nThe TX81Z answered as device 3: set MIDI channel 3 in File > Configure, or its transmit channel to 1";
    const struct {
        const char* label;
        std::function<void(Tx81zMidi&)> cause;
        std::string shown;
    } cases[] = {
        {"no interface at 330", [](Tx81zMidi&) { TheMachine().setInterfacePresent(false); },
         std::string("SndPatch VCED") + NO_INTERFACE_HINT},
        {"port 2a0 configured",
         [](Tx81zMidi&) {
             MPU_PORT_DATA = 0x2A0;
             MPU_PORT_STAT = 0x2A1;
         },
         "SndPatch VCED\nNo MPU-401 answers at port 2a0: set \"Port (MPU)\" back to 330 in File > Configure."},
        {"the port has gone",
         [this](Tx81zMidi&) {
             NoteMidiInterface("ALSA: usb-midi");
             TheMachine().setEndpoint(&gone);
         },
         "SndPatch VCED\nThe MIDI port ALSA: usb-midi takes nothing: it has gone (a cable pulled, the JACK server "
         "stopped). Pick it again once it is back, or another one, in File > Configure, \"MIDI interface:\"."},
        // A send says nothing of the device number; the last answer did.
        {"answered as another device, then no interface",
         [](Tx81zMidi& midi) {
             TheMachine().simulator().setTransmitChannel(2);
             VCED voice{};
             midi.GetPatch(&voice);
             TheMachine().setInterfacePresent(false);
         },
         std::string("SndPatch VCED") + NO_INTERFACE_HINT + otherDevice},
    };
    for (const auto& c : cases) {
        SetUp();
        TheMachine().setEndpoint(nullptr);
        NoteMidiInterface(SIMULATOR_DEVICE);
        c.cause(link);
        EXPECT_EQ(failedSend(), c.shown) << c.label;
        // Within the moment the interface stays busy after a port went, the cause stays the same.
        EXPECT_EQ(failedSend(), c.shown) << c.label << ", again";
    }
}

TEST_F(SendProblemTest, ASendThatGoesThroughAgainLeavesNothingToAdd)
{
    TheMachine().setInterfacePresent(false);
    ASSERT_NE(failedSend(), "sent");
    TheMachine().setInterfacePresent(true);
    EXPECT_EQ(failedSend(), "sent");
    EXPECT_EQ(FailedSendHint(), "");
    // A receive whose request could not go out says why as well.
    TheMachine().setInterfacePresent(false);
    VCED voice{};
    EXPECT_EQ(link.GetPatch(&voice), -1);
    EXPECT_EQ(FailedReceiveHint(), NO_INTERFACE_HINT + 1);
}

} // namespace
