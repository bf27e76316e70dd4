// A new version of a file, written beside it and put in its place only once
// it is whole, so that a write that fails keeps the previous version.
#pragma once

#include "seam/limits.h"
#include "text/text_stream.h"

// Why the new version could not be written, for a message that says which.
enum class WriteFailure {
    kNone,
    kFolder,         // the name is a folder's
    kReadOnly,       // the file is read-only
    kNoFolder,       // its folder does not exist
    kFolderRefuses,  // its folder takes no new file, so no new version beside it
    kNamesTaken,     // every temporary name beside it is taken
    kNameTooLong,    // the system takes no name that long
    kDiskFull,       // the disk is full, or the file over the size allowed
    kInPlaceFailed,  // written in place, which failed: the new version is kept apart
    kRefused,        // the system refused it otherwise
};

struct Replacement {
    // The file itself that the name reaches (links followed, so that a link
    // stays a link), and the name the new version has until it is whole.
    char target[4 * kPathSize];
    char temporary[4 * kPathSize + 8];
    bool direct;  // no regular file (NUL, a device, a pipe): written straight there
    // Its folder takes no new file: the new version is written whole in the
    // system's temporary folder (temporary), then over the old one in place.
    bool inPlace;
    WriteFailure failure;  // set by OpenReplacement and CommitReplacement
};

// Where the new version of the file at path is to be written.
void PlanReplacement(const char* path, Replacement* replacement);
// Opens the new version for writing (mode "w+"); nullptr when it cannot be
// opened, or the old file is a folder or read-only: the old file untouched.
TextStream* OpenReplacement(Replacement* replacement);
// Closes the stream; when everything reached the disk, the new version takes
// the old one's place.  Otherwise (false) the new version is removed and the
// old file stays as it was.
bool CommitReplacement(TextStream* stream, Replacement* replacement);
// The failure of the last PlanReplacement, OpenReplacement or
// CommitReplacement of the process, kNone after one that succeeded.
WriteFailure LastWriteFailure();
// A line of English that says it: "the disk is full"...; "" for kNone.
const char* WriteFailureText(WriteFailure failure);
