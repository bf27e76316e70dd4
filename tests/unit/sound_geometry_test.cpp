// The sound panel's frame <-> column mapping at 25 and 30000/1001 frames per
// second, against the definition written out with exact fractions.
#include "view/sound_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SoundGeometry, FramesAndColumns) {
    const struct {
        uint32_t rate, scale, perFrame;
        int32_t width, current;
        double pixelsPerFrame;
    } cases[] = {
        {25, 1, 4, 600, 0, 4.0},
        {25, 1, 4, 600, 1234, 4.0},
        {30000, 1001, 4, 640, 5394, 100.0 * 1001 / 30000},
        {30000, 1001, 1, 641, 17, 100.0 * 1001 / 30000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + "/" + std::to_string(c.scale) + " at " + std::to_string(c.current));
        SoundView v = MakeSoundView(c.rate, c.scale, c.perFrame, c.width, c.current);
        EXPECT_EQ(v.playheadX, c.width / 3);
        EXPECT_EQ(FrameX(v, c.current), v.playheadX);
        // One second ahead is 100 columns on, whatever the rate.
        int64_t second = c.current + static_cast<int64_t>(c.rate / c.scale);
        EXPECT_NEAR(FrameX(v, second) - v.playheadX, 100.0 * (c.rate / c.scale) * c.scale / c.rate, 1.0);
        for (int64_t f = c.current - 200; f <= c.current + 400; ++f) {
            // The start of frame f, exactly, floored.
            double want = v.playheadX + std::floor((f - c.current) * c.pixelsPerFrame + 1e-9);
            ASSERT_EQ(FrameX(v, f), static_cast<int32_t>(want)) << "frame " << f;
        }
        for (int32_t x = -50; x < c.width + 50; ++x) {
            int64_t f = FrameAtX(v, x);
            ASSERT_LE(FrameX(v, f), x) << "column " << x;
            ASSERT_GT(FrameX(v, f + 1), x) << "column " << x;
        }
        // Every slice is shown by some column, and the columns' slices run on.
        int64_t end = 0;
        for (int32_t x = 0; x < c.width; ++x) {
            int64_t first = 0, stop = 0;
            ColumnSlices(v, x, &first, &stop);
            ASSERT_LT(first, stop);
            if (x > 0) {
                ASSERT_LE(first, end) << "column " << x;
                ASSERT_GE(stop, end) << "column " << x;
            }
            end = stop;
        }
    }
}

}  // namespace
