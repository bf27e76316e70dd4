// Names of files as text: the full form two spellings of one path share, and
// the device names that a working file must never be.
#pragma once

#include <string>

// How the platform writes names.  kWindows: '\' and '/' both separate, a
// drive letter leads, letters are the same in either case, and a folder
// holds the devices COM1, LPT1, AUX, PRN, NUL... under every name.
enum class PathStyle { kPosix, kWindows };

#ifdef _WIN32
constexpr PathStyle kPlatformPathStyle = PathStyle::kWindows;
#else
constexpr PathStyle kPlatformPathStyle = PathStyle::kPosix;
#endif

// The last part of a name: what follows its last separator, or for kWindows
// the colon of a drive letter ("C:name"); the whole name when it has neither.
const char* LastPart(const char* path, PathStyle style);

// The full path that the name stands for from the current folder, with every
// "." and ".." taken out and one separator between parts; for kWindows also
// in capitals, with '\' and the dots and spaces that end a part dropped, as
// the system drops them.  Two names of one path give the same text.
std::string ComparablePath(const char* path, const char* currentFolder, PathStyle style);

// A device that reading or writing would tie up or send out: COM1 to COM9,
// LPT1 to LPT9, AUX and PRN, with any folder, extension or case, and any
// name in the device space \\.\ (kWindows only; on POSIX systems these are
// ordinary names).
bool IsDeviceName(const char* path, PathStyle style);
// The device that takes whatever is written and keeps nothing: NUL, or
// /dev/null.  Several working files may go there.
bool IsNullDevice(const char* path, const char* currentFolder, PathStyle style);
