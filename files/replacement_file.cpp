// Folder files/: the safe replacement of a file, on the text streams.
// A new version of a file, written beside it and then put in its place.
#include "files/replacement_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "seam/file_system.h"
#include "seam/path_names.h"

namespace {

// The longest last part of a name that the systems take.
constexpr size_t kLongestPart = 255;
// ".tmp", ".tm1" ... ".tm9"
constexpr size_t kSuffixLength = 4;

WriteFailure lastFailure = WriteFailure::kNone;

// The failure that errno tells, for an open or a write that failed.
WriteFailure FailureOfErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return WriteFailure::kDiskFull;
    case ENAMETOOLONG:
        return WriteFailure::kNameTooLong;
    case ENOENT:
    case ENOTDIR:
        return WriteFailure::kNoFolder;
    case EACCES:
    case EPERM:
    case EROFS:
        return WriteFailure::kFolderRefuses;
    case EEXIST:
        return WriteFailure::kNamesTaken;
    default:
        return WriteFailure::kRefused;
    }
}

// The new version at from written over the file at to, which keeps its
// links, rights and place: its bytes, then its length, then on the disk.
bool CopyOver(const char* from, const char* to) {
    std::FILE* in = OpenNamedFile(from, "rb");
    std::FILE* out = in != nullptr ? OpenNamedFile(to, "r+b") : nullptr;
    bool ok = out != nullptr;
    long long length = 0;
    char block[64 * 1024];
    for (size_t got; ok && (got = std::fread(block, 1, sizeof block, in)) > 0;
         length += static_cast<long long>(got))
        ok = std::fwrite(block, 1, got, out) == got;
    ok = ok && !std::ferror(in) && std::fflush(out) == 0;
#if defined(_WIN32)
    ok = ok && _chsize(_fileno(out), static_cast<long>(length)) == 0;
#else
    ok = ok && ftruncate(fileno(out), static_cast<off_t>(length)) == 0;
#endif
    ok = ok && SyncOpenFile(out);
    if (out != nullptr && std::fclose(out) != 0) ok = false;
    if (in != nullptr) std::fclose(in);
    return ok;
}

// A new file in the system's temporary folder, for a version written in place.
TextStream* OpenApart(Replacement* r) {
    // Room for the name that follows it in temporary.
    char folder[3 * kPathSize];
    if (!SystemTempFolder(folder, sizeof folder)) return nullptr;
    for (int n = 0; n < 100; ++n) {
        std::snprintf(r->temporary, sizeof r->temporary, "%szarbel-%d.tmp", folder, n);
        errno = 0;
        if (TextStream* stream = OpenTextStream(r->temporary, "x+")) return stream;
        if (errno != EEXIST) break;
    }
    return nullptr;
}

bool Fail(Replacement* r, WriteFailure failure) {
    r->failure = failure;
    lastFailure = failure;
    return false;
}

}  // namespace

void PlanReplacement(const char* path, Replacement* r) {
    lastFailure = r->failure = WriteFailure::kNone;
    r->inPlace = false;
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
    // A last part of 252 to 255 bytes is legal, but not with four more: the
    // temporary name keeps the first bytes of it that leave room for them.
    size_t partAt = static_cast<size_t>(LastPart(r->target, kPlatformPathStyle) - r->target);
    size_t kept = std::strlen(r->target);
    if (kept - partAt > kLongestPart - kSuffixLength) kept = partAt + kLongestPart - kSuffixLength;
    const int keep = static_cast<int>(kept);
    // The first of ".tmp", ".tm1" ... ".tm9" that names nothing yet, not even
    // a link to nowhere, so that no file of the user's is written over,
    // followed or removed; four bytes more keep a 255-byte name within the
    // 259 that Windows takes.  When all ten are taken, ".tmp" stays and
    // OpenReplacement refuses it.
    for (char last = '0'; last <= '9'; ++last) {
        if (last == '0') {
            std::snprintf(r->temporary, sizeof r->temporary, "%.*s.tmp", keep, r->target);
        } else {
            std::snprintf(r->temporary, sizeof r->temporary, "%.*s.tm%c", keep, r->target, last);
        }
        if (NameIsFree(r->temporary)) return;
    }
    std::snprintf(r->temporary, sizeof r->temporary, "%.*s.tmp", keep, r->target);
}

