// The review's rules without a window: what a syllable's playing and a
// retake cover, and the status bar's texts.
#include <gtest/gtest.h>

#include <string>

#include "seam/messages.h"
#include "session/review_rules.h"

namespace {

// The first two numbers are rate and scale: 25 / 1 is 25 frames a second, 30000 / 1001 about
// 29.97.
const VideoTiming k25 = {25, 1, 320, 240};
const VideoTiming kNtsc = {30000, 1001, 320, 240};

TEST(ReviewRulesTest, ASyllablePlaysASecondBeforeAndHalfASecondAfter) {
    // At 25 a second, 100 less 25 frames gives 75, and 120 plus 12.5, cut to 12, gives 132. At
    // 29.97 the cut counts are 29 and 14, so 300 and 330 become 271 and 344.
    const struct {
        ClickRecord record;
        VideoTiming video;
        FrameSpan span;
    } cases[] = {
        {{100, 120}, k25, {75, 132}},
        {{10, 20}, k25, {0, 32}},        // never before the first frame
        {{300, 330}, kNtsc, {271, 344}},  // 29.97 frames a second, rounded down
        {{100, 120}, {0, 0, 0, 0}, {75, 132}},  // no usable rate: 25
    };
    for (const auto& c : cases) {
        FrameSpan span = SyllablePlayback(c.record, c.video);
        EXPECT_EQ(span.from, c.span.from) << c.record.press;
        EXPECT_EQ(span.to, c.span.to) << c.record.press;
    }
}

// The pre-roll is in milliseconds: 3000 at 25 a second is 75 frames, so 200 becomes 125, while 50
// stops at 0. At 29.97 it is 89.91 frames, cut to 89, hence 911.
TEST(ReviewRulesTest, ARetakeStartsThePreRollBeforeThePress) {
    EXPECT_EQ(RetakeStart(200, k25, 3000), 125);
    EXPECT_EQ(RetakeStart(200, k25, 0), 200);
    EXPECT_EQ(RetakeStart(50, k25, 3000), 0);
    EXPECT_EQ(RetakeStart(1000, kNtsc, 3000), 911);
}

TEST(ReviewRulesTest, TheStatusBarsTexts) {
    EXPECT_EQ(SyllableStatus(1, 240), "1 / 240");
    EXPECT_EQ(SyllableStatus(240, 240), "240 / 240");
    EXPECT_EQ(SyllableStatus(241, 240), std::string(kTextSongTimed) + " (240 / 240)");
    EXPECT_EQ(SyllableStatus(1, 0), "1 / 0");
    // The time is frame * scale / rate: 247 * 1001 / 30000 is 8.2416 seconds, shown as 8.24. The
    // hour appears once 3600 seconds are reached.
    const struct {
        int32_t frame;
        VideoTiming video;
        const char* text;
    } places[] = {
        {0, k25, "0:00.00 \xB7 0"},
        {206, k25, "0:08.24 \xB7 206"},
        {247, kNtsc, "0:08.24 \xB7 247"},
        {1501, k25, "1:00.04 \xB7 1501"},
        {90001, k25, "1:00:00.04 \xB7 90001"},
        {25 * 3725, k25, "1:02:05.00 \xB7 93125"},
    };
    for (const auto& p : places) EXPECT_EQ(VideoPlaceStatus(p.frame, p.video), p.text) << p.frame;
    EXPECT_STREQ(PlayStateStatus(PlayState::kPlaying), kTextPlaying);
    EXPECT_STREQ(PlayStateStatus(PlayState::kPaused), kTextPaused);
    EXPECT_STREQ(PlayStateStatus(PlayState::kStopped), kTextStopped);
}

}  // namespace
