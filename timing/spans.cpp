// Folder timing/: the timing rules (spans), the time base and what the video tells about time.
// The generator's timing rules: the line pass's line-end rules and the
// syllable pass's small-gap rule, over one reading of the lyrics and the
// click log.
#include "timing/spans.h"

#include <cstring>

#include "text/lyrics_syntax.h"

namespace {

// The constants of the line pass.
constexpr int32_t kFirstLead = 100;  // the first line starts this long before its press
constexpr int32_t kEndBeforeFirstLine = 100000;
constexpr int64_t kCloseGap = 4;  // a gap below this closes the line up to the next press
constexpr int64_t kTinyGap = 1;   // gaps above these bounds pick the rule
constexpr int64_t kShortGap = 16;
constexpr int64_t kMediumGap = 65;
constexpr int64_t kLongGap = 390;
constexpr int32_t kTinyExtension = 1;  // end extensions
constexpr int32_t kShortExtension = 15;
constexpr int32_t kLongExtension = 30;
constexpr int32_t kMediumLead = 50;  // start leads of the next line
constexpr int32_t kLongLead = 100;

// The syllable pass: a gap of 1 to 3 frames is closed up.
constexpr int64_t kSmallGap = 4;

// Choice: an empty click log has no first click; this record stands in for
// it, press 0 and release 0, in both passes.
constexpr char kStandInRecord[] = "0";

// Choice: gaps and sums of frames are taken in 64 bits, so the gaps are exact
// and nothing overflows; a result beyond the 32-bit range stops at its bound
// (only frames within 100 of the 32-bit limits get there).
int32_t ToFrame(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The offset is added before any rule; without one the number is as read.
// Choice: a frame that an offset moves from 0 or later to below 0 is frame 0,
// the video's first, in the frame file as in the timed exports: a frame
// before the video cannot be shown.  A number below 0 in the log itself is
// moved as it is.
inline int32_t Shifted(int32_t offset, int32_t frame) {
    if (offset == 0) return frame;
    int32_t moved = ToFrame(static_cast<int64_t>(frame) + offset);
    return frame >= 0 && moved < 0 ? 0 : moved;
}

// A click record's press, the number at its start, and its release: its
// last number after a blank, that is a token after a blank that begins with
// a digit, or a sign and a digit.  One pass over the record.
void ParseClick(SpanReader* r) {
    // Mend: with more than two numbers (presses whose release was lost) the
    // release is the record's last number, not the second press.
    // Mend: a record without a number after a blank (a lone release, or a
    // lone press whose space has nothing after it) is press and release at once.
    // Mend: a tab, or several blanks, split a record as one space does (a log
    // saved from a spreadsheet has "60<TAB>72").
    const char* p = nullptr;
    int32_t press = ParseIntEnd(r->record, &p);
    int32_t release = press;
    // The press holds no blank, so the release's tokens come after it; blanks
    // before the press give the press itself again.
    for (; *p != '\0'; ++p) {
        if (!IsBlank(*p)) continue;
        const char* token = p + 1;
        while (IsBlank(*token)) ++token;
        const char* digit = token;
        if (*digit == '+' || *digit == '-') ++digit;
        if (*digit < '0' || *digit > '9') {
            p = token - 1;
            continue;
        }
        release = ParseIntEnd(token, &p);
        --p;  // the byte after the number is looked at next
    }
    r->press = Shifted(r->offset.press, press);
    r->release = Shifted(r->offset.release, release);
    r->parsed = true;
}

// The current click's numbers, read from its record once.
inline int32_t Press(SpanReader* r) {
    if (!r->parsed) ParseClick(r);
    return r->press;
}

inline int32_t Release(SpanReader* r) {
    if (!r->parsed) ParseClick(r);
    return r->release;
}

// Reads the next click record; a read that finds nothing (the end of the log,
// or an error) leaves the record, and so the current click, as it was.
void ReadClick(SpanReader* r) {
    if (ReadLine(r->clicks, r->record, static_cast<int>(kRecordSize))) {
        r->parsed = false;
    }
}

// The line-end rules, on the line's end E and the next press N.
void ApplyLineEndRules(int32_t* end, int32_t* next) {
    int64_t e = *end;
    int64_t n = *next;
    if (n < e) {
        *end = ToFrame(e + kLongExtension);
        return;
    }
    if (n - e < kCloseGap) e = n;
    int64_t gap = n - e;
    if (gap > kLongGap) {
        n -= kLongLead;
        e += kLongExtension;
    } else if (gap > kMediumGap) {
        n -= kMediumLead;
        e += kShortExtension;
    } else if (gap > kShortGap) {
        e += kShortExtension;
        n = e;
    } else if (gap > kTinyGap) {
        e += kTinyExtension;
        n = e;
    } else {
        n = e;
    }
    *end = ToFrame(e);
    *next = ToFrame(n);
}

// The line pass's end check: a record beyond the one after the last mark is
// one too many.
void EndCheck(SpanReader* r) {
    ReadClick(r);
    if (!AtEndOfFile(r->clicks)) r->mismatch = SpanMismatch::kClicksLeft;
}

}  // namespace

void StartSpans(SpanReader* r, TextStream* lyrics, TextStream* clicks, SpanKinds kinds, ClickOffsets offset) {
    r->lyrics = lyrics;
    r->clicks = clicks;
    r->kinds = kinds;
    r->mismatch = SpanMismatch::kNone;
    r->offset = offset;
    r->finished = false;
    r->keepCharacters = false;
    r->timeLastLine = false;
    std::memcpy(r->record, kStandInRecord, sizeof kStandInRecord);
    r->parsed = false;
    ReadClick(r);
    // A click log saved again by an editor may start with UTF-8's byte-order
    // mark: it is no part of the first press.
    constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
    if (std::strncmp(r->record, kUtf8Mark, 3) == 0)
        std::memmove(r->record, r->record + 3, std::strlen(r->record) - 2);
    r->lineStart = ToFrame(static_cast<int64_t>(Press(r)) - kFirstLead);
    if (r->lineStart < 0) r->lineStart = 0;
    r->lineEnd = kEndBeforeFirstLine;
}

bool NextLineSpans(SpanReader* r, LineSpans* line) {
    r->mismatch = SpanMismatch::kNone;
    if (r->finished) return false;
    const bool lines = r->kinds != SpanKinds::kSyllables;
    const bool syllables = r->kinds != SpanKinds::kLines;
    bool read = ReadLineCharacters(r->lyrics, line->text, r->keepCharacters ? line->codes : nullptr,
                                   static_cast<int>(kLineSize));
    // Tested right after the read: a last line without LF is not processed.
    // Timed, it is the last: the next read finds nothing and ends the reading.
    if (!read || (AtEndOfFile(r->lyrics) && !r->timeLastLine)) {
        r->finished = true;
        if (lines) EndCheck(r);
        return false;
    }
    line->length = std::strlen(line->text);
    line->shown = line->length;
    // Counted in locals: the stores into the line's text could otherwise
    // make the compiler read them back at every mark.
    size_t marks = 0;
    size_t syllableCount = 0;
    const char* text = line->text;
    const char* end = text + line->length;
    for (const char* mark = FindByte(text, end, kMark); mark != nullptr;) {
        const char* nextMark = FindByte(mark + 1, end, kMark);
        if (lines) {
            // E = the release of the current click; a later mark of the line
            // sets it again, so it is read only when no mark follows.
            if (nextMark == nullptr || AtEndOfFile(r->clicks)) r->lineEnd = Release(r);
            // The clicks ran out before this mark: the line stops here.  The
            // syllable pass's later reads would find nothing either, so for
            // kBoth the marks after it add nothing that this line shows.
            if (AtEndOfFile(r->clicks)) {
                r->mismatch = SpanMismatch::kClicksRanOut;
                line->shown = static_cast<size_t>(mark - text);
                break;
            }
        }
        line->marks[marks++] = static_cast<size_t>(mark - text);
        if (syllables) {
            SyllableSpan& s = line->syllables[syllableCount++];
            s.start = Press(r);
            int64_t release = Release(r);
            // At the end of the log the current click stays as it was.
            ReadClick(r);
            int64_t nextPress = Press(r);
            if (nextPress - release < kSmallGap && release < nextPress) release = nextPress;
            s.end = static_cast<int32_t>(release);
        } else {
            ReadClick(r);
        }
        mark = nextMark;
    }
    line->markCount = marks;
    line->syllableCount = syllableCount;
    if (lines) {
        // N: the click that follows the line's last mark, or the last click.
        int32_t next = Press(r);
        ApplyLineEndRules(&r->lineEnd, &next);
        line->start = r->lineStart;
        line->end = r->lineEnd;
        r->lineStart = next;
    }
    return true;
}
