// The three timed writers, each fed the lines of one song in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "timing/video_timing.h"
#include "text/text_stream.h"
#include "formats/export_settings.h"
#include "formats/karaoke_layout.h"
#include "formats/karaoke_line.h"

// ASS: times in centiseconds.
constexpr int64_t kAssUnits = 100;
void WriteAssHeader(TextStream* out, const VideoTiming& video);
void WriteAssEvent(TextStream* out, const KaraokeLine& line);
// H:MM:SS.cc
std::string AssTime(int64_t centiseconds);
// Text as ASS shows it: a brace would open an override block, so it is
// escaped; a backslash could join what follows it (N, n, h, or the brace of
// the next tag), so a word joiner (U+2060, drawn as nothing) follows it.
void AppendAssEscaped(std::string* out, const std::string& shown);
// A piece of a line with its text already escaped for ASS.
struct AssPiece {
    KaraokePiece::Kind kind;
    std::string text;
    int64_t start;
    int64_t end;
};
// The karaoke tags and text of a line whose event starts at from.
std::string AssKaraokeText(const std::vector<AssPiece>& pieces, int64_t from, int64_t lineEnd);
// The whole song as the layout plans it (the singer's layout).
void WriteAssSong(TextStream* out, const VideoTiming& video, const std::vector<SongLine>& song,
                  const LayoutPlan& plan, const ExportSettings& settings);

// WebVTT: times in milliseconds, a karaoke time stamp before every syllable.
constexpr int64_t kVttUnits = 1000;
void WriteWebVtt(TextStream* out, const std::vector<SongLine>& song, const LayoutPlan& plan,
                 const ExportSettings& settings);

// UltraStar: one beat for each frame, from the video's start.
void WriteUltraStar(TextStream* out, const VideoTiming& video, const std::vector<SongLine>& song,
                    const ExportSettings& settings, const std::string& fallbackTitle);
// The #BPM that makes one beat one frame of rate/scale, as written.
std::string UltraStarBpm(const VideoTiming& video);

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
// [ti:] and [ar:] when the settings name them.
void WriteLrcHeader(TextStream* out, const ExportSettings& settings);
void WriteLrcLine(TextStream* out, const KaraokeLine& line, LrcState* state);
void FinishLrc(TextStream* out, LrcState* state);
