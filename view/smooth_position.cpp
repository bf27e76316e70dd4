// The position between frames, from the time since a frame was first seen.
#include "view/smooth_position.h"

int64_t SmoothPosition::At(int32_t frame, int64_t nowUs, bool playing, uint32_t rate, uint32_t scale) {
    const int64_t reported = static_cast<int64_t>(frame) * kFrameFraction;
    // Back, or further than two frames on from the last one seen, is a seek,
    // not playback.
    const bool sought = frame < lastFrame_ || frame > lastFrame_ + 2;
    lastFrame_ = frame;
    if (!playing || !running_ || sought || nowUs < anchorUs_) {
        running_ = playing;
        anchorFrame_ = frame;
        anchorUs_ = nowUs;
        return reported;
    }
    // Elapsed time in 256ths of a frame; an hour's microseconds times a 32-bit
    // rate and 256 stay inside 63 bits.
    int64_t elapsed = nowUs - anchorUs_;
    if (elapsed > 3600LL * 1000000) elapsed = 3600LL * 1000000;
    int64_t estimate = static_cast<int64_t>(anchorFrame_) * kFrameFraction +
                       elapsed * rate / scale * kFrameFraction / 1000000;
    if (estimate < reported) {
        // The frame came sooner than the time said: it starts now.
        anchorFrame_ = frame;
        anchorUs_ = nowUs;
        return reported;
    }
    if (estimate >= reported + kFrameFraction) {
        // The video is late: wait at the end of the reported frame, and take
        // the next frame's coming as its start.
        anchorFrame_ = frame;
        anchorUs_ = nowUs - static_cast<int64_t>(kFrameFraction - 1) * 1000000 * scale / rate / kFrameFraction;
        return reported + kFrameFraction - 1;
    }
    return estimate;
}
