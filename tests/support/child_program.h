// Running one of the programs from a test as a child process: its exit code or the signal that ended it, and what it printed.
#pragma once
#include <sys/resource.h>

#include <string>
#include <vector>

struct ChildRun {
    int exitCode = -1;   // -1 when a signal ended it
    int signal = 0;      // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

struct ChildSetting {
    std::string directory;                     // where it runs; empty: where the test runs
    rlim_t fileSizeLimit = RLIM_INFINITY;      // RLIMIT_FSIZE of the child, in bytes
    std::vector<std::string> environment;      // "NAME=value" set for it, on top of the test's own
};

// Runs program with the arguments, standard input closed, and waits for it.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments, const ChildSetting& setting = {});
