// Frames to clock times, in exact integer arithmetic.
#include "timing/time_base.h"

#include <numeric>

namespace {

constexpr uint64_t kMaxPart = 0xFFFFFFFFu;  // rate and scale are 32-bit in an AVI header
constexpr uint64_t kMaxFps = 10000;
constexpr uint64_t kMinFpsDivisor = 100;  // at least 1/100 frame per second
// Significant digits read in a number: 10^10 is past any part kept.
constexpr int kMaxDigits = 10;

bool Reduce(uint64_t rate, uint64_t scale, uint64_t* reducedRate, uint64_t* reducedScale) {
    if (rate == 0 || scale == 0) return false;
    uint64_t g = std::gcd(rate, scale);
    *reducedRate = rate / g;
    *reducedScale = scale / g;
    return true;
}

// Rate and scale in lowest terms, each a 32-bit number, from 0.01 to 10000
// frames per second.
bool UsableParts(uint64_t rate, uint64_t scale) {
    uint64_t r = 0, s = 0;
    if (!Reduce(rate, scale, &r, &s) || r > kMaxPart || s > kMaxPart) return false;
    return r <= kMaxFps * s && s <= kMinFpsDivisor * r;
}

// Digits only; leading zeros are no digits of the value.  The count read,
// or -1 when the value has more than kMaxDigits.
int ReadDigits(const char* text, uint64_t* value) {
    int n = 0, significant = 0;
    *value = 0;
    while (text[n] >= '0' && text[n] <= '9') {
        if (significant > 0 || text[n] != '0') ++significant;
        if (significant > kMaxDigits) return -1;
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
        const char* digits = rest + 1;
        int m = 0;
        while (digits[m] >= '0' && digits[m] <= '9') ++m;
        if (m == 0 || digits[m] != '\0' || whole > kMaxFps) return false;
        // Trailing zeros say nothing: "25.0000000" is 25.
        while (m > 0 && digits[m - 1] == '0') --m;
        if (m > kMaxDigits - 1) return false;  // below a ten-billionth: no 32-bit scale holds it
        uint64_t fraction = 0;
        for (int i = 0; i < m; ++i) fraction = fraction * 10 + static_cast<uint64_t>(digits[i] - '0');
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
    // frame * scale * units / rate: frame * scale fits in 63 bits (31 + 32),
    // and is split at whole multiples of the rate so that the remainder,
    // below 2^32, times the units (at most 1000) fits too.
    uint64_t product = static_cast<uint64_t>(frame) * static_cast<uint64_t>(base.scale);
    uint64_t rate = static_cast<uint64_t>(base.rate), units = static_cast<uint64_t>(base.unitsPerSecond);
    uint64_t whole = product / rate, remainder = product % rate;
    return static_cast<int64_t>(whole * units + (2 * remainder * units + rate) / (2 * rate));
}
