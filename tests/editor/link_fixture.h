// Test fixture for the MIDI link: a fresh machine with the simulator behind the MPU-401, and the link object.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fresh_machine.h"
#include "headless_backend.h"
#include "io401.h"
#include "machine.h"
#include "tx81zmid.h"
#include "wire_log.h"

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshMachine();
        synth().setMemoryProtect(false);   // the banks these tests send are stored
        MPU_PORT_DATA = 0x330;
        MPU_PORT_STAT = 0x331;
        link.ConfigChanel(0);
        link.ConfigMPUtrack(7);
        midi = &link;
        TheHeadlessBackend().clearBoxes();
        TheHeadlessBackend().clearAnswers();
    }

    void TearDown() override { midi = nullptr; }

    static Tx81zSimulator& synth() { return TheMachine().simulator(); }

    // Every message sent to the instrument since the last call, as hex.
    static std::vector<std::string> wire() { return TakeWire(); }

    static std::vector<std::string> boxes()
    {
        std::vector<std::string> shown;
        for (const RecordedBox& box : TheHeadlessBackend().boxes())
            shown.push_back(box.caption + " | " + box.text);
        return shown;
    }

    Tx81zMidi link;
};
