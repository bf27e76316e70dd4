// The core's front end in the Windows program: message boxes, the profile
// functions, the command line and the end of the process.  The
// core's text is cp1252 whatever the system's code page, so everything here
// goes through the wide-character functions.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/unicode_text.h"
#include "seam/front_end.h"
#include "win32/wide_text.h"

namespace {

// UTF-16 as cp1252, '?' for what cp1252 cannot hold (see front_end.h).
std::string NarrowMarked(const wchar_t* wide) {
    std::string text;
    Cp1252OfUtf16(wide, Cp1252Fit::kMarked, &text);
    return text;
}

// A configuration file saved as Unicode holds its characters themselves;
// any other holds 8-bit text, which the profile functions read and write in
// the system's code page.
bool IsUnicodeFile(const std::wstring& file) {
    FILE* f = _wfopen(file.c_str(), L"rb");
    if (f == nullptr) return false;
    unsigned char start[3] = {};
    size_t n = std::fread(start, 1, sizeof start, f);
    std::fclose(f);
    if (n >= 2 && ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF)))
        return true;
    return n == 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF;
}

// A code page of one byte a character turns bytes into characters and back
// unchanged; one of two (Japanese, Chinese, Korean) does not.
bool SystemCodePageIsSingleByte() {
    CPINFO info = {};
    return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
}

bool IsAscii(const wchar_t* wide) {
    for (const wchar_t* p = wide; *p != L'\0'; ++p) {
        if (*p >= 0x80) return false;
    }
    return true;
}

// Under a two-byte code page an 8-bit file cannot hold a name with accents:
// the file becomes Unicode, its text as it was (cp1252, by definition) in
// UTF-16 after a byte-order mark, which the profile functions then keep.
void MakeUnicodeFile(const std::wstring& file) {
    std::string bytes;
    if (FILE* in = _wfopen(file.c_str(), L"rb")) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, n);
        std::fclose(in);
    }
    std::wstring text = L"\xFEFF" + Widen(bytes.c_str(), bytes.size());
    FILE* out = _wfopen(file.c_str(), L"wb");
    if (out == nullptr) return;
    for (wchar_t c : text) {
        unsigned char pair[2] = {static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>(c >> 8)};
        std::fwrite(pair, 1, 2, out);
    }
    std::fclose(out);
}

// Never a value a file holds: marks "no such key" in place of the default,
// which is then put in without conversion.
constexpr wchar_t kMissing[] = L"\xFFFF";

}  // namespace

void ShowMessage(OwnerWindow owner, const char* text, const char* caption) {
    ShowMessageBox(static_cast<HWND>(owner), text, caption);
}

bool ReadIniString(const char* section, const char* key, const char* fallback, char* dest, size_t size,
                   const char* file) {
    std::wstring wideFile = Widen(file);
    // Room beyond the field, so that a value too long for it is seen whole.
    wchar_t value[1024] = {};
    GetPrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), kMissing, value, 1024,
                             wideFile.c_str());
    auto useFallback = [&](bool exact) {
        std::snprintf(dest, size, "%s", fallback);
        return exact;
    };
    if (std::wstring(value) == kMissing) return useFallback(true);
    if (IsUnicodeFile(wideFile))
        return NameFromWide(value, dest, size) == NameCheck::kExact || useFallback(false);

    // 8-bit text, cp1252 by definition: its own bytes, as the system's code
    // page read them.  Under a two-byte code page they are not had back.
    std::string bytes;
    if (SystemCodePageIsSingleByte()) {
        char narrow[1024 * 2] = {};
        BOOL lost = FALSE;
        int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, value, -1, narrow, sizeof narrow, nullptr,
                                    &lost);
        if (n == 0 || lost) return useFallback(false);
        bytes = narrow;
    } else {
        if (!IsAscii(value)) return useFallback(false);
        bytes = NarrowMarked(value);
    }
    if (bytes.size() >= size) return useFallback(false);
    std::snprintf(dest, size, "%s", bytes.c_str());
    return true;
}

void WriteIniString(const char* section, const char* key, const char* value, const char* file) {
    std::wstring wideFile = Widen(file);
    std::wstring wideValue = Widen(value);
    if (!IsUnicodeFile(wideFile)) {
        if (SystemCodePageIsSingleByte()) {
            // Written in the system's code page: the characters that give
            // the cp1252 bytes again, so that the file keeps them.
            wchar_t read[1024] = {};
            if (MultiByteToWideChar(CP_ACP, 0, value, -1, read, 1024) != 0) wideValue = read;
        } else if (!IsAscii(wideValue.c_str())) {
            MakeUnicodeFile(wideFile);
        }
    }
    WritePrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), wideValue.c_str(),
                               wideFile.c_str());
}

const char* ProcessCommandLine() {
    static std::string commandLine;
    commandLine = NarrowMarked(GetCommandLineW());
    return commandLine.c_str();
}

bool ProgramFilePath(char* path, size_t size) {
    wchar_t wide[MAX_PATH * 2] = {};
    DWORD length = GetModuleFileNameW(nullptr, wide, MAX_PATH * 2);
    // A full buffer means the path was cut.
    if (length == 0 || length >= MAX_PATH * 2) return false;
    std::string narrow = NarrowMarked(wide);
    if (narrow.size() >= size) return false;
    std::snprintf(path, size, "%s", narrow.c_str());
    return true;
}

[[noreturn]] void ExitProgram(int code) { std::exit(code); }
