// Benchmark of wexo-tool, run as the program it is: list on 1,000 bank files, and print --all --pdf of a 32-voice bank.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "scratch_home.h"

extern char** environ;

namespace {

constexpr int FILES = 1000;
constexpr int RUNS = 5;
constexpr double LIST_GOAL_MS = 1000;
constexpr double PDF_GOAL_MS = 2000;

std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the tool with its output thrown away; the wall time in milliseconds, or -1 when it failed.
double Run(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = {WEXO_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (!started || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

void Report(const char* what, const std::vector<std::string>& arguments, double goal)
{
    std::vector<double> times;
    for (int run = 0; run < RUNS; ++run)
        times.push_back(Run(arguments));
    std::sort(times.begin(), times.end());
    if (times.front() < 0) {
        std::printf("%-44s failed\n", what);
        return;
    }
    std::printf("%-44s best %7.1f ms, median %7.1f ms (goal: under %.0f ms) %s\n", what, times.front(),
                times[RUNS / 2], goal, times[RUNS / 2] < goal ? "met" : "MISSED");
}

} // namespace

int main()
{
    const ScratchHome home;
    if (!home.made())
        return 1;
    // A collection as an archive holds it: the instrument's dumps and bank files of ours, with and without comments.
    const std::vector<std::string> banks = {Fixture("factory-voices-I.syx"), Fixture("preset-voices-A.syx"),
                                            Fixture("preset-voices-B.syx"), Fixture("factory-performances.syx")};
    std::string comments(2648, '\0');
    comments.replace(0, 8, "CMT_FORM");
    std::vector<std::string> files;
    for (int k = 0; k < FILES; ++k) {
        char name[32];
        const bool own = k % 4 == 3;
        std::snprintf(name, sizeof name, own ? "bank-%04d.VCE" : "bank-%04d.syx", k);
        std::ofstream(name, std::ios::binary) << (own ? banks[0] + comments : banks[static_cast<std::size_t>(k % 3)]);
        files.push_back(name);
    }
    std::ofstream("voices.syx", std::ios::binary) << banks[0];

    std::vector<std::string> list = {"list"};
    list.insert(list.end(), files.begin(), files.end());
    std::printf("wexo-tool, %d runs each, wall time of the whole program:\n", RUNS);
    Report("list on 1,000 bank files", list, LIST_GOAL_MS);
    Report("print --all --pdf of a 32-voice bank", {"print", "voices.syx", "--all", "--pdf", "voices.pdf", "--force"},
           PDF_GOAL_MS);
    return 0;
}
