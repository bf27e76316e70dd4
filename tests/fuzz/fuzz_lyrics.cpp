// Arbitrary bytes as a lyrics file (cp1252, UTF-8 or UTF-16), stepped through syllable by syllable:
// the cursor must always stand on a mark or at the start of its segment, and
// never past the segment's end.
#include <cstdio>
#include <cstring>

#include "session/app_state.h"
#include "session/lyrics.h"
#include "tests/fuzz/support.h"

namespace {

void CheckCursor() {
    size_t length = std::strlen(app.segment);
    Check(app.cursor <= length, "cursor past the segment's end");
    Check(app.cursor == 0 || app.segment[app.cursor] == '&', "cursor off a mark");
    Check(std::strchr(app.segment, '|') == nullptr, "a bar inside a segment");
}

// What the reader's next step depends on, besides the lyrics stream.
struct Snapshot {
    bool hasPending;
    size_t cursor;
    char pending[kLineSize];
    char segment[kLineSize];
    void Take() {
        hasPending = app.hasPending;
        cursor = app.cursor;
        std::strcpy(pending, app.pending);
        std::strcpy(segment, app.segment);
    }
    bool Same() const {
        return hasPending == app.hasPending && cursor == app.cursor &&
               std::strcmp(pending, app.pending) == 0 && std::strcmp(segment, app.segment) == 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "lyrics.txt";
    WriteScratchFile(path, data, size);
    ResetAppState();
    // As the program opens lyrics: UTF-8 and UTF-16 through the decoder.
    std::snprintf(app.lyricsPath, sizeof app.lyricsPath, "%s", path.c_str());
    app.lyrics = OpenLyricsFile(path.c_str());
    Check(app.lyrics != nullptr, "cannot open the scratch file");
    NextSegment();
    CheckCursor();
    static Snapshot before;
    for (int step = 0; step < 400; ++step) {
        if (step == 250) {
            RestartLyrics();
        } else {
            before.Take();
            AdvanceCursor();
            // A step that changes nothing once the file is read to its end
            // is followed by steps that change nothing: on to the restart.
            if (AtEndOfFile(app.lyrics) && before.Same()) step = step < 250 ? 249 : 400;
        }
        CheckCursor();
    }
    ResetAppState();
    return 0;
}
