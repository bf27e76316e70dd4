// The lyric strip's pieces: what is drawn, in which order, and what is red.
#include <gtest/gtest.h>

#include <string>

#include "view/strip_pieces.h"

namespace {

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
        std::string text(segment + p.start, p.end - p.start);
        out += p.held ? "[" + text + "]" : text;
    }
    return out;
}

TEST(StripTest, PiecesAndTheHeldOne) {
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
