// The main window's menu commands and the one way out of the program.
#pragma once

#include <windows.h>

// Runs the menu command with this identifier; unknown identifiers do nothing.
void HandleCommand(HWND window, int id);
// Closes the click log, saves the configuration and posts the quit message;
// while a generation runs, it only asks for that to be done when it is over.
void ShutDown();
