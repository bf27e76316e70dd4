// The core's front end in zarbel-gen: message boxes become lines on standard
// error, in UTF-8; the rest of the seam has nothing to do from a command line.
#include "cli/cli_front_end.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/console.h"
#include "seam/front_end.h"
#include "text/unicode_text.h"

void PrintError(const char* text) { WriteText(stderr, Cp1252ToUtf8(text) + "\n"); }

void PrintFileError(const char* text, const char* path) {
    WriteText(stderr, Cp1252ToUtf8(text) + " '" + path + "'\n");
}

// One line per message box: "caption: text".
void ShowMessage(OwnerWindow, const char* text, const char* caption) {
    WriteText(stderr, Cp1252ToUtf8(caption) + ": " + Cp1252ToUtf8(text) + "\n");
}

// The generator never asks for a file; there is no chooser here.
bool AskLyricsFile(OwnerWindow, char*, size_t) { return false; }
bool AskGenerateSource(OwnerWindow, char*, size_t) { return false; }

// No configuration file: every value is its default, and nothing is kept.
bool ReadIniString(const char*, const char*, const char* fallback, char* dest, size_t size, const char*) {
    if (size == 0) return true;
    std::snprintf(dest, size, "%s", fallback);
    return true;
}

void WriteIniString(const char*, const char*, const char*, const char*) {}

const char* ProcessCommandLine() { return ""; }

bool ProgramFilePath(char*, size_t) { return false; }

[[noreturn]] void ExitProgram(int code) { std::exit(code); }
