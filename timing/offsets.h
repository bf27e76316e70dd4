// The offsets that move the clicks before any timing rule: one checked
// reading of their text (Zarbel.ini and the command line alike), and
// milliseconds into frames with the video's exact rate.
#pragma once

#include <cstdint>

#include "timing/video_timing.h"

// Beyond a day of video at 1000 frames per second, or a day in
// milliseconds, an offset is taken for a typing error.
constexpr int32_t kMaxOffset = 86400 * 1000;

// An optional sign and decimal digits, blanks allowed around them, from
// -kMaxOffset to kMaxOffset; false, leaving value alone, for anything else
// ("", "1.5", "1e3", "abc", "99999999999").
bool ParseOffset(const char* text, int32_t* value);

// Milliseconds into the nearest whole frame at the video's rate, halves away
// from zero, so that -x ms is exactly the mirror of +x ms.  The rate must be
// usable; |ms| at most kMaxOffset, which stays inside 32 bits at any usable
// rate.
int32_t MillisecondsToFrames(int32_t ms, const VideoTiming& video);
// The other way, to the nearest millisecond, halves away from zero.
int32_t FramesToMilliseconds(int64_t frames, const VideoTiming& video);
