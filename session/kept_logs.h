// The takes of earlier sessions: before a new click log starts over the
// old one, the old one is kept beside it under a name that says when it was
// last written, and only the most recent few are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kKeptLogs = 5;

// The kept name for the log at path last written at seconds (local time):
// "Zarbel.frm" gives "Zarbel-20261219-040330.frm".
std::string KeptLogName(const char* path, int64_t seconds);
// Whether name (a last part) is one of the kept names of the log whose last
// part is logName.
bool IsKeptLogName(const std::string& name, const char* logName);
// When the file at path is a regular file that holds a record, moves it to
// its kept name (a later second when that name is taken) and removes the
// oldest kept files beyond kKeptLogs.  True when it was kept, false when
// there was nothing to keep or the move was refused (the file then stays).
bool KeepPreviousClickLog(const char* path);
