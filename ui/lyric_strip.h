// The lyric strip under the video, and the presses and releases that drive it.
#pragma once

#include <windows.h>

void DrawSegment(HWND window);
// The strip cleared and the current segment drawn, wherever the cursor stands.
void RedrawStrip(HWND window);
// The same with the syllable at the cursor in red, or with it underlined as
// the one to tap next.
void PaintStrip(HWND window, bool heldInRed);
// The press and release handlers, whichever input made them: the syllable
// at the cursor in red and the press's frame; the release's frame and the
// cursor one syllable on.
void PressSyllable(HWND window);
void ReleaseSyllable(HWND window);

