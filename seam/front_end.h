// What the portable core needs from the program around it.
//
// Each front end (the Windows program, the command-line generator, the unit
// tests) defines these once; the core never includes a platform header.  The
// owner window crosses as an opaque handle; kNoOwner stands for none.
#pragma once

#include <cstddef>

using OwnerWindow = void*;
constexpr OwnerWindow kNoOwner = nullptr;

// A modal box with the text, the caption and an OK button only, no icon.
void ShowMessage(OwnerWindow owner, const char* text, const char* caption);

// Shows the lyrics chooser (filters "Fichier texte (*.txt)" and "Tout fichier
// (*.*)") again and again until a file is picked; writes its full path, at
// most 255 bytes and a terminator, into path.  Returns false only when the
// platform cannot show the chooser at all.
bool AskLyricsFile(OwnerWindow owner, char* path, size_t size);
// The same for the click log to generate from (filter "Tout fichier (*.*)").
bool AskGenerateSource(OwnerWindow owner, char* path, size_t size);

// The platform's initialisation-file functions.  ReadIniString puts the
// value, or the default when the file, section or key is missing, into dest.
// A value that cannot be had exactly (a character the program's 8-bit text
// cannot hold, or more than size-1 bytes) is not used in a degraded form:
// dest gets the default and the result is false.
bool ReadIniString(const char* section, const char* key, const char* fallback, char* dest, size_t size,
                   const char* file);
void WriteIniString(const char* section, const char* key, const char* value, const char* file);

// The process's whole command line, as 8-bit text.  Every character that
// text cannot hold comes as '?', which no Windows path contains.
const char* ProcessCommandLine();
// The full path of the program's own file, '?' as above; false when it
// cannot be had.
bool ProgramFilePath(char* path, size_t size);

// Ends the process with the exit code; pending stream output is written first
// by the core (EndProgram), not here.
[[noreturn]] void ExitProgram(int code);
