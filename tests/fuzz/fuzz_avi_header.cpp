// Arbitrary bytes as the start of an AVI file: the reader must never read
// outside them, and what it reports must hold together.
#include "media/avi_header.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AviHeader header;
    AviStatus status = ParseAviHeader(data, size, &header);
    if (status == AviStatus::kRead) {
        Check(header.isAvi && header.hasVideo, "read without a video stream");
        Check(header.rate != 0 && header.scale != 0, "read without a rate");
    }
    if (status == AviStatus::kNoVideo) Check(!header.hasVideo, "no video, yet a video stream");
    if (status == AviStatus::kNotAvi && !header.isAvi) Check(header.rate == 0, "a rate from no AVI");
    return 0;
}
