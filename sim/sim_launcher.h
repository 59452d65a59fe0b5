// Starting tx81z-sim as a child process on a JACK server, for the end-to-end tests and the benchmark.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// Empty when a JACK server answers now; else why not (for a skip message).
std::string JackServerProblem();
// The running server's period in frames and its rate; 0 when none answers.
unsigned JackPeriodFrames();
unsigned JackSampleRate();
// Asks the running server for another period; false when it refuses.
bool SetJackPeriodFrames(unsigned frames);

// One tx81z-sim process. Start waits for its ready line; the destructor stops
// it (SIGTERM, then SIGKILL if it has not gone within a few seconds).
class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // False, with the reason in problem(), when it does not start or say ready within 10 s.
    bool start(const std::string& program, const std::vector<std::string>& arguments);
    void stop();
    // How the last process stopped, as waitpid tells it (-1 before any has).
    int exitStatus() const { return exitStatus_; }
    // The port pair it announced, as Wexo lists it ("JACK: tx81z-sim").
    const std::string& device() const { return device_; }
    const std::string& problem() const { return problem_; }

private:
    bool readReadyLine();

    pid_t pid_ = -1;
    int exitStatus_ = -1;
    int output_ = -1;
    std::string device_;
    std::string problem_;
};
