// The core's front end in zarbel-gen: message boxes become lines on standard
// error, in UTF-8; the rest of the seam has nothing to do from a command line.
#include "cli/cli_front_end.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/cp1252.h"
#include "core/front_end.h"

namespace {

void AppendUtf8(std::string* out, unsigned code) {
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (code >> 6)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (code >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

std::string Cp1252ToUtf8(const char* text) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        AppendUtf8(&out, UnicodeOfCp1252(*p));
    }
    return out;
}

void PrintError(const char* text) {
    std::fprintf(stderr, "%s\n", Cp1252ToUtf8(text).c_str());
}

void PrintFileError(const char* text, const char* path) {
    std::fprintf(stderr, "%s '%s'\n", Cp1252ToUtf8(text).c_str(), path);
}

// One line per message box: "caption: text".
void ShowMessage(OwnerWindow, const char* text, const char* caption) {
    std::string line = Cp1252ToUtf8(caption) + ": " + Cp1252ToUtf8(text);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The generator never asks for a file; there is no chooser here.
bool AskLyricsFile(OwnerWindow, char*, size_t) { return false; }
bool AskGenerateSource(OwnerWindow, char*, size_t) { return false; }

// No configuration file: every value is its default, and nothing is kept.
bool ReadIniString(const char*, const char*, const char* fallback, char* dest, size_t size,
                   const char*) {
    if (size == 0) return true;
    std::snprintf(dest, size, "%s", fallback);
    return true;
}

void WriteIniString(const char*, const char*, const char*, const char*) {}

const char* ProcessCommandLine() { return ""; }

bool ProgramFilePath(char*, size_t) { return false; }

[[noreturn]] void ExitProgram(int code) { std::exit(code); }
