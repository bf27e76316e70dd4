// The core's front end in the Windows program: message boxes, the profile
// functions, the command line and the end of the process.
#include <windows.h>

#include <cstdlib>

#include "core/front_end.h"

void ShowMessage(OwnerWindow owner, const char* text, const char* caption) {
    MessageBoxA(static_cast<HWND>(owner), text, caption, MB_OK);
}

void ReadIniString(const char* section, const char* key, const char* fallback,
                   char* dest, size_t size, const char* file) {
    GetPrivateProfileStringA(section, key, fallback, dest, static_cast<DWORD>(size), file);
}

void WriteIniString(const char* section, const char* key, const char* value,
                    const char* file) {
    WritePrivateProfileStringA(section, key, value, file);
}

const char* ProcessCommandLine() {
    return GetCommandLineA();
}

bool ProgramFilePath(char* path, size_t size) {
    DWORD length = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(size));
    // A full buffer means the path was cut.
    return length != 0 && length < size;
}

[[noreturn]] void ExitProgram(int code) {
    std::exit(code);
}
