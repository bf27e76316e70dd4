// The sound panel's frame <-> column mapping at 25 and 30000/1001 frames per
// second, against the definition written out with exact fractions.
#include "view/sound_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Which end a press on the panel grabs, at 25 frames per second (4 columns
// a frame): spans 0 [100, 110), 1 [110, 120) touching it, 2 [130, 131).
TEST(SoundGeometry, TheEndUnderThePointer) {
    SoundView v = MakeSoundView(25, 1, 4, 600, 100);  // frame 100 at column 200
    const PanelSpan spans[] = {{100, 110}, {110, 120}, {130, 131}};
    const struct {
        int32_t x;
        SpanEnd end;
        size_t index;
    } cases[] = {
        {200, SpanEnd::kStart, 0},  // on the first start
        {197, SpanEnd::kStart, 0},  // 3 columns before it
        {196, SpanEnd::kNone, 0},   // 4 before
        {203, SpanEnd::kStart, 0},  // inside, 3 after
        {204, SpanEnd::kNone, 0},   // inside, further
        {239, SpanEnd::kEnd, 0},    // just left of the shared line (240)
        {240, SpanEnd::kStart, 1},  // on it: the span on the right
        {242, SpanEnd::kStart, 1},
        {237, SpanEnd::kEnd, 0},
        {279, SpanEnd::kEnd, 1},
        {280, SpanEnd::kEnd, 1},    // on a lone end: that end
        {283, SpanEnd::kEnd, 1},
        {320, SpanEnd::kStart, 2},  // a one-frame span: 4 columns wide
        {322, SpanEnd::kStart, 2},  // nearer the start than the end (324)
        {323, SpanEnd::kEnd, 2},
        {327, SpanEnd::kEnd, 2},
        {328, SpanEnd::kNone, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.x));
        SpanEndHit hit = HitSpanEnd(v, spans, 3, c.x);
        EXPECT_EQ(hit.end, c.end);
        if (c.end != SpanEnd::kNone) {
            EXPECT_EQ(hit.index, c.index);
        }
    }
    EXPECT_EQ(HitSpanEnd(v, spans, 0, 200).end, SpanEnd::kNone);
    // The spans' bodies, for a click that selects.
    EXPECT_EQ(SpanAtX(v, spans, 3, 199), 3u);
    EXPECT_EQ(SpanAtX(v, spans, 3, 200), 0u);
    EXPECT_EQ(SpanAtX(v, spans, 3, 239), 0u);
    EXPECT_EQ(SpanAtX(v, spans, 3, 240), 1u);
    EXPECT_EQ(SpanAtX(v, spans, 3, 280), 3u);
    EXPECT_EQ(SpanAtX(v, spans, 3, 323), 2u);
    // A span of no frame still takes its column.
    const PanelSpan empty[] = {{150, 150}};
    EXPECT_EQ(SpanAtX(v, empty, 1, 400), 0u);
    EXPECT_EQ(SpanAtX(v, empty, 1, 401), 1u);
}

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

TEST(SoundGeometry, SpectrumColumns) {
    // The column holding the start of the current frame, floor(100 * current
    // * scale / rate), written out by hand.
    const struct {
        uint32_t rate, scale;
        int32_t width, current;
        int64_t atPlayhead;
    } cases[] = {
        {25, 1, 600, 0, 0},
        {25, 1, 600, 1234, 4936},
        {25, 1, 600, -1, -4},
        {30000, 1001, 640, 5394, 17997},  // 5394 * 100100 / 30000 = 17997.98
        {30000, 1001, 640, 3, 10},        // 10.01
        {30000, 1001, 640, -1, -4},       // -3.34
        {30000, 1001, 641, 107892, 359999},  // 359999.64
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + "/" + std::to_string(c.scale) + " at " + std::to_string(c.current));
        SoundView v = MakeSoundView(c.rate, c.scale, 4, c.width, c.current);
        for (int32_t x = -10; x < c.width + 10; ++x)
            ASSERT_EQ(SpectrumColumnAtX(v, x), c.atPlayhead + (x - v.playheadX)) << "column " << x;
        // A frame's first pixel shows the spectrum column of its start, or
        // the one before when both it and the playhead were floored down.
        for (int64_t f = c.current - 100; f <= c.current + 100; ++f) {
            int64_t start = static_cast<int64_t>(std::floor(100.0 * f * c.scale / c.rate + 1e-9));
            int64_t shown = SpectrumColumnAtX(v, FrameX(v, f));
            ASSERT_TRUE(shown == start || shown == start - 1) << "frame " << f << ": " << shown << ", " << start;
        }
    }
    // The far ends of the ranges: no overflow, and still in order.
    SoundView far = MakeSoundView(1, 0xFFFFFFFFu, 4, 640, INT32_MAX);
    EXPECT_LT(SpectrumColumnAtX(far, 0), SpectrumColumnAtX(far, 1));
    EXPECT_GT(SpectrumColumnAtX(far, 0), int64_t{1} << 40);
    far.current = INT32_MIN;
    EXPECT_LT(SpectrumColumnAtX(far, INT32_MAX), -(int64_t{1} << 40));
}

}  // namespace
