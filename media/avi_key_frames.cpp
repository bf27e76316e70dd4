// Reading the key frames of an AVI file from its index.
#include "media/avi_key_frames.h"

#include <algorithm>
#include <cstring>

#include "media/avi_layout.h"

namespace {

constexpr uint32_t kKeyFrameFlag = 0x10;  // AVIIF_KEYFRAME
constexpr size_t kIndexEntrySize = 16;    // chunk id, flags, offset, size
// Index entries read at a time.
constexpr size_t kEntriesPerRead = 256;

// The stream's data chunks in the index, "NNdb" or "NNdc", numbered as its
// frames; the key frames go into keys.  False when none is there.
bool ReadIndex(RiffSource* source, const RiffChunk& index, int stream, std::vector<int32_t>* keys) {
    char prefix[2] = {static_cast<char>('0' + stream / 10), static_cast<char>('0' + stream % 10)};
    unsigned char entries[kEntriesPerRead * kIndexEntrySize];
    size_t count = index.size / kIndexEntrySize;
    int32_t frame = 0;
    for (size_t done = 0; done < count;) {
        size_t now = std::min(kEntriesPerRead, count - done);
        if (!source->ReadAt(index.data + done * kIndexEntrySize, entries, now * kIndexEntrySize)) return false;
        for (size_t i = 0; i < now; ++i) {
            const unsigned char* e = entries + i * kIndexEntrySize;
            if (std::memcmp(e, prefix, 2) != 0 || e[2] != 'd' || (e[3] != 'b' && e[3] != 'c')) continue;
            if (Le32(e + 4) & kKeyFrameFlag) keys->push_back(frame);
            if (frame == INT32_MAX) return true;
            ++frame;
        }
        done += now;
    }
    return frame > 0;
}

}  // namespace

bool ReadAviKeyFrames(std::FILE* file, std::vector<int32_t>* keys) {
    keys->clear();
    RiffFile source(file);
    AviLayout layout;
    ReadAviLayout(&source, &layout);
    if (layout.isAvi && layout.headers && !layout.cut && layout.firstVideo >= 0 && layout.hasIndex &&
        ReadIndex(&source, layout.index, layout.firstVideo, keys))
        return true;
    keys->clear();
    return false;
}

int32_t KeyFrameAtOrBefore(const std::vector<int32_t>& keys, int32_t frame) {
    auto after = std::upper_bound(keys.begin(), keys.end(), frame);
    return after == keys.begin() ? frame : *(after - 1);
}
