// The home directory of this run, kept as an absolute path.
#include "home_dir.h"

#include <climits>
#include <unistd.h>

namespace {

std::string& Kept()
{
    static std::string home;
    return home;
}

}  // namespace

void KeepHomeDirectory()
{
    char directory[PATH_MAX];
    Kept() = ::getcwd(directory, sizeof directory) ? directory : "";
}

void ForgetHomeDirectory() { Kept().clear(); }

const std::string& HomeDirectory() { return Kept(); }

std::string InHome(const char* name)
{
    const std::string file = name ? name : "";
    if (file.empty() || file[0] == '/' || file[0] == '\\' || Kept().empty())
        return file;
    return Kept() + "/" + file;
}
