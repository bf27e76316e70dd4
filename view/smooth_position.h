// Where a playing video is between two of its frames.  The video control
// reports whole frames, and the panel looks at it only every few hundredths
// of a second, so a picture drawn at the reported frame moves in uneven
// steps; drawn at the time elapsed since the frame was first seen, it moves
// evenly, never ahead of the next frame nor behind the one reported.
#pragma once

#include <cstdint>

// Fractions of a frame are counted in 256ths.
constexpr int64_t kFrameFraction = 256;

class SmoothPosition {
public:
    // The position, in 256ths of a frame, at host time nowUs (microseconds,
    // any origin, rising), the control reporting frame; the rate rate/scale
    // frames a second, both above 0.  Stopped, paused or sought (a frame
    // other than the next ones), it is the frame itself.
    int64_t At(int32_t frame, int64_t nowUs, bool playing, uint32_t rate, uint32_t scale);

private:
    bool running_ = false;
    int32_t lastFrame_ = 0;
    int32_t anchorFrame_ = 0;
    int64_t anchorUs_ = 0;
};
