// The choice of format and the export's one reading of the spans.
#include "formats/export.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "text/unicode_text.h"
#include "formats/export_writers.h"
#include "formats/karaoke_layout.h"
#include "formats/translation.h"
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

}  // namespace

SubtitleFormat FormatOfPath(const char* path) { return FormatOfPathIn(path, kPlatformPathStyle); }

SubtitleFormat FormatOfPathIn(const char* path, PathStyle style) {
    // Choice: the last part as the platform reads names, so that on Windows
    // "C:.ass" is a name without extension, and elsewhere "a\b.ass" is one name.
    const char* name = LastPart(path, style);
    std::string last = name;
    // Windows drops the dots and spaces that end a name: "a.srt." is "a.srt".
    if (style == PathStyle::kWindows) {
        while (!last.empty() && (last.back() == '.' || last.back() == ' ')) last.pop_back();
    }
    size_t ending = std::strlen(kUltraStarEnding);
    if (last.size() > ending && SameIgnoringCase(last.c_str() + last.size() - ending, kUltraStarEnding))
        return SubtitleFormat::kUltraStar;
    size_t dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0) return SubtitleFormat::kFrames;
    for (const FormatName& f : kFormats) {
        if (f.format != SubtitleFormat::kFrames && f.format != SubtitleFormat::kUltraStar &&
            SameIgnoringCase(last.c_str() + dot + 1, f.name))
            return f.format;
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

std::string SongNameOf(const char* lyricsPath) {
    std::string name = lyricsPath != nullptr ? LastPart(lyricsPath, kPlatformPathStyle) : "";
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return Cp1252ToUtf8(name.c_str());
}

void WriteExport(TextStream* out, SubtitleFormat format, const VideoTiming& video, TextStream* lyrics,
                 TextStream* clicks, ClickOffsets offset, OwnerWindow owner, const ExportSettings& settings,
                 const char* songName) {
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
    // The layout needs the lines around each line: those formats keep the
    // song's lines and write them at the end.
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
    auto write = [&](const KaraokeLine& shown, const LineSpans& from, const std::string& translated) {
        if (laidOut) {
            song.push_back(MakeSongLine(shown, from));
            song.back().translation = translated;
            return;
        }
        switch (format) {
        case SubtitleFormat::kAss:
            WriteAssEvent(out, shown);
            break;
        case SubtitleFormat::kSrt:
            WriteSrtCue(out, shown, ++cues);
            break;
        case SubtitleFormat::kLrc:
            WriteLrcLine(out, shown, &lrc);
            break;
        default:
            break;
        }
    };
    // Lines without a syllable and so without a time of their own (an
    // "Instrumental" between two verses) wait for the next event, and share
    // the pause before it.  Choice: after the last event they stay this long.
    const int64_t untimedTail = 5 * UnitsOf(format);
    std::vector<std::unique_ptr<LineSpans>> waiting;
    std::vector<std::string> waitingTranslations;
    int64_t shownUntil = 0;
    long leftOut = 0;
    auto placeWaiting = [&](int64_t until) {
        int64_t count = static_cast<int64_t>(waiting.size());
        if (count == 0) return;
        if (until - shownUntil < count) {
            leftOut += static_cast<long>(count);
        } else {
            int64_t share = (until - shownUntil) / count;
            for (int64_t i = 0; i < count; ++i) {
                const LineSpans& untimed = *waiting[static_cast<size_t>(i)];
                int64_t start = shownUntil + i * share;
                MakeLineAt(untimed, untimed.codes, base, start, i + 1 == count ? until : start + share,
                           &line);
                write(line, untimed, waitingTranslations[static_cast<size_t>(i)]);
            }
        }
        waiting.clear();
        waitingTranslations.clear();
    };
    while (NextLineSpansTold(&reader, &spans, owner)) {
        // One translation line for each lyrics line, shown or not.
        std::string translated = laidOut ? NextTranslation(&translation) : std::string();
        // A line without a syllable has no time of its own (the line pass
        // gives it the previous line's end); a blank one shows nothing and
        // loses nothing.
        if (spans.syllableCount == 0) {
            if (HasVisibleText(spans)) {
                waiting.push_back(std::make_unique<LineSpans>(spans));
                waitingTranslations.push_back(translated);
            }
            continue;
        }
        if (!MakeKaraokeLine(spans, spans.codes, base, &line)) {
            ++leftOut;  // its time is all before the video's start
            continue;
        }
        if (!waiting.empty()) {
            // The waiting lines go first: line is made again after them.
            int64_t until = line.start;
            placeWaiting(until);
            MakeKaraokeLine(spans, spans.codes, base, &line);
        }
        write(line, spans, translated);
        if (line.end > shownUntil) shownUntil = line.end;
    }
    placeWaiting(shownUntil + untimedTail);
    if (format == SubtitleFormat::kLrc) FinishLrc(out, &lrc);
    CloseTranslation(&translation);
    if (laidOut) {
        const LayoutPlan plan = PlanLayout(song, settings, base.unitsPerSecond);
        if (format == SubtitleFormat::kAss) WriteAssSong(out, video, song, plan, settings);
        if (format == SubtitleFormat::kWebVtt) WriteWebVtt(out, song, plan, settings);
        if (format == SubtitleFormat::kUltraStar)
            WriteUltraStar(out, video, song, settings, songName[0] != '\0' ? songName : "Zarbel");
    }
    if (leftOut > 0)
        ShowMessage(owner, (std::string(kTextLinesLeftOut) + std::to_string(leftOut)).c_str(),
                    kCaptionWarning);
}
