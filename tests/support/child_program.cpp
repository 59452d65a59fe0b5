// Running a program as a child process with a file-size limit of its own, its two output streams collected through files.
#include "child_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// In the child, before it becomes the program: every signal as a fresh program finds it.
void StartAfresh(const ChildSetting& setting)
{
    for (int signal : {SIGXFSZ, SIGPIPE, SIGTERM, SIGINT})
        std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (setting.fileSizeLimit != RLIM_INFINITY) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = setting.fileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (const std::string& variable : setting.environment)
        ::putenv(const_cast<char*>(variable.c_str()));
    if (!setting.directory.empty() && ::chdir(setting.directory.c_str()) != 0)
        ::_exit(126);
}

} // namespace

ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments, const ChildSetting& setting)
{
    char outName[] = "/tmp/wexo-child-out-XXXXXX";
    char errName[] = "/tmp/wexo-child-err-XXXXXX";
    const int out = ::mkstemp(outName);
    const int err = ::mkstemp(errName);
    ChildRun run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::close(0);
        StartAfresh(setting);
        std::vector<std::string> words = arguments;
        std::string name = program;
        std::vector<char*> argv{name.data()};
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(name.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    ::close(out);
    ::close(err);
    run.out = Slurp(outName);
    run.err = Slurp(errName);
    ::unlink(outName);
    ::unlink(errName);
    return run;
}
