// Benchmark of the sound panel's costs: the peaks and the spectrum of a
// 60-minute 44.1 kHz 16-bit stereo AVI (25 frames a second, sound
// interleaved a frame at a time, as ffmpeg writes it), each with the time
// taken and the process's peak memory; and the columns of one 640-pixel
// panel, as drawn on every frame while the video plays.
//
// usage: sound_bench [FOLDER]   (the AVI, about 640 MB, is made there and removed)
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/avi_sound.h"
#include "media/sound_spectrum.h"
#include "view/sound_geometry.h"

namespace {

constexpr uint32_t kRate = 25, kSampleRate = 44100, kMinutes = 60;
constexpr uint32_t kFrames = kMinutes * 60 * kRate;
// The division is exact here, 44100 / 25 = 1764, so the frame chunks carry exactly the declared
// second of sound. A kRate that doesn't divide kSampleRate would be rounded down and leave the
// sound shorter than the pictures.
constexpr uint32_t kBytesPerFrame = kSampleRate / kRate * 4;  // 1764 stereo samples

// Appends v low byte first, as RIFF stores its numbers, whatever the machine's own order: 44100
// (0xAC44) becomes 44 AC 00 00.
void Put32(std::string* s, uint32_t v) {
    for (int i = 0; i < 4; ++i) *s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The size counts what follows these eight bytes, not the header itself. For a LIST it includes
// the four-letter type, which is why the strl and hdrl strings begin with theirs. The id must have
// at least four characters.
std::string ChunkHeader(const char* id, uint32_t size) {
    std::string s(id, 4);
    Put32(&s, size);
    return s;
}

bool MakeAvi(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    // Both stream headers must come to the 56 bytes declared for strh below: 4 + 16, two numbers
    // of 4, then 28. The two numbers are scale and rate, so 1 and 25 give 25 frames a second.
    std::string strhV = "vids" + std::string(16, '\0'), strhA = "auds" + std::string(16, '\0');
    Put32(&strhV, 1);
    Put32(&strhV, kRate);
    strhV += std::string(28, '\0');
    Put32(&strhA, 1);
    Put32(&strhA, kSampleRate);
    strhA += std::string(28, '\0');
    // The explicit length keeps the zero bytes; without it the string would end at the first one
    // and the format would fall short of its 16 bytes.
    std::string wave = std::string("\x01\x00\x02\x00", 4);
    Put32(&wave, kSampleRate);
    Put32(&wave, kSampleRate * 4);
    wave += std::string("\x04\x00\x10\x00", 4);
    std::string strlV = "strl" + ChunkHeader("strh", 56) + strhV + ChunkHeader("strf", 40) + std::string(40, '\0');
    std::string strlA = "strl" + ChunkHeader("strh", 56) + strhA + ChunkHeader("strf", 16) + wave;
    std::string hdrl = "hdrl" + ChunkHeader("avih", 56) + std::string(56, '\0') +
                       ChunkHeader("LIST", static_cast<uint32_t>(strlV.size())) + strlV +
                       ChunkHeader("LIST", static_cast<uint32_t>(strlA.size())) + strlA;
    // Two chunks a frame: a header and 2 bytes of picture, a header and 7056 of sound, 7074 in
    // all. Both payloads are even, so RIFF needs no padding byte.
    uint32_t frameBytes = 8 + 2 + 8 + kBytesPerFrame;
    // Computed ahead, so the file is written in one pass without seeking back. 4 + 90,000 * 7074 =
    // 636,660,004 fits in 32 bits; about seven hours of video would not.
    uint32_t moviSize = 4 + kFrames * frameBytes;
    std::string head = "RIFF";
    Put32(&head, static_cast<uint32_t>(4 + 8 + hdrl.size() + 8 + moviSize));
    head += "AVI " + ChunkHeader("LIST", static_cast<uint32_t>(hdrl.size())) + hdrl + ChunkHeader("LIST", moviSize) +
            "movi";
    std::fwrite(head.data(), 1, head.size(), f);
    std::vector<unsigned char> sound(kBytesPerFrame);
    uint32_t seed = 1;
    std::string picture = ChunkHeader("00dc", 2) + std::string(2, '\0') + ChunkHeader("01wb", kBytesPerFrame);
    for (uint32_t frame = 0; frame < kFrames; ++frame) {
        // The seed runs on from frame to frame, so the noise varies yet is the same on each run.
        // The top byte is taken because the low bits of such a generator repeat quickly.
        for (unsigned char& b : sound) b = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 24);
        std::fwrite(picture.data(), 1, picture.size(), f);
        std::fwrite(sound.data(), 1, sound.size(), f);
    }
    return std::fclose(f) == 0;
}

// A high-water mark for the whole process: it never goes down, even after memory is freed.
long PeakKilobytes() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = argc > 1 ? argv[1] : (tmp != nullptr ? tmp : "/tmp");
    std::string path = folder + "/sound-bench-" + std::to_string(getpid()) + ".avi";
    std::printf("making a %u-minute 44.1 kHz stereo AVI in %s ...\n", kMinutes, folder.c_str());
    if (!MakeAvi(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    // Read after the AVI is made, so the writer's own memory is already counted in it.
    long before = PeakKilobytes();
    auto start = std::chrono::steady_clock::now();
    SoundPeaks peaks;
    // The same 4 goes to MakeSoundView below, whose slices index these peaks: change both
    // together.
    ReadSoundPeaksOfFile(path.c_str(), 4, &peaks);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long after = PeakKilobytes();
    if (peaks.status != SoundStatus::kRead) {
        std::remove(path.c_str());
        std::fprintf(stderr, "the sound was not read\n");
        return 1;
    }
    std::printf("peaks: %zu slices (%u frames) in %.2f s; peak memory %ld kB before, %ld kB after (peaks: %zu kB)\n",
                peaks.peaks.size(), kFrames, seconds, before, after, peaks.peaks.size() * sizeof(SoundPeak) / 1024);

    // The spectrum starts from the mark the peaks left, so an equal figure afterwards means it
    // stayed within that peak, not that it used no memory.
    before = after;
    start = std::chrono::steady_clock::now();
    SoundSpectrum spectrum;
    ReadSoundSpectrumOfFile(path.c_str(), &spectrum);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    after = PeakKilobytes();
    // Both readings are over, so the file goes before the status is looked at and neither way out
    // leaves it behind.
    std::remove(path.c_str());
    if (spectrum.status != SoundStatus::kRead) {
        std::fprintf(stderr, "the spectrum was not read\n");
        return 1;
    }
    std::printf("spectrum: %u columns of %u bands (window %u) in %.2f s, %.1f us a column%s; peak memory %ld kB "
                "before, %ld kB after (levels: %zu kB)\n",
                spectrum.columns, kSpectrumBands, spectrum.window, seconds, seconds * 1e6 / spectrum.columns,
                spectrum.truncated ? ", truncated" : "", before, after, spectrum.levels.size() / 1024);

    // One panel's columns, as Paint computes them, many times over.
    const int kPanels = 2000;
    // Printed at the end as the checksum, so that the compiler can't drop the loops as unused
    // work.
    int64_t sink = 0;
    start = std::chrono::steady_clock::now();
    for (int p = 0; p < kPanels; ++p) {
        // The last argument moves from 1000 to 14,993 in steps of 7, so the panels are not one
        // computation repeated.
        SoundView v = MakeSoundView(kRate, 1, 4, 640, 1000 + p * 7);
        for (int32_t x = 0; x < v.width; ++x) {
            int64_t first = 0, end = 0;
            ColumnSlices(v, x, &first, &end);
            // Starting from 0 keeps the zero line within each column: peaks from 3 to 9 add 9, not
            // 6, and a column past the end of the sound adds 0.
            int low = 0, high = 0;
            for (int64_t s = first; s < end && s < static_cast<int64_t>(peaks.peaks.size()); ++s) {
                if (peaks.peaks[s].low < low) low = peaks.peaks[s].low;
                if (peaks.peaks[s].high > high) high = peaks.peaks[s].high;
            }
            sink += high - low;
        }
    }
    double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kPanels;
    std::printf("one 640-column panel's waveform: %.1f us (checksum %lld)\n", each * 1e6, static_cast<long long>(sink));
    return 0;
}
