// The countdown of file faults, shared by both platforms' file systems and
// the text streams.
#include "seam/file_faults.h"

namespace {

FileFault scheduled = {0, kEveryFileOperation, 0, false};
long counted = 0;
bool failing = false;

}  // namespace

void ScheduleFileFault(const FileFault& fault) {
    scheduled = fault;
    counted = 0;
    failing = false;
}

void ClearFileFault() { ScheduleFileFault({0, kEveryFileOperation, 0, false}); }

long CountedFileOperations() { return counted; }

bool FileOperationGoesOn(FileOperation operation, size_t* bytes) {
    if ((scheduled.counted & operation) == 0) return true;
    ++counted;
    bool fails = failing || (scheduled.nth > 0 && counted == scheduled.nth);
    if (!fails) return true;
    if (bytes != nullptr) {
        // Only the first failing write gets part of its bytes in.
        size_t fit = failing ? 0 : scheduled.bytesThatFit;
        if (fit < *bytes) *bytes = fit;
    }
    failing = scheduled.staysFailing;
    if (!failing) scheduled.nth = 0;
    return false;
}
