// The status bar under the strip: the syllable to tap next, the video's time
// and frame, whether it plays, and the last thing done.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "session/review_rules.h"

// Made at the main window's foot; nullptr when the control cannot be made.
HWND CreateStatusBar(HWND mainWindow, HINSTANCE instance);
// Its height, to grow the window by (0 when there is none).
int StatusBarHeight();
// Keeps it at the window's foot when the window is sized.
void PlaceStatusBar();
// The where part ("n / N", or the review's), the video's time and frame,
// and its state.
void ShowStatus(const std::string& where, int32_t frame, PlayState state);
// The last part: what was just done ("Écrit : Zarbel.out"), until the next.
void ShowStatusNote(const char* text);
