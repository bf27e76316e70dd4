// The spectrogram of the sound, computed as the samples are decoded: a ring
// of the last window's samples (mixed to mono), and a real FFT of it each
// time the samples up to a column's window's end have come in.
#include "media/sound_spectrum.h"

#include <cmath>
#include <vector>

#include "media/pcm_sound.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The bytes' range in dB: 0 at kFloorDb and below, 255 at 0 dB.
constexpr double kFloorDb = -90;
constexpr uint32_t kMinWindow = 4;

uint32_t WindowOf(uint32_t sampleRate) {
    uint32_t n = kMinWindow;
    while (static_cast<uint64_t>(n) * kSpectrumWindowDivisor < sampleRate) n *= 2;
    return n;
}

double TopHz(uint32_t sampleRate) {
    double half = sampleRate / 2.0;
    return half < kSpectrumHighHz ? half : kSpectrumHighHz;
}

// A complex FFT of a power-of-two size, in place, on separate real and
// imaginary arrays: bit-reversed order, then radix-2 butterflies, each stage
// with its twiddles laid out in a row so that the inner loop runs straight
// through memory (and the compiler can pair its operations).
class Fft {
public:
    explicit Fft(uint32_t size) : size_(size), reversed_(size) {
        uint32_t bits = 0;
        while ((1u << bits) < size) ++bits;
        for (uint32_t i = 0; i < size; ++i) {
            uint32_t r = 0;
            for (uint32_t b = 0; b < bits; ++b)
                if (i & (1u << b)) r |= 1u << (bits - 1 - b);
            reversed_[i] = r;
        }
        // Stage "half" uses e^(-2 pi i j / (2 half)) for j < half, from index half - 1.
        for (uint32_t half = 1; half < size; half *= 2)
            for (uint32_t j = 0; j < half; ++j) {
                twiddleRe_.push_back(std::cos(-kPi * j / half));
                twiddleIm_.push_back(std::sin(-kPi * j / half));
            }
    }

    void Transform(double* re, double* im) const {
        for (uint32_t i = 0; i < size_; ++i)
            if (i < reversed_[i]) {
                std::swap(re[i], re[reversed_[i]]);
                std::swap(im[i], im[reversed_[i]]);
            }
        for (uint32_t half = 1; half < size_; half *= 2) {
            const double* wr = twiddleRe_.data() + half - 1;
            const double* wi = twiddleIm_.data() + half - 1;
            for (uint32_t start = 0; start < size_; start += 2 * half) {
                double* ar = re + start;
                double* ai = im + start;
                double* br = ar + half;
                double* bi = ai + half;
                for (uint32_t j = 0; j < half; ++j) {
                    double tr = wr[j] * br[j] - wi[j] * bi[j];
                    double ti = wr[j] * bi[j] + wi[j] * br[j];
                    br[j] = ar[j] - tr;
                    bi[j] = ai[j] - ti;
                    ar[j] += tr;
                    ai[j] += ti;
                }
            }
        }
    }

private:
    uint32_t size_;
    std::vector<uint32_t> reversed_;
    std::vector<double> twiddleRe_, twiddleIm_;
};

// The power of each frequency bin 0 .. n/2 of n real values: the even and
// odd values as one complex sequence of n/2, transformed, then split.
class RealPower {
public:
    explicit RealPower(uint32_t n) : n_(n), fft_(n / 2), re_(n / 2), im_(n / 2), rotRe_(n / 2 + 1), rotIm_(n / 2 + 1) {
        for (uint32_t k = 0; k <= n / 2; ++k) {
            rotRe_[k] = std::cos(-2 * kPi * k / n);
            rotIm_[k] = std::sin(-2 * kPi * k / n);
        }
    }

