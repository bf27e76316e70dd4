// Folder view/: the portable geometry of the views: the strip's pieces and the video's fit.
// The lyric strip's pieces of a segment.
#include "view/strip_pieces.h"

#include <cstring>

#include "text/lyrics_syntax.h"

std::vector<StripPiece> CutSegment(const char* segment, size_t cursor) {
    std::vector<StripPiece> pieces;
    size_t length = std::strlen(segment);
    size_t start = (length > 0 && segment[0] == kMark) ? 1 : 0;
    for (;;) {
        size_t end = start;
        while (end < length && segment[end] != kMark) ++end;
        // The cursor stands on a mark; its syllable starts one byte further.
        pieces.push_back({start, end, start == cursor + 1});
        if (end >= length) break;
        start = end + 1;
    }
    return pieces;
}

int32_t StripScroll(const std::vector<int32_t>& widths, size_t target, int32_t room) {
    // 64-bit: a segment of a thousand wide pieces stays exact.
    int64_t pageStart = 0, x = 0;
    for (size_t i = 0; i < widths.size() && i <= target; ++i) {
        int64_t width = widths[i] > 0 ? widths[i] : 0;
        if (x + width - pageStart > room && x > pageStart) pageStart = x;
        x += width;
    }
    return static_cast<int32_t>(pageStart);
}

size_t PieceInView(const std::vector<StripPiece>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].held) return i;
    return 0;
}
