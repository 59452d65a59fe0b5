// The paced output: a queue of due bytes and the thread that sends them on time.
#include "paced_output.h"

#include <utility>
#include <vector>

PacedOutput::PacedOutput(Writer writer) : writer_(std::move(writer)), thread_([this] { run(); }) {}

PacedOutput::~PacedOutput()
{
    stop();
}

void PacedOutput::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        pending_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void PacedOutput::receive(std::uint8_t byte, std::chrono::steady_clock::time_point due)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        pending_.push_back({byte, due});
    }
    changed_.notify_all();
}

void PacedOutput::run()
{
    std::vector<std::uint8_t> piece;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (pending_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (pending_.front().due > now) {
            changed_.wait_until(lock, pending_.front().due);
            continue;
        }
        piece.clear();
        while (!pending_.empty() && pending_.front().due <= now) {
            piece.push_back(pending_.front().byte);
            pending_.pop_front();
        }
        lock.unlock();
        writer_(piece);
        lock.lock();
    }
}