    // power must hold n/2 + 1 values.
    void Compute(const double* x, double* power) {
        const uint32_t m = n_ / 2;
        for (uint32_t i = 0; i < m; ++i) {
            re_[i] = x[2 * i];
            im_[i] = x[2 * i + 1];
        }
        fft_.Transform(re_.data(), im_.data());
        for (uint32_t k = 0; k <= m; ++k) {
            // even = (a + conj(b)) / 2, odd = (a - conj(b)) / 2i, with
            // a = z[k] and b = z[m - k] (both z[0] at the ends).
            uint32_t i = k == m ? 0 : k, j = k == 0 ? 0 : m - k;
            double er = (re_[i] + re_[j]) * 0.5, ei = (im_[i] - im_[j]) * 0.5;
            double odr = (im_[i] + im_[j]) * 0.5, odi = (re_[j] - re_[i]) * 0.5;
            double xr = er + rotRe_[k] * odr - rotIm_[k] * odi;
            double xi = ei + rotRe_[k] * odi + rotIm_[k] * odr;
            power[k] = xr * xr + xi * xi;
        }
    }

private:
    uint32_t n_;
    Fft fft_;
    std::vector<double> re_, im_, rotRe_, rotIm_;
};

class SpectrumSink : public SoundSink {
public:
    SpectrumSink(SoundSpectrum* out, uint32_t sampleRate, uint32_t channels)
        : out_(out),
          rate_(sampleRate),
          channels_(channels),
          n_(WindowOf(sampleRate)),
          ring_(n_, 0.0),
          hann_(n_),
          power_(n_ / 2 + 1),
          real_(n_),
          // Samples from this one on are past the last column's hundredth of a second.
          limit_((static_cast<uint64_t>(kMaxSpectrumColumns) * sampleRate + kSpectrumColumnsPerSecond - 1) /
                 kSpectrumColumnsPerSecond) {
        double squares = 0;
        for (uint32_t i = 0; i < n_; ++i) {
            // The periodic Hann window, the usual one for spectra.
            hann_[i] = 0.5 - 0.5 * std::cos(2 * kPi * i / n_);
            squares += hann_[i] * hann_[i];
        }
        // A full-scale sine (amplitude 1) puts n * sum(w^2) / 4 in the bins
        // 0 .. n/2 (Parseval, the other half in the mirrored bins).
        reference_ = n_ * squares / 4;
        BandBins();
        ready_ = ReadyAt(0);
    }

    uint32_t Window() const { return n_; }

    bool Take(const int16_t* values, size_t frames) override {
        for (size_t i = 0; i < frames; ++i) {
            // A sample past the last column's hundredth of a second: the
            // sound is longer than the spectrum keeps, whose last windows
            // still take the samples they reach.
            if (received_ >= limit_) {
                out_->truncated = true;
                if (columns_ >= kMaxSpectrumColumns) return false;
            }
            const int16_t* v = values + i * channels_;
            double mono = channels_ == 2 ? (v[0] + v[1]) / 65536.0 : v[0] / 32768.0;
            Push(mono);
        }
        return true;
    }

    // The columns whose windows reach past the last sample, with zeros.
    void Finish() {
        uint64_t samples = received_;
        uint64_t wanted = (samples * kSpectrumColumnsPerSecond + rate_ - 1) / rate_;
        if (wanted > kMaxSpectrumColumns) wanted = kMaxSpectrumColumns;
        while (columns_ < wanted) Push(0.0);
        out_->columns = static_cast<uint32_t>(columns_);
    }

private:
    // Column c's window is [centre - n/2, centre + n/2): it is complete once
    // centre + n/2 samples have come in.
    uint64_t ReadyAt(uint64_t column) const {
        return (2 * column + 1) * rate_ / (2 * kSpectrumColumnsPerSecond) + n_ / 2;
    }

    void Push(double mono) {
        ring_[received_ & (n_ - 1)] = mono;
        ++received_;
        while (columns_ < kMaxSpectrumColumns && received_ >= ready_) {
            Column();
            ++columns_;
            ready_ = ReadyAt(columns_);
        }
    }

    // The ring holds samples received - n .. received - 1 (zeros before the
    // first): the window of the column ready now.
    void Column() {
        for (uint32_t i = 0; i < n_; ++i) real_[i] = ring_[(received_ + i) & (n_ - 1)] * hann_[i];
        spectrum_.Compute(real_.data(), power_.data());
        std::vector<uint8_t>& levels = out_->levels;
        levels.resize(levels.size() + kSpectrumBands);
        uint8_t* level = levels.data() + levels.size() - kSpectrumBands;
        for (uint32_t b = 0; b < kSpectrumBands; ++b) {
            double sum = 0;
            for (uint32_t k = first_[b]; k < end_[b]; ++k) sum += power_[k];
            level[b] = LevelOf(sum);
        }
    }

