// Review: the spans of the whole song, and the strip at a frame.
#include "session/review.h"

#include <algorithm>

#include "text/lyrics_syntax.h"
#include "timing/spans.h"

// Joins the lyrics text with the timed spans once, into a ReviewSong that LookUpFrame can then
// search for any frame without going back to the streams. Reading moves both streams from where
// they stood. A null stream gives an empty song, which LookUpFrame answers with any left false.
ReviewSong ReadReviewSong(TextStream* lyrics, TextStream* clicks, int32_t offset) {
    ReviewSong song;
    if (lyrics == nullptr || clicks == nullptr) return song;
    RewindStream(lyrics);
    RewindStream(clicks);
    SpanReader reader;
    StartSpans(&reader, lyrics, clicks, SpanKinds::kBoth, offset);
    // Large, so kept out of the stack frame's way.
    std::vector<LineSpans> one(1);
    LineSpans& line = one[0];
    while (NextLineSpans(&reader, &line)) {
        size_t firstSyllable = song.syllables.size();
        size_t segmentStart = 0;
        std::string segment;
        size_t syllable = 0;
        size_t length = line.length;
        if (length > 0 && line.text[length - 1] == '\n') --length;
        for (size_t i = 0; i <= length; ++i) {
            // The end of the line closes a segment too, so an empty line still adds one empty
            // segment.
            if (i == length || line.text[i] == kBar) {
                song.segments.push_back(segment);
                segment.clear();
                segmentStart = i + 1;
                continue;
            }
            if (line.text[i] == kMark && i < line.shown && syllable < line.syllableCount) {
                const SyllableSpan& span = line.syllables[syllable++];
                // The open segment is not in the list yet, so the list's size is already its
                // index: in "&la|&lo" the second mark gets segment 1, mark 0.
                song.syllables.push_back(
                    {span.start, span.end, line.start, line.end, song.segments.size(), i - segmentStart});
            }
            segment += line.text[i];
        }
        // Where two clicks overlap, the first ends as the next begins.
        for (size_t i = song.syllables.size(); i-- > firstSyllable;) {
            ReviewSyllable& s = song.syllables[i];
            if (i + 1 < song.syllables.size()) s.end = std::min(s.end, song.syllables[i + 1].start);
            // A next start before this one would put the end before the start: 10 to 30 with the
            // next at 5 becomes the empty span 10 to 10.
            s.end = std::max(s.end, s.start);
        }
    }
    return song;
}

ReviewView LookUpFrame(const ReviewSong& song, int32_t frame) {
    ReviewView view = {false, 0, 0, 0, false};
    if (song.syllables.empty()) return view;
    size_t i = 0;
    while (i < song.syllables.size() && song.syllables[i].end <= frame) ++i;
    // Past the last end the last syllable is chosen, and held comes out false.
    if (i == song.syllables.size()) i = song.syllables.size() - 1;
    const ReviewSyllable& s = song.syllables[i];
    view.any = true;
    view.segment = s.segment;
    view.syllable = i;
    view.mark = s.mark;
    view.held = s.start <= frame && frame < s.end && s.lineStart <= frame && frame < s.lineEnd &&
                s.lineStart < s.lineEnd;
    return view;
}
