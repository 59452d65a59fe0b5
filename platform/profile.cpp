// The user profile as an INI file: reads that keep defaults, writes that keep every other line.
#include "profile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "file_replace.h"
#include "letter_case.h"

namespace {

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b)
{
    return SameTextIgnoringCase(a, b);
}

// The profile's lines, each with the carriage return it has before its line
// feed (a file written on DOS or Windows), so that a write gives every line
// back as it was; none when it is missing or not a regular file (a FIFO
// named like it would hold the program for good). Reading them lets the
// carriage return go with the other blanks at a line's end.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    if (!IsRegularFile(path.c_str()))
        return lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// What ends a line before its line feed: a carriage return, or nothing.
std::string EndOf(const std::string& line) { return !line.empty() && line.back() == '\r' ? "\r" : ""; }

// The end a line written anew gets: that of the file's first line, so that
// a profile of CRLF lines stays one.
std::string FileLineEnd(const std::vector<std::string>& lines) { return lines.empty() ? "" : EndOf(lines.front()); }

// "[name]" gives name; any other line gives nothing.
std::optional<std::string> SectionOf(const std::string& line)
{
    const std::string text = Trim(line);
    if (text.size() < 2 || text.front() != '[')
        return std::nullopt;
    const auto close = text.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return Trim(text.substr(1, close - 1));
}

// "key=value" gives key; comments and other lines give nothing.
std::optional<std::string> KeyOf(const std::string& line)
{
    const std::string text = Trim(line);
    if (text.empty() || text.front() == ';')
        return std::nullopt;
    const auto equals = text.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    return Trim(text.substr(0, equals));
}

std::string ValueOf(const std::string& line)
{
    return Trim(line.substr(line.find('=') + 1));
}

// Keys whose last write did not reach the file, with the value written (none:
// removed), so that a choice the profile cannot keep still counts for this
// run. Keyed by the profile's path, section and key, without regard to case.
using Unsaved = std::map<std::string, std::optional<std::string>>;

Unsaved& UnsavedKeys()
{
    static Unsaved keys;
    return keys;
}

std::string Lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string UnsavedKey(const std::string& section, const std::string& key)
{
    return ProfilePath() + '\n' + Lowered(section) + '\n' + Lowered(key);
}

std::optional<std::string> LookupInFile(const std::string& section, const std::string& key);

std::optional<std::string> Lookup(const std::string& section, const std::string& key)
{
    const auto unsaved = UnsavedKeys().find(UnsavedKey(section, key));
    if (unsaved != UnsavedKeys().end())
        return unsaved->second;
    return LookupInFile(section, key);
}

std::optional<std::string> LookupInFile(const std::string& section, const std::string& key)
{
    bool inSection = false;
    for (const std::string& line : ReadLines(ProfilePath())) {
        if (auto name = SectionOf(line)) {
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (auto name = KeyOf(line); name && SameName(*name, key))
            return ValueOf(line);
    }
    return std::nullopt;
}

// Writes the lines to a copy beside the profile and renames it into place; a
// link to the profile stays a link, a profile that may not be written stays.
bool ReplaceFile(const std::string& path, const std::vector<std::string>& lines)
{
    std::error_code ignored;
    const std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ignored);
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    FileReplacement replacement(path.c_str());
    return replacement.Ready() && replacement.Write(text.data(), static_cast<long>(text.size()))
        && replacement.Commit() == 0;
}

// The new file contents for one write; see WriteProfileString.
std::vector<std::string> Edited(std::vector<std::string> lines, const std::string& section, LPCSTR key, LPCSTR value)
{
    std::vector<std::string> result;
    const std::string end = FileLineEnd(lines);
    bool inSection = false;
    bool sectionSeen = false;
    bool done = false;
    std::size_t sectionEnd = 0;   // where a new key of the section goes
    for (const std::string& line : lines) {
        if (auto name = SectionOf(line)) {
            inSection = SameName(*name, section);
            if (inSection) {
                sectionSeen = true;
                if (!key)
                    continue;   // drop the section header
            }
            result.push_back(line);
            if (inSection)
                sectionEnd = result.size();
            continue;
        }
        if (inSection) {
            if (!key)
                continue;   // drop the whole section
            auto name = KeyOf(line);
            if (name && SameName(*name, key) && !done) {
                if (value)
                    result.push_back(*name + "=" + value + EndOf(line));
                done = true;
                sectionEnd = result.size();
                continue;
            }
            result.push_back(line);
            if (!Trim(line).empty())
                sectionEnd = result.size();
            continue;
        }
        result.push_back(line);
    }
    if (!key || !value || done)
        return result;
    if (!sectionSeen) {
        if (!result.empty() && !Trim(result.back()).empty())
            result.push_back(end);
        result.push_back("[" + section + "]" + end);
        sectionEnd = result.size();
    }
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(sectionEnd), std::string(key) + "=" + value + end);
    return result;
}

} // namespace

std::string ProfilePath()
{
    if (const char* named = std::getenv("WEXO_INI"); named && *named)
        return named;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/wexo/win.ini";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.config/wexo/win.ini";
}

int GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString, int nSize)
{
    if (!lpReturnedString || nSize <= 0)
        return 0;
    std::optional<std::string> found;
    if (lpAppName && lpKeyName)
        found = Lookup(lpAppName, lpKeyName);
    const std::string value = found ? *found : std::string(lpDefault ? lpDefault : "");
    const std::size_t count = std::min(value.size(), static_cast<std::size_t>(nSize - 1));
    std::memcpy(lpReturnedString, value.data(), count);
    lpReturnedString[count] = '\0';
    return static_cast<int>(count);
}

UINT GetProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault)
{
    if (!lpAppName || !lpKeyName)
        return static_cast<UINT>(nDefault);
    const std::optional<std::string> found = Lookup(lpAppName, lpKeyName);
    if (!found)
        return static_cast<UINT>(nDefault);
    unsigned long number = 0;
    for (char c : *found) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        number = std::min<unsigned long>(number * 10 + static_cast<unsigned long>(c - '0'), 0xFFFF);
    }
    return static_cast<UINT>(number);
}

BOOL WriteProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString)
{
    if (!lpAppName)
        return FALSE;
    const std::string path = ProfilePath();
    const bool written = ReplaceFile(path, Edited(ReadLines(path), lpAppName, lpKeyName, lpString));
    if (lpKeyName) {
        const std::string key = UnsavedKey(lpAppName, lpKeyName);
        if (written)
            UnsavedKeys().erase(key);
        else
            UnsavedKeys()[key] = lpString ? std::optional<std::string>(lpString) : std::nullopt;
    }
    return written ? TRUE : FALSE;
}
