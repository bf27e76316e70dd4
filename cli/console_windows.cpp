// zarbel-gen's output on Windows: wide characters to a console, UTF-8 bytes
// to a file or a pipe.
#include "cli/console.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

#include "text/unicode_text.h"

void WriteConsoleText(std::FILE* stream, const std::string& utf8) {
    HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console; a redirection gets the bytes.
    if (utf8.empty() || handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !GetConsoleMode(handle, &mode)) {
        std::fwrite(utf8.data(), 1, utf8.size(), stream);
        return;
    }
    int size = static_cast<int>(utf8.size());
    int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &wide[0], count);
    // What went out through the C library comes first.
    std::fflush(stream);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

bool UseCp1252Arguments(int argc, char** argv, std::string* refused) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // Split otherwise than the C library did: the arguments stay as given.
    if (wide == nullptr || count != argc) {
        LocalFree(wide);
        return true;
    }
    static std::vector<std::string> kept;
    kept.assign(static_cast<size_t>(argc), std::string());
    bool exact = true;
    for (int i = 1; i < argc && exact; ++i) {
        if (Cp1252OfUtf16(wide[i], Cp1252Fit::kExact, &kept[static_cast<size_t>(i)])) continue;
        exact = false;
        char utf8[4096] = {};
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8, sizeof utf8, nullptr, nullptr);
        *refused = utf8;
    }
    LocalFree(wide);
    if (!exact) return false;
    for (int i = 1; i < argc; ++i) argv[i] = &kept[static_cast<size_t>(i)][0];
    return true;
}

std::string ShownName(const char* name) { return Cp1252ToUtf8(name); }
