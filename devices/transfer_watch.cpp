// The transfer watch: spans of port accesses, and when they count as long.
#include "transfer_watch.h"

#include <utility>

void TransferWatch::setEnabled(bool on)
{
    if (!on)
        idle();
    enabled_ = on;
}

void TransferWatch::setListener(std::function<void(bool)> listener)
{
    listener_ = std::move(listener);
}

void TransferWatch::access(Clock::time_point now)
{
    if (!enabled_)
        return;
    if (inTransfer_ && now - last_ > GAP)
        idle();
    if (!inTransfer_) {
        inTransfer_ = true;
        start_ = now;
    }
    last_ = now;
    if (now - start_ >= BUSY_AFTER)
        report(true);
}

void TransferWatch::idle()
{
    inTransfer_ = false;
    report(false);
}

void TransferWatch::report(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (listener_)
        listener_(busy);
}

TransferWatch& TheTransferWatch()
{
    static TransferWatch watch;
    return watch;
}
