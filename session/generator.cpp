// The subtitle generator: the frame-numbered file's writers of the line
// spans and syllable spans, and the choice of format.
//
// Both passes stream their inputs: one lyrics line with its spans, one click
// record and one marker line are in memory at a time, and each input is read
// twice from its start.
#include "session/generator.h"

#include <cstdint>
#include <cstring>

#include "session/app_state.h"
#include "seam/messages.h"
#include "files/replacement_file.h"
#include "formats/mismatch_message.h"
#include "session/working_files.h"
#include "text/lyrics_syntax.h"
#include "timing/offsets.h"
#include "timing/time_base.h"
#include "timing/spans.h"

namespace {

constexpr char kSpace = ' ';

// "{-2147483648}{-2147483648}|" and its terminator fit.
constexpr size_t kHeaderSize = 32;
// The bars before a marker line: one, then two for every segment before the
// syllable's; a 1023-byte line has at most 1022 segments before a mark.
constexpr size_t kBarsSize = 2 * kLineSize;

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

// The line entry: its span, then the display text (the marks left out,
// every '|' written as "||") of the bytes the line shows.
void WriteLineEntry(TextStream* out, LineSpans* line) {
    char header[kHeaderSize];
    const char* span = FormatSpanBefore(header + sizeof header, line->start, line->end);
    WriteBytes(out, span, static_cast<size_t>(header + sizeof header - span));
    // The display text is gathered in place, the marks left out: it never
    // runs ahead of the line.
    char* text = line->text;
    size_t length = 0;
    size_t from = 0;
    for (size_t i = 0; i < line->markCount; ++i) {
        size_t mark = line->marks[i];
        std::memmove(text + length, text + from, mark - from);
        length += mark - from;
        from = mark + 1;
    }
    std::memmove(text + length, text + from, line->shown - from);
    length += line->shown - from;
    const char* displayEnd = text + length;
    const char* run = text;
    for (const char* bar; (bar = FindByte(run, displayEnd, kBar)) != nullptr; run = bar + 1) {
        // The '|' itself goes out with the text before it, then once more.
        WriteBytes(out, run, static_cast<size_t>(bar + 1 - run));
        WriteBytes(out, &kBar, 1);
    }
    WriteBytes(out, run, static_cast<size_t>(displayEnd - run));
    // Mend: every entry ends with a line break, also that of a line cut at
    // a mark without a click and that of a piece of a line of more than
    // 1023 bytes.
    if (length == 0 || displayEnd[-1] != '\n') WriteBytes(out, "\n", 1);
}

// The syllable entries of one line, segment by segment.  Each entry is made
// in one buffer and written at once: room for its span, then the bars ("|"
// and "||" per segment before the syllable's), then the marker line.
void WriteSyllableEntriesOf(TextStream* out, const LineSpans& line) {
    char entry[kHeaderSize + kBarsSize + kLineSize + 1];
    char* const marker = entry + kHeaderSize + kBarsSize;
    size_t syllable = 0;
    const char* segment = line.text;
    const char* const lineEnd = line.text + line.length;
    for (size_t index = 0; syllable < line.syllableCount; ++index) {
        const char* bar = FindByte(segment, lineEnd, kBar);
        const char* stop = bar != nullptr ? bar : lineEnd;
        const size_t segmentAt = static_cast<size_t>(segment - line.text);
        const size_t stopAt = static_cast<size_t>(stop - line.text);
        size_t segmentMarks = 0;
        while (syllable + segmentMarks < line.syllableCount && line.marks[syllable + segmentMarks] < stopAt)
            ++segmentMarks;
        size_t width = stopAt - segmentAt - segmentMarks;
        // The line break that ends the lyrics line is no display character.
        if (bar == nullptr && stop > segment && stop[-1] == '\n') --width;
        // The marker line, made once for the segment's marks, and its bars.
        std::memset(marker, kSpace, width);
        char* const bars = marker - (2 * index + 1);
        std::memset(bars, kBar, 2 * index + 1);

        for (size_t marksBefore = 0; marksBefore < segmentMarks; ++marksBefore, ++syllable) {
            // The column: the display characters before the mark.
            size_t column = line.marks[syllable] - segmentAt - marksBefore;
            // Mend: a mark with no display character after it in its segment
            // stands at column == width; its marker line is one byte longer,
            // the marker last, so nothing is written past the marker line.
            size_t markerLength = column < width ? width : width + 1;
            marker[column] = kMarker;
            const SyllableSpan& span = line.syllables[syllable];
            const char* first = FormatSpanBefore(bars, span.start, span.end);
            WriteLine(out, first, static_cast<size_t>(marker + markerLength - first));
            marker[column] = kSpace;
        }
        if (bar == nullptr) break;
        segment = bar + 1;
    }
}

}  // namespace

