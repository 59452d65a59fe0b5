// Test fixture for the end-to-end tests: tx81z-sim on the far side of a JACK MIDI connection, the link on this side.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "headless_backend.h"
#include "io401.h"
#include "machine.h"
#include "midi_devices.h"
#include "sim_launcher.h"
#include "tx81zmid.h"

class JackLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string problem = JackServerProblem();
        if (!problem.empty())
            GTEST_SKIP() << problem;
        ASSERT_TRUE(startSim()) << sim.problem();
        ASSERT_TRUE(ConnectMidiDevice(sim.device())) << sim.device();
        TheMachine().mpu().reset();
        MPU_PORT_DATA = 0x330;
        MPU_PORT_STAT = 0x331;
        link.ConfigChanel(0);
        link.ConfigMPUtrack(7);
        midi = &link;
        TheHeadlessBackend().clearBoxes();
    }

    void TearDown() override
    {
        midi = nullptr;
        ConnectMidiDevice(SIMULATOR_DEVICE);
        sim.stop();
    }

    // A name of its own per test process, so a sim left over elsewhere cannot
    // answer. Memory protection off, so that the banks the tests send are stored.
    bool startSim()
    {
        return sim.start(TX81Z_SIM, {"--api", "jack", "--wire-speed", "--audio", "none", "--device", "1",
                                     "--memory-protect", "off", "--name",
                                     "tx81z-sim-" + std::to_string(getpid()) + "-test"});
    }

    SimProcess sim;
    Tx81zMidi link;
};
