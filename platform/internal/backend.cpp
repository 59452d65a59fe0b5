// The backend in use: a null one until a program installs its own.
#include "backend.h"

#include <atomic>

namespace {

// No screen and no user: a box cannot be shown (0, as MessageBox gives when
// it cannot make one) and no input will ever come, so the program's loops end.
class NullBackend : public Backend {
public:
    int messageBox(HWND, LPCSTR, LPCSTR, UINT) override { return 0; }
    bool waitForInput() override { return false; }
};

std::atomic<Backend*> installed = nullptr;

} // namespace

Backend& CurrentBackend()
{
    static NullBackend none;
    Backend* const backend = installed.load();
    return backend ? *backend : none;
}

Backend* SetBackend(Backend* backend)
{
    return installed.exchange(backend);
}

void WakeBackend()
{
    if (Backend* const backend = installed.load())
        backend->wake();
}
