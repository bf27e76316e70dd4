// Where frames and sound slices fall in the sound panel: the current frame
// at a fixed column (a third from the left), a fixed number of pixels per
// second, so that a frame's width follows the video's rate.
#pragma once

#include <cstddef>
#include <cstdint>

// Choice: 100 pixels a second (4 per frame at 25 frames per second), so a
// panel as wide as a 640-pixel video shows six and a half seconds.
constexpr int32_t kSoundPixelsPerSecond = 100;

struct SoundView {
    uint32_t rate, scale;  // frames per second: rate/scale, both above 0
    uint32_t perFrame;     // sound slices per frame
    int32_t width;         // of the panel, in pixels
    int32_t playheadX;     // the current frame's column
    int32_t current;       // the current frame
};

SoundView MakeSoundView(uint32_t rate, uint32_t scale, uint32_t perFrame, int32_t width, int32_t current);

// The column where a frame starts: it covers [FrameX(f), FrameX(f + 1)).
// Frames further than a million from the current one are placed as that far.
int32_t FrameX(const SoundView& view, int64_t frame);
// The frame covering column x.
int64_t FrameAtX(const SoundView& view, int32_t x);
// The sound slices a column shows, [*first, *end): those starting in it, or
// when none does (a slice wider than a pixel) the one covering it.
void ColumnSlices(const SoundView& view, int32_t x, int64_t* first, int64_t* end);

// A timed syllable as the panel draws it: from its press's column to its
// release's.
struct PanelSpan {
    int32_t press;
    int32_t release;
};

// Choice: an end is grabbed from 3 pixels either side of its line, less than
// a frame at most rates, so that a click beside a span still seeks.
constexpr int32_t kGrabPixels = 3;

enum class SpanEnd { kNone, kStart, kEnd };
struct SpanEndHit {
    SpanEnd end;
    size_t index;
};

// The span end nearest column x within kGrabPixels.  Where one span ends on
// the column where the next starts, the pointer's side chooses: left of the
// line, the end of the span on the left; on it or right of it, the start of
// the span on the right.
SpanEndHit HitSpanEnd(const SoundView& view, const PanelSpan* spans, size_t count, int32_t x);
// The span whose columns hold x, or count when none does.
size_t SpanAtX(const SoundView& view, const PanelSpan* spans, size_t count, int32_t x);
// The spectrum column (a hundredth of a second, counted from the start of
// the sound) shown at column x: the one holding the start of the current
// frame sits at the playhead, one column per pixel on either side.
int64_t SpectrumColumnAtX(const SoundView& view, int32_t x);
