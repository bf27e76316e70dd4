// How the lyric strip cuts a segment into the pieces it draws, and which one
// shows in red while the button is held.
#pragma once

#include <cstddef>
#include <cstdint>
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

// How far left the strip is drawn (in pixels, 0 or more) so that the piece
// `target` is in view on a strip `room` pixels wide, the pieces being
// `widths` wide one after the other.  The strip turns like pages: a page
// starts at a piece and holds every piece that fits whole after it, so the
// text moves only when the target leaves the page, and a piece wider than
// the strip starts a page of its own.
int32_t StripScroll(const std::vector<int32_t>& widths, size_t target, int32_t room);
// The piece the strip keeps in view: the syllable after the cursor (the one
// held, while a press is held), or the first piece when the cursor is on none.
size_t PieceInView(const std::vector<StripPiece>& pieces);
