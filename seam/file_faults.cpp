// The countdown of file faults, shared by both platforms' file systems and
// the text streams.
#include "seam/file_faults.h"

namespace {

// Every kind counts even with no fault set, so a plain run can learn how many operations there
// are.
constexpr FileFault kNoFault = {0, kEveryFileOperation, -1};
FileFault scheduled = kNoFault;
long counted = 0;

}  // namespace

void ScheduleFileFault(const FileFault& fault) {
    scheduled = fault;
    counted = 0;
}

void ClearFileFault() { ScheduleFileFault(kNoFault); }

long CountedFileOperations() { return counted; }

bool FileOperationGoesOn(FileOperation operation, size_t* bytes) {
    if ((scheduled.counted & operation) == 0) return true;
    ++counted;
    // The count runs on past nth, so the countdown fails one operation only.
    if (scheduled.nth > 0 && counted == scheduled.nth) {
        if (bytes != nullptr) *bytes = 0;
        return false;
    }
    if (bytes == nullptr || scheduled.room < 0) return true;
    // With room 10, a write of 6 leaves 4, then another of 6 puts in 4 and fails.
    if (static_cast<unsigned long long>(scheduled.room) >= *bytes) {
        scheduled.room -= static_cast<long long>(*bytes);
        return true;
    }
    *bytes = static_cast<size_t>(scheduled.room);
    scheduled.room = 0;
    return false;
}
