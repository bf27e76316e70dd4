// A new version of a file, written beside it and then put in its place.
#include "core/replacement_file.h"

#include <cstdio>
#include <cstring>

#include "core/file_system.h"
#include "core/path_names.h"

void TemporaryNameFor(const char* path, char* temporary, size_t size) {
    // Four bytes more keep a 255-byte name within the 259 that Windows takes.
    std::snprintf(temporary, size, "%s.tmp", path);
}

TextStream* OpenReplacement(const char* path, Replacement* r) {
    std::snprintf(r->target, sizeof r->target, "%s", path);
    r->temporary[0] = '\0';
    char folder[4 * kPathSize] = "";
    if (!CurrentFolder(folder, sizeof folder)) folder[0] = '\0';
    // Only a regular file (or none yet) can be renamed over.
    FileKind kind = KindOfFile(path);
    r->direct = kind == FileKind::kOther || IsNullDevice(path, folder, kPlatformPathStyle);
    if (r->direct) return OpenTextStream(path, "w+");
    if (kind == FileKind::kFolder) return nullptr;
    TemporaryNameFor(path, r->temporary, sizeof r->temporary);
    return OpenTextStream(r->temporary, "w+");
}

bool CommitReplacement(TextStream* stream, Replacement* r) {
    bool written = CloseTextStream(stream);
    if (r->direct) return written;
    if (written && PutFileInPlace(r->temporary, r->target)) return true;
    RemoveNamedFile(r->temporary);
    return false;
}
