// An AVI file's lists read once, for every reader of the file.
#include "media/avi_layout.h"

#include <cstring>

namespace {

// The fields read, by their offsets in the chunk's data.
constexpr size_t kAvihFrameTime = 0;
constexpr size_t kAvihWidth = 32;
constexpr size_t kAvihHeight = 36;
constexpr size_t kStrhType = 0;
constexpr size_t kStrhScale = 20;
constexpr size_t kStrhRate = 24;
// Stream numbers are two digits in the data chunks' ids.
constexpr size_t kMaxStreams = 100;

// The end of the first form: its own size, where the source holds that much.
uint64_t FormEnd(RiffSource* source, const unsigned char riff[12]) {
    uint64_t formEnd = 8 + static_cast<uint64_t>(Le32(riff + 4));
    return formEnd < source->Size() ? formEnd : source->Size();
}

bool ReadAviStart(RiffSource* source, unsigned char riff[12]) {
    return source->ReadAt(0, riff, 12) && std::memcmp(riff, "RIFF", 4) == 0 &&
           std::memcmp(riff + 8, "AVI ", 4) == 0;
}

// One stream list; false when it is cut inside.
bool ReadStream(RiffSource* source, const RiffChunk& list, AviStream* stream) {
    std::memset(stream, 0, sizeof *stream);
    RiffWalk walk = WalkInside(source, list);
    RiffChunk c;
    unsigned char strh[kStrhRate + 4];
    while (walk.Next(&c)) {
        if (IsChunk(c, "strh") && !stream->hasHeader && c.size >= sizeof strh &&
            source->ReadAt(c.data, strh, sizeof strh)) {
            stream->hasHeader = true;
            std::memcpy(stream->type, strh + kStrhType, 4);
            stream->scale = Le32(strh + kStrhScale);
            stream->rate = Le32(strh + kStrhRate);
        } else if (IsChunk(c, "strf") && stream->formatSize == 0) {
            uint32_t n = c.size < kAviFormatBytes ? c.size : kAviFormatBytes;
            if (source->ReadAt(c.data, stream->format, n)) stream->formatSize = n;
        }
    }
    return !walk.cut;
}

void ReadHeaderList(RiffSource* source, const RiffChunk& hdrl, AviLayout* layout) {
    RiffWalk walk = WalkInside(source, hdrl);
    RiffChunk c;
    unsigned char avih[kAvihHeight + 4];
    while (walk.Next(&c)) {
        if (IsChunk(c, "avih") && c.size >= sizeof avih && source->ReadAt(c.data, avih, sizeof avih)) {
            layout->mainHeader = true;
            layout->microsecondsPerFrame = Le32(avih + kAvihFrameTime);
            layout->width = Le32(avih + kAvihWidth);
            layout->height = Le32(avih + kAvihHeight);
        } else if (IsList(source, c, "strl") && layout->streams.size() < kMaxStreams) {
            AviStream stream;
            bool whole = ReadStream(source, c, &stream);
            // Past the first video stream, a damaged list of another stream
            // is that stream's fault only.
            if (!whole && layout->firstVideo < 0) layout->cut = true;
            if (layout->firstVideo < 0 && stream.hasHeader && std::memcmp(stream.type, "vids", 4) == 0)
                layout->firstVideo = static_cast<int>(layout->streams.size());
            layout->streams.push_back(stream);
        }
    }
    if (walk.cut) layout->cut = true;
}

}  // namespace

void ReadAviLayout(RiffSource* source, AviLayout* layout) {
    layout->isAvi = layout->headers = layout->mainHeader = layout->cut = layout->hasIndex = false;
    layout->microsecondsPerFrame = layout->width = layout->height = 0;
    layout->streams.clear();
    layout->firstVideo = -1;
    unsigned char riff[12];
    if (!ReadAviStart(source, riff)) return;
    layout->isAvi = true;
    uint64_t end = FormEnd(source, riff);
    if (end < 12) end = source->Size();
    RiffWalk top{source, 12, end};
    RiffChunk c;
    while (top.Next(&c)) {
        if (!layout->headers && IsList(source, c, "hdrl")) {
            layout->headers = true;
            ReadHeaderList(source, c, layout);
        } else if (layout->headers && !layout->hasIndex && IsChunk(c, "idx1")) {
            layout->hasIndex = true;
            layout->index = c;
        }
    }
    // Without its header list, a form that claims more than the file holds
    // was cut; after it, a cut is the later readers' business.
    if (!layout->headers && (top.cut || 8 + static_cast<uint64_t>(Le32(riff + 4)) > source->Size()))
        layout->cut = true;
}

bool AviDataLists(RiffSource* source, std::vector<RiffChunk>* lists) {
    unsigned char riff[12];
    if (!ReadAviStart(source, riff)) return false;
    // The first form, then each "RIFF" "AVIX" form after it.
    RiffWalk forms{source, 0, source->Size()};
    forms.clamp = true;
    RiffChunk form;
    bool first = true;
    while (forms.Next(&form)) {
        if (!IsList(source, form, first ? "AVI " : "AVIX", "RIFF")) continue;
        first = false;
        RiffWalk walk = WalkInside(source, form);
        walk.clamp = true;
        RiffChunk c;
        while (walk.Next(&c))
            if (IsList(source, c, "movi")) lists->push_back(c);
        if (walk.cut) forms.cut = true;
    }
    return !forms.cut;
}
