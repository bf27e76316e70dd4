// The one record of the click log's records and history for the process,
// beside AppState: a tap and a take-back note themselves here, the edits
// (session/log_edits.h) change it, a new log forgets it.
#pragma once

#include <cstddef>

#include "session/click_records.h"

// A retake in progress: the syllable whose record the next tap replaces,
// and the records as they were when it started.
struct RetakeState {
    bool on;
    size_t next;
    ClickRecords before;
};

LogHistory& ClickHistoryState();
RetakeState& RetakeInProgress();

// A new log: these records, no history, no retake.
void ForgetClickHistory(const ClickRecords& records);
// A tap appended to the file, and a take-back cut from its end: the file has
// them already; the history takes them as changes to undo.
void NoteTapAdded(const ClickRecord& record);
void NoteLastTapRemoved();
