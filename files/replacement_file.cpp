// Folder files/: the safe replacement of a file, on the text streams.
// A new version of a file, written beside it and then put in its place.
#include "files/replacement_file.h"

#include <cstdio>
#include <cstring>

#include "seam/file_system.h"
#include "seam/path_names.h"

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
    // The first of ".tmp", ".tm1" ... ".tm9" that names nothing yet, so that
    // no file of the user's is written over or removed; four bytes more keep
    // a 255-byte name within the 259 that Windows takes.  When all ten are
    // taken, ".tmp" stays and OpenReplacement refuses it.
    for (char last = '0'; last <= '9'; ++last) {
        if (last == '0') {
            std::snprintf(r->temporary, sizeof r->temporary, "%s.tmp", r->target);
        } else {
            std::snprintf(r->temporary, sizeof r->temporary, "%s.tm%c", r->target, last);
        }
        if (KindOfFile(r->temporary) == FileKind::kMissing) return;
    }
    std::snprintf(r->temporary, sizeof r->temporary, "%s.tmp", r->target);
}

TextStream* OpenReplacement(const Replacement* r) {
    if (r->direct) return OpenTextStream(r->target, "w+");
    // A folder takes no file in its place (and its name with ".tmp" may be
    // a file of the user's); a file the user made read-only stays as it is,
    // as when it was written over in place.
    if (KindOfFile(r->target) == FileKind::kFolder || !MayWriteOver(r->target)) return nullptr;
    if (KindOfFile(r->temporary) != FileKind::kMissing) return nullptr;
    TextStream* stream = OpenTextStream(r->temporary, "w+");
    // Before anything is written, so that not even the new text is ever open
    // to more readers than the old file was.
    if (stream != nullptr) KeepPermissions(r->target, r->temporary);
    return stream;
}

bool CommitReplacement(TextStream* stream, const Replacement* r) {
    if (r->direct) return CloseTextStream(stream);
    // On the disk before the rename: else a crash soon after could leave the
    // name on a file whose text never reached the disk, and the old one gone.
    bool synced = SyncStream(stream);
    bool written = CloseTextStream(stream) && synced;
    if (written && PutFileInPlace(r->temporary, r->target)) return true;
    RemoveNamedFile(r->temporary);
    return false;
}
