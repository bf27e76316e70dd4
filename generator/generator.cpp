// The subtitle generator: the line pass and the syllable pass.
//
// Both passes stream their inputs: one lyrics line, one click record and one
// marker line are in memory at a time, and each input is read twice from its
// start.
#include "generator/generator.h"

#include <cstdint>
#include <cstring>

#include "core/app_state.h"
#include "core/messages.h"
#include "core/replacement_file.h"
#include "core/working_files.h"

namespace {

// The constants of the line pass.
constexpr int32_t kFirstLead = 100;         // the first line starts this long before its press
constexpr int32_t kEndBeforeFirstLine = 100000;
constexpr int64_t kCloseGap = 4;            // a gap below this closes the line up to the next press
constexpr int64_t kTinyGap = 1;             // gaps above these bounds pick the rule
constexpr int64_t kShortGap = 16;
constexpr int64_t kMediumGap = 65;
constexpr int64_t kLongGap = 390;
constexpr int32_t kTinyExtension = 1;       // end extensions
constexpr int32_t kShortExtension = 15;
constexpr int32_t kLongExtension = 30;
constexpr int32_t kMediumLead = 50;         // start leads of the next line
constexpr int32_t kLongLead = 100;

// The syllable pass: a gap of 1 to 3 frames is closed up.
constexpr int64_t kSmallGap = 4;

constexpr char kMark = '&';
constexpr char kBar = '|';
constexpr char kMarker = '\xFD';
constexpr char kSpace = ' ';

// "{-2147483648}{-2147483648}|" and its terminator fit.
constexpr size_t kHeaderSize = 32;
// The bars before a marker line: one, then two for every segment before the
// syllable's; a 1023-byte line has at most 1022 segments before a mark.
constexpr size_t kBarsSize = 2 * kLineSize;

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

// The first c in [from, to), or nullptr.
const char* Find(const char* from, const char* to, char c) {
    return static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(to - from)));
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "00" to "99", for writing frame numbers two digits at a time.
struct DigitPairs {
    char text[200] = {};
    constexpr DigitPairs() {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr DigitPairs kDigitPairs;

// The press frame of a click record: the number at its start.
int32_t PressOf(const char* record) { return ParseInt(record); }

// The release frame of a click record: its last number after a blank, that
// is a token after a blank that begins with a digit, or a sign and a digit.
int32_t ReleaseOf(const char* record) {
    // Mend: with more than two numbers (presses whose release was lost) the
    // release is the record's last number, not the second press.
    // Mend: a record without a number after a blank (a lone release, or a
    // lone press whose space has nothing after it) is press and release at once.
    // Mend: a tab, or several blanks, split a record as one space does (a log
    // saved from a spreadsheet has "60<TAB>72").
    const char* last = record;
    for (const char* p = record; *p != '\0'; ++p) {
        if (!IsBlank(*p)) continue;
        const char* token = p + 1;
        while (IsBlank(*token)) ++token;
        p = token - 1;
        if (*token == '+' || *token == '-') ++token;
        if (*token >= '0' && *token <= '9') last = p + 1;
    }
    return ParseInt(last);
}

// Reads the next click record; a read that finds nothing (the end of the log,
// or an error) leaves the record, and so the current click, as it was.
// Returns whether a record was read.
bool ReadRecord(TextStream* clicks, char* record) {
    return ReadLine(clicks, record, static_cast<int>(kRecordSize));
}

// "%i" of value, written so that it ends just before end ('-' when negative,
// no fill); returns its first byte.
char* FormatFrameBefore(char* end, int32_t value) {
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0) magnitude = 0u - magnitude;
    while (magnitude >= 100) {
        const char* pair = kDigitPairs.text + 2 * (magnitude % 100);
        magnitude /= 100;
        *--end = pair[1];
        *--end = pair[0];
    }
    if (magnitude >= 10) {
        *--end = kDigitPairs.text[2 * magnitude + 1];
        *--end = kDigitPairs.text[2 * magnitude];
    } else {
        *--end = static_cast<char>('0' + magnitude);
    }
    if (value < 0) *--end = '-';
    return end;
}

// "{%i}{%i}" ending just before end; returns its first byte.
char* FormatSpanBefore(char* end, int32_t start, int32_t stop) {
    *--end = '}';
    end = FormatFrameBefore(end, stop);
    *--end = '{';
    *--end = '}';
    end = FormatFrameBefore(end, start);
    *--end = '{';
    return end;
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

// The display text with every '|' written as "||".
void WriteDisplayText(TextStream* out, const char* text, size_t length) {
    const char* end = text + length;
    for (;;) {
        const char* bar = Find(text, end, kBar);
        if (bar == nullptr) break;
        // The '|' itself goes out with the text before it, then once more.
        WriteBytes(out, text, static_cast<size_t>(bar + 1 - text));
        WriteBytes(out, &kBar, 1);
        text = bar + 1;
    }
    WriteBytes(out, text, static_cast<size_t>(end - text));
}

}  // namespace

bool GenerateSubtitles(OwnerWindow owner) {
    // Choice: with no lyrics or click-log stream (a reopen that failed) there
    // is nothing to read; say so rather than read a missing stream.
    if (app.lyrics == nullptr || app.clickLog == nullptr) {
        ShowMessage(owner, kTextFileUnreadable, kCaptionError);
        return false;
    }
    // A name that lands on an input or on the video is refused before anything
    // is opened; so is one whose temporary name would.  The new file is
    // written beside the old one, which stays until the new one is whole.
    Replacement replacement;
    PlanReplacement(app.subtitlePath, &replacement);
    bool apart = ClashForSubtitle(app.subtitlePath) == Clash::kNone &&
                 (replacement.direct || ClashForSubtitle(replacement.temporary) == Clash::kNone);
    TextStream* out = apart ? OpenReplacement(&replacement) : nullptr;
    // Both inputs start over whether or not the subtitle file opened.
    FlushStream(app.clickLog);
    RewindStream(app.clickLog);
    RewindStream(app.lyrics);
    if (out == nullptr) {
        ShowMessage(owner, kTextSubtitleUnwritable, kCaptionError);
        return false;
    }
    WriteLineEntries(out, app.lyrics, app.clickLog, owner);
    WriteSyllableEntries(out, app.lyrics, app.clickLog);
    if (CommitReplacement(out, &replacement)) return true;
    // A full disk, say: the previous subtitle file is still there.
    ShowMessage(owner, kTextSubtitleUnwritable, kCaptionError);
    return false;
}

void WriteLineEntries(TextStream* out, TextStream* lyrics, TextStream* clicks, OwnerWindow owner) {
    // The current click is kept as its record, and its numbers are read from
    // it only where they count: a release at a line's last mark (each mark
    // sets E, so only the last one shows), a press at the end of a line.
    char record[kRecordSize];
    std::memcpy(record, kStandInRecord, sizeof kStandInRecord);
    ReadRecord(clicks, record);
    int32_t start = ToFrame(static_cast<int64_t>(PressOf(record)) - kFirstLead);
    if (start < 0) start = 0;
    int32_t end = kEndBeforeFirstLine;

    char line[kLineSize];
    for (;;) {
        bool read = ReadLine(lyrics, line, static_cast<int>(kLineSize));
        // Tested right after the read: a last line without LF is not processed.
        if (!read || AtEndOfFile(lyrics)) break;
        // The display text is gathered in place, the marks left out: it never
        // runs ahead of the line.
        const char* lineEnd = line + std::strlen(line);
        const char* p = line;
        const char* mark = Find(p, lineEnd, kMark);
        size_t length = 0;
        for (;;) {
            const char* textEnd = mark != nullptr ? mark : lineEnd;
            std::memmove(line + length, p, static_cast<size_t>(textEnd - p));
            length += static_cast<size_t>(textEnd - p);
            if (mark == nullptr) break;
            const char* nextMark = Find(mark + 1, lineEnd, kMark);
            // E = the release of the current click; a later mark of the line
            // sets it again, so it is read only when no mark follows.
            if (nextMark == nullptr || AtEndOfFile(clicks)) end = ReleaseOf(record);
            if (AtEndOfFile(clicks)) {
                ShowMessage(owner, kTextMismatch, kCaptionWarning);
                break;
            }
            ReadRecord(clicks, record);
            p = mark + 1;
            mark = nextMark;
        }
        int32_t next = PressOf(record);
        ApplyLineEndRules(&end, &next);

        char header[kHeaderSize];
        const char* span = FormatSpanBefore(header + sizeof header, start, end);
        WriteBytes(out, span, static_cast<size_t>(header + sizeof header - span));
        WriteDisplayText(out, line, length);
        // Mend: every entry ends with a line break, also that of a line cut at
        // a mark without a click and that of a piece of a line of more than
        // 1023 bytes.
        if (length == 0 || line[length - 1] != '\n') WriteBytes(out, "\n", 1);
        start = next;
    }

    // End check: a record beyond the one after the last mark is one too many.
    ReadRecord(clicks, record);
    if (!AtEndOfFile(clicks)) ShowMessage(kNoOwner, kTextMismatch, kCaptionWarning);
}

void WriteSyllableEntries(TextStream* out, TextStream* lyrics, TextStream* clicks) {
    RewindStream(lyrics);
    RewindStream(clicks);

    char line[kLineSize];
    bool read = ReadLine(lyrics, line, static_cast<int>(kLineSize));
    // The same stand-in click as the line pass's when the log is empty.
    char record[kRecordSize];
    std::memcpy(record, kStandInRecord, sizeof kStandInRecord);
    ReadRecord(clicks, record);
    int64_t press = PressOf(record);
    int64_t release = ReleaseOf(record);

    // Each entry is made in one buffer and written at once: room for its
    // span, then the bars ("|" and "||" per segment before the syllable's),
    // then the marker line and its line break.
    char entry[kHeaderSize + kBarsSize + kLineSize + 1];
    char* const marker = entry + kHeaderSize + kBarsSize;

    // The segment is read where it stands in the line buffer rather than moved
    // to its start: the same bytes, without the copy.
    const char* segment = line;
    const char* lineEnd = line + (read ? std::strlen(line) : 0);
    size_t index = 0;
    for (;;) {
        if (!read || AtEndOfFile(lyrics)) break;
        const char* bar = Find(segment, lineEnd, kBar);
        const char* stop = bar != nullptr ? bar : lineEnd;
        size_t width = static_cast<size_t>(stop - segment);
        for (const char* p = segment; (p = Find(p, stop, kMark)) != nullptr; ++p) {
            --width;
        }
        // The line break that ends the lyrics line is no display character.
        if (bar == nullptr && stop > segment && stop[-1] == '\n') --width;
        // The marker line, made once for the segment's marks, and its bars.
        std::memset(marker, kSpace, width);
        char* const bars = marker - (2 * index + 1);
        std::memset(bars, kBar, 2 * index + 1);

        size_t marksBefore = 0;
        for (const char* p = segment; (p = Find(p, stop, kMark)) != nullptr; ++p, ++marksBefore) {
            // The column: the display characters before the mark.
            size_t column = static_cast<size_t>(p - segment) - marksBefore;
            int64_t syllableStart = press;
            int64_t syllableEnd = release;
            // At the end of the log the current click stays as it was.
            if (ReadRecord(clicks, record)) {
                press = PressOf(record);
                release = ReleaseOf(record);
            }
            int64_t nextPress = press;
            if (nextPress - syllableEnd < kSmallGap && syllableEnd < nextPress) {
                syllableEnd = nextPress;
            }

            // Mend: a mark with no display character after it in its segment
            // stands at column == width; its marker line is one byte longer,
            // the marker last, so nothing is written past the marker line.
            size_t markerLength = column < width ? width : width + 1;
            marker[column] = kMarker;
            const char* first = FormatSpanBefore(bars, static_cast<int32_t>(syllableStart),
                                                 static_cast<int32_t>(syllableEnd));
            WriteLine(out, first, static_cast<size_t>(marker + markerLength - first));
            marker[column] = kSpace;
        }

        if (bar != nullptr) {
            segment = bar + 1;
            ++index;
        } else {
            index = 0;
            segment = line;
            read = ReadLine(lyrics, line, static_cast<int>(kLineSize));
            lineEnd = line + (read ? std::strlen(line) : 0);
        }
    }
}
