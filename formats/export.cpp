// The choice of format and the export's one reading of the spans.
#include "formats/export.h"

#include <cstring>

#include "text/unicode_text.h"
#include "formats/export_writers.h"
#include "formats/mismatch_message.h"
#include "seam/path_names.h"
#include "timing/spans.h"

namespace {

struct FormatName {
    const char* name;
    SubtitleFormat format;
};
const FormatName kFormats[] = {
    {"frames", SubtitleFormat::kFrames},
    {"ass", SubtitleFormat::kAss},
    {"srt", SubtitleFormat::kSrt},
    {"lrc", SubtitleFormat::kLrc},
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (Lower(*a) != Lower(*b)) return false;
    }
    return *a == *b;
}

int64_t UnitsOf(SubtitleFormat format) {
    switch (format) {
    case SubtitleFormat::kSrt:
        return kSrtUnits;
    case SubtitleFormat::kLrc:
        return kLrcUnits;
    default:
        return kAssUnits;
    }
}

}  // namespace

SubtitleFormat FormatOfPath(const char* path) {
    // Choice: the last part as the platform reads names, so that on Windows
    // "C:.ass" is a name without extension, and elsewhere "a\b.ass" is one name.
    const char* name = LastPart(path, kPlatformPathStyle);
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr || dot == name) return SubtitleFormat::kFrames;
    for (const FormatName& f : kFormats) {
        if (f.format != SubtitleFormat::kFrames && SameIgnoringCase(dot + 1, f.name)) return f.format;
    }
    return SubtitleFormat::kFrames;
}

bool ParseFormatName(const char* name, SubtitleFormat* format) {
    // In any case, as the extension is read: "ASS" is the format of ".ASS".
    for (const FormatName& f : kFormats) {
        if (SameIgnoringCase(name, f.name)) {
            *format = f.format;
            return true;
        }
    }
    return false;
}

void WriteExport(TextStream* out, SubtitleFormat format, const VideoTiming& video, TextStream* lyrics,
                 TextStream* clicks, int32_t offset, OwnerWindow owner) {
    const TimeBase base = MakeTimeBase(video, UnitsOf(format));
    // Both the line's span and its syllables' from one reading: the event
    // of a line is written as soon as the line is read.
    SpanReader reader;
    StartSpans(&reader, lyrics, clicks, SpanKinds::kBoth, offset);
    // What cp1252 cannot hold reaches the export as it was typed, from the
    // same reading of the lyrics.
    reader.keepCharacters = true;
    reader.timeLastLine = true;
    LineSpans spans;
    KaraokeLine line;
    if (format == SubtitleFormat::kAss) WriteAssHeader(out, video);
    long cues = 0;
    LrcState lrc = {false, 0};
    while (NextLineSpansTold(&reader, &spans, owner)) {
        if (!MakeKaraokeLine(spans, spans.codes, base, &line)) continue;
        switch (format) {
        case SubtitleFormat::kAss:
            WriteAssEvent(out, line);
            break;
        case SubtitleFormat::kSrt:
            WriteSrtCue(out, line, ++cues);
            break;
        case SubtitleFormat::kLrc:
            WriteLrcLine(out, line, &lrc);
            break;
        case SubtitleFormat::kFrames:
            break;
        }
    }
    if (format == SubtitleFormat::kLrc) FinishLrc(out, &lrc);
}
