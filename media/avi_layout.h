// The layout of an AVI file as the readers of its header, key frames and
// sound all see it: the main header, the streams in the order of their
// stream lists, and where the index is.
#pragma once

#include <cstdint>
#include <vector>

#include "media/riff.h"

// The bytes of a stream's format ("strf") kept: a BITMAPINFOHEADER or a
// WAVEFORMATEX without its extra bytes.
constexpr uint32_t kAviFormatBytes = 40;

struct AviStream {
    bool hasHeader;  // its "strh" was read
    char type[4];    // "vids", "auds", ...
    uint32_t scale;
    uint32_t rate;
    uint32_t formatSize;  // of the bytes kept in format
    unsigned char format[kAviFormatBytes];
};

struct AviLayout {
    bool isAvi;      // a RIFF "AVI " form
    bool headers;    // its header list "hdrl" was found
    bool mainHeader; // with its main header "avih"
    bool cut;        // the file ends inside the lists read
    uint32_t microsecondsPerFrame, width, height;  // from "avih"
    // Streams are numbered by the order of their "strl" lists, whatever
    // comes first inside each list.
    std::vector<AviStream> streams;
    // The first video stream: the first stream list whose "strh", wherever
    // it sits in the list (after a JUNK chunk too), says "vids"; -1 for none.
    int firstVideo;
    bool hasIndex;   // an "idx1" after the header list
    RiffChunk index;
};

// Reads the lists of the first RIFF form.  Every size is bounded by the
// form's own and by what is left of the source.
void ReadAviLayout(RiffSource* source, AviLayout* layout);

// Calls see(chunk) for each data chunk of the "movi" lists, in file order,
// through "rec " lists and on into the extension forms ("RIFF" "AVIX") that
// follow the first.  False when the file is cut inside them.
template <typename See>
bool WalkAviData(RiffSource* source, See see);

// ---

bool AviDataLists(RiffSource* source, std::vector<RiffChunk>* lists);

template <typename See>
bool WalkAviData(RiffSource* source, See see) {
    std::vector<RiffChunk> lists;
    bool whole = AviDataLists(source, &lists);
    // A depth-first walk with an explicit stack of the "rec " lists open.
    for (const RiffChunk& movi : lists) {
        std::vector<RiffWalk> open{WalkInside(source, movi)};
        open.back().clamp = true;
        while (!open.empty()) {
            RiffChunk c;
            if (!open.back().Next(&c)) {
                if (open.back().cut) whole = false;
                open.pop_back();
                continue;
            }
            if (IsList(source, c, "rec ")) {
                // Lists nest no deeper than a few levels in any writer.
                if (open.size() < 8) {
                    open.push_back(WalkInside(source, c));
                    open.back().clamp = true;
                }
            } else if (!IsChunk(c, "LIST") && !IsChunk(c, "JUNK")) {
                see(c);
            }
        }
    }
    return whole;
}
