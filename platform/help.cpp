// WinHelp: the program's help file is an HTML page, written out once and opened in the user's browser.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "backend.h"
#include "msgbox.h"
#include "resources.h"
#include "user.h"

namespace {

// "wexohelp.hlp" is shipped as "wexohelp.html".
std::string HtmlName(std::string name)
{
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name + ".html";
}

std::filesystem::path HelpDirectory()
{
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return std::filesystem::path(cache) / "wexo";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "/tmp") / ".cache" / "wexo";
}

// Help that cannot be shown says why, and where the page is, as the classic help program did.
BOOL Unshown(HWND owner, const std::string& text)
{
    MessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

} // namespace

BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, DWORD)
{
    if (uCommand == HELP_QUIT)
        return TRUE;
    if (!lpszHelp)
        return FALSE;
    const std::string name = HtmlName(lpszHelp);
    bool found = false;
    const std::vector<std::uint8_t> page = BuiltInResourceFile(name, found);
    if (!found)
        return Unshown(hWndMain, "This build of the program has no help page " + name + ".");
    std::error_code error;
    const std::filesystem::path directory = HelpDirectory();
    std::filesystem::create_directories(directory, error);
    const std::filesystem::path path = directory / name;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size()));
        if (!out) {
            const std::string reason = error ? error.message() : "it cannot be written";
            return Unshown(hWndMain, "The help page cannot be written to " + path.string() + " (" + reason + ").");
        }
    }
    if (!CurrentBackend().showHelp(path.string()))
        return Unshown(hWndMain, "No web browser could be started to show the help page. Open the file "
                                     + path.string() + " in a browser.");
    return TRUE;
}
