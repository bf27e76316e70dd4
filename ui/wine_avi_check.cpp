// Reads what the Wine helpers need from an AVI file's headers ("hdrl"),
// which always lie in its first bytes.
#include "ui/wine_avi_check.h"

#include <windows.h>

#include <cstring>

#include "ui/wide_text.h"

namespace {

// The header list comes first in an AVI file; its stream headers fit in this.
constexpr DWORD kHeaderBytes = 64 * 1024;
char header[kHeaderBytes];

// Reads the start of a RIFF AVI file into the header buffer; its length, or
// 0 when the file is not one.
DWORD ReadAviHeader(const char* path) {
    HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD count = 0;
    BOOL read = ReadFile(file, header, kHeaderBytes, &count, nullptr);
    CloseHandle(file);
    if (!read || count < 12 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "AVI ", 4) != 0)
        return 0;
    return count;
}

}  // namespace

bool IsAviWithoutPictures(const char* path) {
    DWORD count = ReadAviHeader(path);
    // Anything that is not a RIFF AVI file is left to the pane, which refuses it.
    if (count == 0) return false;
    // A stream header chunk: "strh", its 4-byte size, then the stream type.
    for (DWORD i = 12; i + 12 <= count; ++i) {
        if (std::memcmp(header + i, "strh", 4) == 0 && std::memcmp(header + i + 8, "vids", 4) == 0) return false;
    }
    return true;
}

unsigned long AviMicrosecondsPerFrame(const char* path) {
    DWORD count = ReadAviHeader(path);
    // The main header chunk: "avih", its 4-byte size, then the frame time.
    for (DWORD i = 12; i + 12 <= count; ++i) {
        if (std::memcmp(header + i, "avih", 4) == 0) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(header + i + 8);
            return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned long>(p[3]) << 24);
        }
    }
    return 0;
}
