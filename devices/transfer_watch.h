// Watch over long transfers through a real port: tells a listener when the program has been busy on the ports long enough to show it.
#pragma once
#include <chrono>
#include <functional>

// A transfer is a run of port accesses with no gap longer than GAP between
// them. Once one has lasted BUSY_AFTER, the listener hears busy = true (once);
// when the program waits for input again (idle) or after a gap it hears
// busy = false. Disabled (the default, and with the simulator, where a
// transfer takes no noticeable time) the watch does nothing.
// Single-threaded: the program's thread calls everything here.
class TransferWatch {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration BUSY_AFTER = std::chrono::milliseconds{200};
    static constexpr Clock::duration GAP = std::chrono::milliseconds{100};

    void setEnabled(bool on);   // off also ends a busy span (listener hears false)
    void setListener(std::function<void(bool busy)> listener);

    void access(Clock::time_point now);
    void access() { if (enabled_) access(Clock::now()); }
    void idle();

private:
    void report(bool busy);

    std::function<void(bool)> listener_;
    bool enabled_ = false;
    bool inTransfer_ = false;
    bool busy_ = false;
    Clock::time_point start_{};
    Clock::time_point last_{};
};

// The one watch the port access functions and the message loop reach.
TransferWatch& TheTransferWatch();
