// The backend in use.
#include "backend.h"

#include "headless/headless_backend.h"

namespace {
Backend* installed = nullptr;
}

Backend& CurrentBackend()
{
    return installed ? *installed : TheHeadlessBackend();
}

void SetBackend(Backend* backend)
{
    installed = backend;
}
