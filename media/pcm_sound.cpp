// The PCM sound of an AVI file, decoded a piece at a time: only the piece
// being read and one sample frame split between chunks are held.
#include "media/pcm_sound.h"

#include <cstring>
#include <vector>

#include "media/avi_layout.h"

namespace {

// Turns a stream's raw bytes into interleaved 16-bit values. FindPcmSound picks the stream and
// fills a PcmSound, whose channels, bits and stream number then steer DecodePcmSound and
// PcmSoundFrames. Those two walk the same data chunks and pick theirs by id. Both need a PcmSound
// with status kRead: with any other, channels and bits are 0 and so is the frame size they work
// with.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// WAVEFORMATEX and WAVEFORMATEXTENSIBLE fields, by offset.
constexpr size_t kTag = 0, kChannels = 2, kSampleRate = 4, kBits = 14, kSubFormat = 24;
constexpr size_t kPieceBytes = 64 * 1024;
// The most bytes in a sample frame: 16-bit stereo.
constexpr uint32_t kMaxBlock = 4;

bool IsPcm(const AviStream& s) {
    // 16 bytes reach just past the bits field, so FindPcmSound can read channels, rate and bits
    // unchecked after this. The extensible form needs 26, up to the first two bytes of its
    // subformat.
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

void FindPcmSound(RiffSource* source, PcmSound* out) {
    *out = PcmSound{SoundStatus::kNoSound, 0, 0, 0, 0, 0, -1};
    AviLayout layout;
    ReadAviLayout(source, &layout);
    if (!layout.isAvi || layout.firstVideo < 0) return;
    const AviStream& video = layout.streams[static_cast<size_t>(layout.firstVideo)];
    if (video.rate == 0 || video.scale == 0) return;
    // Set before the sound is looked at, so that a kNoSound or kNotPcm result from here on still
    // carries the video's rate.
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
    out->status = SoundStatus::kRead;
    out->sampleRate = sampleRate;
    out->channels = channels;
    out->bits = bits;
    out->stream = stream;
}

SoundStatus DecodePcmSound(RiffSource* source, const PcmSound& sound, SoundSink* sink,
                           const std::atomic<bool>* stop, bool* cut) {
    const uint32_t channels = sound.channels, bits = sound.bits, block = channels * bits / 8;
    unsigned char piece[kPieceBytes];
    unsigned char carry[kMaxBlock];  // a sample frame split between two chunks
    // On the heap: the background thread that reads may have a small stack.
    // As many values as bytes at most (8-bit), and the carried frame.
    std::vector<int16_t> values(kPieceBytes + kMaxBlock);
    uint32_t carried = 0;
    bool full = false, stopped = false, failed = false;
    auto decode = [&](const unsigned char* p, int16_t* v) {
        // 8-bit samples are unsigned: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        // 16-bit ones are already signed, and the cast only restores the sign.
        for (uint32_t c = 0; c < channels; ++c)
            v[c] = bits == 8 ? static_cast<int16_t>((p[c] - 128) * 256) : static_cast<int16_t>(Le16(p + 2 * c));
    };
    bool whole = WalkAviData(source, [&](const RiffChunk& c) {
        // WalkAviData has no early exit, so once decoding has ended the remaining chunks are
        // passed over here.
        if (full || stopped || failed || !IsSoundChunk(c, sound.stream)) return;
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
            size_t at = 0, frames = 0;
            // Completes the frame left over from before, as the first of this batch. With 4-byte
            // frames a 10-byte chunk gives two frames and carries 2 bytes; the next chunk's first
            // 2 bytes finish the third. Later pieces of that chunk then start off a frame boundary
            // too, so the carry also works between pieces.
            while (carried > 0 && at < n) {
                carry[carried++] = piece[at++];
                if (carried == block) {
                    decode(carry, values.data());
                    frames = 1;
                    carried = 0;
                }
            }
            for (; at + block <= n; at += block) decode(piece + at, values.data() + channels * frames++);
            if (frames > 0 && !sink->Take(values.data(), frames)) full = true;
            while (!full && at < n) carry[carried++] = piece[at++];
        }
    });
    // On a stop *cut is left as the caller set it; a failed read still returns kRead, with the
    // samples before it already in the sink.
    if (stopped) return SoundStatus::kStopped;
    *cut = !whole || failed;
    return SoundStatus::kRead;
}

uint64_t PcmSoundFrames(RiffSource* source, const PcmSound& sound) {
    uint64_t bytes = 0;
    WalkAviData(source, [&](const RiffChunk& c) {
        if (IsSoundChunk(c, sound.stream)) bytes += c.size;
    });
    // Divided only after summing, since a frame may span chunks: two 6-byte chunks of 4-byte
    // frames hold 3 frames, not 2. A partial frame at the end is dropped, as in decoding.
    return bytes / (sound.channels * sound.bits / 8);
}
