// Sound peaks from an AVI file's PCM chunks, read through the RIFF walker
// a piece at a time: only the peaks are kept, never the samples.
#include "media/avi_sound.h"

#include <cstring>
#include <numeric>

#include "media/avi_layout.h"
#include "seam/file_system.h"

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// WAVEFORMATEX and WAVEFORMATEXTENSIBLE fields, by offset.
constexpr size_t kTag = 0, kChannels = 2, kSampleRate = 4, kBits = 14, kSubFormat = 24;
constexpr size_t kPieceBytes = 64 * 1024;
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
class PeakFolder {
public:
    PeakFolder(SoundPeaks* out, uint64_t step, uint64_t divisor, size_t maxSlices)
        : out_(out), slices_(step, divisor), max_(maxSlices) {}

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
    uint64_t sample_ = 0;
    bool open_ = false;
    SoundPeak current_ = {0, 0};
};

bool IsPcm(const AviStream& s) {
    if (s.formatSize < kBits + 2) return false;
    uint16_t tag = Le16(s.format + kTag);
    if (tag == kFormatPcm) return true;
    return tag == kFormatExtensible && s.formatSize >= kSubFormat + 2 &&
           Le16(s.format + kSubFormat) == kFormatPcm;
}

// The stream's data chunks: "NNwb".
bool IsSoundChunk(const RiffChunk& c, int stream) {
    return c.id[0] == '0' + stream / 10 && c.id[1] == '0' + stream % 10 && c.id[2] == 'w' && c.id[3] == 'b';
}

}  // namespace

void ReadSoundPeaks(RiffSource* source, uint32_t peaksPerFrame, SoundPeaks* out,
                    const std::atomic<bool>* stop) {
    out->status = SoundStatus::kNoSound;
    out->cut = false;
    out->peaksPerFrame = peaksPerFrame;
    out->videoRate = out->videoScale = out->sampleRate = out->channels = out->bits = 0;
    out->peaks.clear();
    AviLayout layout;
    ReadAviLayout(source, &layout);
    if (!layout.isAvi || layout.firstVideo < 0 || peaksPerFrame == 0 || peaksPerFrame > kMaxPeaksPerFrame)
        return;
    const AviStream& video = layout.streams[static_cast<size_t>(layout.firstVideo)];
    if (video.rate == 0 || video.scale == 0) return;
    out->videoRate = video.rate;
    out->videoScale = video.scale;
    int stream = -1;
    for (size_t i = 0; i < layout.streams.size() && stream < 0; ++i)
        if (layout.streams[i].hasHeader && std::memcmp(layout.streams[i].type, "auds", 4) == 0)
            stream = static_cast<int>(i);
    if (stream < 0) return;
    const AviStream& sound = layout.streams[static_cast<size_t>(stream)];
    out->status = SoundStatus::kNotPcm;
    if (!IsPcm(sound)) return;
    uint32_t channels = Le16(sound.format + kChannels), bits = Le16(sound.format + kBits);
    uint32_t sampleRate = Le32(sound.format + kSampleRate);
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || sampleRate == 0 ||
        sampleRate > kMaxSampleRate)
        return;
    out->sampleRate = sampleRate;
    out->channels = channels;
    out->bits = bits;

    // Samples per slice: sampleRate * scale / (rate * peaksPerFrame); each
    // product fits in 64 bits (20 + 32 and 32 + 6 bits).
    PeakFolder folder(out, static_cast<uint64_t>(sampleRate) * video.scale,
                      static_cast<uint64_t>(video.rate) * peaksPerFrame,
                      static_cast<size_t>(kMaxPeakFrames) * peaksPerFrame);
    const uint32_t block = channels * bits / 8;
    unsigned char piece[kPieceBytes];
    unsigned char carry[4];  // a sample frame split between two chunks
    uint32_t carried = 0;
    bool full = false, stopped = false, failed = false;
    auto addFrame = [&](const unsigned char* p) {
        int16_t values[2];
        for (uint32_t c = 0; c < channels; ++c)
            values[c] =
                bits == 8 ? static_cast<int16_t>((p[c] - 128) * 256) : static_cast<int16_t>(Le16(p + 2 * c));
        if (!folder.Add(values, channels)) full = true;
    };
    bool whole = WalkAviData(source, [&](const RiffChunk& c) {
        if (full || stopped || failed || !IsSoundChunk(c, stream)) return;
        for (uint64_t done = 0; done < c.size && !full;) {
            if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
                stopped = true;
                return;
            }
            size_t n = c.size - done < kPieceBytes ? static_cast<size_t>(c.size - done) : kPieceBytes;
            if (!source->ReadAt(c.data + done, piece, n)) {
                failed = true;
                return;
            }
            done += n;
            size_t at = 0;
            while (carried > 0 && at < n) {
                carry[carried++] = piece[at++];
                if (carried == block) {
                    addFrame(carry);
                    carried = 0;
                }
            }
            for (; at + block <= n && !full; at += block) addFrame(piece + at);
            while (!full && at < n) carry[carried++] = piece[at++];
        }
    });
    if (stopped) {
        out->status = SoundStatus::kStopped;
        out->peaks.clear();
        return;
    }
    folder.Finish();
    out->cut = !whole || failed;
    out->status = SoundStatus::kRead;
}

void ReadSoundPeaksOfFile(const char* path, uint32_t peaksPerFrame, SoundPeaks* out,
                          const std::atomic<bool>* stop) {
    std::FILE* file = OpenNamedFile(path, "rb");
    if (file == nullptr) {
        out->status = SoundStatus::kUnreadable;
        out->peaks.clear();
        return;
    }
    RiffFile source(file);
    if (source.Failed()) {
        out->status = SoundStatus::kUnreadable;
        out->peaks.clear();
    } else {
        ReadSoundPeaks(&source, peaksPerFrame, out, stop);
        if (source.Failed() && out->status == SoundStatus::kRead) out->cut = true;
    }
    std::fclose(file);
}
