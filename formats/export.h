// The timed exports of the subtitle file: ASS with karaoke tags, SRT and
// enhanced LRC, written from the same spans as the frame-numbered file.
#pragma once

#include <cstdint>

#include "timing/video_timing.h"
#include "formats/export_settings.h"
#include "seam/front_end.h"
#include "text/text_stream.h"

enum class SubtitleFormat { kFrames, kAss, kSrt, kLrc, kWebVtt, kUltraStar };

// By the name's extension, in any case: ".ass", ".srt", ".lrc", ".vtt", and
// ".ultrastar.txt" for UltraStar (a plain ".txt" stays what it always was);
// any other name is the frame-numbered file.
SubtitleFormat FormatOfPath(const char* path);
// "frames", "ass", "srt", "lrc", "vtt" or "ultrastar"; false for any other name.
bool ParseFormatName(const char* name, SubtitleFormat* format);

// Writes the export from the lyrics and the click log, both at their starts,
// read once; the mismatch messages are the line pass's.  video's rate must be
// usable.  lyricsPath names the lyrics stream's file, whose own characters
// are written where it is UTF-8 or UTF-16 ("" for none).  The settings lay
// out the ASS, WebVTT and UltraStar exports, and name the song.
void WriteExport(TextStream* out, SubtitleFormat format, const VideoTiming& video, TextStream* lyrics,
                 const char* lyricsPath, TextStream* clicks, int32_t offset, OwnerWindow owner,
                 const ExportSettings& settings = DefaultExportSettings());
