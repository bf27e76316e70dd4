// The review's rules that need no window: the frames a syllable is played
// over, the retake's pre-roll, and the status bar's texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "session/click_records.h"
#include "timing/video_timing.h"

constexpr int kDefaultPrerollMs = 3000;

// "[timing] preroll" in the configuration file, in ms.
void SetRetakePreroll(int milliseconds);
int RetakePreroll();

// Frames of the video, from and to.
struct FrameSpan {
    int32_t from;
    int32_t to;
};

// A syllable played for checking: about 1 s before its press to 0.5 s
// after its release, never before the first frame.
FrameSpan SyllablePlayback(const ClickRecord& record, const VideoTiming& video);
// Where a retake from the press starts playing: the pre-roll before it.
int32_t RetakeStart(int32_t press, const VideoTiming& video, int prerollMs);

enum class PlayState { kStopped, kPlaying, kPaused };

// "n / N" for the syllable to tap next, or the song timed once the last one is.
std::string SyllableStatus(size_t next, size_t total);
// "0:08.24 · 247": the video's time at the frame, and the frame.
std::string VideoPlaceStatus(int32_t frame, const VideoTiming& video);
const char* PlayStateStatus(PlayState state);
