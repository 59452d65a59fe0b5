// The printer destination of the sheets and its failures.
#include "printout.h"

#include <cstdio>

#include "home_dir.h"
#include "printer.h"
#include "problem.h"
#include "profile.h"

namespace {

void CannotPrint(const char* destination)
{
    char message[160];
    std::snprintf(message, sizeof message, "Cannot print to %s", destination);
    Problem(message);
}

}  // namespace

Printout::Printout() : destination_{}, handle_(-1)
{
    GetProfileString("Wexo", "Printer", "LPT1", destination_, sizeof destination_ - 1);
    handle_ = OpenPrinter(destination_, HomeDirectory().c_str());
    if (handle_ < 0)
        CannotPrint(destination_);
}

Printout::~Printout()
{
    if (handle_ >= 0 && ClosePrinter(handle_) != 0)
        CannotPrint(destination_);
}

bool Printout::IsOpen() const { return handle_ >= 0; }

void Printout::Text(const char* text)
{
    if (handle_ >= 0)
        WritePrinter(handle_, text);
}

std::string SheetTitle(const char* name, std::size_t size)
{
    std::string title(name, size);
    title.resize(title.find('\0') == std::string::npos ? size : title.find('\0'));
    title.erase(title.find_last_not_of(' ') + 1);
    return title;
}
