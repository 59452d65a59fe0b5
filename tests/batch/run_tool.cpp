// Running wexo-tool as a child process, its two output streams collected through files.
#include "run_tool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

ToolRun RunTool(const std::vector<std::string>& arguments)
{
    char outName[] = "/tmp/wexo-tool-out-XXXXXX";
    char errName[] = "/tmp/wexo-tool-err-XXXXXX";
    const int out = ::mkstemp(outName);
    const int err = ::mkstemp(errName);
    ToolRun run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::close(0);
        std::vector<char*> argv;
        std::string program = WEXO_TOOL;
        argv.push_back(program.data());
        std::vector<std::string> words = arguments;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::close(out);
    ::close(err);
    run.out = Slurp(outName);
    run.err = Slurp(errName);
    ::unlink(outName);
    ::unlink(errName);
    return run;
}
