// Opening the library: a file that is no library of ours, a damaged one or a newer one is left untouched; another Wexo writing makes it wait and then say so; where the file is.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "library_fixture.h"

namespace {

struct Opened {
    std::unique_ptr<Library> library;
    LibraryOpening opening = LibraryOpening::CannotOpen;
    std::string message;
};

Opened OpenAt(const std::string& path, int busyWaitMs = 3000)
{
    Opened opened;
    opened.library = Library::Open(path, opened.opening, opened.message, {.busyWaitMs = busyWaitMs});
    return opened;
}

void RunSql(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Every file of the folder with its bytes: what must stay as it was.
std::map<std::string, Bytes> FilesOf(const TempFolder& folder)
{
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        files[entry.path().filename().string()] = TempFolder::read(entry.path().string());
    return files;
}

TEST(LibraryDatabase, ANewLibraryIsMadeWithItsFolder)
{
    TempFolder folder;
    const std::string path = folder.file("deep/er/library.sqlite");
    Opened opened = OpenAt(path);
    ASSERT_EQ(opened.opening, LibraryOpening::Opened) << opened.message;
    EXPECT_TRUE(std::filesystem::exists(path));
    opened.library.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
    EXPECT_EQ(OpenAt(path).opening, LibraryOpening::Opened) << "and opens again";
}

TEST(LibraryDatabase, AFileThatIsNoLibraryOfOursIsLeftUntouched)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        LibraryOpening opening;
        const char* saying;
    };
    const Case cases[] = {
        {"bytes that are no database", [](const std::string& path) { TempFolder::Write(path, TextBytes(std::string(5000, 'x'))); },
         LibraryOpening::NotALibrary, "is no library of Wexo"},
        {"another program's database", [](const std::string& path) { RunSql(path, "CREATE TABLE songs (title TEXT); INSERT INTO songs VALUES ('x');"); },
         LibraryOpening::NotALibrary, "is no library of Wexo"},
        {"a library of a newer Wexo",
         [](const std::string& path) {
             { OpenAt(path); }
             RunSql(path, "PRAGMA user_version = 99;");
         },
         LibraryOpening::NewerVersion, "newer Wexo"},
        {"a library whose header is damaged",
         [](const std::string& path) {
             { OpenAt(path); }
             Bytes bytes = TempFolder::read(path);
             std::fill(bytes.begin(), bytes.begin() + 16, 0x33);
             TempFolder::Write(path, bytes);
         },
         LibraryOpening::NotALibrary, "is no library of Wexo"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("library.sqlite");
        c.make(path);
        const auto before = FilesOf(folder);
        Opened opened = OpenAt(path);
        EXPECT_EQ(opened.opening, c.opening) << c.what;
        EXPECT_EQ(opened.library, nullptr) << c.what;
        EXPECT_NE(opened.message.find(c.saying), std::string::npos) << c.what << ": " << opened.message;
        EXPECT_NE(opened.message.find("left as it is"), std::string::npos) << c.what;
        EXPECT_EQ(FilesOf(folder), before) << c.what << ": nothing written, nothing added beside it";
        EXPECT_EQ(NewLibraryPathBeside(path), folder.file("library-2.sqlite")) << c.what;
    }
}

TEST(LibraryDatabase, DamageFoundInsideSaysSoAndWritesNothing)
{
    TempFolder folder;
    const std::string path = folder.file("library.sqlite");
    {
        Opened opened = OpenAt(path);
        ASSERT_TRUE(opened.library);
        for (std::uint32_t k = 0; k < 8; ++k)
            folder.write("bank" + std::to_string(k) + ".syx", VoiceBankFile(MadeVoices(100 * k, "DAMAGE")));
        opened.library->Import({folder.path().string()});
    }
    // Scribble over every page after the first: the schema is there, the rest garbage.
    Bytes bytes = TempFolder::read(path);
    ASSERT_GT(bytes.size(), 8192u);
    for (std::size_t k = 4096; k < bytes.size(); ++k)
        bytes[k] = static_cast<std::uint8_t>(k * 7);
    TempFolder::Write(path, bytes);
    const auto before = FilesOf(folder);
    Opened opened = OpenAt(path);
    if (opened.library) {
        LibraryFilter all;
        EXPECT_TRUE(opened.library->Find(all).empty());
        EXPECT_TRUE(opened.library->Damaged()) << opened.library->Problem();
        EXPECT_NE(opened.library->Problem().find("is damaged"), std::string::npos);
        const LibraryImport import = opened.library->Import({folder.file("bank0.syx")});
        EXPECT_TRUE(import.stopped);
        opened.library.reset();
    } else {
        EXPECT_EQ(opened.opening, LibraryOpening::Damaged) << opened.message;
    }
    const auto after = FilesOf(folder);
    EXPECT_EQ(after.at("library.sqlite"), before.at("library.sqlite"));
}

TEST(LibraryDatabase, AnotherWexoWritingMakesItWaitAndThenSaySo)
{
    TempFolder folder;
    const std::string path = folder.file("library.sqlite");
    folder.write("bank.syx", VoiceBankFile(MadeVoices(9, "BUSY")));
    { OpenAt(path); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Opened opened = OpenAt(path, 300);
    ASSERT_TRUE(opened.library) << "reading goes on while another writes: " << opened.message;
    const auto start = std::chrono::steady_clock::now();
    const LibraryImport import = opened.library->Import({folder.file("bank.syx")});
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(import.stopped);
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_NE(opened.library->Problem().find("in use by another Wexo"), std::string::npos) << opened.library->Problem();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(opened.library->Import({folder.file("bank.syx")}).files, 1) << "once it is done";
}

TEST(LibraryDatabase, TheFileIsNamedByTheEnvironmentTheSettingOrTheDataFolder)
{
    const char* savedLibrary = std::getenv("WEXO_LIBRARY");
    const std::string saved = savedLibrary ? savedLibrary : "";
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::string data = savedData ? savedData : "";
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome ? savedHome : "";
    ::unsetenv("WEXO_LIBRARY");
    ::setenv("XDG_DATA_HOME", "/tmp/data-home", 1);
    EXPECT_EQ(LibraryPathFor(""), "/tmp/data-home/wexo/library.sqlite");
    EXPECT_EQ(LibraryPathFor("/music/mine.sqlite"), "/music/mine.sqlite");
    ::setenv("WEXO_LIBRARY", "/env/lib.sqlite", 1);
    EXPECT_EQ(LibraryPathFor("/music/mine.sqlite"), "/env/lib.sqlite");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("WEXO_LIBRARY");
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(LibraryPathFor(""), "/home/someone/.local/share/wexo/library.sqlite");
    if (savedLibrary)
        ::setenv("WEXO_LIBRARY", saved.c_str(), 1);
    if (savedData)
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    if (savedHome)
        ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
