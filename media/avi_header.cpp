// Folder media/: the AVI readers: the header and the key frames.
// AVI headers: a RIFF "AVI " form whose first list, "hdrl", holds the main
// header "avih" and one list "strl" per stream, each with a stream header
// "strh" and a format "strf" (a BITMAPINFOHEADER for video).
#include "media/avi_header.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "seam/file_system.h"

namespace {

// The headers come first in the file; real ones take a few kilobytes.
constexpr size_t kHeaderLimit = 1 << 20;

// The fields read, by their offsets in the chunk's data.
constexpr size_t kAvihFrameTime = 0;
constexpr size_t kAvihWidth = 32;
constexpr size_t kAvihHeight = 36;
constexpr size_t kStrhType = 0;
constexpr size_t kStrhScale = 20;
constexpr size_t kStrhRate = 24;
constexpr size_t kStrfWidth = 4;
constexpr size_t kStrfHeight = 8;

uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// A picture height as BITMAPINFOHEADER stores it: negative for top-down.
uint32_t PictureHeight(uint32_t stored) {
    int64_t height = static_cast<int32_t>(stored);
    return static_cast<uint32_t>(height < 0 ? -height : height);
}

// A chunk: a four-letter id, a 32-bit size, its data, a pad byte to an even size.
struct Chunk {
    const unsigned char* id;
    const unsigned char* data;
    size_t size;
};

// Walks the chunks of [at, end).  Next() is false at the end; cut is set when
// a chunk header or a chunk's data goes past end.
struct ChunkWalk {
    const unsigned char* at;
    const unsigned char* end;
    bool cut = false;

    bool Next(Chunk* chunk) {
        size_t left = static_cast<size_t>(end - at);
        if (left == 0) return false;
        if (left < 8) {
            cut = true;
            return false;
        }
        chunk->id = at;
        chunk->size = Le32(at + 4);
        chunk->data = at + 8;
        if (chunk->size > left - 8) {
            cut = true;
            return false;
        }
        size_t step = 8 + chunk->size + (chunk->size & 1);
        at = step < left ? at + step : end;
        return true;
    }
};

bool Is(const unsigned char* id, const char* name) { return std::memcmp(id, name, 4) == 0; }

bool IsList(const Chunk& c, const char* type) { return Is(c.id, "LIST") && c.size >= 4 && Is(c.data, type); }

// One stream list: its header, and for the first video stream its format.
// False when it is cut short.
bool ReadStream(const Chunk& list, AviHeader* header, bool* videoDone) {
    ChunkWalk walk{list.data + 4, list.data + list.size};
    Chunk c;
    bool video = false;
    while (walk.Next(&c)) {
        if (Is(c.id, "strh") && c.size >= kStrhRate + 4 && Is(c.data + kStrhType, "vids")) {
            video = true;
            header->hasVideo = true;
            header->scale = Le32(c.data + kStrhScale);
            header->rate = Le32(c.data + kStrhRate);
        } else if (video && Is(c.id, "strf") && c.size >= kStrfHeight + 4) {
            header->width = Le32(c.data + kStrfWidth);
            header->height = PictureHeight(Le32(c.data + kStrfHeight));
        }
    }
    if (video) *videoDone = true;
    return !walk.cut;
}

}  // namespace

AviStatus ParseAviHeader(const unsigned char* bytes, size_t size, AviHeader* header) {
    std::memset(header, 0, sizeof *header);
    if (size < 12) {
        // The start of "RIFF": a file cut inside its first bytes.
        bool riffStart = size > 0 && std::memcmp(bytes, "RIFF", size < 4 ? size : 4) == 0;
        return riffStart ? AviStatus::kCutShort : AviStatus::kNotAvi;
    }
    if (!Is(bytes, "RIFF") || !Is(bytes + 8, "AVI ")) return AviStatus::kNotAvi;
    header->isAvi = true;

    // The form's own size bounds its chunks too, where it is the smaller.
    size_t formEnd = 8 + static_cast<size_t>(Le32(bytes + 4));
    ChunkWalk top{bytes + 12, bytes + (formEnd < size && formEnd >= 12 ? formEnd : size)};
    Chunk hdrl;
    bool found = false;
    while (!found && top.Next(&hdrl)) found = IsList(hdrl, "hdrl");
    // Without its header list, an AVI that ends before its form's end was cut.
    if (!found) return top.cut || formEnd > size ? AviStatus::kCutShort : AviStatus::kNotAvi;

    ChunkWalk walk{hdrl.data + 4, hdrl.data + hdrl.size};
    Chunk c;
    bool avih = false, videoDone = false, cut = false;
    uint32_t mainWidth = 0, mainHeight = 0;
    while (walk.Next(&c)) {
        if (Is(c.id, "avih") && c.size >= kAvihHeight + 4) {
            avih = true;
            header->microsecondsPerFrame = Le32(c.data + kAvihFrameTime);
            mainWidth = Le32(c.data + kAvihWidth);
            mainHeight = Le32(c.data + kAvihHeight);
        } else if (!videoDone && IsList(c, "strl")) {
            if (!ReadStream(c, header, &videoDone)) cut = true;
        }
    }
    if (walk.cut || cut) return AviStatus::kCutShort;
    if (!avih) return AviStatus::kNotAvi;
    if (!header->hasVideo) return AviStatus::kNoVideo;
    // A video format without a size: the main header's.
    if (header->width == 0 || header->height == 0) {
        header->width = mainWidth;
        header->height = mainHeight;
    }
    if (header->rate == 0 || header->scale == 0) return AviStatus::kNoRate;
    return AviStatus::kRead;
}

AviStatus ReadAviHeader(const char* path, AviHeader* header) {
    std::memset(header, 0, sizeof *header);
    FILE* file = OpenNamedFile(path, "rb");
    if (file == nullptr) return AviStatus::kUnreadable;
    std::vector<unsigned char> bytes(kHeaderLimit);
    size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return AviStatus::kUnreadable;
    return ParseAviHeader(bytes.data(), size, header);
}

const char* AviStatusText(AviStatus status) {
    switch (status) {
    case AviStatus::kRead:
        return "read";
    case AviStatus::kUnreadable:
        return "cannot be read";
    case AviStatus::kNotAvi:
        return "is not an AVI file";
    case AviStatus::kCutShort:
        return "is cut short inside its headers";
    case AviStatus::kNoVideo:
        return "has no video stream";
    case AviStatus::kNoRate:
        return "gives no frame rate";
    }
    return "cannot be read";
}
