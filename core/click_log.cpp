// The click log: one line "press release" per click, in frame numbers.
#include "core/click_log.h"

#include <cstring>

#include "core/app_state.h"
#include "core/messages.h"
#include "core/working_files.h"

namespace {

// Each record is flushed at once, so a crash or a kill loses no click.
void Record(int32_t frame, const char* separator) {
    if (app.clickLog == nullptr) return;
    WriteInt(app.clickLog, frame);
    WriteText(app.clickLog, separator);
    FlushStream(app.clickLog);
}

}  // namespace

void RecordPress(int32_t frame) { Record(frame, " "); }
void RecordRelease(int32_t frame) { Record(frame, "\n"); }

bool ResetClickLog() {
    CloseTextStream(app.clickLog);
    app.clickLog = OpenTextStream(app.clickLogPath, "w+");
    return app.clickLog != nullptr;
}

bool RenameClickLog(OwnerWindow owner, const char* newPath) {
    // The log on the lyrics, the subtitle file or the video would empty it.
    Clash clash = ClashForClickLog(newPath);
    if (clash != Clash::kNone) {
        ShowMessage(owner, ClashText(clash), kCaptionErrorBang);
        return false;
    }
    bool sameFile = SameFile(newPath, app.clickLogPath);
    bool recording = app.clickLog != nullptr && IsWritable(app.clickLog);
    if (sameFile && recording) {
        // Keep the clicks made so far; the name is kept as the user wrote it.
        std::memmove(app.clickLogPath, newPath, std::strlen(newPath) + 1);
        return true;
    }
    // The same file while not recording, or the log chosen for "Générer à
    // partir de...", goes back to recording into that file without emptying
    // it; a new name starts an empty log.
    bool keep = sameFile || StreamIsFile(app.clickLog, newPath);
    TextStream* next = OpenTextStream(newPath, keep ? "a+" : "w+");
    if (next == nullptr) {
        ShowMessage(owner, kTextClickLogUnwritable, kCaptionErrorBang);
        return false;
    }
    CloseTextStream(app.clickLog);
    app.clickLog = next;
    std::memmove(app.clickLogPath, newPath, std::strlen(newPath) + 1);
    return true;
}

bool UseClickLogSource(OwnerWindow owner, const char* path) {
    // Open the chosen file first, so that a file that cannot be read leaves
    // the log recording.
    TextStream* source = OpenTextStream(path, "r");
    if (source == nullptr) {
        ShowMessage(owner, kTextFileUnreadable, kCaptionError);
        return false;
    }
    CloseTextStream(app.clickLog);
    app.clickLog = source;
    return true;
}
