// ffprobe's answer about a video, read into its timing.
#include "session/video_probe.h"

#include <cstdlib>
#include <sstream>

#include "timing/time_base.h"

namespace {

// The first line that starts with the key and its '=' wins, so "width" does not match
// "coded_width=1920"; "" when no line does.
std::string ValueOf(const std::string& output, const std::string& key) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // getline drops only the '\n': a '\r' left on "1920" would make Size read it as 0.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    }
    return "";
}

uint32_t Size(const std::string& text) {
    // Digits only, so no sign or space passes, and at most five, so strtol cannot overflow;
    // "99999" passes here and fails the range below.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    return value >= 1 && value <= 65535 ? static_cast<uint32_t>(value) : 0;
}

}  // namespace

std::string ProbeCommandArguments() {
    return "-v error -select_streams V:0 -show_entries stream=r_frame_rate,avg_frame_rate,width,height "
           "-of default=noprint_wrappers=1";
}

bool ParseProbeOutput(const std::string& output, VideoTiming* video, std::string* why) {
    std::string rate = ValueOf(output, "r_frame_rate");
    if (rate.empty() || rate == "0/0") rate = ValueOf(output, "avg_frame_rate");
    if (rate.empty()) {
        *why = "has no picture stream that ffprobe can read";
        return false;
    }
    // Filled apart, so the caller's timing stays untouched on failure.
    VideoTiming read = {0, 0, 0, 0};
    if (rate == "0/0" || !ParseFrameRate(rate.c_str(), &read)) {
        *why = "gives no usable frame rate (ffprobe says '" + rate + "')";
        return false;
    }
    read.width = Size(ValueOf(output, "width"));
    read.height = Size(ValueOf(output, "height"));
    // One side alone is no size: 1920 by 0 becomes 0 by 0.
    if (read.width == 0 || read.height == 0) read.width = read.height = 0;
    *video = read;
    return true;
}
