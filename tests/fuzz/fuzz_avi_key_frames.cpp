// Arbitrary bytes as an AVI file through the key-frame reader: it must not
// crash or read outside the file, and what it gives must be usable: key
// frames rising, none negative, and every frame's key frame at or before it.
#include <cstdio>
#include <vector>

#include "media/avi_key_frames.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchFolder() + "/video.avi";
    WriteScratchFile(path, data, size);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    Check(file != nullptr, "scratch file not opened");
    static std::vector<int32_t> keys;
    bool read = ReadAviKeyFrames(file, &keys);
    std::fclose(file);
    Check(read || keys.empty(), "keys left after a refused file");
    for (size_t i = 0; i < keys.size(); ++i) {
        Check(keys[i] >= 0, "a negative key frame");
        Check(i == 0 || keys[i] > keys[i - 1], "key frames not rising");
    }
    if (!keys.empty()) {
        int32_t last = keys.back();
        for (int32_t frame : {keys.front(), last, last + 1}) {
            int32_t key = KeyFrameAtOrBefore(keys, frame);
            Check(key <= frame, "a key frame after its frame");
        }
    }
    return 0;
}
