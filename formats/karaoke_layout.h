// The layout stage between the spans and the writers: the song's lines kept
// as the exports show them, and the plan of what shows when and where (two
// rows, lead time, hold, fades, count-in, instrumental cue), shared by the
// ASS, WebVTT and UltraStar writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/export_settings.h"
#include "formats/karaoke_line.h"

struct SongPiece {
    KaraokePiece::Kind kind;
    std::string text;  // UTF-8 as shown, each writer escapes it
    int64_t start;     // kSyllable: in the time base's units
    int64_t end;
    int32_t startFrame;  // kSyllable: the same in frames (0 at the least)
    int32_t endFrame;
};

struct SongLine {
    int64_t start;  // the frame file's line entry, in units
    int64_t end;
    // The first syllable's start and the last one's end; the entry's span
    // when the line has no syllable.
    int64_t first;
    int64_t last;
    bool timed;  // has a syllable
    Singer singer;
    size_t rows;  // 1 + its '|'
    std::vector<SongPiece> pieces;
    std::string translation;  // UTF-8, "" for none
};

// The line as the layout keeps it; spans are the line's, for its frames.
SongLine MakeSongLine(const KaraokeLine& line, const LineSpans& spans);

struct LaidLine {
    int row;  // 0 the upper row, 1 the lower one
    int64_t show;
    int64_t hide;
    int64_t fadeIn;
    int64_t fadeOut;
};

struct LaidCue {
    enum Kind { kCountIn, kInstrumental } kind;
    int row;  // kCountIn: the row of the line it counts in
    int64_t start;
    int64_t end;
    int dots;  // kCountIn: dots left
};

struct LayoutPlan {
    std::vector<LaidLine> lines;  // one for each song line
    std::vector<LaidCue> cues;    // in time order
    size_t rowsPerSlot;           // the most rows any line takes
};

// The plan in the units of unitsPerSecond.  Single: every line on the one
// lower row for its entry's span, no fades and no cues.
LayoutPlan PlanLayout(const std::vector<SongLine>& song, const ExportSettings& settings,
                      int64_t unitsPerSecond);
