// The RIFF walker and its two sources.
#include "media/riff.h"

#include <cstring>

// Reads little-endian numbers and bounded byte ranges, and steps through chunks with them.
// RiffWalk::Next reads each header through a RiffSource and moves past the chunk; a chunk that
// IsList accepts can be handed to WalkInside for a walk of its own. Failures come back as false,
// with the reason kept aside: cut in the walk, failed_ in the file source.
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool RiffBytes::ReadAt(uint64_t offset, void* buffer, size_t size) {
    // Compared by subtraction, because offset + size could wrap around and pass.
    if (offset > size_ || size > size_ - offset) return false;
    std::memcpy(buffer, bytes_ + offset, size);
    return true;
}

namespace {

bool SeekTo(std::FILE* file, uint64_t offset, int whence) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), whence) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), whence) == 0;
#endif
}

int64_t Tell(std::FILE* file) {
#ifdef _WIN32
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

}  // namespace

RiffFile::RiffFile(std::FILE* file) : file_(file) {
    // The size is taken once, here; if that fails, failed_ makes every later ReadAt return false.
    int64_t size = SeekTo(file, 0, SEEK_END) ? Tell(file) : -1;
    if (size < 0) {
        failed_ = true;
        return;
    }
    size_ = static_cast<uint64_t>(size);
}

bool RiffFile::ReadAt(uint64_t offset, void* buffer, size_t size) {
    if (failed_ || offset > size_ || size > size_ - offset) return false;
    if (!SeekTo(file_, offset, SEEK_SET) || std::fread(buffer, 1, size, file_) != size) {
        // A read error is not the end of the data: say so to whoever asks.
        if (std::ferror(file_)) failed_ = true;
        return false;
    }
    return true;
}

bool RiffWalk::Next(RiffChunk* chunk) {
    if (at >= end) return false;
    uint64_t left = end - at;
    unsigned char header[8];
    // One to seven stray bytes at the end count as a cut too.
    if (left < 8 || !source->ReadAt(at, header, sizeof header)) {
        cut = true;
        return false;
    }
    std::memcpy(chunk->id, header, 4);
    chunk->size = Le32(header + 4);
    chunk->data = at + 8;
    if (chunk->size > left - 8) {
        cut = true;
        if (!clamp) return false;
        chunk->size = static_cast<uint32_t>(left - 8);
    }
    // In 64 bits, as a size near 4 GB plus the header would wrap. A 5-byte chunk takes 8 + 5 + 1 =
    // 14 bytes; if the list ends before the pad byte, the walk stops at end without setting cut.
    uint64_t step = 8 + static_cast<uint64_t>(chunk->size) + (chunk->size & 1);
    at = step < left ? at + step : end;
    return true;
}

bool IsChunk(const RiffChunk& chunk, const char* id) { return std::memcmp(chunk.id, id, 4) == 0; }

bool IsList(RiffSource* source, const RiffChunk& chunk, const char* type, const char* listId) {
    char listType[4];
    return IsChunk(chunk, listId) && chunk.size >= 4 && source->ReadAt(chunk.data, listType, 4) &&
           std::memcmp(listType, type, 4) == 0;
}

RiffWalk WalkInside(RiffSource* source, const RiffChunk& list) {
    // The list's size counts its four-letter type, so the end is measured from data, not from the
    // first chunk.
    return RiffWalk{source, list.data + 4, list.data + list.size};
}
