// A reader of the headers of an AVI file: the frame time of its main
// header, and the first video stream's rate, scale and picture size.
#pragma once

#include <cstddef>
#include <cstdint>

struct AviHeader {
    bool isAvi;                     // a RIFF "AVI " form
    uint32_t microsecondsPerFrame;  // from the main header; 0 when it has none
    bool hasVideo;                  // a video stream ("vids") was found
    bool hasSound;                  // and a sound stream ("auds") beside it
    // The first video stream: rate/scale frames per second, and its picture
    // size (a picture stored top-down, with a negative height, has the same).
    uint32_t rate;
    uint32_t scale;
    uint32_t width;
    uint32_t height;
};

enum class AviStatus {
    kRead,        // every field above is known
    kUnreadable,  // the file cannot be opened or read
    kNotAvi,      // not a RIFF AVI file
    kCutShort,    // the file ends inside its headers
    kNoVideo,     // headers read, no video stream among them
    kNoRate,      // the video stream gives 0 as its rate or its scale
};

// From the first bytes of a file (all of it, or at least its headers).  Every
// chunk is bounded by what is left of the bytes; the header holds what was
// read before a failure.
AviStatus ParseAviHeader(const unsigned char* bytes, size_t size, AviHeader* header);
AviStatus ReadAviHeader(const char* path, AviHeader* header);
// What went wrong, in a few words of English, for zarbel-gen.
const char* AviStatusText(AviStatus status);
