// Fitting the video into the room the screen leaves for it.
#include "view/video_fit.h"

#include <cstdlib>

namespace {

int32_t AtLeastOne(int64_t value) { return value < 1 ? 1 : static_cast<int32_t>(value); }

}  // namespace

PictureSize FitVideo(PictureSize video, PictureSize room) {
    // 64-bit: a top-down height of INT32_MIN has no 32-bit absolute value.
    int64_t width = std::llabs(static_cast<int64_t>(video.width));
    int64_t height = std::llabs(static_cast<int64_t>(video.height));
    if (width == 0 || height == 0) return {AtLeastOne(width), AtLeastOne(height)};
    int64_t roomWidth = room.width < 1 ? 1 : room.width;
    int64_t roomHeight = room.height < 1 ? 1 : room.height;
    if (width <= roomWidth && height <= roomHeight) return {AtLeastOne(width), AtLeastOne(height)};
    // The side that is shorter of room, relative to the picture, sets the
    // scale; the other follows, rounded down so that it stays inside too.
    if (width * roomHeight >= height * roomWidth)
        return {AtLeastOne(roomWidth), AtLeastOne(height * roomWidth / width)};
    return {AtLeastOne(width * roomHeight / height), AtLeastOne(roomHeight)};
}
