// The click log: one line "press release" per click, in frame numbers.
#pragma once

#include <cstdint>

#include "core/front_end.h"

void RecordPress(int32_t frame);      // "%i "
void RecordRelease(int32_t frame);    // "%i\n"
// Closes the log and opens the click-log path anew, empty.  False (and no
// click log) when it cannot be opened.
bool ResetClickLog();
// A new name for the click log.  The same file keeps the log as it is; a new
// one starts an empty log there and leaves the old file as it stands.  When
// the new file cannot be opened, or is already the lyrics, the subtitle file
// or the video, the old name and the old log stay, and the user is told.
// Returns false in that case.
bool RenameClickLog(OwnerWindow owner, const char* newPath);
// Puts the chosen file, open for reading, in place of the click log.  When it
// cannot be opened, the user is told and the log stays.  False in that case.
bool UseClickLogSource(OwnerWindow owner, const char* path);
