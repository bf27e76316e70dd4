// Review: what the strip showed while the song was tapped, at any frame,
// from the same spans the exports are written from (offset included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/text_stream.h"

struct ReviewSyllable {
    // The frames it is sung over: [start, end), the end cut at the next
    // syllable's start as the exports cut it.
    int32_t start;
    int32_t end;
    // Its line entry's frames: nothing is held outside them, as a player
    // shows nothing outside the entry.
    int32_t lineStart;
    int32_t lineEnd;
    size_t segment;  // in ReviewSong::segments
    size_t mark;     // where its '&' stands in the segment
};

struct ReviewSong {
    std::vector<std::string> segments;  // as the strip shows them: no '|', no line break
    std::vector<ReviewSyllable> syllables;
};

// Reads both streams from their starts, as a generation does.
ReviewSong ReadReviewSong(TextStream* lyrics, TextStream* clicks, int32_t offset);

struct ReviewView {
    bool any;        // false when nothing is timed: the strip stays as it is
    size_t segment;  // the segment on the strip
    size_t syllable; // the syllable the cursor stands before
    size_t mark;     // its mark in the segment, as the strip's cursor
    bool held;       // in red: the frame is within its span
};

// At the frame: the syllable being sung, in red, or else the next one to
// come (the last one after the song), as the cursor stood while tapping.
ReviewView LookUpFrame(const ReviewSong& song, int32_t frame);
