// One lyrics line as the exports show it: its event's times, and its display
// text cut into rows, plain text and timed syllables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "timing/time_base.h"
#include "timing/spans.h"

struct KaraokePiece {
    enum Kind { kText, kSyllable, kRowBreak } kind;
    // kText and kSyllable: cp1252 bytes of the line's text.
    const char* text;
    size_t length;
    // kSyllable: when it is sung, in the time base's units; its end is cut
    // at the next syllable's start, so the syllables follow one another.
    int64_t start;
    int64_t end;
};

// The singers a line can be given (its colours).
enum class Singer { kFirst, kSecond, kBoth };

// The line prefix that names its singer: "@1 ", "@2 " or "@12 " (both) at
// the very start of a lyrics line.  The frame file shows it as the text it
// is; the exports take it off.  Its length in bytes, 0 when the line has none.
size_t SingerPrefixLength(const char* text, size_t length, Singer* singer);

struct KaraokeLine {
    int64_t start;
    int64_t end;
    // The line's text, and when the lyrics file has them, its own
    // characters, one for each byte of text; nullptr when the bytes are all.
    const char* text;
    const uint32_t* codes;
    Singer singer;  // its prefix taken off the pieces
    size_t pieceCount;
    // A line piece of at most 1023 bytes has fewer pieces than bytes, plus
    // one row break for each '|'.
    KaraokePiece pieces[2 * kLineSize];
};

// False when the line gives no event: its entry does not end after it starts
// (readers drop such a cue), nor do its syllables, taken together, span any
// time.  codes as in KaraokeLine.
bool MakeKaraokeLine(const LineSpans& spans, const uint32_t* codes, const TimeBase& base, KaraokeLine* line);
// The same line shown from start to end, in the time base's units, whatever
// its own span: for a line that has no time of its own.
void MakeLineAt(const LineSpans& spans, const uint32_t* codes, const TimeBase& base, int64_t start,
                int64_t end, KaraokeLine* line);
// Whether the line shows anything but blanks, marks and row breaks.
bool HasVisibleText(const LineSpans& spans);

// Text of the line for a reader: UTF-8, each character below 0x20 (a lone CR,
// a tab) as a space, since none of the formats has a use for them in a row.
void AppendShownText(std::string* out, const KaraokeLine& line, const char* text, size_t length);

// The same as text that a reader shows as it is, never as its markup: a
// brace would open an override block, so it is escaped; a backslash could
// join what follows it (N, n, h, or the brace of the next tag), so a word
// joiner (U+2060, drawn as nothing) follows it.  SRT readers (ffmpeg, mpv)
// also take "<b>", "<i>", "<font ...>" as tags, and "{\" as the start of
// one: with htmlTags, a word joiner follows every '<' and '{' too.
void AppendMarkupFreeText(std::string* out, const KaraokeLine& line, const char* text, size_t length,
                          bool htmlTags);
