// The home directory of this run, kept as an absolute path.
#include "home_dir.h"

#include <climits>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "openfile.h"

namespace fs = std::filesystem;

namespace {

std::string& Kept()
{
    static std::string home;
    return home;
}

bool IsDumpFile(const fs::directory_entry& entry)
{
    std::error_code error;
    const std::string name = entry.path().filename().string();
    return entry.is_regular_file(error) && name.size() > 4 && name.compare(name.size() - 4, 4, ".DMP") == 0;
}

// The dump files of the home left, into the new one where it has none of that name.
void CarryDumpFiles(const std::string& left, const std::string& home)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(left, error)) {
        if (!IsDumpFile(entry))
            continue;
        std::error_code copyError;   // one that cannot be copied leaves its editor to start afresh
        fs::copy_file(entry.path(), fs::path(home) / entry.path().filename(), fs::copy_options::skip_existing,
                      copyError);
    }
}

}  // namespace

void KeepHomeDirectory()
{
    char directory[PATH_MAX];
    Kept() = ::getcwd(directory, sizeof directory) ? directory : "";
}

bool MoveHome(const char* home)
{
    char native[PATH_MAX];
    NativePath(home ? home : "", native, sizeof native);
    std::string target = native;
    if (target.empty())
        return false;
    if (target[0] != '/' && !Kept().empty())
        target = Kept() + "/" + target;
    const std::string left = Kept();
    if (::chdir(target.c_str()) != 0)
        return false;
    KeepHomeDirectory();
    if (!left.empty() && left != Kept())
        CarryDumpFiles(left, Kept());
    return true;
}

const std::string& HomeDirectory() { return Kept(); }

std::string InHome(const char* name)
{
    const std::string file = name ? name : "";
    if (file.empty() || file[0] == '/' || file[0] == '\\' || Kept().empty())
        return file;
    return Kept() + "/" + file;
}
