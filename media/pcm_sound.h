// The one decoder of an AVI file's PCM sound: finds the first sound stream,
// checks that it can be read, and walks its chunks through the RIFF walker a
// piece at a time, handing the samples on as 16-bit values to a sink (the
// peaks, the spectrum) that keeps what it needs of them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "media/sound_status.h"
#include "media/riff.h"
#include "seam/file_system.h"

// Where the samples go: interleaved, channels values a sample frame, 8-bit
// ones scaled up (128 is 0).
class SoundSink {
public:
    virtual ~SoundSink() = default;
    // False once it wants no more: the rest of the sound is not read.
    virtual bool Take(const int16_t* values, size_t frames) = 0;
};

struct PcmSound {
    SoundStatus status;  // kRead when the sound can be decoded
    uint32_t videoRate, videoScale;       // 0 when no video stream has a rate
    uint32_t sampleRate, channels, bits;  // 0 unless the sound is PCM that can be read
    int stream;                           // the sound stream's number
};

// Reads the layout and the first sound stream's format.  kNoSound without
// an AVI, a video stream with a rate or a sound stream; kNotPcm for another
// format, more than two channels, other than 8 or 16 bits or a rate of 0 or
// over kMaxSampleRate.
void FindPcmSound(RiffSource* source, PcmSound* sound);

// What a reader tells of the sound it found: its status, the video's rate
// and the sound as stored, copied into the reader's result.
template <class Result>
void TellSound(const PcmSound& sound, Result* out) {
    out->status = sound.status;
    out->videoRate = sound.videoRate;
    out->videoScale = sound.videoScale;
    out->sampleRate = sound.sampleRate;
    out->channels = sound.channels;
    out->bits = sound.bits;
}

// Decodes the sound found into sink; stop, when given, is looked at between
// reads.  kRead (cut set when the file ends or fails inside the sound data)
// or kStopped.
SoundStatus DecodePcmSound(RiffSource* source, const PcmSound& sound, SoundSink* sink,
                           const std::atomic<bool>* stop, bool* cut);

// The sample frames the sound's chunks hold, from their headers alone: what
// decoding gives unless a read fails on the way.
uint64_t PcmSoundFrames(RiffSource* source, const PcmSound& sound);

// Opens path for read(source); false when it cannot be opened.  *failed
// tells whether a read failed on the way (the sound is then cut).
template <typename Read>
bool ReadSoundFile(const char* path, bool* failed, Read read);

// ---

template <typename Read>
bool ReadSoundFile(const char* path, bool* failed, Read read) {
    std::FILE* file = OpenNamedFile(path, "rb");
    if (file == nullptr) return false;
    RiffFile source(file);
    bool opened = !source.Failed();
    if (opened) {
        read(&source);
        *failed = source.Failed();
    }
    std::fclose(file);
    return opened;
}
