// The earlier takes kept beside the click log.
#include "session/kept_logs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "seam/file_system.h"
#include "seam/limits.h"
#include "seam/path_names.h"

namespace {

constexpr size_t kStampLength = 16;  // "-YYYYMMDD-HHMMSS"

// Where the extension of the last part starts (its length when it has none).
size_t ExtensionAt(const std::string& path, size_t lastPartAt) {
    size_t dot = path.rfind('.');
    return dot == std::string::npos || dot <= lastPartAt ? path.size() : dot;
}

bool HoldsARecord(const char* path) {
    std::FILE* file = OpenNamedFile(path, "rb");
    if (file == nullptr) return false;
    bool found = false;
    char buffer[4096];
    size_t got;
    while (!found && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        found = std::memchr(buffer, '\n', got) != nullptr;
    std::fclose(file);
    return found;
}

}  // namespace

std::string KeptLogName(const char* path, int64_t seconds) {
    std::string name = path;
    size_t lastPartAt = static_cast<size_t>(LastPart(path, kPlatformPathStyle) - path);
    size_t extension = ExtensionAt(name, lastPartAt);
    std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local = {};
    if (std::tm* t = std::localtime(&when)) local = *t;
    char stamp[80];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name.insert(extension, stamp);
}

bool IsKeptLogName(const std::string& name, const char* logName) {
    std::string log = logName;
    size_t extension = ExtensionAt(log, 0);
    std::string stem = log.substr(0, extension), ext = log.substr(extension);
    if (name.size() != stem.size() + kStampLength + ext.size()) return false;
    if (name.compare(0, stem.size(), stem) != 0 || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    const char* stamp = name.c_str() + stem.size();
    for (size_t i = 0; i < kStampLength; ++i) {
        bool dash = i == 0 || i == 9;
        if (dash ? stamp[i] != '-' : (stamp[i] < '0' || stamp[i] > '9')) return false;
    }
    return true;
}

bool KeepPreviousClickLog(const char* path) {
    if (KindOfFile(path) != FileKind::kRegular || !HoldsARecord(path)) return false;
    // The file itself, so that a log reached through a link is kept beside
    // its file and the link stays to be written through.
    char real[4 * kPathSize];
    ResolvedPath(path, real, sizeof real);
    int64_t seconds = 0;
    if (!FileWrittenTime(real, &seconds)) seconds = static_cast<int64_t>(std::time(nullptr));
    // Choice: a name already taken (two takes within a second) moves the
    // time on, so that no kept take is written over and the names still sort
    // by age.
    std::string kept = KeptLogName(real, seconds);
    for (int tries = 0; KindOfFile(kept.c_str()) != FileKind::kMissing && tries < 1000; ++tries)
        kept = KeptLogName(real, ++seconds);
    if (KindOfFile(kept.c_str()) != FileKind::kMissing || !PutFileInPlace(real, kept.c_str())) return false;

    const char* lastPart = LastPart(real, kPlatformPathStyle);
    std::string folder(real, static_cast<size_t>(lastPart - real));
    std::vector<std::string> names;
    for (const std::string& name : FilesInFolder(folder.c_str()))
        if (IsKeptLogName(name, lastPart)) names.push_back(name);
    // The stamps are the same length and most significant first: by name is by age.
    std::sort(names.begin(), names.end());
    for (size_t i = 0; i + kKeptLogs < names.size(); ++i) RemoveNamedFile((folder + names[i]).c_str());
    return true;
}
