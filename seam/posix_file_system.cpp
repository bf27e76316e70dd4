// The core's file-system routines on POSIX systems (the native build).
#include "seam/file_system.h"
#include "seam/file_faults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

std::FILE* CreateNamedFile(const char* path) {
    int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "w+b");
    if (file == nullptr) close(fd);
    return file;
}

bool NameIsFree(const char* path) {
    struct stat info;
    return lstat(path, &info) != 0 && errno == ENOENT;
}

bool SystemTempFolder(char* folder, size_t size) {
    const char* named = std::getenv("TMPDIR");
    std::string name = named != nullptr && named[0] != '\0' ? named : "/tmp";
    if (name.back() != '/') name += '/';
    if (name.size() >= size) return false;
    std::memcpy(folder, name.c_str(), name.size() + 1);
    return true;
}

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

namespace {

// Where a link to nowhere points: its links followed one by one (a relative
// one from its own folder), up to the first name that is no link.  The name
// as it is when it is no link.
std::string LinkEnd(const char* path) {
    std::string name = path;
    // As many hops as the system follows itself.
    for (int hop = 0; hop < 40; ++hop) {
        char target[4096];
        ssize_t length = readlink(name.c_str(), target, sizeof target - 1);
        if (length < 0) break;
        target[length] = '\0';
        size_t slash = name.rfind('/');
        name = target[0] == '/' || slash == std::string::npos ? std::string(target)
                                                              : name.substr(0, slash + 1) + target;
    }
    return name;
}

}  // namespace

void ResolvedPath(const char* path, char* resolved, size_t size) {
    std::string name;
    if (char* real = realpath(path, nullptr)) {
        name = real;
        std::free(real);
    } else {
        // A link to nowhere names the file it reaches once written: the new
        // version goes there, and the link stays a link.
        std::string end = LinkEnd(path);
        size_t slash = end.rfind('/');
        std::string folder = slash == std::string::npos ? "." : end.substr(0, slash + 1);
        char* realFolder = end != path ? realpath(folder.c_str(), nullptr) : nullptr;
        if (realFolder != nullptr) name = std::string(realFolder) + "/" + end.substr(slash + 1);
        std::free(realFolder);
    }
    // A real path longer than the buffer would name another file once cut.
    bool fits = !name.empty() && name.size() < size;
    std::snprintf(resolved, size, "%s", fits ? name.c_str() : path);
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
