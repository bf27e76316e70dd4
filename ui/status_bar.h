// The status bar under the strip: the syllable to tap next, the video's time
// and frame, whether it plays, and the last thing done.
#pragma once

#include <windows.h>

// Made at the main window's foot; nullptr when the control cannot be made.
HWND CreateStatusBar(HWND mainWindow, HINSTANCE instance);
// Its height, to grow the window by (0 when there is none).
int StatusBarHeight();
// Keeps it at the window's foot when the window is sized.
void PlaceStatusBar();
// Reads the video and the cursor again and shows them.
void RefreshStatusBar();
// The last part: what was just done ("Écrit : Zarbel.out"), until the next.
void ShowStatusNote(const char* text);