    uint8_t LevelOf(double power) const {
        // Below -90 dB (and the exact 0 of silence) without a logarithm.
        if (power <= reference_ * 1e-9) return 0;
        return SpectrumLevelByte(10 * std::log10(power / reference_));
    }

    // Bin k is at k * rate / n Hz; a band takes the bins from its lower edge
    // up to its upper one (the top band's included), or when it holds none
    // the bin nearest its centre.
    void BandBins() {
        const uint32_t m = n_ / 2;
        const double binHz = static_cast<double>(rate_) / n_;
        for (uint32_t b = 0; b < kSpectrumBands; ++b) {
            double low = SpectrumBandEdgeHz(b, rate_), high = SpectrumBandEdgeHz(b + 1, rate_);
            double first = std::ceil(low / binHz);
            double end = b + 1 == kSpectrumBands ? std::floor(high / binHz) + 1 : std::ceil(high / binHz);
            if (end > m + 1) end = m + 1;
            if (first < end) {
                first_[b] = static_cast<uint32_t>(first);
                end_[b] = static_cast<uint32_t>(end);
            } else {
                double nearest = std::floor(std::sqrt(low * high) / binHz + 0.5);
                if (nearest > m) nearest = m;
                first_[b] = static_cast<uint32_t>(nearest);
                end_[b] = first_[b] + 1;
            }
        }
    }

    SoundSpectrum* out_;
    uint32_t rate_, channels_, n_;
    std::vector<double> ring_, hann_, power_, real_;
    RealPower spectrum_{n_};
    uint32_t first_[kSpectrumBands], end_[kSpectrumBands];
    double reference_ = 1;
    uint64_t limit_;
    uint64_t received_ = 0, columns_ = 0, ready_ = 0;
};

}  // namespace

double SpectrumBandEdgeHz(uint32_t band, uint32_t sampleRate) {
    // Under 120 Hz of sample rate the edges run downwards from 60 Hz and each
    // band takes its nearest bin: no song is stored so, the reader only must not fail.
    return kSpectrumLowHz * std::pow(TopHz(sampleRate) / kSpectrumLowHz, static_cast<double>(band) / kSpectrumBands);
}

uint8_t SpectrumLevelByte(double decibels) {
    // Linear in dB, rounded to the nearest step.
    double level = std::floor((decibels - kFloorDb) * 255 / -kFloorDb + 0.5);
    if (!(level > 0)) return 0;
    if (level >= 255) return 255;
    return static_cast<uint8_t>(level);
}

void ReadSoundSpectrum(RiffSource* source, SoundSpectrum* out, const std::atomic<bool>* stop) {
    out->status = SoundStatus::kNoSound;
    out->cut = out->truncated = false;
    out->videoRate = out->videoScale = out->sampleRate = out->channels = out->bits = 0;
    out->window = out->columns = 0;
    out->levels.clear();
    PcmSound sound;
    FindPcmSound(source, &sound);
    TellSound(sound, out);
    if (sound.status != SoundStatus::kRead) return;
    SpectrumSink sink(out, sound.sampleRate, sound.channels);
    out->window = sink.Window();
    // The levels' room made once, from the chunks' sizes: grown as they
    // come, an hour's 14 MB would briefly take twice that while copied.
    uint64_t columns = (PcmSoundFrames(source, sound) * kSpectrumColumnsPerSecond + sound.sampleRate - 1) /
                       sound.sampleRate;
    out->levels.reserve(static_cast<size_t>(columns < kMaxSpectrumColumns ? columns : kMaxSpectrumColumns) *
                        kSpectrumBands);
    out->status = DecodePcmSound(source, sound, &sink, stop, &out->cut);
    if (out->status == SoundStatus::kStopped) {
        // Its room given back too: it was made for the whole sound.
        std::vector<uint8_t>().swap(out->levels);
        out->truncated = false;
        return;
    }
    sink.Finish();
}

void ReadSoundSpectrumOfFile(const char* path, SoundSpectrum* out, const std::atomic<bool>* stop) {
    bool failed = false;
    if (!ReadSoundFile(path, &failed, [&](RiffSource* source) { ReadSoundSpectrum(source, out, stop); })) {
        out->status = SoundStatus::kUnreadable;
        out->levels.clear();
        out->columns = 0;
    } else if (failed && out->status == SoundStatus::kRead) {
        out->cut = true;
    }
}
