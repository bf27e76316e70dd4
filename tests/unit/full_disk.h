// A disk that fills up, byte for byte, through the file-system seam's fault
// countdown: the file at path may grow to room bytes, and every write past
// that is cut short or refused until the disk has room again.
#pragma once

#include <sys/stat.h>

#include <string>

#include "seam/file_faults.h"

inline void LimitFileSize(const std::string& path, long long room) {
    struct stat info;
    long long size = stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
    ScheduleFileFault({0, kFileWrite, room > size ? room - size : 0});
}

inline void Unlimit() { ClearFileFault(); }
