// Test fixture for the program as a whole on the headless backend: a scratch home with its own profile, a fresh machine.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fresh_machine.h"
#include "headless_backend.h"
#include "input.h"
#include "io401.h"
#include "machine.h"
#include "profile.h"
#include "tx81zbke.h"
#include "tx81zbkp.h"
#include "tx81zbkv.h"
#include "scratch_dir.h"
#include "user.h"
#include "window_manager.h"
#include "wexo_entry.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CACHE_HOME", home.path().c_str(), 1);   // the help page is written there
        WindowManager::instance().reset();
        HeadlessBackend& backend = TheHeadlessBackend();
        backend.clearInput();
        backend.clearBoxes();
        backend.clearAnswers();
        backend.setEndOfInput(nullptr);
        FreshMachine();
        // A bank left with changes by an earlier test would be asked about at every close.
        voice_librarian::bank_state = BankFileState{};
        perf_librarian::bank_state = BankFileState{};
        effect_librarian::bank_state = BankFileState{};
        MPU_PORT_DATA = 0x330;
        MPU_PORT_STAT = 0x331;
    }

    void TearDown() override
    {
        WindowManager::instance().reset();
        unsetenv("XDG_CACHE_HOME");
    }

    // Queues one user action; it runs when the program next waits for input.
    static void then(std::function<void()> action) { TheHeadlessBackend().queueInput(std::move(action)); }

    // The innermost open dialog, else the main window.
    static HWND active() { return GetActiveWindow(); }
    static HWND item(int id) { return GetDlgItem(active(), id); }
    static void menu(UINT id) { then([id] { UserMenu(active(), id); }); }

    static Tx81zSimulator& synth() { return TheMachine().simulator(); }
    static void forgetWire() { TheMachine().wireLog().clear(); }
    // Every message sent to the instrument since the last call, as hex.
    static std::vector<std::string> wire() { return TakeWire(); }
    // Every message box shown so far, as "caption | text".
    static std::vector<std::string> boxes()
    {
        std::vector<std::string> shown;
        for (const RecordedBox& box : TheHeadlessBackend().boxes())
            shown.push_back(box.caption + " | " + box.text);
        return shown;
    }

    // Gives an edit box the focus, types its new text and leaves it, as a user does.
    static void typeInto(int id, const std::string& text)
    {
        then([id] { UserFocus(item(id)); });
        then([id, text] { UserType(item(id), text); });
        then([] { UserFocus(active()); });
    }

    static std::string profile(const char* key)
    {
        char value[128];
        GetProfileString("Wexo", key, "<none>", value, sizeof value);
        return value;
    }

    // Runs the program to its end: the queued actions, then Escape to every
    // dialog left and the main window's close box. Returns the exit code.
    // Each run is a fresh start of the program, as a new process would be.
    static int runProgram()
    {
        WindowManager::instance().reset();
        then([] { UserClose(active()); });
        return WexoProgramEntry();
    }

    ScratchDir home;
};
