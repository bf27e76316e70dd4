// The lyric strip's pieces: what is drawn, in which order, and what is red.
#include <gtest/gtest.h>

#include <string>

#include "view/strip_pieces.h"

namespace {

// Checks how a segment is cut into pieces at its '&' marks, which piece is held for a given
// cursor, and how far the strip scrolls. CutSegment gives pieces as offsets into the segment,
// which Describe turns into one string and PieceInView into an index. StripScroll needs only the
// widths of the pieces, so it is tested with plain numbers.
struct StripCase {
    const char* segment;
    size_t cursor;
    // Each piece's text, the held one in brackets: "Ka,[ra]".
    const char* pieces;
};

std::string Describe(const char* segment, size_t cursor) {
    std::string out;
    for (const StripPiece& p : CutSegment(segment, cursor)) {
        if (!out.empty()) out += ',';
        // The end offset is exclusive, so an empty syllable has equal offsets and gives an empty
        // text.
        std::string text(segment + p.start, p.end - p.start);
        out += p.held ? "[" + text + "]" : text;
    }
    return out;
}

TEST(StripTest, PiecesAndTheHeldOne) {
    // The cursor is the offset of a mark, and the piece after that mark is held: in "&Ka&ra" the
    // second mark is at 3, so "ra" is held.
    const StripCase cases[] = {
        {"&Ka&ra", 0, "[Ka],ra"},
        {"&Ka&ra", 3, "Ka,[ra]"},
        {"Ka&ra", 2, "Ka,[ra]"},
        {"Ka&ra", 0, "Ka,ra"},  // text before the first mark is never held
        {"", 0, ""},            // one empty piece
        {"&", 0, "[]"},
        {"&a&&b", 0, "[a],,b"},
        {"&a&&b", 2, "a,[],b"},  // the empty syllable between two marks
        {"&a&&b", 3, "a,,[b]"},
        {"la &vie &en", 3, "la ,[vie ],en"},
        {"la &vie &en", 8, "la ,vie ,[en]"},
        {"&a&", 2, "a,[]"},  // a mark at the end leaves an empty last piece
        {"plain", 0, "plain"},
    };
    for (const StripCase& c : cases) {
        EXPECT_EQ(Describe(c.segment, c.cursor), c.pieces) << '"' << c.segment << "\" cursor " << c.cursor;
    }
}

}  // namespace

namespace {

TEST(StripTest, ScrollsSoThePieceInViewIsShown) {
    // The strip moves by pages, each starting at the first piece that would run past the edge.
    // With five pieces of 100 and room for 250, pages start at 0, 200 and 400, so piece 3 gives
    // 200 and piece 4 gives 400.
    const struct {
        const char* name;
        std::vector<int32_t> widths;
        size_t target;
        int32_t room;
        int32_t scroll;
    } cases[] = {
        {"all fits", {30, 40, 50}, 2, 200, 0},
        {"the target fits on the first page", {100, 100, 100}, 1, 250, 0},
        {"the target runs past the edge: a new page at it", {100, 100, 100}, 2, 250, 200},
        {"just fits at the edge", {100, 100, 50}, 2, 250, 0},
        {"the page after holds two", {100, 100, 100, 100, 100}, 3, 250, 200},
        {"the third page", {100, 100, 100, 100, 100}, 4, 250, 400},
        {"a piece wider than the strip starts its page", {50, 400, 50}, 1, 250, 50},
        {"and the one after it has a page too", {50, 400, 50}, 2, 250, 450},
        {"the first piece wider than the strip", {400, 50}, 0, 250, 0},
        {"empty pieces take no room", {100, 0, 0, 100, 100}, 4, 250, 200},
        {"no room at all", {10, 10}, 1, 0, 10},
        {"a target past the pieces keeps the last page", {100, 100, 100}, 9, 250, 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripScroll(c.widths, c.target, c.room), c.scroll) << c.name;
    }
}

TEST(StripTest, ThePieceInView) {
    const struct {
        const char* segment;
        size_t cursor;
        size_t piece;
    } cases[] = {
        {"&Ka&ra&o&ke", 0, 0}, {"&Ka&ra&o&ke", 3, 1}, {"&Ka&ra&o&ke", 8, 3}, {"Ka&ra", 0, 0}, {"Ka&ra", 2, 1},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        // With no piece held, as in "Ka&ra" at 0, the first piece is the one in view.
        EXPECT_EQ(PieceInView(CutSegment(c.segment, c.cursor)), c.piece) << c.segment << " at " << c.cursor;
    }
}

}  // namespace
