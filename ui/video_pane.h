// The video pane: the playback control in the main window.
#pragma once

#include <windows.h>

#include <cstdint>

// Creates the pane inside the main window; none when the control cannot be made.
HWND CreateVideoPane(HWND mainWindow, HINSTANCE instance);
// The user picks the video; the pane opens it in frames and the main window is
// sized around it and shown.  0 on success, 1 when no video was opened.
int OpenVideo(HWND mainWindow);
// The window sized again around the open video, as when it opened (the sound
// panel came or went).
void LayOutAgain(HWND mainWindow);
// The pane's position, in frames.
int32_t CurrentFrame();
