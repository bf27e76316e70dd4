// The spectrum of PCM AVIs built here: tones land in the bands that hold
// their frequency at the level of their amplitude, silence is 0, columns sit
// at their hundredths of a second, and the reader fails as the peaks do.
#include "media/sound_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/unit/pcm_avi.h"
#include "tests/unit/test_front_end.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A sound of seconds, silent but for a sine of amplitude (full scale 1)
// from the seconds from to to, in every channel.
struct Tone {
    uint32_t sampleRate, channels, bits;
    double seconds, hz, amplitude, from, to;
};

uint64_t SampleCount(const Tone& t) { return static_cast<uint64_t>(std::llround(t.seconds * t.sampleRate)); }

std::string PcmOf(const Tone& t) {
    std::string pcm;
    uint64_t from = static_cast<uint64_t>(std::llround(t.from * t.sampleRate));
    uint64_t to = static_cast<uint64_t>(std::llround(t.to * t.sampleRate));
    for (uint64_t i = 0; i < SampleCount(t); ++i) {
        double v = i >= from && i < to ? t.amplitude * std::sin(2 * kPi * t.hz * (i - from) / t.sampleRate) : 0;
        for (uint32_t c = 0; c < t.channels; ++c) {
            if (t.bits == 8) {
                pcm += static_cast<char>(128 + std::lround(v * 127));
            } else {
                int16_t s = static_cast<int16_t>(std::lround(v * 32767));
                pcm += Pcm16({s});
            }
        }
    }
    return pcm;
}

// Odd chunk sizes, so that sample frames are split between chunks.
PcmAvi AviOf(const Tone& t) {
    PcmAvi avi;
    avi.sampleRate = t.sampleRate;
    avi.channels = t.channels;
    avi.bits = t.bits;
    std::string pcm = PcmOf(t);
    for (size_t at = 0; at < pcm.size(); at += 30001) avi.chunks.push_back(pcm.substr(at, 30001));
    return avi;
}

