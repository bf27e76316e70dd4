// Makes the video pane's playbar usable under Wine, whose playback control
// leaves its Play button, trackbar and Menu button without effect.
#pragma once

#include <windows.h>

// True when the program runs on Wine rather than on Windows.
bool RunningUnderWine();
// Takes over the pane's playbar so that it plays, seeks and follows the
// position as the Windows control does, and offers slow motion.  Call once
// the video (at videoPath) is open.
void FixPlaybar(HWND pane, const char* videoPath);
