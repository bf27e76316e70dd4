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
