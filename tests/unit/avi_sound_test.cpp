// The sound peaks of PCM AVIs, made by ffmpeg and built here chunk by chunk,
// against the lowest and highest sample of each slice computed straight
// from the samples.
#include "media/avi_sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/unit/pcm_avi.h"
#include "tests/unit/riff_bytes.h"
#include "tests/unit/run_command.h"
#include "tests/unit/test_front_end.h"

namespace {

// The slices of interleaved 16-bit samples, from the definition: slice s
// starts at floor(s * sampleRate * scale / (rate * perFrame)).
std::vector<SoundPeak> PeaksOf(const std::vector<int16_t>& samples, uint32_t channels, uint32_t sampleRate,
                               uint32_t rate, uint32_t scale, uint32_t perFrame) {
    std::vector<SoundPeak> peaks;
    uint64_t frames = samples.size() / channels;
    // s is 64-bit, so the products are too, and the division floors. At 48000 Hz, 30000/1001 and 4
    // slices per frame, a slice is 400.4 sample frames long: the starts are 0, 400, 800, 1201, and
    // no rounding error adds up.
    auto start = [&](uint64_t s) {
        return s * sampleRate * scale / (static_cast<uint64_t>(rate) * perFrame);
    };
    // Stops at the first slice that starts at or past the end of the sound. The last one kept may
    // be partial, hence the min below.
    for (uint64_t s = 0; start(s) < frames; ++s) {
        uint64_t from = start(s), to = std::min<uint64_t>(start(s + 1), frames);
        // A slice can be shorter than one sample: at 7 Hz with 50 slices a second, slice 7 is the
        // first to hold one. An empty slice counts as silence but keeps its place in the list.
        if (from == to) {
            peaks.push_back({0, 0});
            continue;
        }
        // Seeded with the slice's first sample, not 0, so a slice wholly above or below zero keeps
        // its true bounds. All channels share one low and one high.
        SoundPeak p = {samples[from * channels], samples[from * channels]};
        for (uint64_t i = from * channels; i < to * channels; ++i) {
            p.low = std::min(p.low, samples[i]);
            p.high = std::max(p.high, samples[i]);
        }
        peaks.push_back(p);
    }
    return peaks;
}

void ExpectPeaks(const std::vector<SoundPeak>& got, const std::vector<SoundPeak>& want) {
    // ASSERT leaves only this helper, not the calling test. It keeps the loop from indexing past
    // the shorter list.
    ASSERT_EQ(got.size(), want.size());
    size_t wrong = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i].low == want[i].low && got[i].high == want[i].high) continue;
        // Details for the first five wrong slices only; the rest are counted, so a shifted sound
        // does not flood the log.
        if (wrong++ < 5)
            ADD_FAILURE() << "slice " << i << ": " << got[i].low << ".." << got[i].high << ", want " << want[i].low
                          << ".." << want[i].high;
    }
    EXPECT_EQ(wrong, 0u);
}

std::vector<int16_t> Samples16(const std::string& raw) {
    std::vector<int16_t> v(raw.size() / 2);
    // Little-endian pairs. The casts to unsigned char stop a low byte of 0x80 or more from
    // spreading its sign over the high one: 0x80 0x00 is 128, not -128.
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<int16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                    static_cast<unsigned char>(raw[2 * i + 1]) << 8);
    return v;
}

