// The click log's records and history for the process.
#include "session/click_history.h"

namespace {

// Holds the process's single click-log history and retake, which other code reads and changes
// through the references returned here.
LogHistory history;
RetakeState retake = {false, 0, {}};

}  // namespace

LogHistory& ClickHistoryState() { return history; }
RetakeState& RetakeInProgress() { return retake; }

void ForgetClickHistory(const ClickRecords& records) {
    history = LogHistory();
    history.records = records;
    retake = {false, 0, {}};
}

void NoteTapAdded(const ClickRecord& record) { Apply(&history, {history.records.size(), {}, {record}}); }

void NoteLastTapRemoved() {
    // With no records, size() - 1 would wrap around and back() would be undefined.
    if (history.records.empty()) return;
    Apply(&history, {history.records.size() - 1, {history.records.back()}, {}});
}
