// Looks for a video stream header in the first bytes of an AVI file, where
// the stream headers ("hdrl") always lie.
#include "ui/wine_avi_check.h"

#include <windows.h>

#include <cstring>

namespace {

// The header list comes first in an AVI file; its stream headers fit in this.
constexpr DWORD kHeaderBytes = 64 * 1024;
char header[kHeaderBytes];

}  // namespace

bool IsAviWithoutPictures(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD count = 0;
    BOOL read = ReadFile(file, header, kHeaderBytes, &count, nullptr);
    CloseHandle(file);
    // Anything that is not a RIFF AVI file is left to the pane, which refuses it.
    if (!read || count < 12 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "AVI ", 4) != 0)
        return false;
    // A stream header chunk: "strh", its 4-byte size, then the stream type.
    for (DWORD i = 12; i + 12 <= count; ++i) {
        if (std::memcmp(header + i, "strh", 4) == 0 && std::memcmp(header + i + 8, "vids", 4) == 0) return false;
    }
    return true;
}
