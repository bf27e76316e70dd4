// The video's shown size: its own when it fits, scaled with its aspect when not.
#include "view/video_fit.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Runs FitVideo over a table of video and room sizes and checks the exact result, then that it
// stays inside the room.
struct FitCase {
    const char* what;
    PictureSize video;
    PictureSize room;
    PictureSize shown;
};

// The tighter side sets the scale and the other is rounded down: 1920x1080 in 1272x913 takes the
// full width, and 1272 * 1080 / 1920 = 715.5 gives 715. The last row has a height whose positive
// value does not fit in 32 bits.
const FitCase kFitCases[] = {
    {"fits: own size", {320, 240}, {1016, 657}, {320, 240}},
    {"exactly the room", {1016, 657}, {1016, 657}, {1016, 657}},
    {"tiny video keeps its size", {16, 16}, {1016, 657}, {16, 16}},
    // 1280x1024 screen: 1272 wide, 913 high left for the picture.
    {"1080p, width limits", {1920, 1080}, {1272, 913}, {1272, 715}},
    // 1366x768 screen: 1358 wide, 657 high.
    {"720p, height limits", {1280, 720}, {1358, 657}, {1168, 657}},
    {"too wide only", {2000, 100}, {1000, 900}, {1000, 50}},
    {"too high only", {100, 2000}, {1000, 900}, {45, 900}},
    {"top-down height read as positive", {320, -240}, {1016, 657}, {320, 240}},
    {"top-down and too big", {1920, -1080}, {1272, 913}, {1272, 715}},
    {"a sliver stays one pixel high", {4000, 1}, {1000, 900}, {1000, 1}},
    {"no picture size", {0, 0}, {1000, 900}, {1, 1}},
    {"no room at all", {320, 240}, {0, -5}, {1, 1}},
    {"extreme header values", {INT32_MAX, INT32_MIN}, {1272, 913}, {912, 913}},
};

TEST(VideoFit, ShownSize) {
    for (const FitCase& c : kFitCases) {
        PictureSize shown = FitVideo(c.video, c.room);
        EXPECT_EQ(shown.width, c.shown.width) << c.what;
        EXPECT_EQ(shown.height, c.shown.height) << c.what;
        // A room below one pixel counts as one, so {0, -5} still allows the smallest picture, 1x1.
        EXPECT_LE(shown.width, c.room.width < 1 ? 1 : c.room.width) << c.what;
        EXPECT_LE(shown.height, c.room.height < 1 ? 1 : c.room.height) << c.what;
    }
}

}  // namespace
