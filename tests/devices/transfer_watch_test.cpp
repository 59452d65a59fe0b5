// Tests of the transfer watch: when a run of port accesses counts as long, and what the listener hears.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "transfer_watch.h"

namespace {

using Clock = TransferWatch::Clock;

struct WatchStep {
    int at_ms;          // -1: the program waits for input
    bool busyAfter;
};

struct WatchCase {
    const char* what;
    std::vector<WatchStep> steps;
};

const WatchCase WATCH_CASES[] = {
    {"short transfer", {{0, false}, {150, false}, {-1, false}}},
    {"long transfer, then idle", {{0, false}, {90, false}, {180, false}, {210, true}, {-1, false}}},
    {"a gap starts a new transfer", {{0, false}, {90, false}, {300, false}, {380, false}, {460, false}, {510, true}}},
    {"busy ends with a gap", {{0, false}, {50, false}, {100, false}, {150, false}, {200, true}, {400, false}}},
};

TEST(TransferWatch, ReportsLongTransfersOnce)
{
    for (const WatchCase& c : WATCH_CASES) {
        TransferWatch watch;
        std::vector<bool> heard;
        watch.setListener([&](bool busy) { heard.push_back(busy); });
        watch.setEnabled(true);
        const Clock::time_point start{};
        bool busy = false;
        for (const WatchStep& step : c.steps) {
            if (step.at_ms < 0)
                watch.idle();
            else
                watch.access(start + std::chrono::milliseconds{step.at_ms});
            if (!heard.empty())
                busy = heard.back();
            EXPECT_EQ(busy, step.busyAfter) << c.what << " at " << step.at_ms;
        }
        for (std::size_t k = 1; k < heard.size(); ++k)
            EXPECT_NE(heard[k], heard[k - 1]) << c.what << ": told twice";
    }
}

TEST(TransferWatch, DisabledTellsNothing)
{
    TransferWatch watch;
    int told = 0;
    watch.setListener([&](bool) { ++told; });
    const Clock::time_point start{};
    watch.access(start);
    watch.access(start + std::chrono::seconds{1});
    watch.idle();
    EXPECT_EQ(told, 0);
}

} // namespace
