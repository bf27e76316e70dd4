// The lyric strip under the video, and the mouse clicks that drive it.
#pragma once

#include <windows.h>

void DrawSegment(HWND window);
void OnLeftButtonDown(HWND window);
void OnLeftButtonUp(HWND window);
