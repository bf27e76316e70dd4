// The lyric strip under the video, and the presses and releases that drive it.
#pragma once

#include <windows.h>

#include "session/app_state.h"

// The one drawing of the strip, on a device context the caller holds: the
// segment at the cursor, the held syllable in red while a press is held.
// WM_PAINT and every change of the strip come here.
void PaintStrip(HWND window, HDC dc);
// The strip drawn again now, as it stands.
void RedrawStrip(HWND window);
// A press and a release of this input, whichever it is; the other input's
// state is asked of the system.
void PressSyllable(HWND window, PressInput input);
void ReleaseSyllable(HWND window, PressInput input);
// Takes back the last click (nothing while a press is held) and shows it.
void TakeBackClick(HWND window);
