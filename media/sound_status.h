// What the sound readers (peaks, spectrum) found, and what they read.
#pragma once

#include <cstdint>

enum class SoundStatus {
    kRead,        // the sound was read (cut tells whether the file ended early)
    kUnreadable,  // the file cannot be opened or read
    kNoSound,     // not an AVI, no video stream with a rate, or no sound stream
    kNotPcm,      // a sound stream in another format (MP3, AC-3, ...)
    kStopped,     // asked to stop before the end
};

// The sample rates read, in Hz.
constexpr uint32_t kMaxSampleRate = 1000000;
