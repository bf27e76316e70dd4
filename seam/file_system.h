// Folder seam/: the bottom layer: what the portable code asks of the platform,
// the texts, the buffer sizes, names of files, the POSIX file system, the null front end.
// What the core asks of the file system beyond the C library: which file a
// name or an open stream reaches, and putting a finished file in place.
//
// Each platform defines these once: seam/posix_file_system.cpp natively,
// win32/win32_file_system.cpp on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A file as the system knows it, whatever name or link reaches it.
struct FileIdentity {
    uint64_t volume;
    uint64_t index;
};

enum class FileKind { kMissing, kRegular, kFolder, kOther };

// fopen with a binary mode.  Every name here is in the program's 8-bit text
// (cp1252), whatever the system's code page: this is where such a name
// meets the file system.
std::FILE* OpenNamedFile(const char* path, const char* binaryMode);
// A new, empty file, for reading and writing: nullptr (errno set) when the
// name is taken by anything at all, a link to nowhere included, so that
// nothing the user made is followed or written over.
std::FILE* CreateNamedFile(const char* path);
// Whether the name is free: nothing has it, not even a link to nowhere.
bool NameIsFree(const char* path);
// The system's folder for temporary files, ending with its separator;
// false when it has none or it does not fit.
bool SystemTempFolder(char* folder, size_t size);
// remove() for such a name.
bool RemoveNamedFile(const char* path);
// What the name reaches now (links followed), without opening it.
FileKind KindOfFile(const char* path);
// The identity of the file the name reaches; false when there is none.  The
// caller keeps device names away: on some systems looking opens them.
bool IdentifyPath(const char* path, FileIdentity* identity);
// The identity of the file an open stream is on.
bool IdentifyOpenFile(std::FILE* file, FileIdentity* identity);
// The process's current folder, as the system writes it; false when it does
// not fit.
bool CurrentFolder(char* folder, size_t size);
// The name of the file itself that the name reaches through links (its
// real path); the name as it is when it reaches nothing, cannot be told, or
// does not fit.
void ResolvedPath(const char* path, char* resolved, size_t size);
// Renames from onto to, replacing to when it exists; false (and both files
// as they were) when the system refuses.
bool PutFileInPlace(const char* from, const char* to);
// Writes what the system still holds of the open file out to the disk, so
// that a rename that follows never puts a file in place that a crash or a
// power cut would leave empty; false when the disk refuses it.
bool SyncOpenFile(std::FILE* file);
// Whether the existing file at path may be written over: false for a file
// made read-only (a missing file may be made).
bool MayWriteOver(const char* path);
// Gives the file at to the access rights of the file at from, when there is
// one: a new version keeps who may read and write the old.
void KeepPermissions(const char* from, const char* to);

// When the file at path was last written, in seconds since 1970 (UTC);
// false when there is no such file.
bool FileWrittenTime(const char* path, int64_t* seconds);
// The names (last parts only) of the files in the folder; "" is the current
// folder.  Names the program's 8-bit text cannot hold are left out.
std::vector<std::string> FilesInFolder(const char* folder);

inline bool SameIdentity(const FileIdentity& a, const FileIdentity& b) {
    return a.volume == b.volume && a.index == b.index;
}
