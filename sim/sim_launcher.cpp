// The launcher: a look at the JACK server and a tx81z-sim child with its ready line.
#include "sim_launcher.h"

#include <jack/jack.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* READY = "tx81z-sim ready: ";
constexpr int READY_TIMEOUT_MS = 10000;
constexpr auto STOP_TIMEOUT = std::chrono::seconds{5};

void Silent(const char*) {}

// A client of the running server, never starting one; nullptr when none answers.
jack_client_t* OpenProbe()
{
    jack_set_error_function(Silent);
    jack_set_info_function(Silent);
    jack_status_t status{};
    return jack_client_open("wexo-probe", JackNoStartServer, &status);
}

template <typename Read> unsigned AskServer(Read read)
{
    jack_client_t* client = OpenProbe();
    if (client == nullptr)
        return 0;
    const unsigned value = read(client);
    jack_client_close(client);
    return value;
}

bool Exited(pid_t pid, int& status)
{
    return waitpid(pid, &status, WNOHANG) == pid;
}

} // namespace

std::string JackServerProblem()
{
    jack_client_t* client = OpenProbe();
    if (client == nullptr)
        return "no JACK server is running (scripts/with_jack.sh starts one)";
    jack_client_close(client);
    return {};
}

unsigned JackPeriodFrames()
{
    return AskServer([](jack_client_t* client) { return static_cast<unsigned>(jack_get_buffer_size(client)); });
}

unsigned JackSampleRate()
{
    return AskServer([](jack_client_t* client) { return static_cast<unsigned>(jack_get_sample_rate(client)); });
}

bool SetJackPeriodFrames(unsigned frames)
{
    return AskServer([frames](jack_client_t* client) {
               return static_cast<unsigned>(jack_set_buffer_size(client, frames) == 0);
           }) != 0;
}

SimProcess::~SimProcess()
{
    stop();
}

bool SimProcess::start(const std::string& program, const std::vector<std::string>& arguments)
{
    stop();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        problem_ = std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
    if (failed != 0) {
        pid_ = -1;
        problem_ = "cannot start " + program + ": " + std::strerror(failed);
        return false;
    }
    return readReadyLine();
}

bool SimProcess::readReadyLine()
{
    std::string line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds{READY_TIMEOUT_MS};
    while (std::chrono::steady_clock::now() < until) {
        pollfd wanted{output_, POLLIN, 0};
        if (poll(&wanted, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(output_, &c, 1) != 1)
            break;   // it exited before saying ready
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.rfind(READY, 0) == 0) {
            device_ = line.substr(std::strlen(READY));
            return true;
        }
        line.clear();
    }
    problem_ = "tx81z-sim did not say it was ready";
    stop();
    return false;
}

void SimProcess::stop()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + STOP_TIMEOUT;
        while (!Exited(pid_, exitStatus_)) {
            if (std::chrono::steady_clock::now() > until) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &exitStatus_, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds{10});
        }
        pid_ = -1;
    }
    if (output_ >= 0) {
        close(output_);
        output_ = -1;
    }
}
