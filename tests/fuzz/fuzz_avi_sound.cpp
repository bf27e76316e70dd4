// Arbitrary bytes as an AVI file through the sound readers (peaks and
// spectrum), from memory and from a file: they must not crash, read outside
// the bytes or keep more than their bound, and both sources must give the
// same peaks, each a low at or below its high, and the same spectrum, with
// the statuses of the peaks.
#include <cstring>

#include "media/avi_sound.h"
#include "media/sound_spectrum.h"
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

    static SoundSpectrum spectrumFromMemory, spectrumFromFile;
    ReadSoundSpectrum(&memory, &spectrumFromMemory);
    ReadSoundSpectrumOfFile(path.c_str(), &spectrumFromFile);
    Check(spectrumFromMemory.status == fromMemory.status, "the spectrum and the peaks disagree on the status");
    Check(spectrumFromMemory.cut == fromMemory.cut, "the spectrum and the peaks disagree on the cut");
    Check(spectrumFromFile.status == spectrumFromMemory.status, "memory and file disagree on the spectrum's status");
    Check(spectrumFromFile.levels == spectrumFromMemory.levels, "memory and file give other spectra");
    Check(spectrumFromMemory.levels.size() == static_cast<size_t>(spectrumFromMemory.columns) * kSpectrumBands,
          "a spectrum's size is not its columns'");
    Check(spectrumFromMemory.columns <= kMaxSpectrumColumns, "more spectrum columns than the bound");
    Check(spectrumFromMemory.status == SoundStatus::kRead || spectrumFromMemory.levels.empty(),
          "a spectrum of a refused file");
    return 0;
}
