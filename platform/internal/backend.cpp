// The backend in use: a null one until a program installs its own.
#include "backend.h"

namespace {

// No screen and no user: a box cannot be shown (0, as MessageBox gives when
// it cannot make one) and no input will ever come, so the program's loops end.
class NullBackend : public Backend {
public:
    int messageBox(HWND, LPCSTR, LPCSTR, UINT) override { return 0; }
    bool waitForInput() override { return false; }
};

Backend* installed = nullptr;

} // namespace

Backend& CurrentBackend()
{
    static NullBackend none;
    return installed ? *installed : none;
}

Backend* SetBackend(Backend* backend)
{
    Backend* const previous = installed;
    installed = backend;
    return previous;
}
