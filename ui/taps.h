// A tap, from the mouse or the space bar, goes to the review when it takes
// it (a retake records it; otherwise review records nothing), else to timing.
#pragma once

#include <windows.h>

void TapPress(HWND window);
void TapRelease(HWND window);
// WM_LBUTTONDOWN and WM_LBUTTONUP on the main window.
void OnLeftButtonDown(HWND window);
void OnLeftButtonUp(HWND window);
