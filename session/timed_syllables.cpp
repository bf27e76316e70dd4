// The click log's records beside the lyrics' syllables, rank for rank.
#include "session/timed_syllables.h"

#include "seam/limits.h"
#include "text/lyrics_syntax.h"
#include "text/text_stream.h"

namespace {

// The syllables of the lyrics in order: from after each mark to the next
// mark, bar or line end.
void ReadSyllableTexts(const char* lyricsPath, size_t wanted, std::vector<TimedSyllable>* out) {
    TextStream* lyrics = OpenTextStream(lyricsPath, "r");
    if (lyrics == nullptr) return;
    UseDetectedEncoding(lyrics);
    char line[kLineSize];
    size_t rank = 0;
    while (rank < wanted && ReadLine(lyrics, line, sizeof line)) {
        const char* end = line;
        while (*end != '\0' && *end != '\n') ++end;
        for (const char* at = FindByte(line, end, kMark); at != nullptr && rank < wanted;
             at = FindByte(at + 1, end, kMark)) {
            const char* stop = at + 1;
            while (stop < end && *stop != kMark && *stop != kBar) ++stop;
            (*out)[rank++].text.assign(at + 1, stop);
        }
    }
    CloseTextStream(lyrics);
}

}  // namespace

std::vector<TimedSyllable> ReadTimedSyllables(const char* lyricsPath, const char* clickLogPath) {
    std::vector<TimedSyllable> out;
    TextStream* log = OpenTextStream(clickLogPath, "r");
    if (log == nullptr) return out;
    char record[kRecordSize];
    // Only lines with both numbers and a line end: a press still held has
    // no release yet.
    while (ReadLine(log, record, sizeof record)) {
        const char* end = nullptr;
        int32_t press = ParseIntEnd(record, &end);
        if (end == record || *end != ' ') continue;
        const char* releaseText = end + 1;
        int32_t release = ParseIntEnd(releaseText, &end);
        if (end == releaseText || *end != '\n') continue;
        out.push_back({press, release, ""});
    }
    CloseTextStream(log);
    ReadSyllableTexts(lyricsPath, out.size(), &out);
    return out;
}
