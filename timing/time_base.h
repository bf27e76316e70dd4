// Frames to clock times with the video's exact rate (rate/scale frames per
// second), each time rounded on its own so that no error adds up.
#pragma once

#include <cstdint>

#include "timing/video_timing.h"

// A rate the times can be computed from: both parts above 0, from 0.01 to
// 10000 frames per second.
bool IsUsableRate(const VideoTiming& video);
// "25", "29.97" or "30000/1001" into video's rate and scale; false, leaving
// them alone, for any other text or a rate that is not usable.
bool ParseFrameRate(const char* text, VideoTiming* video);

// Times in units of 1/unitsPerSecond second.
struct TimeBase {
    int64_t rate;
    int64_t scale;
    int64_t unitsPerSecond;
};
// For a usable rate.
TimeBase MakeTimeBase(const VideoTiming& video, int64_t unitsPerSecond);
// The start of the frame, rounded to the nearest unit (halves up); a frame
// below 0 is at 0.
int64_t FrameTime(const TimeBase& base, int32_t frame);