SoundSpectrum Read(const std::string& bytes, const std::atomic<bool>* stop = nullptr) {
    RiffBytes source(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    SoundSpectrum spectrum;
    ReadSoundSpectrum(&source, &spectrum, stop);
    return spectrum;
}

// The bands from their definition: log-spaced from 60 Hz to 11 kHz (or half
// the rate).
double TopHz(uint32_t sampleRate) { return std::min(11000.0, sampleRate / 2.0); }
int BandHolding(double hz, uint32_t sampleRate) {
    return static_cast<int>(std::floor(40 * std::log(hz / 60) / std::log(TopHz(sampleRate) / 60)));
}
double EdgeHz(int band, uint32_t sampleRate) { return 60 * std::pow(TopHz(sampleRate) / 60, band / 40.0); }

double DecibelsOf(uint8_t level) { return level * 90.0 / 255 - 90; }

uint8_t At(const SoundSpectrum& s, uint64_t column, int band) { return s.levels[column * kSpectrumBands + band]; }

int LoudestBand(const SoundSpectrum& s, uint64_t column) {
    int loudest = 0;
    for (int b = 1; b < static_cast<int>(kSpectrumBands); ++b)
        if (At(s, column, b) > At(s, column, loudest)) loudest = b;
    return loudest;
}

// The tone's power over all the bands, in dB.
double TotalDecibels(const SoundSpectrum& s, uint64_t column) {
    double power = 0;
    for (uint32_t b = 0; b < kSpectrumBands; ++b) power += std::pow(10, DecibelsOf(At(s, column, b)) / 10);
    return 10 * std::log10(power);
}

uint64_t Centre(uint64_t column, uint32_t sampleRate) { return (2 * column + 1) * sampleRate / 200; }

TEST(SoundSpectrum, ToneAndSilenceInEveryLayout) {
    for (uint32_t bits : {8u, 16u})
        for (uint32_t channels : {1u, 2u})
            for (uint32_t sampleRate : {22050u, 44100u, 48000u}) {
                SCOPED_TRACE(std::to_string(bits) + "-bit, " + std::to_string(channels) + " channels, " +
                             std::to_string(sampleRate) + " Hz");
                Tone tone = {sampleRate, channels, bits, 2.0, 1000, 0.5, 1.0, 1.5};
                SoundSpectrum s = Read(AviOf(tone).Bytes());
                ASSERT_EQ(s.status, SoundStatus::kRead);
                EXPECT_FALSE(s.cut);
                EXPECT_FALSE(s.truncated);
                EXPECT_EQ(s.sampleRate, sampleRate);
                EXPECT_EQ(s.channels, channels);
                EXPECT_EQ(s.bits, bits);
                EXPECT_EQ(s.window, sampleRate == 22050 ? 1024u : 2048u);
                ASSERT_EQ(s.columns, 200u);
                ASSERT_EQ(s.levels.size(), 200u * kSpectrumBands);
                const double half = s.window / 2.0;
                for (uint64_t c = 0; c < s.columns; ++c) {
                    double start = Centre(c, sampleRate) - half, end = Centre(c, sampleRate) + half;
                    if (end <= 1.0 * sampleRate || start >= 1.5 * sampleRate) {
                        for (uint32_t b = 0; b < kSpectrumBands; ++b)
                            ASSERT_EQ(At(s, c, b), 0) << "silent column " << c << ", band " << b;
                    } else if (start >= 1.0 * sampleRate && end <= 1.5 * sampleRate) {
                        ASSERT_EQ(LoudestBand(s, c), BandHolding(1000, sampleRate)) << "column " << c;
                        // Amplitude 0.5: -6 dB against a full-scale sine.
                        ASSERT_NEAR(DecibelsOf(At(s, c, LoudestBand(s, c))), -6.02, 1.0) << "column " << c;
                    }
                }
            }
}

TEST(SoundSpectrum, TonesLandInTheirBands) {
    const struct {
        double hz, amplitude;
    } tones[] = {{200, 1.0}, {1000, 0.25}, {5000, 0.7}, {150, 0.5}, {8000, 1.0}};
    for (uint32_t sampleRate : {22050u, 44100u, 48000u})
        for (const auto& t : tones) {
            SCOPED_TRACE(std::to_string(t.hz) + " Hz at " + std::to_string(sampleRate));
            SoundSpectrum s = Read(AviOf({sampleRate, 1, 16, 1.0, t.hz, t.amplitude, 0.2, 0.8}).Bytes());
            ASSERT_EQ(s.status, SoundStatus::kRead);
            // Bins are rate / window apart (about 22 Hz): where bands are
            // narrower than that, the tone's power may fall in the band next
            // to its own, but never further than a bin from it.
            double bin = static_cast<double>(sampleRate) / s.window;
            double want = 20 * std::log10(t.amplitude);
            for (uint64_t c = 30; c < 70; ++c) {
                int loudest = LoudestBand(s, c);
                EXPECT_LE(EdgeHz(loudest, sampleRate) - bin, t.hz) << "column " << c;
                EXPECT_GE(EdgeHz(loudest + 1, sampleRate) + bin, t.hz) << "column " << c;
                // Its whole power, over the bands, at the tone's level.
                EXPECT_NEAR(TotalDecibels(s, c), want, 1.0) << "column " << c;
            }
            int own = BandHolding(t.hz, sampleRate);
            EXPECT_LE(std::abs(LoudestBand(s, 50) - own), 1);
        }
}

// A column's levels from the definition, by a plain DFT of its window:
// the samples mixed to mono (zeros outside the sound), a periodic Hann
// window, each band's bins' power summed against a full-scale sine's.
std::vector<int> LevelsByDefinition(const std::vector<double>& mono, uint32_t sampleRate, uint32_t n,
                                    uint64_t column) {
    int64_t centre = static_cast<int64_t>(Centre(column, sampleRate));
    std::vector<double> x(n);
    for (uint32_t i = 0; i < n; ++i) {
        int64_t at = centre - n / 2 + i;
        double w = 0.5 - 0.5 * std::cos(2 * kPi * i / n);
        x[i] = at >= 0 && at < static_cast<int64_t>(mono.size()) ? w * mono[at] : 0;
    }
    // cos and sin of 2 pi m / n, looked up at k * i mod n: the same sums,
    // without a trigonometric call in the inner loop (Valgrind runs these).
    std::vector<double> cosines(n), sines(n);
    for (uint32_t m = 0; m < n; ++m) {
        cosines[m] = std::cos(2 * kPi * m / n);
        sines[m] = std::sin(2 * kPi * m / n);
    }
    std::vector<double> power(n / 2 + 1);
    for (uint32_t k = 0; k <= n / 2; ++k) {
        double re = 0, im = 0;
        for (uint32_t i = 0, m = 0; i < n; ++i, m = (m + k) % n) {
            re += x[i] * cosines[m];
            im -= x[i] * sines[m];
        }
        power[k] = re * re + im * im;
    }
    const double reference = 3.0 * n * n / 32;  // n * sum(w^2) / 4, sum(w^2) = 3n/8
    std::vector<int> levels;
    for (int b = 0; b < static_cast<int>(kSpectrumBands); ++b) {
        double low = EdgeHz(b, sampleRate), high = EdgeHz(b + 1, sampleRate), sum = 0;
        bool any = false;
        for (uint32_t k = 0; k <= n / 2; ++k) {
            double hz = static_cast<double>(k) * sampleRate / n;
            if (hz >= low && (hz < high || (b == static_cast<int>(kSpectrumBands) - 1 && hz <= high))) {
                sum += power[k];
                any = true;
            }
        }
        if (!any) {
            double k = std::min<double>(std::round(std::sqrt(low * high) * n / sampleRate), n / 2);
            sum = power[static_cast<uint32_t>(k)];
        }
        double db = sum > 0 ? 10 * std::log10(sum / reference) : -1000;
        levels.push_back(static_cast<int>(std::clamp(std::round((db + 90) * 255 / 90), 0.0, 255.0)));
    }
    return levels;
}

TEST(SoundSpectrum, LevelsAsDefined) {
    // A chirp over noise, so that every band holds something that changes.
    const struct {
        uint32_t sampleRate, channels, bits;
    } cases[] = {{44100, 2, 16}, {22050, 1, 8}, {8000, 2, 16}, {48000, 1, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sampleRate) + " Hz, " + std::to_string(c.channels) + " channels, " +
                     std::to_string(c.bits) + "-bit");
        uint64_t frames = c.sampleRate * 3 / 10;  // 0.3 s
        std::vector<int16_t> values;
        std::vector<double> mono;
        uint32_t seed = 7;
        std::string pcm;
        for (uint64_t i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / c.sampleRate;
            double sum = 0;
            for (uint32_t ch = 0; ch < c.channels; ++ch) {
                seed = seed * 1103515245u + 12345u;
                double noise = static_cast<int32_t>(seed >> 16 & 0x7FFF) / 32768.0 - 0.5;
                double v = 0.6 * std::sin(2 * kPi * (100 + 6000 * t) * t * (ch + 1)) + 0.05 * noise;
                if (c.bits == 8) {
                    int u = 128 + static_cast<int>(std::lround(v * 127));
                    pcm += static_cast<char>(u);
                    sum += (u - 128) * 256 / 32768.0;
                } else {
                    int16_t s = static_cast<int16_t>(std::lround(v * 32767));
                    pcm += Pcm16({s});
                    sum += s / 32768.0;
                }
            }
            mono.push_back(sum / c.channels);
        }
        PcmAvi avi;
        avi.sampleRate = c.sampleRate;
        avi.channels = c.channels;
        avi.bits = c.bits;
        avi.chunks = Split(pcm, {777, 3333, 1});
        SoundSpectrum s = Read(avi.Bytes());
        ASSERT_EQ(s.status, SoundStatus::kRead);
        ASSERT_EQ(s.columns, 30u);
        // The first and last columns (windows past the sound's ends) and some between.
        for (uint64_t column : {0, 1, 7, 15, 28, 29}) {
            std::vector<int> want = LevelsByDefinition(mono, c.sampleRate, s.window, column);
            for (int b = 0; b < static_cast<int>(kSpectrumBands); ++b)
                // Rounding may differ by a step where a level falls half-way.
                ASSERT_NEAR(At(s, column, b), want[b], 1) << "column " << column << ", band " << b;
        }
    }
}

