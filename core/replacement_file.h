// A new version of a file, written beside it and put in its place only once
// it is whole, so that a write that fails keeps the previous version.
#pragma once

#include "core/app_state.h"
#include "core/text_stream.h"

struct Replacement {
    char target[kPathSize];
    char temporary[kPathSize + 8];
    bool direct;   // no regular file (NUL, a device, a pipe): written straight there
};

// The name the new version is written under until it is whole.
void TemporaryNameFor(const char* path, char* temporary, size_t size);
// Opens the new version for writing (mode "w+"); nullptr when it cannot be
// opened, with the old file untouched.
TextStream* OpenReplacement(const char* path, Replacement* replacement);
// Closes the stream; when everything reached the disk, the new version takes
// the old one's place.  Otherwise (false) the new version is removed and the
// old file stays as it was.
bool CommitReplacement(TextStream* stream, Replacement* replacement);
