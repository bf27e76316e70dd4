// A tap, from the mouse or the space bar, goes to the review while it is on
// (a retake records it; otherwise the review records nothing), else to
// timing.
#pragma once

#include <windows.h>

#include "session/app_state.h"

void TapPress(HWND window, PressInput input);
void TapRelease(HWND window, PressInput input);