ClickOffsets SessionClickOffsets(OwnerWindow owner) {
    ClickOffsets offsets(app.lagOffset);
    if (app.pressOffsetMs == 0 && app.releaseOffsetMs == 0) return offsets;
    // Milliseconds need the rate; without it only the frame offset moves the
    // clicks, and the user is told so rather than left with a silent guess.
    if (!IsUsableRate(app.video)) {
        ShowMessage(owner, kTextNoRateForOffsets, kCaptionWarning);
        return offsets;
    }
    offsets.press += MillisecondsToFrames(app.pressOffsetMs, app.video);
    offsets.release += MillisecondsToFrames(app.releaseOffsetMs, app.video);
    return offsets;
}

bool GenerateSubtitles(OwnerWindow owner) {
    return GenerateSubtitlesAs(owner, FormatOfPath(app.subtitlePath));
}

bool GenerateSubtitlesAs(OwnerWindow owner, SubtitleFormat format) {
    // Choice: with no lyrics or click-log stream (a reopen that failed) there
    // is nothing to read; say so rather than read a missing stream.
    if (app.lyrics == nullptr || app.clickLog == nullptr) {
        ShowMessage(owner, kTextFileUnreadable, kCaptionError);
        return false;
    }
    // A timed format without the video's rate would be a guess: nothing is
    // written, the file stays as it was.
    if (format != SubtitleFormat::kFrames && !IsUsableRate(app.video)) {
        ShowMessage(owner, kTextNoFrameRate, kCaptionError);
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
    const ClickOffsets offsets = SessionClickOffsets(owner);
    if (format == SubtitleFormat::kFrames) {
        WriteLineEntries(out, app.lyrics, app.clickLog, offsets, owner);
        WriteSyllableEntries(out, app.lyrics, app.clickLog, offsets);
    } else {
        WriteExport(out, format, app.video, app.lyrics, app.clickLog, offsets, owner, app.exportSettings,
                    SongNameOf(app.lyricsPath).c_str());
    }
    if (CommitReplacement(out, &replacement)) return true;
    // A full disk, say: the previous subtitle file is still there.
    ShowMessage(owner, kTextSubtitleUnwritable, kCaptionError);
    return false;
}

void WriteLineEntries(TextStream* out, TextStream* lyrics, TextStream* clicks, ClickOffsets offset,
                      OwnerWindow owner) {
    SpanReader reader;
    StartSpans(&reader, lyrics, clicks, SpanKinds::kLines, offset);
    LineSpans line;
    while (NextLineSpansTold(&reader, &line, owner)) WriteLineEntry(out, &line);
}

void WriteSyllableEntries(TextStream* out, TextStream* lyrics, TextStream* clicks, ClickOffsets offset) {
    RewindStream(lyrics);
    RewindStream(clicks);
    SpanReader reader;
    StartSpans(&reader, lyrics, clicks, SpanKinds::kSyllables, offset);
    LineSpans line;
    while (NextLineSpans(&reader, &line)) WriteSyllableEntriesOf(out, line);
}
