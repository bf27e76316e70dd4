// Reading the key frames of an AVI file from its index.
#include "media/avi_key_frames.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kKeyFrameFlag = 0x10;  // AVIIF_KEYFRAME
constexpr size_t kIndexEntrySize = 16;    // chunk id, flags, offset, size
// Index entries read at a time.
constexpr size_t kEntriesPerRead = 256;

uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadAt(std::FILE* file, long offset, void* buffer, size_t size) {
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(buffer, 1, size, file) == size;
}

// A chunk: its four-character id, where its data starts and how long it is.
struct Chunk {
    char id[4];
    long data;
    long size;
};

// The chunk at offset, if its header and data lie before end.
bool ReadChunk(std::FILE* file, long offset, long end, Chunk* chunk) {
    unsigned char header[8];
    if (end - offset < 8 || !ReadAt(file, offset, header, sizeof header)) return false;
    std::memcpy(chunk->id, header, 4);
    chunk->data = offset + 8;
    uint32_t size = Le32(header + 4);
    if (size > static_cast<unsigned long>(end - chunk->data)) return false;
    chunk->size = static_cast<long>(size);
    return true;
}

// The next chunk after this one: data padded to an even length.
long After(const Chunk& chunk) { return chunk.data + chunk.size + (chunk.size & 1); }

bool IsList(const Chunk& chunk, std::FILE* file, const char* type) {
    char listType[4];
    return std::memcmp(chunk.id, "LIST", 4) == 0 && chunk.size >= 4 &&
           ReadAt(file, chunk.data, listType, 4) && std::memcmp(listType, type, 4) == 0;
}

// The number of the first video stream in the header list, or -1: streams
// are numbered in the order of their "strl" lists.
int FirstVideoStream(std::FILE* file, const Chunk& headerList) {
    long end = headerList.data + headerList.size;
    int number = 0;
    Chunk chunk;
    for (long at = headerList.data + 4; ReadChunk(file, at, end, &chunk); at = After(chunk)) {
        if (!IsList(chunk, file, "strl")) continue;
        Chunk inner;
        if (ReadChunk(file, chunk.data + 4, chunk.data + chunk.size, &inner) &&
            std::memcmp(inner.id, "strh", 4) == 0 && inner.size >= 4) {
            char type[4];
            if (ReadAt(file, inner.data, type, 4) && std::memcmp(type, "vids", 4) == 0) return number;
        }
        ++number;
    }
    return -1;
}

// The stream's data chunks in the index, "NNdb" or "NNdc", numbered as its
// frames; the key frames go into keys.  False when none is there.
bool ReadIndex(std::FILE* file, const Chunk& index, int stream, std::vector<int32_t>* keys) {
    char prefix[2] = {static_cast<char>('0' + stream / 10), static_cast<char>('0' + stream % 10)};
    unsigned char entries[kEntriesPerRead * kIndexEntrySize];
    size_t count = static_cast<size_t>(index.size) / kIndexEntrySize;
    int32_t frame = 0;
    if (std::fseek(file, index.data, SEEK_SET) != 0) return false;
    for (size_t done = 0; done < count;) {
        size_t now = std::min(kEntriesPerRead, count - done);
        if (std::fread(entries, kIndexEntrySize, now, file) != now) return false;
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
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    long length = std::ftell(file);
    unsigned char riff[12];
    if (length < 12 || !ReadAt(file, 0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "AVI ", 4) != 0)
        return false;
    // A RIFF size that claims more than the file holds is a cut file: what
    // is there is read.
    long end = std::min(length, 8 + static_cast<long>(std::min<uint32_t>(Le32(riff + 4), 0x7FFFFFF0u)));
    int stream = -1;
    Chunk chunk;
    for (long at = 12; ReadChunk(file, at, end, &chunk); at = After(chunk)) {
        if (stream < 0 && IsList(chunk, file, "hdrl")) {
            stream = FirstVideoStream(file, chunk);
            if (stream < 0 || stream > 99) return false;
        } else if (stream >= 0 && std::memcmp(chunk.id, "idx1", 4) == 0) {
            if (ReadIndex(file, chunk, stream, keys)) return true;
            break;
        }
    }
    keys->clear();
    return false;
}

int32_t KeyFrameAtOrBefore(const std::vector<int32_t>& keys, int32_t frame) {
    auto after = std::upper_bound(keys.begin(), keys.end(), frame);
    return after == keys.begin() ? frame : *(after - 1);
}
