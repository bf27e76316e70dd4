// What the fuzz targets share: a silent front end (the null one, and
// messages that go nowhere) and a scratch folder.
#include "tests/fuzz/support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "seam/front_end.h"

void ShowMessage(OwnerWindow, const char*, const char*) {}

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        // In memory where the system has a memory file system: the targets
        // write their files anew for every input.
        std::string templ =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm/zarbel-fuzz-XXXXXX" : "/tmp/zarbel-fuzz-XXXXXX";
        const char* made = mkdtemp(&templ[0]);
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

size_t SplitGeneratorInput(const uint8_t** data, size_t* size) {
    size_t split = 0;
    if (*size >= 2) {
        split = (static_cast<size_t>((*data)[0]) | static_cast<size_t>((*data)[1]) << 8) % (*size - 1);
        *data += 2;
        *size -= 2;
    }
    return split < *size ? split : *size;
}

const GeneratorFiles& WriteGeneratorInputs(const uint8_t* data, size_t size) {
    static const GeneratorFiles files = {ScratchFolder() + "lyrics.txt", ScratchFolder() + "clicks.frm",
                                         ScratchFolder() + "out.sub"};
    size_t split = SplitGeneratorInput(&data, &size);
    WriteScratchFile(files.lyrics, data, split);
    WriteScratchFile(files.clicks, data + split, size - split);
    return files;
}

void ReadScratchFile(const std::string& path, std::string* text) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) std::abort();
    text->clear();
    char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, f)) > 0) text->append(block, got);
    std::fclose(f);
}

bool replayingCorpus = false;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}
