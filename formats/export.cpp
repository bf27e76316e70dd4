// The choice of format and the export's one reading of the spans.
#include "formats/export.h"

#include <cstring>

#include "text/unicode_text.h"
#include "formats/export_writers.h"
#include "formats/lyrics_characters.h"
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

// The characters of the lyrics file for this line, when it has its own and
// they are this line's (one for each byte, each the character of that byte
// or one that cp1252 cannot hold); nullptr otherwise.
const uint32_t* CharactersOf(const LineSpans& spans, LyricsCharacters* file, bool open, uint32_t* codes) {
    if (!open) return nullptr;
    size_t count = ReadLyricsCharacters(file, codes, kLineSize - 1);
    if (count != spans.length) return nullptr;
    for (size_t i = 0; i < count; ++i) {
        if (Cp1252Of(codes[i]) != static_cast<unsigned char>(spans.text[i])) return nullptr;
    }
    return codes;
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
    for (const FormatName& f : kFormats) {
        if (std::strcmp(name, f.name) == 0) {
            *format = f.format;
            return true;
        }
    }
    return false;
}

void WriteExport(TextStream* out, SubtitleFormat format, const VideoTiming& video, TextStream* lyrics,
                 const char* lyricsPath, TextStream* clicks, ClickOffsets offset, OwnerWindow owner) {
    const TimeBase base = MakeTimeBase(video, UnitsOf(format));
    // Both the line's span and its syllables' from one reading: the event
    // of a line is written as soon as the line is read.
    SpanReader reader;
    StartSpans(&reader, lyrics, clicks, SpanKinds::kBoth, offset);
    LineSpans spans;
    KaraokeLine line;
    // Lyrics in UTF-8 or UTF-16 are read again beside the stream, so that
    // what cp1252 cannot hold reaches the export as it was typed.
    LyricsCharacters file;
    bool open = OpenLyricsCharacters(lyricsPath, &file);
    uint32_t codes[kLineSize];
    if (format == SubtitleFormat::kAss) WriteAssHeader(out, video);
    long cues = 0;
    LrcState lrc = {false, 0};
    while (NextLineSpansTold(&reader, &spans, owner)) {
        const uint32_t* characters = CharactersOf(spans, &file, open, codes);
        if (!MakeKaraokeLine(spans, characters, base, &line)) continue;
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
    if (open) CloseLyricsCharacters(&file);
}
