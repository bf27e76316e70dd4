// The click log: one line "press release" per click, in frame numbers.
#pragma once

#include <cstdint>
#include <string>

#include "text/text_stream.h"

#include "seam/front_end.h"

// "%i " and "%i\n".  A record goes into the file whole or not at all: when the
// file refuses any of it, the file goes back to the end of its last complete
// record (a press already written goes too) and the call returns false.  True
// when it was written, or when there is no log to write into.
bool RecordPress(int32_t frame);
bool RecordRelease(int32_t frame);
// Tells the user that a record was refused: once, until a record goes in
// whole again.
void ReportRefusedRecord(OwnerWindow owner);
// Takes the last complete record off the end of the file in one step, with
// any press after it that has no release; the file is a click log before and
// after.  False, with the file untouched, when it holds no complete record or
// is not the log being recorded.
bool RemoveLastRecord();
// Takes a press that has no release off the end of the log (its release
// went elsewhere).  False, with the file untouched, when the log ends with a
// complete record or is not the log being recorded.
bool RemoveOpenPress();
// Closes the log and opens the click-log path anew, empty.  False (and no
// click log) when it cannot be opened.
bool ResetClickLog();
// The same, with the log there before kept under a dated name beside it
// (session/kept_logs.h): start-up and "&Recommencer" lose no take.
bool StartNewClickLog();
// The whole text of a log stream from its start, CR LF read as LF.
std::string ReadWholeLog(TextStream* stream);
// A new name for the click log.  The same file keeps the log as it is; a new
// one starts an empty log there and leaves the old file as it stands.  When
// the new file cannot be opened, or is already the lyrics, the subtitle file
// or the video, the old name and the old log stay, and the user is told.
// Returns false in that case.
bool RenameClickLog(OwnerWindow owner, const char* newPath);
// Puts the chosen file, open for reading, in place of the click log.  When it
// cannot be opened, the user is told and the log stays.  False in that case.
bool UseClickLogSource(OwnerWindow owner, const char* path);
