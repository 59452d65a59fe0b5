// The plain window the benchmarks open their editor pages over, as the main window would be.
#pragma once
#include "user.h"

inline HWND BenchOwner()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = 1;
    wc.lpszClassName = "BenchOwner";
    RegisterClass(&wc);
    return CreateWindow("BenchOwner", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, 0, 0, 1, nullptr);
}
