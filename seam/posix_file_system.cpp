// The core's file-system routines on POSIX systems (the native build).
#include "seam/file_system.h"
#include "seam/file_faults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace

std::FILE* OpenNamedFile(const char* path, const char* binaryMode) { return std::fopen(path, binaryMode); }

bool RemoveNamedFile(const char* path) { return std::remove(path) == 0; }

FileKind KindOfFile(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return FileKind::kMissing;
    if (S_ISREG(info.st_mode)) return FileKind::kRegular;
    if (S_ISDIR(info.st_mode)) return FileKind::kFolder;
    return FileKind::kOther;
}

bool IdentifyPath(const char* path, FileIdentity* identity) {
    struct stat info;
    if (stat(path, &info) != 0) return false;
    *identity = IdentityOf(info);
    return true;
}

bool IdentifyOpenFile(std::FILE* file, FileIdentity* identity) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0) return false;
    *identity = IdentityOf(info);
    return true;
}

bool CurrentFolder(char* folder, size_t size) { return getcwd(folder, size) != nullptr; }

void ResolvedPath(const char* path, char* resolved, size_t size) {
    char* real = realpath(path, nullptr);
    // A real path longer than the buffer would name another file once cut.
    bool fits = real != nullptr && std::strlen(real) < size;
    std::snprintf(resolved, size, "%s", fits ? real : path);
    std::free(real);
}

bool PutFileInPlace(const char* from, const char* to) {
    return FileOperationGoesOn(kFileRename) && std::rename(from, to) == 0;
}

bool SyncOpenFile(std::FILE* file) { return FileOperationGoesOn(kFileSync) && fsync(fileno(file)) == 0; }

bool MayWriteOver(const char* path) {
    // As the process is now (its effective user), not as it was started.
    return faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

void KeepPermissions(const char* from, const char* to) {
    struct stat info;
    if (stat(from, &info) == 0) chmod(to, info.st_mode & 07777);
}

bool FileWrittenTime(const char* path, int64_t* seconds) {
    struct stat info;
    if (stat(path, &info) != 0) return false;
    *seconds = static_cast<int64_t>(info.st_mtime);
    return true;
}

std::vector<std::string> FilesInFolder(const char* folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder[0] == '\0' ? "." : folder);
    if (dir == nullptr) return names;
    while (struct dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    closedir(dir);
    return names;
}
