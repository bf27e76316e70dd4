// How the lyric strip cuts a segment into the pieces it draws, and which one
// shows in red while the button is held.
#pragma once

#include <cstddef>
#include <vector>

// The bytes [start, end) of the segment; the '&' marks fall between pieces.
struct StripPiece {
    size_t start;
    size_t end;
    bool held;  // the syllable just after the cursor's mark
};

// The pieces of the segment, in drawing order: a leading '&' is skipped and
// every other '&' ends a piece, so two marks in a row give an empty piece.
// There is always at least one piece (an empty segment gives one empty piece).
std::vector<StripPiece> CutSegment(const char* segment, size_t cursor);
