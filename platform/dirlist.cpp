// Directory lists of dialogs: files matching a pattern, the parent and the subdirectories, walked by the user.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "letter_case.h"
#include "user.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t LONGEST_NAME = 127;   // what a dialog's 128-character name buffer holds

std::string Slashed(const char* text)
{
    std::string path = text ? text : "";
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A file pattern with * and ?, matched without regard to case, as file names
// were. Greedy with one step back to the last star: time grows with the
// lengths of pattern and name multiplied, never exponentially.
bool Matches(const char* pattern, const char* name)
{
    const char* star = nullptr;   // the last star seen, and where its match ends so far
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern && (*pattern == '?' || SameLetterIgnoringCase(*pattern, *name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool MatchesOnePattern(const std::string& pattern, const std::string& name)
{
    // "*.*" stands for every file, also one without an extension.
    if (pattern == "*.*" || pattern == "*")
        return true;
    if (pattern.size() > 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos)
        return Matches(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    return Matches(pattern.c_str(), name.c_str());
}

// Patterns separated by ';' ("*.VCE;*.syx"): a name matching any of them.
bool MatchesPattern(const std::string& patterns, const std::string& name)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = patterns.find(';', start);
        const std::string one = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!one.empty() && MatchesOnePattern(one, name))
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

std::vector<std::string> Listing(const std::string& pattern, UINT uFileType)
{
    std::vector<std::string> files;
    std::vector<std::string> directories;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::current_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || (name[0] == '.' && !(uFileType & DDL_HIDDEN)) || name.size() > LONGEST_NAME)
            continue;
        std::error_code kindError;
        if (entry.is_directory(kindError)) {
            if (uFileType & DDL_DIRECTORY)
                directories.push_back("[" + name + "]");
        } else if (!(uFileType & DDL_EXCLUSIVE) && MatchesPattern(pattern, name)) {
            files.push_back(name);
        }
    }
    const auto byName = [](const std::string& a, const std::string& b) { return LessIgnoringCase(a, b); };
    std::sort(files.begin(), files.end(), byName);
    std::sort(directories.begin(), directories.end(), byName);
    std::vector<std::string> lines = files;
    if ((uFileType & DDL_DIRECTORY) && fs::current_path() != fs::current_path().root_path())
        lines.push_back("[..]");
    lines.insert(lines.end(), directories.begin(), directories.end());
    return lines;
}

} // namespace

int DlgDirList(HWND hDlg, LPSTR lpPathSpec, int nIDListBox, int nIDStaticPath, UINT uFileType)
{
    if (!lpPathSpec)
        return 0;
    const std::string path = Slashed(lpPathSpec);
    const auto slash = path.rfind('/');
    std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash != std::string::npos) {
        const std::string directory = path.substr(0, slash + 1);
        std::error_code error;
        fs::current_path(directory, error);
        if (error)
            return 0;
    }
    // The pattern is shorter than or as long as what the caller gave.
    std::memmove(lpPathSpec, pattern.c_str(), pattern.size() + 1);
    if (pattern.empty())
        pattern = "*.*";

    if (nIDListBox) {
        SendDlgItemMessage(hDlg, nIDListBox, LB_RESETCONTENT, 0, 0);
        for (const std::string& line : Listing(pattern, uFileType))
            SendDlgItemMessage(hDlg, nIDListBox, LB_ADDSTRING, 0, line.c_str());
    }
    if (nIDStaticPath) {
        std::error_code error;
        SetDlgItemText(hDlg, nIDStaticPath, fs::current_path(error).string().c_str());
    }
    return TRUE;
}

BOOL DlgDirSelect(HWND hDlg, LPSTR lpString, int nIDListBox)
{
    constexpr std::size_t SIZE = 128;
    if (!lpString)
        return FALSE;
    lpString[0] = '\0';
    const LONG line = SendDlgItemMessage(hDlg, nIDListBox, LB_GETCURSEL, 0, 0);
    if (line < 0)
        return FALSE;
    const LONG length = SendDlgItemMessage(hDlg, nIDListBox, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0);
    if (length < 0)
        return FALSE;
    std::string text(static_cast<std::size_t>(length), '\0');
    SendDlgItemMessage(hDlg, nIDListBox, LB_GETTEXT, static_cast<WPARAM>(line), text.data());
    const bool directory = text.size() >= 2 && text.front() == '[' && text.back() == ']';
    if (directory)
        text = text.substr(1, text.size() - 2) + "/";
    text.resize(std::min(text.size(), SIZE - 1));
    std::memcpy(lpString, text.c_str(), text.size() + 1);
    return directory ? TRUE : FALSE;
}
