// A new version of a file, written beside it and then put in its place.
#include "core/replacement_file.h"

#include <cstdio>
#include <cstring>

#include "core/file_system.h"
#include "core/path_names.h"

void PlanReplacement(const char* path, Replacement* r) {
    char folder[4 * kPathSize] = "";
    if (!CurrentFolder(folder, sizeof folder)) folder[0] = '\0';
    // Only a regular file (or none yet) can be renamed over.
    FileKind kind = KindOfFile(path);
    r->direct = kind == FileKind::kOther || IsNullDevice(path, folder, kPlatformPathStyle);
    if (r->direct) {
        std::snprintf(r->target, sizeof r->target, "%s", path);
        r->temporary[0] = '\0';
        return;
    }
    ResolvedPath(path, r->target, sizeof r->target);
    // Four bytes more keep a 255-byte name within the 259 that Windows takes.
    std::snprintf(r->temporary, sizeof r->temporary, "%s.tmp", r->target);
}

TextStream* OpenReplacement(const Replacement* r) {
    if (r->direct) return OpenTextStream(r->target, "w+");
    return OpenTextStream(r->temporary, "w+");
}

bool CommitReplacement(TextStream* stream, const Replacement* r) {
    bool written = CloseTextStream(stream);
    if (r->direct) return written;
    if (written && PutFileInPlace(r->temporary, r->target)) return true;
    RemoveNamedFile(r->temporary);
    return false;
}