TEST(SoundSpectrum, ColumnsSitOnTheirHundredthsOfASecond) {
    // A click at 1.234 s: loudest in column 123 (centred on 1.235 s), with
    // the columns either side fading as the window does.
    for (uint32_t sampleRate : {22050u, 44100u, 48000u}) {
        SCOPED_TRACE(sampleRate);
        PcmAvi avi;
        avi.channels = 1;
        avi.sampleRate = sampleRate;
        std::vector<int16_t> samples(2 * sampleRate, 0);
        samples[static_cast<size_t>(1.234 * sampleRate)] = 30000;
        avi.chunks = {Pcm16(samples)};
        SoundSpectrum s = Read(avi.Bytes());
        ASSERT_EQ(s.columns, 200u);
        auto total = [&](uint64_t c) {
            int sum = 0;
            for (uint32_t b = 0; b < kSpectrumBands; ++b) sum += At(s, c, b);
            return sum;
        };
        for (uint64_t c = 0; c < s.columns; ++c) {
            if (c != 123) {
                EXPECT_LT(total(c), total(123)) << "column " << c;
            }
        }
        EXPECT_GT(total(122), total(121));
        EXPECT_GT(total(124), total(125));
    }
}

TEST(SoundSpectrum, ColumnCount) {
    // ceil(samples * 100 / rate): every hundredth of a second holding a sample.
    const struct {
        uint32_t sampleRate, samples, columns;
    } cases[] = {{8000, 0, 0}, {8000, 1, 1}, {8000, 80, 1}, {8000, 81, 2}, {44100, 44100, 100}, {44100, 44101, 101},
                 {7, 3, 43},   {100, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples at " + std::to_string(c.sampleRate));
        PcmAvi avi;
        avi.channels = 1;
        avi.sampleRate = c.sampleRate;
        avi.chunks = {Pcm16(std::vector<int16_t>(c.samples, 1000))};
        SoundSpectrum s = Read(avi.Bytes());
        ASSERT_EQ(s.status, SoundStatus::kRead);
        EXPECT_EQ(s.columns, c.columns);
        EXPECT_EQ(s.levels.size(), c.columns * kSpectrumBands);
        EXPECT_FALSE(s.truncated);
    }
}

TEST(SoundSpectrum, AnHourAtMost) {
    // At 100 samples a second (a window of 4), an hour is 360000 samples.
    const struct {
        uint32_t samples;
        bool truncated;
    } cases[] = {{360000, false}, {360001, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        PcmAvi avi;
        avi.channels = 1;
        avi.bits = 8;
        avi.sampleRate = 100;
        // At half the rate, where every band is (they all lie above it).
        std::string pcm(c.samples, '\x10');
        for (size_t i = 0; i < pcm.size(); i += 2) pcm[i] = '\xF0';
        avi.chunks = Split(pcm, std::vector<size_t>(30, 9999));
        SoundSpectrum s = Read(avi.Bytes());
        ASSERT_EQ(s.status, SoundStatus::kRead);
        EXPECT_EQ(s.truncated, c.truncated);
        EXPECT_FALSE(s.cut);
        EXPECT_EQ(s.columns, kMaxSpectrumColumns);
        EXPECT_EQ(s.levels.size(), static_cast<size_t>(kMaxSpectrumColumns) * kSpectrumBands);
        // Sound up to the end: the last column is not silent.
        int last = 0;
        for (uint32_t b = 0; b < kSpectrumBands; ++b) last += At(s, kMaxSpectrumColumns - 1, b);
        EXPECT_GT(last, 0);
    }
}

TEST(SoundSpectrum, CutShortFileGivesWhatItHolds) {
    Tone tone = {44100, 2, 16, 2.0, 1000, 0.5, 0.5, 1.5};
    PcmAvi avi = AviOf(tone);
    std::string bytes = avi.Bytes();
    for (size_t keep : {bytes.size() - 1, bytes.size() - 100001, bytes.size() - 250001}) {
        SCOPED_TRACE(keep);
        SoundSpectrum s = Read(bytes.substr(0, keep));
        ASSERT_EQ(s.status, SoundStatus::kRead);
        EXPECT_TRUE(s.cut);
        // The sound bytes before the cut, chunk by chunk, in whole samples:
        // the same spectrum as a whole file of just those.
        size_t held = 0, at = 0;
        for (const std::string& c : avi.chunks) {
            at = bytes.find("01wb" + Le32(static_cast<uint32_t>(c.size())), at) + 8;
            if (at < keep) held += std::min(c.size(), keep - at);
        }
        PcmAvi kept = avi;
        kept.chunks = {PcmOf(tone).substr(0, held / 4 * 4)};
        SoundSpectrum want = Read(kept.Bytes());
        ASSERT_GT(want.columns, 0u);
        EXPECT_EQ(s.columns, want.columns);
        EXPECT_TRUE(s.levels == want.levels);
    }
}

TEST(SoundSpectrum, FilesWithoutASpectrum) {
    PcmAvi pcm;
    pcm.chunks = {Pcm16(std::vector<int16_t>(800, 500))};
    for (const SoundlessFile& c : SoundlessFiles(pcm)) {
        SCOPED_TRACE(c.name);
        SoundSpectrum s = Read(c.bytes);
        EXPECT_EQ(s.status, c.status);
        EXPECT_TRUE(s.levels.empty());
        EXPECT_EQ(s.columns, 0u);
    }
    std::string dir = ResetTestFrontEnd();
    SoundSpectrum absent;
    ReadSoundSpectrumOfFile((dir + "absent.avi").c_str(), &absent);
    EXPECT_EQ(absent.status, SoundStatus::kUnreadable);
    // Asked to stop, it stops and keeps nothing.
    std::atomic<bool> stop{true};
    SoundSpectrum stopped = Read(pcm.Bytes(), &stop);
    EXPECT_EQ(stopped.status, SoundStatus::kStopped);
    EXPECT_TRUE(stopped.levels.empty());
    // From a file, the same as from memory.
    std::string bytes = AviOf({48000, 2, 16, 0.5, 440, 0.9, 0.1, 0.3}).Bytes();
    std::string path = dir + "song.avi";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    SoundSpectrum fromFile;
    ReadSoundSpectrumOfFile(path.c_str(), &fromFile);
    SoundSpectrum fromMemory = Read(bytes);
    ASSERT_EQ(fromFile.status, SoundStatus::kRead);
    EXPECT_FALSE(fromFile.cut);
    EXPECT_EQ(fromFile.columns, 50u);
    EXPECT_TRUE(fromFile.levels == fromMemory.levels);
}

TEST(SoundSpectrum, LevelBytes) {
    const struct {
        double decibels;
        int level;
    } cases[] = {{-200, 0}, {-90, 0}, {-89.9, 0}, {-89.8, 1}, {-45, 128}, {-0.2, 254}, {0, 255}, {6, 255},
                 {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(SpectrumLevelByte(c.decibels), c.level) << c.decibels << " dB";
    // The bands' edges: from 60 Hz to 11 kHz, or half a low rate.
    EXPECT_DOUBLE_EQ(SpectrumBandEdgeHz(0, 44100), 60);
    EXPECT_NEAR(SpectrumBandEdgeHz(kSpectrumBands, 44100), 11000, 1e-6);
    EXPECT_NEAR(SpectrumBandEdgeHz(kSpectrumBands, 16000), 8000, 1e-6);
    EXPECT_NEAR(SpectrumBandEdgeHz(21, 48000), EdgeHz(21, 48000), 1e-6);
}

}  // namespace
