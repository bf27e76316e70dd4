// File operations that fail on purpose, as a full or failing disk makes them
// fail: a countdown in the file-system seam, so that a test can make the Nth
// write, flush, sync, rename or close from now fail and look at what is left
// on disk.  Nothing is scheduled in the program, so every operation goes on.
#pragma once

#include <cstddef>

enum FileOperation : unsigned {
    kFileWrite = 1,
    kFileFlush = 2,
    kFileSync = 4,
    kFileRename = 8,
    kFileClose = 16,
    kEveryFileOperation = 31,
};

struct FileFault {
    // The countdown: the nth counted operation from now fails (1: the next);
    // 0 schedules nothing.
    long nth;
    // The kinds that count (FileOperation bits); the others go on untouched.
    unsigned counted;
    // A write that fails first puts this many of its bytes in, as a disk that
    // fills up in the middle of it does.
    size_t bytesThatFit;
    // After the first failure every counted operation fails too, until the
    // fault is cleared: a full disk stays full.
    bool staysFailing;
};

void ScheduleFileFault(const FileFault& fault);
void ClearFileFault();
// The counted operations seen since the fault was scheduled or cleared,
// failing or not: a test runs once to learn how many there are.
long CountedFileOperations();

// Called by the seam before each operation: false when this one is to fail.
// For a write, *bytes is what may still go in (left as it is when it goes on).
bool FileOperationGoesOn(FileOperation operation, size_t* bytes = nullptr);
