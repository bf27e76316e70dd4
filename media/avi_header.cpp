// Folder media/: the RIFF walker and the AVI readers on it: header, key frames, sound.
// AVI headers: a RIFF "AVI " form whose first list, "hdrl", holds the main
// header "avih" and one list "strl" per stream, each with a stream header
// "strh" and a format "strf" (a BITMAPINFOHEADER for video).
#include "media/avi_header.h"

#include <cstdio>
#include <cstring>

#include "media/avi_layout.h"
#include "seam/file_system.h"

namespace {

constexpr size_t kStrfWidth = 4;
constexpr size_t kStrfHeight = 8;
// Choice: a picture side above this is a hostile or broken header, and the
// size is taken as unknown (players refuse such sizes too; an ASS sized by
// it would put its text off any screen).
constexpr int64_t kMaxPictureSide = 32768;

// A side as BITMAPINFOHEADER stores it, signed (only a height may be
// negative: a picture stored top-down); 0 when it is none a picture can have.
uint32_t PictureSide(uint32_t stored, bool height) {
    int64_t side = static_cast<int32_t>(stored);
    if (side < 0 && height) side = -side;
    return side > 0 && side <= kMaxPictureSide ? static_cast<uint32_t>(side) : 0;
}

AviStatus FromLayout(RiffSource* source, AviHeader* header) {
    AviLayout layout;
    ReadAviLayout(source, &layout);
    header->isAvi = layout.isAvi;
    if (!layout.isAvi) return AviStatus::kNotAvi;
    if (!layout.headers) return layout.cut ? AviStatus::kCutShort : AviStatus::kNotAvi;
    if (layout.cut) return AviStatus::kCutShort;
    if (!layout.mainHeader) return AviStatus::kNotAvi;
    header->microsecondsPerFrame = layout.microsecondsPerFrame;
    if (layout.firstVideo < 0) return AviStatus::kNoVideo;
    const AviStream& video = layout.streams[static_cast<size_t>(layout.firstVideo)];
    header->hasVideo = true;
    for (const AviStream& stream : layout.streams)
        if (stream.hasHeader && std::memcmp(stream.type, "auds", 4) == 0) header->hasSound = true;
    header->scale = video.scale;
    header->rate = video.rate;
    if (video.formatSize >= kStrfHeight + 4) {
        header->width = PictureSide(Le32(video.format + kStrfWidth), false);
        header->height = PictureSide(Le32(video.format + kStrfHeight), true);
    }
    // A video format without a usable size: the main header's.
    if (header->width == 0 || header->height == 0) {
        header->width = PictureSide(layout.width, false);
        header->height = PictureSide(layout.height, true);
    }
    if (header->width == 0 || header->height == 0) header->width = header->height = 0;
    if (header->rate == 0 || header->scale == 0) return AviStatus::kNoRate;
    return AviStatus::kRead;
}

}  // namespace

AviStatus ParseAviHeader(const unsigned char* bytes, size_t size, AviHeader* header) {
    std::memset(header, 0, sizeof *header);
    if (size < 12) {
        // The start of "RIFF": a file cut inside its first bytes.
        bool riffStart = size > 0 && std::memcmp(bytes, "RIFF", size < 4 ? size : 4) == 0;
        return riffStart ? AviStatus::kCutShort : AviStatus::kNotAvi;
    }
    RiffBytes source(bytes, size);
    return FromLayout(&source, header);
}

AviStatus ReadAviHeader(const char* path, AviHeader* header) {
    std::memset(header, 0, sizeof *header);
    FILE* file = OpenNamedFile(path, "rb");
    if (file == nullptr) return AviStatus::kUnreadable;
    // The whole header list is read, however long: only its chunks are.
    RiffFile source(file);
    unsigned char start[12];
    std::rewind(file);
    size_t got = std::fread(start, 1, sizeof start, file);
    AviStatus status = AviStatus::kUnreadable;
    if (!source.Failed() && std::ferror(file) == 0) {
        status = got < sizeof start ? ParseAviHeader(start, got, header) : FromLayout(&source, header);
        if (source.Failed()) status = AviStatus::kUnreadable;
    }
    std::fclose(file);
    return status;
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
