// The keys that time the song: the space bar as the mouse button, Backspace
// and Ctrl+Z to take back the last click.
#pragma once

#include <windows.h>

// Called by the message loop before a message is translated and dispatched:
// handles the timing keys sent to the main window or to any control in it
// (so a focused Play button never sees the space bar) and returns true for
// them; false for every other message, which goes on as usual.
bool RouteTimingKey(HWND mainWindow, const MSG& message);
// Keeps the timing keys away from the program's menus while one is open (a
// space there would choose the highlighted item), the release of a press
// held from before still ending its click.  Call once, from the window's thread.
void KeepTimingKeysFromMenus(HWND mainWindow);
