// The click log's edits, its history, and the whole log written anew.
#include "session/log_edits.h"

#include <string>

#include "files/replacement_file.h"
#include "seam/file_system.h"
#include "seam/messages.h"
#include "session/app_state.h"
#include "session/click_history.h"
#include "session/click_log.h"
#include "session/lyrics.h"

namespace {

LogHistory& history = ClickHistoryState();
RetakeState& retake = RetakeInProgress();

bool Recording() { return app.clickLog != nullptr && IsWritable(app.clickLog); }

// A nudge leaves the count, and so the cursor, as it was: no re-reading then.
void CursorAfterLastRecord() {
    long step = static_cast<long>(history.records.size());
    if (app.steps != step) MoveCursorToStep(step);
}

// An edit's new records: on disk first, then in memory.
bool ChangeTo(const ClickRecords& after) {
    if (!MayEditClickLog() || !RewriteClickLog(after)) return false;
    Apply(&history, ChangeBetween(history.records, after));
    CursorAfterLastRecord();
    return true;
}

}  // namespace

const LogHistory& ClickHistory() { return history; }

bool RewriteClickLog(const ClickRecords& records) {
    if (!Recording()) return false;
    Replacement replacement;
    PlanReplacement(app.clickLogPath, &replacement);
    TextStream* out = OpenReplacement(&replacement);
    if (out == nullptr) return false;
    std::string text = ClickLogText(records);
    bool written = WriteBytes(out, text.data(), text.size());
    // The log is let go before the rename: Windows renames no file over one
    // that is open.  Every record was flushed as it went in, so nothing waits.
    CloseTextStream(app.clickLog);
    app.clickLog = nullptr;
    bool placed = written ? CommitReplacement(out, &replacement) : (CloseTextStream(out), false);
    if (!written) RemoveNamedFile(replacement.temporary);
    // The new log when it was put in place, the old one when not.
    app.clickLog = OpenTextStream(app.clickLogPath, "a+");
    app.pressOpen = false;  // the whole log has complete records only
    return placed && app.clickLog != nullptr;
}

bool MayEditClickLog() { return Recording() && !app.generating && app.heldBy == PressInput::kNone; }

bool NudgeClick(size_t index, ClickEdge edge, int delta) {
    ClickRecords after;
    if (retake.on || !Nudged(history.records, index, edge, delta, &after)) return false;
    return ChangeTo(after);
}

bool UndoClickChange() {
    if (retake.on || !CanUndo(history) || !MayEditClickLog()) return false;
    if (!RewriteClickLog(AfterUndo(history))) return false;
    Undo(&history);
    CursorAfterLastRecord();
    return true;
}

bool RedoClickChange() {
    if (retake.on || !CanRedo(history) || !MayEditClickLog()) return false;
    if (!RewriteClickLog(AfterRedo(history))) return false;
    Redo(&history);
    CursorAfterLastRecord();
    return true;
}

bool OpenClickLogFile(OwnerWindow owner, const char* path) {
    if (retake.on || !MayEditClickLog()) return false;
    TextStream* source = OpenTextStream(path, "r");
    if (source == nullptr) {
        ShowMessage(owner, kTextFileUnreadable, kCaptionError);
        return false;
    }
    std::string text = ReadWholeLog(source);
    CloseTextStream(source);
    ClickRecords records;
    LogRefusal refusal = ReadClickLogText(text, ClicksInSong(), &records);
    if (refusal != LogRefusal::kNone) {
        ShowMessage(owner, refusal == LogRefusal::kNotTwoNumbers ? kTextLogNotClicks : kTextLogTooLong,
                    kCaptionError);
        return false;
    }
    if (!ChangeTo(records)) {
        ShowMessage(owner, kTextClickLogUnwritable, kCaptionErrorBang);
        return false;
    }
    return true;
}

bool StartRetake(size_t index) {
    if (retake.on || !MayEditClickLog() || index > history.records.size()) return false;
    retake = {true, index, history.records};
    MoveCursorToStep(static_cast<long>(index));
    return true;
}

bool Retaking() { return retake.on; }

size_t NextRetakenSyllable() { return retake.next; }

bool RetakeClick(const ClickRecord& record) {
    ClickRecords after;
    if (!retake.on || !Retaken(history.records, retake.next, record, &after)) return false;
    if (!RewriteClickLog(after)) return false;
    history.records = after;
    ++retake.next;
    MoveCursorToStep(static_cast<long>(retake.next));
    return true;
}

void EndRetake() {
    if (!retake.on) return;
    LogChange whole = ChangeBetween(retake.before, history.records);
    history.records = retake.before;
    retake = {false, 0, {}};
    Apply(&history, whole);
    CursorAfterLastRecord();
}
