// One walker over RIFF files: chunks of a four-letter id, a 32-bit size and
// their data padded to an even length, read from memory or from a file, every
// size bounded by what is left of its list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

uint16_t Le16(const unsigned char* p);
uint32_t Le32(const unsigned char* p);

// Where the bytes come from: a block in memory or an open file.
class RiffSource {
public:
    virtual ~RiffSource() = default;
    virtual uint64_t Size() const = 0;
    // Exactly size bytes at offset, or false.
    virtual bool ReadAt(uint64_t offset, void* buffer, size_t size) = 0;
};

class RiffBytes : public RiffSource {
public:
    RiffBytes(const unsigned char* bytes, size_t size) : bytes_(bytes), size_(size) {}
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* buffer, size_t size) override;

private:
    const unsigned char* bytes_;
    size_t size_;
};

// The file is left open; reads move its position.  64-bit offsets, so that
// a sound track past 2 GB is read on Windows too.
class RiffFile : public RiffSource {
public:
    explicit RiffFile(std::FILE* file);
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* buffer, size_t size) override;
    bool Failed() const { return failed_; }

private:
    std::FILE* file_;
    uint64_t size_ = 0;
    bool failed_ = false;
};

struct RiffChunk {
    char id[4];
    uint64_t data;  // offset of its data in the source
    uint32_t size;  // of its data, without the pad byte
};

// The chunks of [at, end).  Next() is false at the end; cut is set when a
// chunk's header or data goes past end or cannot be read.
struct RiffWalk {
    RiffSource* source;
    uint64_t at;
    uint64_t end;
    bool cut = false;
    // Set, a chunk that goes past end is given up to end (and cut is set):
    // the data of a file cut short is read as far as it goes.
    bool clamp = false;

    bool Next(RiffChunk* chunk);
};

bool IsChunk(const RiffChunk& chunk, const char* id);
// A "LIST" (or any list-like id given) chunk whose type is type.
bool IsList(RiffSource* source, const RiffChunk& chunk, const char* type, const char* listId = "LIST");
// The chunks inside a list, after its four-letter type.
RiffWalk WalkInside(RiffSource* source, const RiffChunk& list);
