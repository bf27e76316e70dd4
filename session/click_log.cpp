// The click log: one line "press release" per click, in frame numbers.
#include "session/click_log.h"

#include <cstdint>
#include <cstring>

#include "session/app_state.h"
#include "session/kept_logs.h"
#include "session/click_history.h"
#include "seam/messages.h"
#include "session/working_files.h"

namespace {

// The press written last, for the record its release completes, and where
// that record starts in the file (-1 when it could not be told).
int32_t pressWritten = 0;
long long recordStart = -1;

bool Recording() { return app.clickLog != nullptr && IsWritable(app.clickLog); }

// Where the last complete record ends on disk (just after its line end), or
// -1 when the file cannot be read.
long long EndOfLastRecord() {
    long long size = StreamSize(app.clickLog);
    return size < 0 ? -1 : LineStartBefore(app.clickLog, size);
}

// Each record is flushed at once, so a crash or a kill loses no click.  Part
// of a record cut off by a full disk would glue the next one onto it and put
// every later syllable one click off, so the file is taken back instead.
bool Record(int32_t frame, const char* separator) {
    if (!Recording()) return true;
    if (WriteInt(app.clickLog, frame) && WriteText(app.clickLog, separator) && FlushStream(app.clickLog)) {
        app.pressOpen = separator[0] == ' ';
        return true;
    }
    // A refused flush may still put the record's bytes on disk later (they
    // wait in the C library), whole: they go too, or the log would hold a
    // click the cursor never took.
    long long end = EndOfLastRecord();
    if (recordStart >= 0 && recordStart < end) end = recordStart;
    if (end >= 0) TruncateStream(app.clickLog, end);
    app.pressOpen = false;
    return false;
}

}  // namespace

std::string ReadWholeLog(TextStream* stream) {
    std::string text;
    if (stream == nullptr) return text;
    RewindStream(stream);
    char line[kRecordSize];
    while (ReadLine(stream, line, static_cast<int>(sizeof line))) text += line;
    return text;
}

bool RecordPress(int32_t frame) {
    pressWritten = frame;
    recordStart = Recording() ? StreamSize(app.clickLog) : -1;
    return Record(frame, " ");
}

bool RecordRelease(int32_t frame) {
    if (!Record(frame, "\n")) return false;
    if (Recording()) NoteTapAdded({pressWritten, frame});
    app.refusedRecordTold = false;  // a record went in whole: the next refusal is news
    return true;
}

void ReportRefusedRecord(OwnerWindow owner) {
    if (app.refusedRecordTold) return;
    app.refusedRecordTold = true;
    ShowMessage(owner, kTextClickLogUnwritable, kCaptionErrorBang);
}

bool RemoveLastRecord() {
    if (!Recording()) return false;
    long long end = EndOfLastRecord();
    if (end <= 0) return false;
    long long start = LineStartBefore(app.clickLog, end - 1);
    if (start < 0 || !TruncateStream(app.clickLog, start)) return false;
    NoteLastTapRemoved();
    app.pressOpen = false;
    return true;
}

bool RemoveOpenPress() {
    // Only a press of this program's: a log another program left ending in a
    // press is not a click made here.
    if (!Recording() || !app.pressOpen) return false;
    long long size = StreamSize(app.clickLog);
    long long end = EndOfLastRecord();
    if (size < 0 || end < 0 || end >= size) return false;
    if (!TruncateStream(app.clickLog, end)) return false;
    app.pressOpen = false;
    return true;
}

bool ResetClickLog() {
    app.pressOpen = false;
    CloseTextStream(app.clickLog);
    app.clickLog = OpenTextStream(app.clickLogPath, "w+");
    ForgetClickHistory({});
    return app.clickLog != nullptr;
}

bool StartNewClickLog() {
    // Let go first: Windows moves no file that is open.
    CloseTextStream(app.clickLog);
    app.clickLog = nullptr;
    KeepPreviousClickLog(app.clickLogPath);
    return ResetClickLog();
}

bool RenameClickLog(OwnerWindow owner, const char* newPath) {
    // The log on the lyrics, the subtitle file or the video would empty it.
    Clash clash = ClashForClickLog(newPath);
    if (clash != Clash::kNone) {
        ShowMessage(owner, ClashText(clash), kCaptionErrorBang);
        return false;
    }
    bool sameFile = SameFile(newPath, app.clickLogPath);
    if (sameFile && Recording()) {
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
    app.pressOpen = false;
    std::memmove(app.clickLogPath, newPath, std::strlen(newPath) + 1);
    // A kept file's records are the log's now, as far as they read as one.
    ClickRecords kept;
    if (keep) ReadClickLogText(ReadWholeLog(app.clickLog), SIZE_MAX, &kept);
    ForgetClickHistory(kept);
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
    app.pressOpen = false;
    return true;
}
