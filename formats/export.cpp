// The choice of format and the export's one reading of the spans.
#include "formats/export.h"

#include <cstring>
#include <string>
#include <vector>

#include "text/unicode_text.h"
#include "formats/export_writers.h"
#include "formats/karaoke_layout.h"
#include "formats/translation.h"
#include "formats/lyrics_characters.h"
#include "formats/mismatch_message.h"
#include "seam/messages.h"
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
    {"vtt", SubtitleFormat::kWebVtt},
    {"ultrastar", SubtitleFormat::kUltraStar},
};

// UltraStar's files are ".txt", which the frame file has always been
// written to: only this longer ending asks for UltraStar.
constexpr const char* kUltraStarEnding = ".ultrastar.txt";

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
    case SubtitleFormat::kWebVtt:
        return kVttUnits;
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

// The lyrics file's name without its folder and last extension: the song's
// title when none is given.
std::string SongName(const char* lyricsPath) {
    std::string name = lyricsPath != nullptr ? LastPart(lyricsPath, kPlatformPathStyle) : "";
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name.empty() ? "Zarbel" : Cp1252ToUtf8(name.c_str());
}

}  // namespace

SubtitleFormat FormatOfPath(const char* path) {
    // Choice: the last part as the platform reads names, so that on Windows
    // "C:.ass" is a name without extension, and elsewhere "a\b.ass" is one name.
    const char* name = LastPart(path, kPlatformPathStyle);
    size_t length = std::strlen(name);
    size_t ending = std::strlen(kUltraStarEnding);
    if (length > ending && SameIgnoringCase(name + length - ending, kUltraStarEnding))
        return SubtitleFormat::kUltraStar;
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr || dot == name) return SubtitleFormat::kFrames;
    for (const FormatName& f : kFormats) {
        if (f.format != SubtitleFormat::kFrames && f.format != SubtitleFormat::kUltraStar &&
            SameIgnoringCase(dot + 1, f.name))
            return f.format;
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
                 const char* lyricsPath, TextStream* clicks, int32_t offset, OwnerWindow owner,
                 const ExportSettings& settings) {
    const TimeBase base = MakeTimeBase(video, UnitsOf(format));
    // Both the line's span and its syllables' from one reading: the event
    // of a line is written as soon as the line is read, unless the layout
    // needs the lines around it.
    SpanReader reader;
    StartSpans(&reader, lyrics, clicks, SpanKinds::kBoth, offset);
    LineSpans spans;
    KaraokeLine line;
    // Lyrics in UTF-8 or UTF-16 are read again beside the stream, so that
    // what cp1252 cannot hold reaches the export as it was typed.
    LyricsCharacters file;
    bool open = OpenLyricsCharacters(lyricsPath, &file);
    uint32_t codes[kLineSize];
    const bool laidOut = format == SubtitleFormat::kWebVtt || format == SubtitleFormat::kUltraStar ||
                         (format == SubtitleFormat::kAss && settings.layout == ExportLayout::kSinger);
    TranslationReader translation = {nullptr};
    if (laidOut && !OpenTranslation(settings.translationPath, &translation))
        ShowMessage(owner, kTextTranslationUnreadable, kCaptionWarning);
    std::vector<SongLine> song;
    if (format == SubtitleFormat::kAss && !laidOut) WriteAssHeader(out, video);
    if (format == SubtitleFormat::kLrc) WriteLrcHeader(out, settings);
    long cues = 0;
    LrcState lrc = {false, 0};
    while (NextLineSpansTold(&reader, &spans, owner)) {
        const uint32_t* characters = CharactersOf(spans, &file, open, codes);
        // One translation line for each lyrics line, given or not.
        std::string translated = laidOut ? NextTranslation(&translation) : std::string();
        if (!MakeKaraokeLine(spans, characters, base, &line)) continue;
        if (laidOut) {
            song.push_back(MakeSongLine(line, spans));
            song.back().translation = translated;
            continue;
        }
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
        default:
            break;
        }
    }
    if (format == SubtitleFormat::kLrc) FinishLrc(out, &lrc);
    if (open) CloseLyricsCharacters(&file);
    CloseTranslation(&translation);
    if (!laidOut) return;
    const LayoutPlan plan = PlanLayout(song, settings, base.unitsPerSecond);
    if (format == SubtitleFormat::kAss) WriteAssSong(out, video, song, plan, settings);
    if (format == SubtitleFormat::kWebVtt) WriteWebVtt(out, song, plan, settings);
    if (format == SubtitleFormat::kUltraStar) WriteUltraStar(out, video, song, settings, SongName(lyricsPath));
}
