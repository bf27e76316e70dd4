// Where frames and sound slices fall in the sound panel: the current frame
// at a fixed column (a third from the left), a fixed number of pixels per
// second, so that a frame's width follows the video's rate.
#pragma once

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
// The spectrum column (a hundredth of a second, counted from the start of
// the sound) shown at column x: the one holding the start of the current
// frame sits at the playhead, one column per pixel on either side.
int64_t SpectrumColumnAtX(const SoundView& view, int32_t x);
