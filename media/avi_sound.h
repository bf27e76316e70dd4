// The picture of an AVI file's sound: the lowest and highest sample of each
// short slice of every video frame, read from its PCM sound chunks.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "media/riff.h"
#include "media/sound_status.h"

// Samples as 16-bit values; 8-bit ones are scaled up (128 is 0).
struct SoundPeak {
    int16_t low;
    int16_t high;
};

struct SoundPeaks {
    SoundStatus status;
    bool cut;                // the file ended inside the sound data
    uint32_t peaksPerFrame;  // slices of one video frame
    uint32_t videoRate, videoScale;           // the first video stream's frames per second
    uint32_t sampleRate, channels, bits;      // the sound as stored
    // Slice s covers the samples from floor(s * samples per slice) up to the
    // next slice's; over every channel.  A slice holding no sample is 0, 0.
    std::vector<SoundPeak> peaks;
};

// The most video frames given peaks: past it (about 10 hours at 30 frames
// per second) the sound is not shown, so a hostile file cannot fill memory.
constexpr uint32_t kMaxPeakFrames = 1u << 20;

// Reads the first sound stream ("auds") when it is PCM, 8 or 16 bits, mono
// or stereo, at any rate up to kMaxSampleRate; the slices are those of the
// first video stream's frames.  stop, when given, is looked at between reads.
void ReadSoundPeaks(RiffSource* source, uint32_t peaksPerFrame, SoundPeaks* out,
                    const std::atomic<bool>* stop = nullptr);
void ReadSoundPeaksOfFile(const char* path, uint32_t peaksPerFrame, SoundPeaks* out,
                          const std::atomic<bool>* stop = nullptr);
