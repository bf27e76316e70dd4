// The seam with nothing behind it, for the programs that run the core
// without a window (zarbel-gen, the benchmarks, the fuzz targets): no
// chooser, no configuration file, no command line.  Each of them says itself
// what a message box becomes.
#include <cstdio>
#include <cstdlib>

#include "seam/front_end.h"

bool AskLyricsFile(OwnerWindow, char*, size_t) { return false; }
bool AskGenerateSource(OwnerWindow, char*, size_t) { return false; }

// Every value is its default, and nothing is kept.
bool ReadIniString(const char*, const char*, const char* fallback, char* dest, size_t size, const char*) {
    if (size == 0) return true;
    std::snprintf(dest, size, "%s", fallback);
    return true;
}

void WriteIniString(const char*, const char*, const char*, const char*) {}

const char* ProcessCommandLine() { return ""; }

bool ProgramFilePath(char*, size_t) { return false; }

[[noreturn]] void ExitProgram(int code) { std::exit(code); }
