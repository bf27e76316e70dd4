// The main window's size around the video.
#include "view/window_layout.h"

WindowLayout LayOutWindow(PictureSize video, PictureSize workArea, FrameEdges frame, int32_t menuWidth) {
    int32_t frameWidth = frame.right - frame.left;
    int32_t frameHeight = frame.bottom - frame.top;
    PictureSize room = {workArea.width - frameWidth, workArea.height - frameHeight - kStripRoom};
    WindowLayout layout = {};
    layout.shown = FitVideo(video, room);
    layout.clientWidth = menuWidth > layout.shown.width ? menuWidth : layout.shown.width;
    bool ownSize = layout.shown.width == video.width && layout.shown.height == video.height;
    layout.sizePane = !ownSize || layout.clientWidth != layout.shown.width;
    // Counted from the client area's top, past the picture and the frame's
    // bottom edge, as the strip has always stood.
    int32_t bottom = layout.shown.height + frame.bottom;
    layout.stripY = bottom + kStripOffset;
    layout.width = layout.clientWidth + frameWidth;
    layout.height = bottom - frame.top + kStripRoom;
    return layout;
}

PictureSize SourceSize(int32_t width, int32_t height) {
    if (width <= 0 || height == 0) return {320, 240};
    return {width, height};
}
