// The core's file-system routines on Windows: file identity is the volume
// serial number and the file index, which links and other spellings share.
// Names are cp1252 whatever the system's code page, so the wide-character
// functions take them.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "seam/file_system.h"
#include "seam/file_faults.h"
#include "seam/path_names.h"
#include "win32/wide_text.h"

namespace {

bool IdentityOfHandle(HANDLE handle, FileIdentity* identity) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return false;
    identity->volume = info.dwVolumeSerialNumber;
    identity->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

}  // namespace

std::FILE* OpenNamedFile(const char* path, const char* binaryMode) {
    return _wfopen(Widen(path).c_str(), Widen(binaryMode).c_str());
}

std::FILE* CreateNamedFile(const char* path) {
    int fd = _wopen(Widen(path).c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "w+b");
    if (file == nullptr) _close(fd);
    return file;
}

bool NameIsFree(const char* path) {
    return GetFileAttributesW(Widen(path).c_str()) == INVALID_FILE_ATTRIBUTES;
}

bool SystemTempFolder(char* folder, size_t size) {
    wchar_t wide[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH + 1, wide);
    // It ends with '\\'; a folder cp1252 cannot name is none of the program's.
    return length > 0 && length <= MAX_PATH && NameFromWide(wide, folder, size) == NameCheck::kExact;
}

bool RemoveNamedFile(const char* path) { return _wremove(Widen(path).c_str()) == 0; }

FileKind KindOfFile(const char* path) {
    // Devices are behind every folder, whether or not the system's
    // attributes show them: NUL, COM1, LPT1...
    if (IsDeviceName(path, PathStyle::kWindows) || IsNullDevice(path, "", PathStyle::kWindows))
        return FileKind::kOther;
    DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::kMissing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::kFolder;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return FileKind::kOther;
    return FileKind::kRegular;
}

bool IdentifyPath(const char* path, FileIdentity* identity) {
    // No access asked, every sharing allowed: only the file's information is
    // read, and a file another program holds open is looked at all the same.
    HANDLE handle =
        CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool ok = IdentityOfHandle(handle, identity);
    CloseHandle(handle);
    return ok;
}

bool IdentifyOpenFile(std::FILE* file, FileIdentity* identity) {
    intptr_t handle = _get_osfhandle(_fileno(file));
    if (handle == -1) return false;
    return IdentityOfHandle(reinterpret_cast<HANDLE>(handle), identity);
}

bool CurrentFolder(char* folder, size_t size) {
    wchar_t wide[MAX_PATH * 2] = {};
    DWORD length = GetCurrentDirectoryW(MAX_PATH * 2, wide);
    if (length == 0 || length >= MAX_PATH * 2) return false;
    // A folder that cp1252 cannot name is no folder the program's names are in.
    return NameFromWide(wide, folder, size) == NameCheck::kExact;
}

void ResolvedPath(const char* path, char* resolved, size_t size) {
    std::snprintf(resolved, size, "%s", path);
    if (IsDeviceName(path, PathStyle::kWindows)) return;
    HANDLE handle =
        CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    wchar_t wide[1024];
    DWORD length = GetFinalPathNameByHandleW(handle, wide, 1024, FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    if (length == 0 || length >= 1024) return;
    // A final name that cp1252 cannot hold: the name as given stands.
    char final[1024];
    if (NameFromWide(wide, final, sizeof final) != NameCheck::kExact) return;
    // The system writes it as \\?\C:\... or \\?\UNC\server\...
    const char* name = final;
    if (std::strncmp(name, "\\\\?\\UNC\\", 8) == 0) {
        std::snprintf(resolved, size, "\\\\%s", name + 8);
        return;
    }
    if (std::strncmp(name, "\\\\?\\", 4) == 0) name += 4;
    std::snprintf(resolved, size, "%s", name);
}

bool PutFileInPlace(const char* from, const char* to) {
    return FileOperationGoesOn(kFileRename) &&
           MoveFileExW(Widen(from).c_str(), Widen(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool SyncOpenFile(std::FILE* file) {
    if (!FileOperationGoesOn(kFileSync)) return false;
    intptr_t handle = _get_osfhandle(_fileno(file));
    return handle != -1 && FlushFileBuffers(reinterpret_cast<HANDLE>(handle)) != 0;
}

bool MayWriteOver(const char* path) {
    DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY);
}

void KeepPermissions(const char*, const char*) {
    // The new file takes the folder's inherited rights, as the old one did
    // when it was made; a read-only file is never replaced (MayWriteOver).
}

bool FileWrittenTime(const char* path, int64_t* seconds) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return false;
    // 100-ns steps since 1601 to seconds since 1970.
    uint64_t steps = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                     data.ftLastWriteTime.dwLowDateTime;
    *seconds = static_cast<int64_t>(steps / 10000000ULL) - 11644473600LL;
    return true;
}

std::vector<std::string> FilesInFolder(const char* folder) {
    std::vector<std::string> names;
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Widen(pattern.c_str()).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        char name[MAX_PATH * 4];
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (NameFromWide(found.cFileName, name, sizeof name) == NameCheck::kExact) names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}
