// What the benchmarks share: the process's CPU clock, milliseconds of a steady clock, the window pages open over.
#pragma once
#include <chrono>
#include <ctime>

#include "user.h"

// CPU time of the whole process so far, in seconds.
inline double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The plain window the benchmarks open their editor pages over, as the main window would be.
inline HWND BenchOwner()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = 1;
    wc.lpszClassName = "BenchOwner";
    RegisterClass(&wc);
    return CreateWindow("BenchOwner", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, 0, 0, 1, nullptr);
}
