// Frame and slice positions in the sound panel, in exact integer arithmetic.
#include "view/sound_geometry.h"

namespace {

// Keeps |delta| * 100 * 2^32 inside 63 bits.
constexpr int64_t kMaxDelta = 1 << 24;
// Columns this far from the playhead are all outside any panel.
constexpr int64_t kMaxColumns = 1 << 16;

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The column where slice s starts, s counted in slices from frame 0.
int32_t SliceX(const SoundView& v, int64_t slice) {
    int64_t delta = slice - static_cast<int64_t>(v.current) * v.perFrame;
    if (delta > kMaxDelta) delta = kMaxDelta;
    if (delta < -kMaxDelta) delta = -kMaxDelta;
    int64_t offset = FloorDiv(delta * kSoundPixelsPerSecond * static_cast<int64_t>(v.scale),
                              static_cast<int64_t>(v.rate) * v.perFrame);
    return static_cast<int32_t>(v.playheadX + offset);
}

// The first slice starting at or after column x: the least delta with
// floor(delta * 100 * scale / (rate * perFrame)) >= x - playheadX.
int64_t FirstSliceFrom(const SoundView& v, int32_t x) {
    int64_t columns = static_cast<int64_t>(x) - v.playheadX;
    if (columns > kMaxColumns) columns = kMaxColumns;
    if (columns < -kMaxColumns) columns = -kMaxColumns;
    int64_t k = static_cast<int64_t>(kSoundPixelsPerSecond) * v.scale;
    int64_t delta = -FloorDiv(-columns * static_cast<int64_t>(v.rate) * v.perFrame, k);
    return static_cast<int64_t>(v.current) * v.perFrame + delta;
}

}  // namespace

SoundView MakeSoundView(uint32_t rate, uint32_t scale, uint32_t perFrame, int32_t width, int32_t current) {
    return SoundView{rate, scale, perFrame, width, width / 3, current};
}

int32_t FrameX(const SoundView& view, int64_t frame) { return SliceX(view, frame * static_cast<int64_t>(view.perFrame)); }

int64_t FrameAtX(const SoundView& view, int32_t x) {
    int64_t slice = FirstSliceFrom(view, x + 1) - 1;
    return FloorDiv(slice, view.perFrame);
}

void ColumnSlices(const SoundView& view, int32_t x, int64_t* first, int64_t* end) {
    *first = FirstSliceFrom(view, x);
    *end = FirstSliceFrom(view, x + 1);
    if (*first == *end) --*first;
}

SpanEndHit HitSpanEnd(const SoundView& view, const PanelSpan* spans, size_t count, int32_t x) {
    SpanEndHit best = {SpanEnd::kNone, 0};
    // Twice the distance, and one more on the side away from the span.
    int64_t bestScore = 2 * static_cast<int64_t>(kGrabPixels) + 2;
    for (size_t i = 0; i < count; ++i) {
        const int32_t at[2] = {FrameX(view, spans[i].press), FrameX(view, spans[i].release)};
        for (int e = 0; e < 2; ++e) {
            int64_t distance = static_cast<int64_t>(x) - at[e];
            bool away = e == 0 ? distance < 0 : distance >= 0;
            if (distance < 0) distance = -distance;
            if (distance > kGrabPixels) continue;
            int64_t score = 2 * distance + (away ? 1 : 0);
            if (score < bestScore) {
                bestScore = score;
                best = {e == 0 ? SpanEnd::kStart : SpanEnd::kEnd, i};
            }
        }
    }
    return best;
}

size_t SpanAtX(const SoundView& view, const PanelSpan* spans, size_t count, int32_t x) {
    for (size_t i = 0; i < count; ++i) {
        int32_t x0 = FrameX(view, spans[i].press), x1 = FrameX(view, spans[i].release);
        // A span of no frame is drawn a pixel wide.
        if (x >= x0 && x < (x1 > x0 ? x1 : x0 + 1)) return i;
    }
    return count;
}

int64_t SpectrumColumnAtX(const SoundView& view, int32_t x) {
    // floor(current * scale * 100 / rate) in two steps, so that no product
    // leaves 64 bits: current * scale fits (31 + 32 bits), and the whole
    // seconds' part is bounded far past any sound (2^40 s) before the * 100.
    constexpr int64_t kMaxWhole = int64_t{1} << 40;
    int64_t ticks = static_cast<int64_t>(view.current) * view.scale;
    int64_t rate = view.rate;
    int64_t whole = FloorDiv(ticks, rate), part = ticks - whole * rate;
    if (whole > kMaxWhole) whole = kMaxWhole;
    if (whole < -kMaxWhole) whole = -kMaxWhole;
    int64_t column = whole * kSoundPixelsPerSecond + part * kSoundPixelsPerSecond / rate;
    return column + (static_cast<int64_t>(x) - view.playheadX);
}
