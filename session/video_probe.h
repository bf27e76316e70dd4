// What ffprobe tells of a video that is not an AVI: its exact frame rate and
// picture size, read from its "key=value" lines.
#pragma once

#include <string>

#include "timing/video_timing.h"

// The ffprobe command that prints them for the video's first picture stream.
std::string ProbeCommandArguments();
// From ffprobe's output: r_frame_rate (or avg_frame_rate when that is 0/0),
// width and height.  False, and why set, when the rate is missing or not
// usable; a size out of 1..65535 is taken as unknown (0).
bool ParseProbeOutput(const std::string& output, VideoTiming* video, std::string* why);