// ffmpeg decodes the AVI it just made to raw 16-bit samples, so the expected peaks come from a
// second reader of the same file. The 8-bit cases check the widening to 16 bits as well.
TEST(AviSound, FilesMadeByFfmpeg) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
    std::string dir = ResetTestFrontEnd();
    const struct {
        const char* name;
        const char* codec;
        uint32_t channels, sampleRate;
        const char* fps;
        uint32_t rate, scale, perFrame;
    } cases[] = {
        {"16-bit stereo 44.1 kHz at 25", "pcm_s16le", 2, 44100, "25", 25, 1, 4},
        {"16-bit mono 48 kHz at 29.97", "pcm_s16le", 1, 48000, "30000/1001", 30000, 1001, 4},
        {"8-bit mono 22.05 kHz at 25", "pcm_u8", 1, 22050, "25", 25, 1, 3},
        {"8-bit stereo 48 kHz at 29.97", "pcm_u8", 2, 48000, "30000/1001", 30000, 1001, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string avi = dir + "song.avi", raw = dir + "song.raw";
        // A chirp so that every slice differs from its neighbours.
        std::string made = "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=" +
                           std::string(c.fps) + " -f lavfi -i 'aevalsrc=0.8*sin(2*PI*(200+400*t)*t)*sin(3*t):s=" +
                           std::to_string(c.sampleRate) + "' -t 1.3 -c:v msvideo1 -pix_fmt rgb555le -c:a " +
                           c.codec + " -ac " + std::to_string(c.channels) + " " + Quote(avi) +
                           " && ffmpeg -nostdin -loglevel error -y -i " + Quote(avi) + " -f s16le -c:a pcm_s16le " +
                           Quote(raw);
        CommandResult r = RunCommand(dir, made);
        ASSERT_EQ(r.code, 0) << r.err;
        SoundPeaks peaks;
        ReadSoundPeaksOfFile(avi.c_str(), c.perFrame, &peaks);
        ASSERT_EQ(peaks.status, SoundStatus::kRead);
        EXPECT_FALSE(peaks.cut);
        EXPECT_EQ(peaks.channels, c.channels);
        EXPECT_EQ(peaks.sampleRate, c.sampleRate);
        EXPECT_EQ(peaks.videoRate, c.rate);
        EXPECT_EQ(peaks.videoScale, c.scale);
        std::vector<int16_t> samples = Samples16(ReadFileBytes(raw));
        ASSERT_GT(samples.size(), c.sampleRate);  // over a second of it
        ExpectPeaks(peaks.peaks, PeaksOf(samples, c.channels, c.sampleRate, c.rate, c.scale, c.perFrame));
    }
}

// Interleaved samples, a different value at every one.
std::vector<int16_t> Ramp(size_t n) {
    // 7919 is odd, so values repeat only after 65536 samples; the tests here use at most 8000. The
    // first are -32768, -24849, -16930.
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<int16_t>((i * 7919 % 65536) - 32768);
    return v;
}

