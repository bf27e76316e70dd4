// Arbitrary bytes as an AVI file through the sound reader, from memory and
// from a file: it must not crash, read outside the bytes or keep more than
// its bound, and both sources must give the same peaks, each a low at or
// below its high.
#include <cstring>

#include "media/avi_sound.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchFolder() + "/sound.avi";
    RiffBytes memory(data, size);
    static SoundPeaks fromMemory, fromFile;
    ReadSoundPeaks(&memory, 4, &fromMemory);
    WriteScratchFile(path, data, size);
    ReadSoundPeaksOfFile(path.c_str(), 4, &fromFile);
    Check(fromMemory.status == fromFile.status, "memory and file disagree on the status");
    Check(fromMemory.peaks.size() == fromFile.peaks.size(), "memory and file disagree on the peaks");
    Check(fromMemory.peaks.empty() ||
              std::memcmp(fromMemory.peaks.data(), fromFile.peaks.data(),
                          fromMemory.peaks.size() * sizeof(SoundPeak)) == 0,
          "memory and file give other peaks");
    Check(fromMemory.status == SoundStatus::kRead || fromMemory.peaks.empty(), "peaks of a refused file");
    Check(fromMemory.peaks.size() <= static_cast<size_t>(kMaxPeakFrames) * 4, "more peaks than the bound");
    for (const SoundPeak& p : fromMemory.peaks) Check(p.low <= p.high, "a low above its high");
    return 0;
}
