// Taps shared out between timing and the review.
#include "ui/taps.h"

#include "seam/messages.h"
#include "session/app_state.h"
#include "session/held_press.h"
#include "ui/input_state.h"
#include "ui/lyric_strip.h"
#include "ui/review_mode.h"
#include "ui/status_bar.h"
#include "ui/video_control.h"

void TapPress(HWND window) {
    if (!ReviewTakesPress(window)) PressSyllable(window);
}

void TapRelease(HWND window) {
    if (ReviewTakesRelease(window)) return;
    long before = app.steps;
    ReleaseSyllable(window);
    // Still recorded, but a stopped video times nothing the user can see.
    if (app.steps != before && VideoPlayState() == PlayState::kStopped) ShowStatusNote(kTextTapWhileStopped);
    RefreshStatus();
}

void OnLeftButtonDown(HWND window) {
    if (TakePress(PressInput::kMouse, SpaceBarDown())) TapPress(window);
}

void OnLeftButtonUp(HWND window) {
    if (TakeRelease(PressInput::kMouse, SpaceBarDown())) TapRelease(window);
}
