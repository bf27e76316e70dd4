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
    int64_t start = FrameTime(base, spans.start);
    int64_t end = FrameTime(base, spans.end);
    // Choice: decided on the rounded times.  A line whose entry ends before
    // it starts (its presses went back, the user rewound the video) is shown
    // over its syllables, the first press to the last release, when they
    // span any time; the offset moving all of it before 0 leaves none.
    if (end <= start && spans.syllableCount > 0) {
        start = FrameTime(base, spans.syllables[0].start);
        end = start;
        for (size_t i = 0; i < spans.syllableCount; ++i) {
            start = std::min(start, FrameTime(base, spans.syllables[i].start));
            end = std::max(end, FrameTime(base, spans.syllables[i].end));
        }
    }
    if (end <= start) return false;
    MakeLineAt(spans, codes, base, start, end, line);
    return true;
}

bool HasVisibleText(const LineSpans& spans) {
    for (size_t i = 0; i < spans.shown; ++i) {
        unsigned char c = static_cast<unsigned char>(spans.text[i]);
        if (c > ' ' && c != kMark && c != kBar) return true;
    }
    return false;
}

void MakeLineAt(const LineSpans& spans, const uint32_t* codes, const TimeBase& base, int64_t start,
                int64_t end, KaraokeLine* line) {
    line->text = spans.text;
    line->codes = codes;
    line->start = start;
    line->end = end;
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
}

void AppendShownText(std::string* out, const KaraokeLine& line, const char* text, size_t length) {
    const uint32_t* codes = line.codes != nullptr ? line.codes + (text - line.text) : nullptr;
    for (size_t i = 0; i < length; ++i) {
        uint32_t code = codes != nullptr ? codes[i] : CodeOfCp1252(static_cast<unsigned char>(text[i]));
        AppendUtf8(out, code < 0x20 ? ' ' : code);
    }
}

void AppendMarkupFreeText(std::string* out, const KaraokeLine& line, const char* text, size_t length,
                          bool htmlTags) {
    constexpr const char* kWordJoiner = "\xE2\x81\xA0";
    std::string shown;
    AppendShownText(&shown, line, text, length);
    for (char c : shown) {
        if (c == '{' || c == '}') out->push_back('\\');
        out->push_back(c);
        if (c == '\\' || (htmlTags && (c == '<' || c == '{'))) *out += kWordJoiner;
    }
}
