// The timed exports of the subtitle file: ASS with karaoke tags, SRT and
// enhanced LRC, written from the same spans as the frame-numbered file.
#pragma once

#include <cstdint>
#include <string>

#include "timing/spans.h"
#include "timing/video_timing.h"
#include "formats/export_settings.h"
#include "seam/front_end.h"
#include "seam/path_names.h"
#include "text/text_stream.h"

enum class SubtitleFormat { kFrames, kAss, kSrt, kLrc, kWebVtt, kUltraStar };

// By the name's extension, in any case: ".ass", ".srt", ".lrc", ".vtt", and
// ".ultrastar.txt" for UltraStar (a plain ".txt" stays what it always was);
// any other name is the frame-numbered file.
SubtitleFormat FormatOfPath(const char* path);
// The same for names as the style writes them (FormatOfPath: the platform's).
SubtitleFormat FormatOfPathIn(const char* path, PathStyle style);
// "frames", "ass", "srt", "lrc", "vtt" or "ultrastar" in any case; false for
// any other name.
bool ParseFormatName(const char* name, SubtitleFormat* format);

// Writes the export from the lyrics and the click log, both at their starts,
// read once; the mismatch messages are the line pass's.  video's rate must be
// usable.  The lyrics' own characters are written as the stream read them,
// also those cp1252 cannot hold.  The settings lay out the ASS, WebVTT and
// UltraStar exports and name the song; songName is its title when they
// give none.
void WriteExport(TextStream* out, SubtitleFormat format, const VideoTiming& video, TextStream* lyrics,
                 TextStream* clicks, ClickOffsets offset, OwnerWindow owner,
                 const ExportSettings& settings = DefaultExportSettings(), const char* songName = "");
// The lyrics file's name without its folder and last extension, as UTF-8.
std::string SongNameOf(const char* lyricsPath);
