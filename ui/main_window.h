// The main window: its class, its creation and its window procedure.
#pragma once

#include <windows.h>

// The main window's timer: the status bar and the review follow the video.
constexpr UINT_PTR kFollowTimer = 0x5A50;
constexpr UINT kFollowPeriodMs = 40;

#include <windows.h>

// Registers the class "Zarbel"; false when the system refuses it.
bool RegisterMainWindowClass(HINSTANCE instance);
// Creates "Zarbel 2.0", hidden, 180 by 45; none when it cannot be made.
HWND CreateMainWindow(HINSTANCE instance);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
