// A scratch home for a benchmark or tool: the editors' dump files, the profile and the help page go there, not where it was started.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// Makes a fresh directory under the system's temporary directory, moves
// there and points WEXO_INI, XDG_CACHE_HOME and the library (WEXO_LIBRARY)
// into it, so the program reads a profile of defaults and an empty library;
// the destructor moves back and removes it.
class ScratchHome {
public:
    ScratchHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "wexo-scratch-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        path_ = pattern;
        started_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        setenv("WEXO_INI", (path_ / "win.ini").c_str(), 1);
        setenv("XDG_CACHE_HOME", (path_ / "cache").c_str(), 1);
        setenv("WEXO_LIBRARY", (path_ / "library.sqlite").c_str(), 1);
    }
    ~ScratchHome()
    {
        if (path_.empty())
            return;
        std::error_code ignored;
        std::filesystem::current_path(started_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    bool made() const { return !path_.empty(); }
    // The directory the program was started in, for paths given on its command line.
    const std::filesystem::path& started() const { return started_; }

private:
    std::filesystem::path path_;
    std::filesystem::path started_ = std::filesystem::current_path();
};
