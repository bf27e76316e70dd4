// Offsets: their one parser and the millisecond-to-frame conversion, in
// exact integer arithmetic.
#include "timing/offsets.h"

#include "timing/time_base.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// n / d to the nearest integer, halves away from zero; d above 0.
int64_t RoundedQuotient(int64_t n, int64_t d) {
    int64_t magnitude = ((n < 0 ? -n : n) * 2 + d) / (2 * d);
    return n < 0 ? -magnitude : magnitude;
}

}  // namespace

bool ParseOffset(const char* text, int32_t* value) {
    const char* p = text;
    while (IsBlank(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return false;
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > kMaxOffset) return false;  // stops before any overflow
    }
    while (IsBlank(*p)) ++p;
    if (*p != '\0') return false;
    *value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

int32_t MillisecondsToFrames(int32_t ms, const VideoTiming& video) {
    // frames = ms * rate / (scale * 1000); |ms| * rate stays below 2^59.
    const TimeBase base = MakeTimeBase(video, 1000);
    return static_cast<int32_t>(RoundedQuotient(static_cast<int64_t>(ms) * base.rate, base.scale * 1000));
}

int32_t FramesToMilliseconds(int64_t frames, const VideoTiming& video) {
    const TimeBase base = MakeTimeBase(video, 1000);
    // Split at whole multiples of the rate: a usable rate keeps rate * scale
    // below 2^50, so the remainder's product stays inside 64 bits.
    int64_t magnitude = frames < 0 ? -frames : frames;
    int64_t whole = magnitude / base.rate;
    int64_t remainder = magnitude % base.rate;
    const int64_t perWhole = base.scale * 1000;
    int64_t ms = whole > INT32_MAX / perWhole ? INT32_MAX
                                              : whole * perWhole + RoundedQuotient(remainder * perWhole, base.rate);
    if (ms > INT32_MAX) ms = INT32_MAX;
    return static_cast<int32_t>(frames < 0 ? -ms : ms);
}
