// Test fixture for the voice editor: the program on the headless backend, a fresh current voice, the wire and the boxes.
#pragma once
#include <string>
#include <vector>

#include "initvoice.h"
#include "shell_fixture.h"
#include "tx81zvp1.h"
#include "fresh_machine.h"

class VoiceTest : public ShellTest {
protected:
    static constexpr int CMD_VOICE_EDIT = 130;

    void SetUp() override
    {
        ShellTest::SetUp();
        vb = INITIAL_VCED;
        ab = INITIAL_ACED;
    }

    static void openVoiceEditor() { then([] { UserMenu(active(), CMD_VOICE_EDIT); }); }
};
