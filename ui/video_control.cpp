// The video pane moved by the review's commands.
#include "ui/video_control.h"

#include <windows.h>
#include <vfw.h>

#include "ui/view_state.h"

namespace {

LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return view.videoPane != nullptr ? SendMessageA(view.videoPane, message, wParam, lParam) : 0;
}

}  // namespace

void SeekVideo(int32_t frame) {
    LRESULT end = Send(MCIWNDM_GETEND);
    if (end > 0 && frame >= end) frame = static_cast<int32_t>(end - 1);
    if (frame < 0) frame = 0;
    Send(MCI_SEEK, 0, frame);
    // The picture of that frame, not of the last one played.
    InvalidateRect(view.videoPane, nullptr, FALSE);
}

void PlayVideo() { Send(MCI_PLAY); }

void PauseVideo() {
    if (VideoPlayState() == PlayState::kPlaying) Send(MCI_PAUSE);
}

PlayState VideoPlayState() {
    switch (Send(MCIWNDM_GETMODEA)) {
    case MCI_MODE_PLAY:
        return PlayState::kPlaying;
    case MCI_MODE_PAUSE:
        return PlayState::kPaused;
    case MCI_MODE_STOP: {
        // Wine's control says stopped after a pause too: a video stopped
        // between its first and last pictures is one the user paused.
        LRESULT at = Send(MCIWNDM_GETPOSITIONA);
        bool inside = at > Send(MCIWNDM_GETSTART) && at + 1 < Send(MCIWNDM_GETEND);
        return inside ? PlayState::kPaused : PlayState::kStopped;
    }
    default:
        return PlayState::kStopped;
    }
}
