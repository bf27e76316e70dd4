// The position between frames while playing: even, never ahead of the next
// frame nor behind the reported one; the frame itself when paused or sought.
#include "view/smooth_position.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The video plays at rate/scale from frame `from` at time 0 and is looked at
// every `every` us, `late` us after its frame changed when the frame is
// reported late (the control's own lag); returns the largest step and
// checks each position against the frame reported.
int64_t PlayAndLook(uint32_t rate, uint32_t scale, int32_t from, int64_t every, int64_t late, int looks) {
    SmoothPosition smooth;
    int64_t last = -1, largest = 0;
    for (int i = 0; i < looks; ++i) {
        int64_t now = 1000000 + i * every;  // any origin
        int64_t played = (i * every - late) > 0 ? (i * every - late) : 0;
        int32_t frame = from + static_cast<int32_t>(played * rate / scale / 1000000);
        int64_t at = smooth.At(frame, now, true, rate, scale);
        EXPECT_GE(at, frame * kFrameFraction) << "look " << i;
        EXPECT_LT(at, (frame + 1) * kFrameFraction) << "look " << i;
        if (last >= 0) {
            EXPECT_GE(at, last) << "look " << i;
            if (i > 2 && at - last > largest) largest = at - last;
        }
        last = at;
    }
    return largest;
}

TEST(SmoothPosition, EvenStepsBetweenTheReportedFrames) {
    const struct {
        uint32_t rate, scale;
        int64_t every, late;
    } cases[] = {
        {25, 1, 50000, 0},          // 1.25 frames a look
        {25, 1, 50000, 7000},
        {30000, 1001, 50000, 3000},  // 1.5 frames a look
        {10, 1, 50000, 0},          // half a frame a look
        {60, 1, 50000, 1000},       // three frames a look
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + "/" + std::to_string(c.scale) + " late " + std::to_string(c.late));
        int64_t step = c.every * c.rate / c.scale * kFrameFraction / 1000000;
        int64_t largest = PlayAndLook(c.rate, c.scale, 100, c.every, c.late, 400);
        // Reported frames alone step by whole frames: 1 or 2 at 25 a second.
        EXPECT_LE(largest, step + kFrameFraction / 8);
    }
}

TEST(SmoothPosition, TheFrameItselfWhenPausedSoughtOrLate) {
    SmoothPosition smooth;
    EXPECT_EQ(smooth.At(40, 0, false, 25, 1), 40 * kFrameFraction);
    EXPECT_EQ(smooth.At(40, 20000, true, 25, 1), 40 * kFrameFraction);  // starts playing
    EXPECT_EQ(smooth.At(40, 40000, true, 25, 1), 40 * kFrameFraction + 128);
    // Paused: the frame, whatever the time.
    EXPECT_EQ(smooth.At(41, 90000, false, 25, 1), 41 * kFrameFraction);
    // Sought back while playing, and far on.
    EXPECT_EQ(smooth.At(41, 100000, true, 25, 1), 41 * kFrameFraction);
    EXPECT_EQ(smooth.At(10, 120000, true, 25, 1), 10 * kFrameFraction);
    EXPECT_EQ(smooth.At(500, 140000, true, 25, 1), 500 * kFrameFraction);
    // The video late: held at the reported frame's end, not drawn ahead.
    EXPECT_EQ(smooth.At(500, 240000, true, 25, 1), 500 * kFrameFraction + kFrameFraction - 1);
    EXPECT_EQ(smooth.At(500, 400000, true, 25, 1), 500 * kFrameFraction + kFrameFraction - 1);
    // The next frame then starts from where the picture waited.
    int64_t next = smooth.At(501, 410000, true, 25, 1);
    EXPECT_GE(next, 501 * kFrameFraction);
    EXPECT_LT(next, 501 * kFrameFraction + kFrameFraction / 2);
}

}  // namespace
