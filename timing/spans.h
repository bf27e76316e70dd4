// The generator's timing rules in one place: each lyrics line and its marks
// become the line entry's span and one span per syllable, read from the
// lyrics stream and the click log.  The frame-numbered subtitle file and
// every export are writers of these spans.
#pragma once

#include <cstddef>
#include <cstdint>

#include "seam/limits.h"
#include "text/text_stream.h"

// What a reading computes: the line pass (its spans, its mismatches
// and its end check), the syllable pass, or both from one reading.
enum class SpanKinds { kLines, kSyllables, kBoth };

struct SyllableSpan {
    int32_t start;
    int32_t end;  // the small-gap rule applied
};

// One lyrics line (or a piece of at most 1023 bytes of a longer one).
struct LineSpans {
    char text[kLineSize];  // as read: marks, '|' and its line break included
    size_t length;
    // The line entry: its span, and the bytes of text it shows (all, or those
    // before a mark that found no click).  Lines and kBoth only.
    int32_t start;
    int32_t end;
    size_t shown;
    // Where each '&' before shown stands in text, in order.
    size_t markCount;
    size_t marks[kLineSize];
    // kSyllables: one for every mark of the line.  kBoth: one for every mark
    // before shown, since the line stops where the clicks ran out.
    size_t syllableCount;
    SyllableSpan syllables[kLineSize];
    // When the reader keeps characters: the character each byte of text
    // stands for, as the lyrics stream read it (text/text_stream.h).
    uint32_t codes[kLineSize];
};

// Frames added to every press and to every release read, before any rule.
// One number moves both alike (the frame offset); the reaction lags of press
// and release differ, so each may have its own.
struct ClickOffsets {
    int32_t press;
    int32_t release;
    ClickOffsets(int32_t both = 0) : press(both), release(both) {}  // NOLINT: a frame count is both
    ClickOffsets(int32_t pressFrames, int32_t releaseFrames) : press(pressFrames), release(releaseFrames) {}
};

// What the line pass found wrong with the number of clicks, for the caller
// to tell the user: the clicks ran out before a mark of the line, or clicks
// are left after the last line.
enum class SpanMismatch { kNone, kClicksRanOut, kClicksLeft };

// The reading's state between two lines.
struct SpanReader {
    TextStream* lyrics;
    TextStream* clicks;
    SpanKinds kinds;
    // Set by each NextLineSpans call, kNone when that call found nothing wrong.
    SpanMismatch mismatch;
    ClickOffsets offset;
    bool finished;
    // Off after StartSpans.  keepCharacters: each line's codes are filled.
    // timeLastLine: a last line without a line break is timed like the
    // others (the frame file leaves it out, but a reader of a timed export
    // would lose the words the user sang).
    bool keepCharacters;
    bool timeLastLine;
    // The current click, kept as its record; its numbers are read from it
    // only where they count.
    char record[kRecordSize];
    bool parsed;
    int32_t press;
    int32_t release;
    // The line pass's S and E.
    int32_t lineStart;
    int32_t lineEnd;
};

// Reads the first click record (both streams are expected at their starts).
void StartSpans(SpanReader* reader, TextStream* lyrics, TextStream* clicks, SpanKinds kinds,
                ClickOffsets offset);
// Reads and times the next lyrics line.  False at the end of the lyrics (a
// last line without a line break is not timed unless timeLastLine), after the line pass's end
// check when the reading includes the lines.
bool NextLineSpans(SpanReader* reader, LineSpans* line);
