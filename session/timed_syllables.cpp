// The click log's records beside the lyrics' syllables, rank for rank.
#include "session/timed_syllables.h"

#include "seam/limits.h"
#include "text/lyrics_syntax.h"
#include "text/text_stream.h"

namespace {

// The syllables of the lyrics in order: from after each mark to the next
// mark, bar or line end.
void ReadSyllableTexts(const char* lyricsPath, size_t wanted, TimedLog* out) {
    TextStream* lyrics = OpenTextStream(lyricsPath, "r");
    if (lyrics == nullptr) return;
    UseDetectedEncoding(lyrics);
    char line[kLineSize];
    size_t rank = 0;
    while (rank < wanted && ReadLine(lyrics, line, sizeof line)) {
        // The line's end: its line break, or what is left of a CR or 0x1A.
        const char* end = line;
        while (static_cast<unsigned char>(*end) >= 0x20 || *end == '\t') ++end;
        for (const char* at = FindByte(line, end, kMark); at != nullptr && rank < wanted;
             at = FindByte(at + 1, end, kMark)) {
            const char* stop = at + 1;
            while (stop < end && *stop != kMark && *stop != kBar) ++stop;
            std::string& text = rank < out->done.size() ? out->done[rank].text : out->next;
            text.assign(at + 1, stop);
            ++rank;
        }
    }
    CloseTextStream(lyrics);
}

}  // namespace

TimedLog ReadTimedSyllables(const char* lyricsPath, const char* clickLogPath) {
    TimedLog out{{}, false, 0, ""};
    TextStream* log = OpenTextStream(clickLogPath, "r");
    if (log == nullptr) return out;
    char record[kRecordSize];
    while (ReadLine(log, record, sizeof record)) {
        const char* end = nullptr;
        int32_t press = ParseIntEnd(record, &end);
        if (end == record || *end != ' ') continue;
        const char* releaseText = end + 1;
        int32_t release = ParseIntEnd(releaseText, &end);
        if (end == releaseText && *end == '\0') {
            // "press " and no more: the press still held.
            out.held = true;
            out.heldPress = press;
            break;
        }
        if (end == releaseText || *end != '\n') continue;
        out.done.push_back({press, release, ""});
    }
    CloseTextStream(log);
    ReadSyllableTexts(lyricsPath, out.done.size() + 1, &out);
    return out;
}
