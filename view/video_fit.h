// The size the video is shown at in the pane: its own when the window fits
// the screen, smaller (same aspect) when it would not.
#pragma once

#include <cstdint>

struct PictureSize {
    int32_t width;
    int32_t height;
};

// The largest size at most `room` with the video's aspect, or the video's own
// size when it already fits.  A picture stored top-down reports a negative
// height: its size is the absolute value.  Never below 1x1, so that a pane
// always has a picture to show.
PictureSize FitVideo(PictureSize video, PictureSize room);
