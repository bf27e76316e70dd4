// The timed exports of the subtitle file: ASS with karaoke tags, SRT and
// enhanced LRC, written from the same spans as the frame-numbered file.
#pragma once

#include <cstdint>

#include "timing/spans.h"
#include "timing/video_timing.h"
#include "seam/front_end.h"
#include "seam/path_names.h"
#include "text/text_stream.h"

enum class SubtitleFormat { kFrames, kAss, kSrt, kLrc };

// By the name's extension, in any case: ".ass", ".srt", ".lrc"; any other
// name is the frame-numbered file.
SubtitleFormat FormatOfPath(const char* path);
// The same for names as the style writes them (FormatOfPath: the platform's).
SubtitleFormat FormatOfPathIn(const char* path, PathStyle style);
// "frames", "ass", "srt" or "lrc" in any case; false for any other name.
bool ParseFormatName(const char* name, SubtitleFormat* format);

// Writes the export from the lyrics and the click log, both at their starts,
// read once; the mismatch messages are the line pass's.  video's rate must be
// usable.  The lyrics' own characters are written as the stream read them,
// also those cp1252 cannot hold.
void WriteExport(TextStream* out, SubtitleFormat format, const VideoTiming& video, TextStream* lyrics,
                 TextStream* clicks, ClickOffsets offset, OwnerWindow owner);
