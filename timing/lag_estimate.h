// The user's own reaction lags, measured on the calibration song: the taps
// of a click log against the known frames of its bursts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "timing/video_timing.h"

// A press and its release, or a burst's first frame and the frame after it.
struct ClickFrames {
    int32_t press;
    int32_t release;
};

// Milliseconds: the median, and the median distance to it (half of the taps
// are within spread of the median).
struct LagFigures {
    int32_t medianMs;
    int32_t spreadMs;
};

struct LagEstimate {
    bool found;      // enough bursts had a tap to say anything
    size_t matched;  // bursts with a tap
    size_t bursts;
    LagFigures press;    // tap press after the burst's start (positive: late)
    LagFigures release;  // tap release after the burst's end
};

// A tap belongs to the burst whose window holds its press: from
// kEarliestTapMs before the burst's start to kLatestTapMs after it, and never
// into the next burst's window.  Taps outside every window (an extra tap
// between bursts) are left out; a burst whose window holds no tap (a missed
// one) is left out; of two taps in one window, the one nearer the lag the
// other bursts show is taken.  Bursts in rising order; the rate usable.
constexpr int32_t kEarliestTapMs = 250;
constexpr int32_t kLatestTapMs = 750;
LagEstimate EstimateLag(const ClickFrames* taps, size_t tapCount, const ClickFrames* bursts, size_t burstCount,
                        const VideoTiming& video);
