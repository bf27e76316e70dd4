// A new version of a file, written beside it and put in its place only once
// it is whole, so that a write that fails keeps the previous version.
#pragma once

#include "seam/limits.h"
#include "text/text_stream.h"

struct Replacement {
    // The file itself that the name reaches (links followed, so that a link
    // stays a link), and the name the new version has until it is whole.
    char target[4 * kPathSize];
    char temporary[4 * kPathSize + 8];
    bool direct;  // no regular file (NUL, a device, a pipe): written straight there
};

// Where the new version of the file at path is to be written.
void PlanReplacement(const char* path, Replacement* replacement);
// Opens the new version for writing (mode "w+"); nullptr when it cannot be
// opened, or the old file is a folder or read-only: the old file untouched.
TextStream* OpenReplacement(const Replacement* replacement);
// Closes the stream; when everything reached the disk, the new version takes
// the old one's place.  Otherwise (false) the new version is removed and the
// old file stays as it was.
bool CommitReplacement(TextStream* stream, const Replacement* replacement);
