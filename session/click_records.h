// The click log as records in memory, and the changes made to it: a tap, a
// take-back, a nudge, a retake, an opened log.  Each change is kept so that
// it can be undone and redone whole; the file follows the records
// (session/log_edits.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ClickRecord {
    int32_t press;
    int32_t release;
};

inline bool operator==(const ClickRecord& a, const ClickRecord& b) {
    return a.press == b.press && a.release == b.release;
}

using ClickRecords = std::vector<ClickRecord>;

// The log's text as it is written: "press release" and a line end per record.
std::string ClickLogText(const ClickRecords& records);

// Why a log's text is not a log of these lyrics.
enum class LogRefusal { kNone, kNotTwoNumbers, kMoreThanSyllables };
// Reads a log's text (CR LF or LF line ends) into records.  Every line must
// be two numbers with a blank between them; a last line that is a press
// alone, with no line end (the program stopped while it was held), is left
// out as that press had no release.  More records than syllables is refused.
LogRefusal ReadClickLogText(const std::string& text, size_t syllables, ClickRecords* records);

// Which end of a record a nudge moves.
enum class ClickEdge { kPress, kRelease };

// One change: the records from first on that were before became after.
struct LogChange {
    size_t first;
    ClickRecords before;
    ClickRecords after;
};

// The records with their history.
struct LogHistory {
    ClickRecords records;
    std::vector<LogChange> done;    // undone from the back
    std::vector<LogChange> undone;  // redone from the back
};

// What the records would be after the change (the history untouched).
ClickRecords WithChange(const ClickRecords& records, const LogChange& change);
// The change that makes before into after: the part between what the two
// share at their starts and at their ends.
LogChange ChangeBetween(const ClickRecords& before, const ClickRecords& after);

// The records after one edit; false (and *result untouched) when the edit
// cannot be made.  A nudge keeps every record's press at or before its
// release and at or after the previous release, and its release at or before
// the next press: the order the taps had.
bool Nudged(const ClickRecords& records, size_t index, ClickEdge edge, int delta, ClickRecords* result);
// Where an end dragged to a frame lands: that frame, held within the ends a
// nudge may reach and never before frame 0 (index within the records).
int32_t DragTarget(const ClickRecords& records, size_t index, ClickEdge edge, int64_t frame);
// The record of the syllable at index replaced by a new take, or added when
// the log ends there (index is the record count).
bool Retaken(const ClickRecords& records, size_t index, const ClickRecord& record, ClickRecords* result);

// Puts a change into the records and the history; the redo list is emptied.
// A change that changes nothing is not kept.
void Apply(LogHistory* history, const LogChange& change);
// The last change done taken off the records (false when there is none),
// and back again.  What undo or redo would make, without making it.
bool CanUndo(const LogHistory& history);
bool CanRedo(const LogHistory& history);
ClickRecords AfterUndo(const LogHistory& history);
ClickRecords AfterRedo(const LogHistory& history);
bool Undo(LogHistory* history);
bool Redo(LogHistory* history);
