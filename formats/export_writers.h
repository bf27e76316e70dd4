// The three timed writers, each fed the lines of one song in order.
#pragma once

#include <cstdint>
#include <string>

#include "timing/video_timing.h"
#include "text/text_stream.h"
#include "formats/karaoke_line.h"

// ASS: times in centiseconds.
constexpr int64_t kAssUnits = 100;
void WriteAssHeader(TextStream* out, const VideoTiming& video);
void WriteAssEvent(TextStream* out, const KaraokeLine& line);

// SRT: times in milliseconds; cues are numbered from 1.
constexpr int64_t kSrtUnits = 1000;
void WriteSrtCue(TextStream* out, const KaraokeLine& line, long number);

// LRC: times in centiseconds.  A line's rows stay on screen until the next
// line's first row, or, when a pause comes first, an empty row clears them.
constexpr int64_t kLrcUnits = 100;
struct LrcState {
    bool pendingClear;
    int64_t clearAt;
};
void WriteLrcLine(TextStream* out, const KaraokeLine& line, LrcState* state);
void FinishLrc(TextStream* out, LrcState* state);
