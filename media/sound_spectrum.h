// The spectrogram of an AVI file's sound: the level of 40 frequency bands
// every hundredth of a second, read from its PCM sound chunks by the same
// decoder as the peaks, so that the sound panel can draw it one column per
// pixel (the panel shows 100 pixels a second).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "media/riff.h"
#include "media/sound_status.h"

// Column c is centred at (c + 0.5) / 100 s, on sample floor((2c + 1) * rate / 200).
constexpr uint32_t kSpectrumColumnsPerSecond = 100;
// Band 0 is the lowest.
constexpr uint32_t kSpectrumBands = 40;
// One hour of columns (14.4 MB of levels): past it the spectrum stops and
// says so in truncated, so that a long or hostile file cannot fill memory.
constexpr uint32_t kMaxSpectrumColumns = kSpectrumColumnsPerSecond * 3600;
// The bands are spaced evenly in log frequency between these, the top one
// lowered to half the sample rate when that is below it.
constexpr double kSpectrumLowHz = 60;
constexpr double kSpectrumHighHz = 11000;
// The window's length is the smallest power of two of at least 40 ms of
// samples (2048 at 44.1 and 48 kHz, 1024 at 22.05 kHz), and never under 4.
constexpr uint32_t kSpectrumWindowDivisor = 25;  // 1 / 40 ms

struct SoundSpectrum {
    SoundStatus status;
    bool cut;        // the file ended inside the sound data
    bool truncated;  // the sound goes on past kMaxSpectrumColumns: only its first hour is here
    uint32_t videoRate, videoScale;       // the first video stream's frames per second
    uint32_t sampleRate, channels, bits;  // the sound as stored
    uint32_t window;                      // samples in each column's window
    // ceil(samples * 100 / sampleRate) columns (every hundredth of a second
    // holding a sample), at most kMaxSpectrumColumns: levels.size() / 40.
    uint32_t columns;
    // Column-major: column c's bands at c * kSpectrumBands, band 0 lowest.
    // A band's level is the summed power of the window's frequency bins in
    // it (the bin nearest its centre when it holds none), the channels
    // mixed to mono, in dB against a full-scale sine with all its power in
    // the band: 0 is -90 dB or below, 255 is 0 dB or above, and between
    // round((dB + 90) * 255 / 90), so a step is about 0.35 dB.  Silence is 0.
    std::vector<uint8_t> levels;
};

// Reads the first sound stream ("auds") as ReadSoundPeaks does, with the
// same statuses; stop, when given, is looked at between reads.  Samples
// before the first and after the last count as 0.
void ReadSoundSpectrum(RiffSource* source, SoundSpectrum* out, const std::atomic<bool>* stop = nullptr);
void ReadSoundSpectrumOfFile(const char* path, SoundSpectrum* out, const std::atomic<bool>* stop = nullptr);

// The lower edge of a band, in Hz, for a sound at sampleRate; band
// kSpectrumBands gives the top edge.  For labels on the panel.
double SpectrumBandEdgeHz(uint32_t band, uint32_t sampleRate);
// The byte a level in dB is stored as (see SoundSpectrum::levels).
uint8_t SpectrumLevelByte(double decibels);
