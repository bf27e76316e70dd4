// Frames to clock times, in exact integer arithmetic.
#include "timing/time_base.h"

namespace {

constexpr uint64_t kMaxPart = 0xFFFFFFFFu;    // rate and scale are 32-bit in an AVI header
constexpr uint64_t kMaxProduct = 1ull << 50;  // keeps remainder * scale * units below 2^63
constexpr uint64_t kMaxFps = 10000;
constexpr uint64_t kMinFpsDivisor = 100;  // at least 1/100 frame per second
constexpr int kMaxDecimals = 6;

uint64_t Gcd(uint64_t a, uint64_t b) {
    while (b != 0) {
        uint64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

bool Reduce(uint64_t rate, uint64_t scale, uint64_t* reducedRate, uint64_t* reducedScale) {
    if (rate == 0 || scale == 0) return false;
    uint64_t g = Gcd(rate, scale);
    *reducedRate = rate / g;
    *reducedScale = scale / g;
    return true;
}

bool UsableParts(uint64_t rate, uint64_t scale) {
    uint64_t r = 0, s = 0;
    if (rate > kMaxPart || scale > kMaxPart || !Reduce(rate, scale, &r, &s)) return false;
    if (r > kMaxProduct / s) return false;
    return r <= kMaxFps * s && s <= kMinFpsDivisor * r;
}

// Digits only, at most 10 of them (below 2^34, no overflow); the count read.
int ReadDigits(const char* text, uint64_t* value) {
    int n = 0;
    *value = 0;
    while (text[n] >= '0' && text[n] <= '9') {
        if (n == 10) return -1;
        *value = *value * 10 + static_cast<uint64_t>(text[n] - '0');
        ++n;
    }
    return n;
}

}  // namespace

bool IsUsableRate(const VideoTiming& video) { return UsableParts(video.rate, video.scale); }

bool ParseFrameRate(const char* text, VideoTiming* video) {
    uint64_t whole = 0;
    int n = ReadDigits(text, &whole);
    if (n <= 0) return false;
    const char* rest = text + n;
    uint64_t rate = whole, scale = 1;
    if (*rest == '/') {
        int m = ReadDigits(rest + 1, &scale);
        if (m <= 0 || rest[1 + m] != '\0') return false;
    } else if (*rest == '.') {
        uint64_t fraction = 0;
        int m = ReadDigits(rest + 1, &fraction);
        if (m <= 0 || m > kMaxDecimals || rest[1 + m] != '\0') return false;
        // Choice: a decimal rate is taken exactly as written (29.97 is
        // 2997/100, not 30000/1001); the two differ by 0.2 ms in 3 minutes.
        for (int i = 0; i < m; ++i) scale *= 10;
        rate = whole * scale + fraction;
    } else if (*rest != '\0') {
        return false;
    }
    if (!UsableParts(rate, scale)) return false;
    uint64_t r = 0, s = 0;
    Reduce(rate, scale, &r, &s);
    video->rate = static_cast<uint32_t>(r);
    video->scale = static_cast<uint32_t>(s);
    return true;
}

TimeBase MakeTimeBase(const VideoTiming& video, int64_t unitsPerSecond) {
    uint64_t r = 1, s = 1;
    Reduce(video.rate, video.scale, &r, &s);
    return TimeBase{static_cast<int64_t>(r), static_cast<int64_t>(s), unitsPerSecond};
}

int64_t FrameTime(const TimeBase& base, int32_t frame) {
    if (frame <= 0) return 0;
    // frame * scale * units / rate, split at whole multiples of the rate so
    // that no product leaves 64 bits.
    int64_t whole = frame / base.rate;
    int64_t remainder = frame % base.rate;
    int64_t exact = remainder * base.scale * base.unitsPerSecond;
    return whole * base.scale * base.unitsPerSecond + (2 * exact + base.rate) / (2 * base.rate);
}
