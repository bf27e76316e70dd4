// The calibration: reading the bursts and the taps, the report in French,
// and the offsets kept.
#include "session/calibration.h"

#include <cstring>

#include "seam/limits.h"
#include "seam/messages.h"
#include "seam/path_names.h"
#include "session/app_state.h"
#include "session/config.h"
#include "timing/offsets.h"
#include "timing/time_base.h"

namespace {

// Measures how late the user taps by setting the click log against a file of known frames beside
// the open video, then keeps offsets that cancel the lag. MeasureReactionLag reads both files
// through ReadClickFrames and hands them to EstimateLag, and LagReport puts the result into words.
// KeepMeasuredOffsets and KeepTypedOffsets each set the two offsets in the shared app record and
// save them.
constexpr const char* kBurstsExtension = ".bursts";

// ParseIntEnd stops after blanks even when no digit follows: a number was
// read when the byte before its end is a digit.
bool ReadANumber(const char* from, const char* end) { return end > from && end[-1] >= '0' && end[-1] <= '9'; }

}  // namespace

std::string BurstsPathOf(const char* videoPath) {
    std::string path = videoPath;
    const char* name = LastPart(videoPath, kPlatformPathStyle);
    const char* dot = std::strrchr(name, '.');
    // A dot that opens the name is no extension: "song.avi" gives "song.bursts", while ".song"
    // gives ".song.bursts".
    if (dot != nullptr && dot != name) path.resize(static_cast<size_t>(dot - videoPath));
    path += kBurstsExtension;
    return path.size() < kPathSize ? path : std::string();
}

std::vector<ClickFrames> ReadClickFrames(TextStream* stream) {
    std::vector<ClickFrames> frames;
    RewindStream(stream);
    char record[kRecordSize];
    while (ReadLine(stream, record, static_cast<int>(sizeof record))) {
        const char* end = nullptr;
        int32_t press = ParseIntEnd(record, &end);
        if (!ReadANumber(record, end)) continue;  // a blank line: no click
        const char* second = nullptr;
        // Reading goes on where the press ended: "120 135" gives {120, 135}, and "120 " gives
        // {120, 120}.
        int32_t release = ParseIntEnd(end, &second);
        // No second number: a lone press stands for press and release.
        frames.push_back({press, ReadANumber(end, second) ? release : press});
    }
    return frames;
}

Calibration MeasureReactionLag(LagEstimate* estimate) {
    *estimate = LagEstimate{};
    if (!IsUsableRate(app.video)) return Calibration::kNoRate;
    std::string burstsPath = BurstsPathOf(app.videoPath);
    TextStream* bursts = burstsPath.empty() ? nullptr : OpenTextStream(burstsPath.c_str(), "r");
    if (bursts == nullptr) return Calibration::kNoBursts;
    std::vector<ClickFrames> known = ReadClickFrames(bursts);
    CloseTextStream(bursts);
    // A file without a single number counts as no file, since there is nothing to match the taps
    // with.
    if (known.empty()) return Calibration::kNoBursts;
    FlushStream(app.clickLog);
    std::vector<ClickFrames> taps = ReadClickFrames(app.clickLog);
    *estimate = EstimateLag(taps.data(), taps.size(), known.data(), known.size(), app.video);
    return estimate->found ? Calibration::kMeasured : Calibration::kTooFewTaps;
}

std::string LagReport(const LagEstimate& e) {
    auto figures = [](const char* what, const LagFigures& f) {
        return what + std::to_string(f.medianMs) + " ms (± " + std::to_string(f.spreadMs) + " ms)\n";
    };
    // The offsets offered here are the same negated medians that KeepMeasuredOffsets stores, so
    // the two must change together.
    return figures(kTextLagPress, e.press) + figures(kTextLagRelease, e.release) + kTextLagSpread + "\n" +
           std::to_string(e.matched) + kTextLagBurstsOf + std::to_string(e.bursts) + ".\n\n" + kTextLagKeep +
           "\n" + kTextLagKeepPress + std::to_string(-e.press.medianMs) + " ms, " + kTextLagKeepRelease +
           std::to_string(-e.release.medianMs) + " ms.";
}

void KeepMeasuredOffsets(const LagEstimate& e) {
    // Offsets are added to the clicks, so a lag is taken out by its negative: a median of 80 ms is
    // kept as -80.
    app.pressOffsetMs = -e.press.medianMs;
    app.releaseOffsetMs = -e.release.medianMs;
    SaveTimingOffsets();
}

bool KeepTypedOffsets(const char* pressMs, const char* releaseMs) {
    int32_t press = 0, release = 0;
    // Both texts are read into locals before app is touched, so one bad value changes neither
    // offset.
    if (!ParseOffset(pressMs, &press) || !ParseOffset(releaseMs, &release)) return false;
    app.pressOffsetMs = press;
    app.releaseOffsetMs = release;
    SaveTimingOffsets();
    return true;
}
