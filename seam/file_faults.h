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
    // The countdown: the nth counted operation from now fails (1: the next),
    // a write among them with none of its bytes in; 0 schedules none.
    long nth;
    // The kinds that count (FileOperation bits); the others go on untouched.
    unsigned counted;
    // A disk that fills up: the bytes that counted writes may still put in
    // (-1: no end).  The write that goes past it puts in what fits and
    // fails, and so does every write after it: a full disk stays full.
    long long room;
};

void ScheduleFileFault(const FileFault& fault);
void ClearFileFault();
// The counted operations seen since the fault was scheduled or cleared,
// failing or not: a test runs once to learn how many there are.
long CountedFileOperations();

// Called by the seam before each operation: false when this one is to fail.
// For a write, *bytes is what may still go in (left as it is when it goes on).
bool FileOperationGoesOn(FileOperation operation, size_t* bytes = nullptr);
