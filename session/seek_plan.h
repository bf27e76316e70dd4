// Which frames a seek decodes on its way, so that the picture it shows is
// whole: a player that decodes only the frame asked for shows it over
// whatever picture it showed last.
#pragma once

#include <cstdint>
#include <vector>

struct SeekPlan {
    int32_t from;  // the first frame decoded (frame itself: only that one)
    bool whole;    // the picture shown at the end is the whole frame
    bool nothing;  // the frame is already shown whole: no decoding at all
};

// From the key frame at or before frame, each frame decoded over the one
// before.  Going on from the frame shown before (shown, when wholeFrame says
// it was shown whole) saves decoding again what it holds.  With more than
// maxSteps frames on the way only the frame asked for is decoded, and the
// picture is not whole.
SeekPlan PlanSeek(const std::vector<int32_t>& keyFrames, int32_t frame, int32_t shown, int32_t wholeFrame,
                  int32_t maxSteps);
