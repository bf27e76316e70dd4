// What the fuzz targets share: a silent front end and a scratch folder.
#include "tests/fuzz/support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/front_end.h"

void ShowMessage(OwnerWindow, const char*, const char*) {}
bool AskLyricsFile(OwnerWindow, char*, size_t) { return false; }
bool ReadProfileString(const char*, const char*, const char* fallback, char* dest, size_t size,
                       const char*) {
    std::snprintf(dest, size, "%s", fallback);
    return true;
}
void WriteProfileString(const char*, const char*, const char*, const char*) {}
const char* ProcessCommandLine() { return ""; }
bool ProgramFilePath(char*, size_t) { return false; }
std::FILE* OpenNamedFile(const char* path, const char* binaryMode) { return std::fopen(path, binaryMode); }
[[noreturn]] void ExitProgram(int code) { std::exit(code); }

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        char templ[] = "/tmp/zarbel-fuzz-XXXXXX";
        const char* made = mkdtemp(templ);
        if (made == nullptr) std::abort();
        static std::string made_folder = made;
        // The folder goes with the process.
        std::atexit([] { std::filesystem::remove_all(made_folder); });
        return made_folder + "/";
    }();
    return folder;
}

void WriteScratchFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}
