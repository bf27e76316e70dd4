// What the open video tells about time, as the timing rules and the writers read it.
#pragma once

#include <cstdint>

// What the open video tells about time: rate/scale frames per second (0/0
// when unknown) and the picture size (0 when unknown).
struct VideoTiming {
    uint32_t rate;
    uint32_t scale;
    uint32_t width;
    uint32_t height;
};
