// Test fixture for the Library window: the program on the headless backend over a library of the fixtures' banks in the scratch home.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "dialog_reading.h"
#include "library.h"
#include "library_session.h"
#include "librarian_reset.h"
#include "voice_fixture.h"

class LibraryWindowTest : public VoiceTest {
protected:
    static constexpr int CMD_LIBRARY = 670;
    static constexpr int FIND = 601, KIND = 602, ALGORITHM = 603, TAG = 604, IN_FILE = 605, FAVOURITES = 606,
                         HIDDEN = 607, RESULTS = 608, DETAIL = 609, TAGS = 610, FAVOURITE = 611, HIDE = 612,
                         COMMENT = 613, PLAY = 614, SIMILAR = 615, DUPLICATES = 616, IMPORT = 617, STATUS = 618,
                         PICKED = 620, PICK = 621, REMOVE = 622, NEW_BANK = 623;

    void SetUp() override
    {
        VoiceTest::SetUp();
        ResetVoiceLibrarian();
        ResetPerfLibrarian();
        CloseTheLibrary();
        libraryPath = home.file("library.sqlite");
        setenv("WEXO_LIBRARY", libraryPath.c_str(), 1);
    }

    void TearDown() override
    {
        CloseTheLibrary();
        unsetenv("WEXO_LIBRARY");
        ResetVoiceLibrarian();
        ResetPerfLibrarian();
        VoiceTest::TearDown();
    }

    // The instrument's own banks among the fixtures (the folders beside them hold other files).
    static std::vector<std::string> fixtureBanks()
    {
        std::vector<std::string> banks;
        for (const char* name : {"factory-voices-I.syx", "preset-voices-A.syx", "preset-voices-B.syx", "preset-voices-C.syx",
                                 "preset-voices-D.syx", "factory-performances.syx"})
            banks.push_back(std::string(WEXO_FIXTURES) + "/" + name);
        return banks;
    }

    // The library at libraryPath holding the fixtures' banks (and more files when given).
    void fillLibrary(const std::vector<std::string>& more = {})
    {
        LibraryOpening opening;
        std::string message;
        std::unique_ptr<Library> library = Library::Open(libraryPath, opening, message);
        ASSERT_TRUE(library) << message;
        std::vector<std::string> paths = fixtureBanks();
        paths.insert(paths.end(), more.begin(), more.end());
        library->Import(paths);
    }

    // The library as the test looks into it, apart from the window's.
    std::unique_ptr<Library> look() const
    {
        LibraryOpening opening;
        std::string message;
        return Library::Open(libraryPath, opening, message);
    }

    static void openLibrary() { then([] { UserMenu(active(), CMD_LIBRARY); }); }

    static std::string text(int id) { return DialogText(active(), id); }
    static std::string caption() { return WindowCaption(active()); }
    static std::vector<std::string> lines(int id) { return ListLines(active(), id); }
    // The names of the results, the first column of each line.
    static std::vector<std::string> names()
    {
        std::vector<std::string> all;
        for (const std::string& line : lines(RESULTS))
            all.push_back(line.substr(0, line.find('\t')));
        return all;
    }
    // The line of the results whose name reads `name`, -1 when none does.
    static int lineNamed(const std::string& name)
    {
        const std::vector<std::string> all = names();
        for (std::size_t k = 0; k < all.size(); ++k)
            if (all[k] == name)
                return static_cast<int>(k);
        return -1;
    }
    static void type(int id, const std::string& text)
    {
        then([id] { UserFocus(item(id)); });
        then([id, text] { UserType(item(id), text); });
    }
    static void click(int id) { then([id] { UserClick(item(id)); }); }
    static void choose(const std::string& name, bool doubleClick = false)
    {
        then([name, doubleClick] { UserSelect(item(RESULTS), lineNamed(name), doubleClick); });
    }
    // The texts of the message boxes shown so far.
    static std::vector<std::string> texts()
    {
        std::vector<std::string> shown;
        for (const RecordedBox& box : TheHeadlessBackend().boxes())
            shown.push_back(box.text);
        return shown;
    }
    static std::string NameOf(const VCED& voice) { return std::string(voice.voicename, 10); }

    std::string libraryPath;
};
