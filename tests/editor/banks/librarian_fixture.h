// Test fixture for the librarian and its file dialogs: the link on a fresh machine, a scratch directory, scripted user input.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bank_transfer.h"
#include "dialog_reading.h"
#include "headless_backend.h"
#include "input.h"
#include "link_fixture.h"
#include "librarian_reset.h"
#include "opendlg.h"
#include "profile.h"
#include "savasdlg.h"
#include "scratch_dir.h"
#include "tx81zbkv.h"
#include "tx81zcmt.h"
#include "user.h"
#include "window_manager.h"

class LibrarianTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        WindowManager::instance().reset();
        HeadlessBackend& backend = TheHeadlessBackend();
        backend.clearInput();
        backend.clearBoxes();
        backend.clearAnswers();
        backend.setEndOfInput(nullptr);
        ResetLibrarian();
        ResetFileDialogs();
    }

    void TearDown() override
    {
        ResetLibrarian();
        WindowManager::instance().reset();
        LinkTest::TearDown();
    }

    // "Verify bank sends" off: Send Bank puts the bank alone on the wire.
    static void sendWithoutVerifying() { WriteProfileString("Wexo", VERIFY_SEND_KEY, "0"); }

    // The librarian's state as at program start.
    static void ResetLibrarian() { ResetVoiceLibrarian(); }

    static void ResetFileDialogs()
    {
        OpenName[0] = SaSaveName[0] = '\0';
        DefPath[0] = SaDefPath[0] = '\0';
        DefMoreSpec[0] = SaDefMoreSpec[0] = '\0';
        std::snprintf(DefSpec, FILE_SPEC_SIZE, "*.*");
        std::snprintf(SaDefSpec, FILE_SPEC_SIZE, "*.*");
        std::snprintf(DefExt, FILE_EXT_SIZE, ".xxx");
        std::snprintf(SaDefExt, FILE_EXT_SIZE, ".xxx");
    }

    // Runs body inside an open dialog standing for the voice editor, its handle as owner.
    static void InsideEditor(const std::function<void(HWND)>& body)
    {
        static const std::function<void(HWND)>* current = nullptr;
        current = &body;
        DialogBox(0, "BLANK", 0, [](HWND hDlg, UINT message, WPARAM, LPARAM) -> BOOL {
            if (message != WM_INITDIALOG)
                return FALSE;
            (*current)(hDlg);
            EndDialog(hDlg, 0);
            return TRUE;
        });
        current = nullptr;
    }

    // Queues one user action; it runs when the program next waits for input.
    static void then(std::function<void()> action) { TheHeadlessBackend().queueInput(std::move(action)); }
    static HWND active() { return GetActiveWindow(); }
    static HWND item(int id) { return GetDlgItem(active(), id); }

    static void type(int id, const std::string& text)
    {
        then([id] { UserFocus(item(id)); });
        then([id, text] { UserType(item(id), text); });
    }
    static void click(int id) { then([id] { UserClick(item(id)); }); }
    static void pick(int id, int line, bool doubleClick = false)
    {
        then([id, line, doubleClick] { UserSelect(item(id), line, doubleClick); });
    }
    // Picks the line that reads `shown`, found when the action runs.
    static void pick(int id, const std::string& shown, bool doubleClick = false)
    {
        then([id, shown, doubleClick] { UserSelect(item(id), lineOf(id, shown), doubleClick); });
    }

    // What the innermost dialog shows.
    static std::string text(int id) { return DialogText(active(), id); }
    static std::string caption() { return WindowCaption(active()); }
    static std::vector<std::string> lines(int id) { return ListLines(active(), id); }
    // The line of the list that reads exactly `wanted`, -1 when none does.
    static int lineOf(int id, const std::string& wanted)
    {
        const std::vector<std::string> all = lines(id);
        for (std::size_t k = 0; k < all.size(); ++k)
            if (all[k] == wanted)
                return static_cast<int>(k);
        return -1;
    }

    static std::vector<std::string> texts()
    {
        std::vector<std::string> shown;
        for (const RecordedBox& box : TheHeadlessBackend().boxes())
            shown.push_back(box.text);
        return shown;
    }

    ScratchDir dir;
};
