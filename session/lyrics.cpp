// The lyrics reader: segments of the lyrics file and the syllable cursor.
#include "session/lyrics.h"

#include <cstring>

#include "session/app_state.h"
#include "session/working_files.h"
#include "text/lyrics_syntax.h"

namespace {

// A line, or a piece of at most 1023 bytes of one, into the pending text.  At
// the end of the file the pending text keeps what it held.
void ReadPendingLine() {
    if (app.lyrics != nullptr) ReadLine(app.lyrics, app.pending, static_cast<int>(kLineSize));
}

}  // namespace

void NextSegment() {
    if (!app.hasPending) {
        app.pending[0] = '\0';
        app.hasPending = true;
        ReadPendingLine();
    }
    std::strcpy(app.segment, app.pending);
    char* bar = std::strchr(app.segment, kBar);
    if (bar != nullptr) {
        *bar = '\0';
        // The rest of the line, its LF included, waits for the next segment.
        size_t cut = static_cast<size_t>(bar - app.segment);
        std::memmove(app.pending, app.pending + cut + 1, std::strlen(app.pending + cut + 1) + 1);
    } else {
        size_t length = std::strlen(app.segment);
        if (length > 0 && app.segment[length - 1] == '\n') app.segment[length - 1] = '\0';
        ReadPendingLine();  // read ahead, so the end of the file shows early
    }
    app.cursor = 0;
}

void AdvanceCursor() {
    size_t length = std::strlen(app.segment);
    if (app.cursor < length) app.cursor++;
    while (app.cursor < length && app.segment[app.cursor] != kMark) app.cursor++;
    if (app.cursor >= length) NextSegment();
    app.steps++;
}

TextStream* OpenLyricsFile(const char* path) {
    TextStream* stream = OpenTextStream(path, "r");
    if (stream != nullptr) UseDetectedEncoding(stream);
    return stream;
}

namespace {

// The open lyrics stream from its first segment again.
void ReadFromStart() {
    if (app.lyrics != nullptr) RewindStream(app.lyrics);
    app.hasPending = false;
    NextSegment();
    app.steps = 0;
}

}  // namespace

void RestartLyrics() {
    if (app.lyrics != nullptr && !StreamIsFile(app.lyrics, app.lyricsPath)) {
        // A file that cannot be opened (gone, say) leaves the open one in use.
        if (TextStream* replaced = OpenLyricsFile(app.lyricsPath)) {
            CloseTextStream(app.lyrics);
            app.lyrics = replaced;
        }
    }
    ReadFromStart();
}

bool StepBackCursor() {
    if (app.steps == 0) return false;
    // The reader goes forward only, so it reads the file again from its start
    // and stops one step short.  A song of a few thousand syllables takes well
    // under a millisecond (bench/take_back_bench.cpp).
    // The stream open now is the one the clicks went through, so it is the
    // one read again, even when an editor has since replaced the file.
    MoveCursorToStep(app.steps - 1);
    return true;
}

void MoveCursorToStep(long step) {
    ReadFromStart();
    while (app.steps < step) AdvanceCursor();
}

size_t ClicksInSong() {
    size_t count = 0;
    if (app.lyrics == nullptr) return count;
    long steps = app.steps;
    RewindStream(app.lyrics);
    char line[kLineSize];
    while (ReadLine(app.lyrics, line, static_cast<int>(kLineSize))) {
        size_t length = std::strlen(line);
        if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
        // As AdvanceCursor steps: one click a mark, and one more for a
        // segment that does not start with one (its text before the first
        // mark, or an empty segment).
        bool segmentStart = true;
        for (size_t i = 0; i <= length; ++i) {
            if (segmentStart && line[i] != kMark) ++count;
            segmentStart = line[i] == kBar;
            count += line[i] == kMark;
        }
    }
    MoveCursorToStep(steps);
    return count;
}
