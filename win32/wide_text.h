// The program's 8-bit text is cp1252 whatever the system's code page: these
// turn it into the UTF-16 of the wide-character functions and back.  Every
// name that comes from the system (a chooser, a dialog, the command line,
// the configuration file) becomes a program path through NameFromWide only.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

std::wstring Widen(const char* text);
std::wstring Widen(const char* text, size_t count);

enum class NameCheck { kExact, kNotCp1252, kTooLong };
// Writes the name as cp1252 into name (size bytes with the terminator) when
// every character has its own byte and it fits; otherwise name is left as
// it was and the reason is returned.
NameCheck NameFromWide(const wchar_t* wide, char* name, size_t size);

// The message for a refused name: kTextNameNotCp1252 or kTextPathTooLong.
const char* RefusalText(NameCheck check);

// MessageBoxW with MB_OK, for cp1252 texts.
void ShowMessageBox(HWND owner, const char* text, const char* caption);
