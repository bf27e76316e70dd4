// Taps shared out between timing and the review.
#include "ui/taps.h"

#include "seam/messages.h"
#include "ui/input_state.h"
#include "ui/lyric_strip.h"
#include "ui/review_mode.h"
#include "ui/status_bar.h"
#include "ui/video_control.h"

namespace {

bool OtherDown(PressInput input) { return input == PressInput::kKey ? MouseButtonDown() : SpaceBarDown(); }

}  // namespace

void TapPress(HWND window, PressInput input) {
    if (InReview()) {
        ReviewPress(window, input, OtherDown(input));
        return;
    }
    PressSyllable(window, input);
}

void TapRelease(HWND window, PressInput input) {
    if (InReview()) {
        ReviewRelease(window, input, OtherDown(input));
        return;
    }
    long before = app.steps;
    ReleaseSyllable(window, input);
    // Still recorded, but a stopped video times nothing the user can see.
    if (app.steps != before && VideoPlayState() == PlayState::kStopped) ShowStatusNote(kTextTapWhileStopped);
    RefreshStatus();
}
