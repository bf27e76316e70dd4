// The frames a seek decodes on its way.
#include "session/seek_plan.h"

#include "media/avi_key_frames.h"

SeekPlan PlanSeek(const std::vector<int32_t>& keyFrames, int32_t frame, int32_t shown, int32_t wholeFrame,
                  int32_t maxSteps) {
    int32_t from = KeyFrameAtOrBefore(keyFrames, frame);
    if (wholeFrame == shown && shown >= from && shown <= frame) {
        if (shown == frame) return {frame, true, true};
        from = shown + 1;
    }
    // 64-bit: the distance between two frames far apart overflows 32 bits.
    bool whole = static_cast<int64_t>(frame) - from <= maxSteps;
    return {whole ? from : frame, whole, false};
}