SoundPeaks Read(const std::string& bytes, uint32_t perFrame) {
    RiffBytes source(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    SoundPeaks peaks;
    ReadSoundPeaks(&source, perFrame, &peaks);
    return peaks;
}

// The expected peaks come from the unsplit samples, so they must not depend on where chunks end. A
// sample frame is 4 bytes here: a chunk of 3 ends inside the second channel's sample, and the
// 1-byte chunk after it completes that sample.
TEST(AviSound, ChunksSplitAnywhere) {
    std::vector<int16_t> samples = Ramp(2 * 4000);  // half a second of 8 kHz stereo
    std::string pcm = Pcm16(samples);
    const struct {
        const char* name;
        std::vector<size_t> sizes;  // of the chunks; odd sizes split a sample
        bool rec, extension;
    } cases[] = {
        {"one chunk", {}, false, false},
        {"a sample frame split between chunks", {3, 1, 5, 7, 1001, 2}, false, false},
        {"chunks in rec lists", {640, 641, 639}, true, false},
        {"a sample split across the first form and its extension", {6001, 7001, 999}, false, true},
        {"both", {6001, 7001, 999, 3}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PcmAvi b;
        b.recLists = c.rec;
        b.extension = c.extension;
        b.chunks = Split(pcm, c.sizes);
        SoundPeaks peaks = Read(b.Bytes(), 4);
        ASSERT_EQ(peaks.status, SoundStatus::kRead);
        EXPECT_FALSE(peaks.cut);
        ExpectPeaks(peaks.peaks, PeaksOf(samples, 2, 8000, 25, 1, 4));
    }
}

TEST(AviSound, EightBitMonoAndOddRates) {
    std::string pcm;
    std::vector<int16_t> samples;
    for (int i = 0; i < 3001; ++i) {
        unsigned char u = static_cast<unsigned char>(i * 37 % 256);
        pcm += static_cast<char>(u);
        // 8-bit PCM is unsigned with its middle at 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        samples.push_back(static_cast<int16_t>((u - 128) * 256));
    }
    const struct {
        // The last two cases are the extremes. 7 Hz with 50 slices a second leaves most slices
        // empty; at 1/100 a video frame lasts 100 seconds, so all 3001 samples fall into one
        // slice.
        uint32_t sampleRate, rate, scale, perFrame;
    } cases[] = {{11025, 30000, 1001, 4}, {8000, 24000, 1001, 5}, {7, 25, 1, 2}, {44100, 1, 100, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sampleRate) + " Hz at " + std::to_string(c.rate) + "/" +
                     std::to_string(c.scale));
        PcmAvi b;
        b.channels = 1;
        b.bits = 8;
        b.sampleRate = c.sampleRate;
        b.rate = c.rate;
        b.scale = c.scale;
        // RIFF pads a chunk of odd length to an even one; the pad byte must not be taken for a
        // sample.
        b.chunks = Split(pcm, {1000, 1});
        SoundPeaks peaks = Read(b.Bytes(), c.perFrame);
        ASSERT_EQ(peaks.status, SoundStatus::kRead);
        ExpectPeaks(peaks.peaks, PeaksOf(samples, 1, c.sampleRate, c.rate, c.scale, c.perFrame));
    }
}

TEST(AviSound, CutShortFileGivesWhatItHolds) {
    std::vector<int16_t> samples = Ramp(2 * 4000);
    PcmAvi b;
    b.chunks = Split(Pcm16(samples), {4000, 4000, 4000});
    std::string bytes = b.Bytes();
    for (size_t keep : {bytes.size() - 1, bytes.size() - 5001, bytes.size() - 10001}) {
        SCOPED_TRACE(keep);
        SoundPeaks peaks = Read(bytes.substr(0, keep), 4);
        ASSERT_EQ(peaks.status, SoundStatus::kRead);
        EXPECT_TRUE(peaks.cut);
        // The sound bytes before the cut, chunk by chunk, in whole samples.
        size_t held = 0, at = 0;
        for (const std::string& c : b.chunks) {
            // Past the chunk's id and size, at its first sound byte. Each search goes on from the
            // chunk before, so chunks of equal size are found in turn.
            at = bytes.find("01wb" + Le32(static_cast<uint32_t>(c.size())), at) + 8;
            // A chunk that begins past the cut adds nothing; the condition also keeps the
            // subtraction from wrapping below zero.
            if (at < keep) held += std::min(c.size(), keep - at);
        }
        // Whole 4-byte sample frames, two samples each: 15999 held bytes are 3999 frames, so 7998
        // samples, and the 3 bytes left over are dropped.
        std::vector<int16_t> kept(samples.begin(), samples.begin() + held / 4 * 2);
        EXPECT_GT(kept.size(), 0u);
        ExpectPeaks(peaks.peaks, PeaksOf(kept, 2, 8000, 25, 1, 4));
    }
}

TEST(AviSound, FilesWithoutAPictureOfTheirSound) {
    PcmAvi pcm;
    pcm.chunks = {Pcm16(Ramp(400))};
    for (const SoundlessFile& c : SoundlessFiles(pcm)) {
        SCOPED_TRACE(c.name);
        SoundPeaks peaks = Read(c.bytes, 4);
        EXPECT_EQ(peaks.status, c.status);
        EXPECT_TRUE(peaks.peaks.empty());
    }
    SoundPeaks absent;
    ReadSoundPeaksOfFile((ResetTestFrontEnd() + "absent.avi").c_str(), 4, &absent);
    EXPECT_EQ(absent.status, SoundStatus::kUnreadable);
    // Asked to stop, it stops and keeps nothing.
    std::atomic<bool> stop{true};
    std::string bytes = pcm.Bytes();
    RiffBytes whole(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    SoundPeaks stopped;
    // The flag is already up when the call starts, so the result does not depend on timing.
    ReadSoundPeaks(&whole, 4, &stopped, &stop);
    EXPECT_EQ(stopped.status, SoundStatus::kStopped);
    EXPECT_TRUE(stopped.peaks.empty());
}

}  // namespace
