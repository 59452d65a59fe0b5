// The printer device: print jobs handed to lp, or text appended to a file.
#include "printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

extern char** environ;

namespace {

struct Output {
    FILE* file = nullptr;    // a file being appended to
    std::string job;         // or the text of a print job
    bool failed = false;     // some of the text did not go out
};

std::map<int, Output>& Outputs()
{
    static std::map<int, Output> outputs;
    return outputs;
}

bool IsDeviceName(std::string name)
{
    if (!name.empty() && name.back() == ':')
        name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name == "LPT1" || name == "LPT2" || name == "LPT3" || name == "PRN";
}

bool HasPrintQueue()
{
    const char* path = std::getenv("PATH");
    std::string directories = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= directories.size()) {
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const std::string candidate = directories.substr(start, end - start) + "/lp";
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Hands the text to lp on its standard input; the command line is fixed, so
// nothing the user typed reaches it. True when lp took all of it.
bool SendToPrintQueue(const std::string& text)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    char command[] = "lp";
    char* argv[] = {command, nullptr};
    pid_t child = 0;
    const bool started = posix_spawnp(&child, "lp", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[0]);
    std::size_t written = 0;
    if (started) {
        while (written < text.size()) {
            const ssize_t n = write(pipeEnds[1], text.data() + written, text.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
    }
    close(pipeEnds[1]);
    int status = 0;
    if (started)
        waitpid(child, &status, 0);
    return started && written == text.size() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file or a character device (a printer port) opened for appending; the
// open does not wait for a device that is not ready. Nothing else opens: a
// FIFO or a directory named like the printer is refused.
FILE* OpenForAppending(const char* destination)
{
    const int handle = open(destination, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (handle < 0)
        return nullptr;
    struct stat info{};
    if (fstat(handle, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode))) {
        close(handle);
        return nullptr;
    }
    fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) & ~O_NONBLOCK);
    FILE* file = fdopen(handle, "ab");
    if (!file)
        close(handle);
    return file;
}

int NextHandle()
{
    static int next = 1;
    return next++;
}

} // namespace

int OpenPrinter(const char* destination, const char* directory)
{
    if (!destination || !*destination)
        return -1;
    Output output;
    if (!IsDeviceName(destination) || !HasPrintQueue()) {
        const bool relative = destination[0] != '/';
        const std::string path = relative && directory && *directory ? std::string(directory) + "/" + destination
                                                                     : std::string(destination);
        output.file = OpenForAppending(path.c_str());
        if (!output.file)
            return -1;
    }
    const int handle = NextHandle();
    Outputs()[handle] = std::move(output);
    return handle;
}

void WritePrinter(int handle, const char* text)
{
    const auto found = Outputs().find(handle);
    if (found == Outputs().end() || !text)
        return;
    const std::string converted = PrinterText(text);
    if (found->second.file) {
        if (std::fwrite(converted.data(), 1, converted.size(), found->second.file) != converted.size())
            found->second.failed = true;
    } else
        found->second.job += converted;
}

std::string PrinterText(const char* text)
{
    std::string converted;
    for (const char* c = text; c && *c; ++c) {
        if (*c == '\n')
            converted += '\r';
        converted += *c;
    }
    return converted;
}

int ClosePrinter(int handle)
{
    const auto found = Outputs().find(handle);
    if (found == Outputs().end())
        return -1;
    bool done = !found->second.failed;
    if (found->second.file)
        done = std::fclose(found->second.file) == 0 && done;
    else
        done = SendToPrintQueue(found->second.job) && done;
    Outputs().erase(found);
    return done ? 0 : -1;
}
