// The review's rules that need no window.
#include "session/review_rules.h"

#include <cstdio>

#include "seam/messages.h"
#include "timing/time_base.h"

namespace {

// Turns milliseconds into the frames to play from and to, and frames and counts into status texts.
// The frame sums are done in 64 bits with FramesIn and brought back into the range of a frame
// number by AtLeastZero. The pre-roll is only stored here: RetakeStart works with the value its
// caller passes.
int preroll = kDefaultPrerollMs;

// Milliseconds as frames at the video's rate, rounded down; a rate that
// cannot be used counts 25 frames a second.
int64_t FramesIn(int64_t milliseconds, const VideoTiming& video) {
    if (!IsUsableRate(video)) return milliseconds * 25 / 1000;
    // At rate 30000 and scale 1001, 3000 ms is 89.9 frames and gives 89.
    return milliseconds * video.rate / (static_cast<int64_t>(video.scale) * 1000);
}

int32_t AtLeastZero(int64_t frame) { return frame < 0 ? 0 : frame > INT32_MAX ? INT32_MAX : static_cast<int32_t>(frame); }

}  // namespace

void SetRetakePreroll(int milliseconds) { preroll = milliseconds < 0 ? 0 : milliseconds; }
int RetakePreroll() { return preroll; }

FrameSpan SyllablePlayback(const ClickRecord& record, const VideoTiming& video) {
    // At 25 frames a second, a press at 10 and a release at 40 play from 0 (10 - 25 is below it)
    // to 52 (half a second rounds down to 12 frames).
    return {AtLeastZero(record.press - FramesIn(1000, video)), AtLeastZero(record.release + FramesIn(500, video))};
}

int32_t RetakeStart(int32_t press, const VideoTiming& video, int prerollMs) {
    return AtLeastZero(press - FramesIn(prerollMs, video));
}

std::string SyllableStatus(size_t next, size_t total) {
    char text[96];
    // With 12 syllables, a next of 13 means all are timed, and the count shown stays at 12 / 12.
    if (total > 0 && next > total) {
        std::snprintf(text, sizeof text, "%s (%zu / %zu)", kTextSongTimed, total, total);
    } else {
        std::snprintf(text, sizeof text, "%zu / %zu", next, total);
    }
    return text;
}

std::string VideoPlaceStatus(int32_t frame, const VideoTiming& video) {
    VideoTiming timing = IsUsableRate(video) ? video : VideoTiming{25, 1, video.width, video.height};
    int64_t centiseconds = FrameTime(MakeTimeBase(timing, 100), frame);
    int64_t seconds = centiseconds / 100;
    char text[64];
    // 3725.50 seconds reads 1:02:05.50; under an hour the minutes lead, without padding.
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%02lld \xB7 %ld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                      static_cast<long long>(centiseconds % 100), static_cast<long>(frame));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld.%02lld \xB7 %ld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60), static_cast<long long>(centiseconds % 100),
                      static_cast<long>(frame));
    }
    return text;
}

const char* PlayStateStatus(PlayState state) {
    switch (state) {
    case PlayState::kPlaying:
        return kTextPlaying;
    case PlayState::kPaused:
        return kTextPaused;
    case PlayState::kStopped:
        break;
    }
    return kTextStopped;
}