TextStream* OpenReplacement(Replacement* r) {
    lastFailure = r->failure = WriteFailure::kNone;
    if (r->direct) {
        errno = 0;
        TextStream* stream = OpenTextStream(r->target, "w+");
        if (stream == nullptr) Fail(r, FailureOfErrno(errno));
        return stream;
    }
    // A folder takes no file in its place (and its name with ".tmp" may be
    // a file of the user's); a file the user made read-only stays as it is,
    // as when it was written over in place.
    if (KindOfFile(r->target) == FileKind::kFolder) return Fail(r, WriteFailure::kFolder), nullptr;
    if (!MayWriteOver(r->target)) return Fail(r, WriteFailure::kReadOnly), nullptr;
    if (!NameIsFree(r->temporary)) return Fail(r, WriteFailure::kNamesTaken), nullptr;
    // Made new, never opened: a link put there meanwhile is not followed.
    errno = 0;
    TextStream* stream = OpenTextStream(r->temporary, "x+");
    if (stream == nullptr) {
        WriteFailure why = FailureOfErrno(errno);
        // Choice: a folder that takes no new file, around a file that may be
        // written, gets the new version in place, once it is whole elsewhere.
        if (why == WriteFailure::kFolderRefuses && KindOfFile(r->target) == FileKind::kRegular) {
            stream = OpenApart(r);
            r->inPlace = stream != nullptr;
        }
        if (stream == nullptr) return Fail(r, why), nullptr;
        return stream;
    }
    // Before anything is written, so that not even the new text is ever open
    // to more readers than the old file was.
    KeepPermissions(r->target, r->temporary);
    return stream;
}

bool CommitReplacement(TextStream* stream, Replacement* r) {
    lastFailure = r->failure = WriteFailure::kNone;
    errno = 0;
    if (r->direct) return CloseTextStream(stream) || Fail(r, FailureOfErrno(errno));
    // On the disk before the rename: else a crash soon after could leave the
    // name on a file whose text never reached the disk, and the old one gone.
    bool synced = SyncStream(stream);
    int writeError = errno;
    bool written = CloseTextStream(stream) && synced;
    if (!synced || !written) {
        RemoveNamedFile(r->temporary);
        return Fail(r, writeError != 0 ? FailureOfErrno(writeError) : WriteFailure::kDiskFull);
    }
    if (r->inPlace) {
        // A copy that failed may have left part of the old file: the whole
        // new version stays where it was written.
        if (!CopyOver(r->temporary, r->target)) return Fail(r, WriteFailure::kInPlaceFailed);
        RemoveNamedFile(r->temporary);
        return true;
    }
    errno = 0;
    if (PutFileInPlace(r->temporary, r->target)) return true;
    int renameError = errno;
    RemoveNamedFile(r->temporary);
    return Fail(r, FailureOfErrno(renameError));
}

WriteFailure LastWriteFailure() { return lastFailure; }

const char* WriteFailureText(WriteFailure failure) {
    switch (failure) {
    case WriteFailure::kNone:
        return "";
    case WriteFailure::kFolder:
        return "it is a folder";
    case WriteFailure::kReadOnly:
        return "the file is read-only";
    case WriteFailure::kNoFolder:
        return "its folder does not exist";
    case WriteFailure::kFolderRefuses:
        return "its folder takes no new file (the new version is written beside the old one, "
               "then put in its place)";
    case WriteFailure::kNamesTaken:
        return "the temporary names beside it (.tmp, .tm1 to .tm9) are all taken";
    case WriteFailure::kNameTooLong:
        return "the name is too long for the system";
    case WriteFailure::kDiskFull:
        return "the disk is full (or the file over the size allowed)";
    case WriteFailure::kInPlaceFailed:
        return "its folder takes no new file, and writing it in place failed: the whole new version is "
               "kept in the system's temporary folder as zarbel-N.tmp";
    case WriteFailure::kRefused:
        break;
    }
    return "the system refused it";
}
