// The printer device: print jobs handed to lp, or text appended to a file.
#include "printer.h"

#include <spawn.h>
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
// nothing the user typed reaches it.
void SendToPrintQueue(const std::string& text)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return;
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
    if (started) {
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = write(pipeEnds[1], text.data() + written, text.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
    }
    close(pipeEnds[1]);
    if (started) {
        int status = 0;
        waitpid(child, &status, 0);
    }
}

int NextHandle()
{
    static int next = 1;
    return next++;
}

} // namespace

int OpenPrinter(const char* destination)
{
    if (!destination || !*destination)
        return -1;
    Output output;
    if (!IsDeviceName(destination) || !HasPrintQueue()) {
        output.file = std::fopen(destination, "ab");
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
    std::string converted;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n')
            converted += '\r';
        converted += *c;
    }
    if (found->second.file)
        std::fwrite(converted.data(), 1, converted.size(), found->second.file);
    else
        found->second.job += converted;
}

void ClosePrinter(int handle)
{
    const auto found = Outputs().find(handle);
    if (found == Outputs().end())
        return;
    if (found->second.file)
        std::fclose(found->second.file);
    else
        SendToPrintQueue(found->second.job);
    Outputs().erase(found);
}
