// The click log: one line "press release" per click, in frame numbers.
#include "core/click_log.h"

#include <cstring>

#include "core/app_state.h"
#include "core/messages.h"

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
    bool sameName = std::strcmp(newPath, app.clickLogPath) == 0;
    bool recording = app.clickLog != nullptr && IsWritable(app.clickLog);
    if (sameName && recording) return true;   // keep the clicks made so far
    // The same name while not recording goes back to recording into that
    // file without emptying it; a new name starts an empty log.
    TextStream* next = OpenTextStream(newPath, sameName ? "a+" : "w+");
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
