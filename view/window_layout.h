// The main window's size around the video, the playbar and the strip.
#pragma once

#include <cstdint>

#include "view/video_fit.h"

// What the system's frame adds around a client area: the rectangle it makes
// of an empty one (left and top at or below 0).
struct FrameEdges {
    int32_t left, top, right, bottom;
};

struct WindowLayout {
    PictureSize shown;    // the picture's size in the pane
    int32_t clientWidth;  // the picture's width, or the menu bar's when wider
    bool sizePane;        // the pane needs a size of its own (not the control's)
    int32_t stripY;       // the strip's text line, in client pixels
    int32_t width, height;  // the window's outer size
};

// Room under the video for the lyric strip, and the strip's text line in it.
constexpr int32_t kStripOffset = 26;
constexpr int32_t kStripRoom = 65;

// A video that fits the work area is shown at its own size, the window
// exactly around it; one that would not fit is shown smaller, keeping its
// aspect, so that the playbar and the strip stay on the screen; and the
// window is never narrower than its menu bar on one row (menuWidth, 0 when
// unknown).
WindowLayout LayOutWindow(PictureSize video, PictureSize workArea, FrameEdges frame, int32_t menuWidth);

// The size a pane reports for its source (width and height from its
// rectangle): a picture stored top-down reports a negative height, and no
// answer at all (or no picture) sizes as for a small video, 320x240.
PictureSize SourceSize(int32_t width, int32_t height);
