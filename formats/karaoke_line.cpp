// A lyrics line's spans made into rows, plain text and timed syllables.
#include "formats/karaoke_line.h"

#include <algorithm>
#include <string>

#include "text/unicode_text.h"
#include "text/lyrics_syntax.h"

namespace {

struct Prefix {
    const char* text;
    Singer singer;
};
const Prefix kPrefixes[] = {{"@12 ", Singer::kBoth}, {"@1 ", Singer::kFirst}, {"@2 ", Singer::kSecond}};

}  // namespace

size_t SingerPrefixLength(const char* text, size_t length, Singer* singer) {
    for (const Prefix& p : kPrefixes) {
        size_t n = std::char_traits<char>::length(p.text);
        if (length >= n && std::char_traits<char>::compare(text, p.text, n) == 0) {
            *singer = p.singer;
            return n;
        }
    }
    *singer = Singer::kFirst;
    return 0;
}

bool MakeKaraokeLine(const LineSpans& spans, const uint32_t* codes, const TimeBase& base, KaraokeLine* line) {
    line->text = spans.text;
    line->codes = codes;
    line->start = FrameTime(base, spans.start);
    line->end = FrameTime(base, spans.end);
    // Choice: decided on the rounded times, which also drops an entry that
    // the offset has moved wholly before 0.
    if (line->end <= line->start) return false;
    line->pieceCount = 0;

    const char* text = spans.text;
    size_t shown = spans.shown;
    if (shown > 0 && text[shown - 1] == '\n') --shown;  // the line break is no row
    size_t syllable = 0;
    KaraokePiece* piece = nullptr;  // the piece that the next plain byte goes to
    // The singer's prefix is no text of the line in any export.
    size_t from = SingerPrefixLength(text, shown, &line->singer);
    for (size_t i = from; i < shown; ++i) {
        char c = text[i];
        if (c == kBar) {
            line->pieces[line->pieceCount++] = {KaraokePiece::kRowBreak, nullptr, 0, 0, 0};
            piece = nullptr;
        } else if (c == kMark && syllable < spans.syllableCount) {
            const SyllableSpan& span = spans.syllables[syllable++];
            piece = &line->pieces[line->pieceCount++];
            *piece = {KaraokePiece::kSyllable, text + i + 1, 0, FrameTime(base, span.start),
                      FrameTime(base, span.end)};
        } else {
            if (piece == nullptr) {
                piece = &line->pieces[line->pieceCount++];
                *piece = {KaraokePiece::kText, text + i, 0, 0, 0};
            }
            ++piece->length;
        }
    }
    // Choice: where two clicks overlap, the first syllable ends as the next
    // begins, since a reader highlights one syllable after the other.
    KaraokePiece* next = nullptr;
    for (size_t i = line->pieceCount; i-- > 0;) {
        KaraokePiece& p = line->pieces[i];
        if (p.kind != KaraokePiece::kSyllable) continue;
        if (next != nullptr) p.end = std::min(p.end, next->start);
        p.end = std::max(p.end, p.start);
        next = &p;
    }
    return true;
}

void AppendShownText(std::string* out, const KaraokeLine& line, const char* text, size_t length) {
    const uint32_t* codes = line.codes != nullptr ? line.codes + (text - line.text) : nullptr;
    for (size_t i = 0; i < length; ++i) {
        uint32_t code = codes != nullptr ? codes[i] : CodeOfCp1252(static_cast<unsigned char>(text[i]));
        AppendUtf8(out, code < 0x20 ? ' ' : code);
    }
}
