// Opening the run's library from the setting, and the question when its file cannot be used.
#include "library_session.h"

#include <memory>
#include <string>

#include "msgbox.h"
#include "profile.h"

namespace {

std::unique_ptr<Library> opened;
// A library file that could not be used and the new one started beside it in
// this run: the setting names the new one, but WEXO_LIBRARY may still name the old.
std::string unusablePath, startedPath;

std::string ConfiguredPath()
{
    char setting[1024] = "";
    GetProfileString("Wexo", LIBRARY_FILE_KEY, "", setting, sizeof setting);
    return LibraryPathFor(setting);
}

std::unique_ptr<Library> OpenAt(const std::string& path, LibraryOpening& opening, std::string& message)
{
    return Library::Open(path, opening, message);
}

}  // namespace

Library* TheLibrary(HWND owner)
{
    const std::string configured = ConfiguredPath();
    const std::string path = configured == unusablePath ? startedPath : configured;
    if (opened && opened->Path() == path)
        return opened.get();
    opened.reset();
    LibraryOpening opening = LibraryOpening::CannotOpen;
    std::string message;
    std::unique_ptr<Library> library = OpenAt(path, opening, message);
    const bool unusable = opening == LibraryOpening::NotALibrary || opening == LibraryOpening::Damaged
        || opening == LibraryOpening::NewerVersion;
    if (!library && unusable) {
        const std::string beside = NewLibraryPathBeside(path);
        const std::string question = message + "\n\nStart a new library beside it, " + beside + "?";
        if (MessageBox(owner, question.c_str(), "Library", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return nullptr;
        library = OpenAt(beside, opening, message);
        if (library) {
            WriteProfileString("Wexo", LIBRARY_FILE_KEY, beside.c_str());
            unusablePath = path;
            startedPath = beside;
        }
    }
    if (!library) {
        MessageBox(owner, message.c_str(), "Library", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    opened = std::move(library);
    return opened.get();
}

void CloseTheLibrary() { opened.reset(); }
