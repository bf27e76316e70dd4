// Sound peaks from an AVI file's PCM chunks, read through the RIFF walker
// a piece at a time: only the peaks are kept, never the samples.
#include "media/avi_sound.h"

#include <cstring>
#include <numeric>

#include "media/pcm_sound.h"

namespace {

constexpr uint32_t kMaxPeaksPerFrame = 64;

// The slices' sample boundaries, stepped exactly: slice s starts at
// floor(s * step / divisor), with step and divisor in lowest terms.
class Slices {
public:
    Slices(uint64_t step, uint64_t divisor) {
        uint64_t g = std::gcd(step, divisor);
        whole_ = step / g / (divisor / g);
        part_ = step / g % (divisor / g);
        divisor_ = divisor / g;
        Advance();
    }
    uint64_t NextStart() const { return next_; }
    void Advance() {
        next_ += whole_;
        carry_ += part_;
        if (carry_ >= divisor_) {
            carry_ -= divisor_;
            ++next_;
        }
    }

private:
    uint64_t whole_, part_, divisor_, carry_ = 0, next_ = 0;
};

// Folds samples into the slices as they come.
class PeakFolder : public SoundSink {
public:
    PeakFolder(SoundPeaks* out, uint64_t step, uint64_t divisor, size_t maxSlices, uint32_t channels)
        : out_(out), slices_(step, divisor), max_(maxSlices), channels_(channels) {}

    bool Take(const int16_t* values, size_t frames) override {
        for (size_t i = 0; i < frames; ++i)
            if (!Add(values + i * channels_, channels_)) return false;
        return true;
    }

    // One sample frame: every channel's value.  False once the slices are full.
    bool Add(const int16_t* values, uint32_t channels) {
        while (sample_ >= slices_.NextStart()) {
            if (!Close()) return false;
        }
        for (uint32_t c = 0; c < channels; ++c) {
            if (!open_) {
                current_ = {values[c], values[c]};
                open_ = true;
            } else {
                if (values[c] < current_.low) current_.low = values[c];
                if (values[c] > current_.high) current_.high = values[c];
            }
        }
        ++sample_;
        return true;
    }
    // The last slice, partly filled.
    void Finish() {
        if (open_) Close();
    }

private:
    bool Close() {
        if (out_->peaks.size() >= max_) return false;
        out_->peaks.push_back(open_ ? current_ : SoundPeak{0, 0});
        open_ = false;
        slices_.Advance();
        return true;
    }

    SoundPeaks* out_;
    Slices slices_;
    size_t max_;
    uint32_t channels_;
    uint64_t sample_ = 0;
    bool open_ = false;
    SoundPeak current_ = {0, 0};
};

}  // namespace

void ReadSoundPeaks(RiffSource* source, uint32_t peaksPerFrame, SoundPeaks* out,
                    const std::atomic<bool>* stop) {
    out->status = SoundStatus::kNoSound;
    out->cut = false;
    out->peaksPerFrame = peaksPerFrame;
    out->videoRate = out->videoScale = out->sampleRate = out->channels = out->bits = 0;
    out->peaks.clear();
    if (peaksPerFrame == 0 || peaksPerFrame > kMaxPeaksPerFrame) return;
    PcmSound sound;
    FindPcmSound(source, &sound);
    TellSound(sound, out);
    if (sound.status != SoundStatus::kRead) return;

    // Samples per slice: sampleRate * scale / (rate * peaksPerFrame); each
    // product fits in 64 bits (20 + 32 and 32 + 6 bits).
    PeakFolder folder(out, static_cast<uint64_t>(sound.sampleRate) * sound.videoScale,
                      static_cast<uint64_t>(sound.videoRate) * peaksPerFrame,
                      static_cast<size_t>(kMaxPeakFrames) * peaksPerFrame, sound.channels);
    out->status = DecodePcmSound(source, sound, &folder, stop, &out->cut);
    if (out->status == SoundStatus::kStopped) {
        out->peaks.clear();
        return;
    }
    folder.Finish();
}

void ReadSoundPeaksOfFile(const char* path, uint32_t peaksPerFrame, SoundPeaks* out,
                          const std::atomic<bool>* stop) {
    bool failed = false;
    if (!ReadSoundFile(path, &failed, [&](RiffSource* source) { ReadSoundPeaks(source, peaksPerFrame, out, stop); })) {
        out->status = SoundStatus::kUnreadable;
        out->peaks.clear();
    } else if (failed && out->status == SoundStatus::kRead) {
        out->cut = true;
    }
}
