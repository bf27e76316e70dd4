// Changes to the click log beyond a tap appended: nudges, retakes, an opened
// log, undo and redo.  The records live in memory with their history; after
// each change the whole log is written beside the file and renamed over it,
// so that the file is at every moment the log before or after the change.
#pragma once

#include <cstddef>
#include <cstdint>

#include "seam/front_end.h"
#include "session/click_records.h"

// The records of the log being recorded, and their history.
const LogHistory& ClickHistory();

// Writes the records as the whole click log, beside it and renamed over it
// (links followed; a file of the user's on the temporary name untouched),
// and goes on recording into it.  False, with the log as it was, when any of
// it was refused.
bool RewriteClickLog(const ClickRecords& records);

// Whether the log may be edited now: it is recorded into, no generation
// runs and no press is held.
bool MayEditClickLog();

// Each edit: false, changing nothing (memory, disk, cursor), when it cannot
// be made or the disk refused it.  Every change but a retake's taps puts the
// cursor after the last record.
bool NudgeClick(size_t index, ClickEdge edge, int delta);
bool UndoClickChange();
bool RedoClickChange();

// Opens an existing click log as the current one: its records replace the
// current log's (one change, undone as one), and timing goes on after the
// last of them.  A file that cannot be read, or does not fit the lyrics, is
// refused with a message over the owner, and nothing changes.
bool OpenClickLogFile(OwnerWindow owner, const char* path);

// A retake from the syllable at index: each tap replaces the record of the
// next syllable in turn (or adds it after the last), the log rewritten each
// time; ended, the whole retake is one change to undo.  The cursor stands on
// the syllable to be retaken next.
bool StartRetake(size_t index);
bool Retaking();
size_t NextRetakenSyllable();
bool RetakeClick(const ClickRecord& record);
// Ends the retake, the cursor put back after the last record.
void EndRetake();
