// Running wexo-tool from a test: its exit code, standard output and standard error.
#pragma once
#include <string>
#include <vector>

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the wexo-tool built beside the tests with these arguments, standard
// input closed, and waits for it.
ToolRun RunTool(const std::vector<std::string>& arguments);
