// The lag estimate: taps matched to bursts by time, not by order, so that a
// missed burst or an extra tap moves no other burst's tap; medians, which one
// stray tap moves by at most one place.
#include "timing/lag_estimate.h"

#include <algorithm>
#include <vector>

#include "timing/offsets.h"

namespace {

// At least this share of the bursts must have a tap (and three at least).
constexpr size_t kMinMatchedDivisor = 2;
constexpr size_t kMinMatched = 3;

int32_t Median(std::vector<int32_t> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    int64_t twice = n % 2 == 1 ? 2 * static_cast<int64_t>(values[n / 2])
                               : static_cast<int64_t>(values[n / 2 - 1]) + values[n / 2];
    // Halves away from zero, as the offsets round.
    return static_cast<int32_t>(twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2));
}

LagFigures FiguresOf(const std::vector<int32_t>& lags) {
    LagFigures f{Median(lags), 0};
    std::vector<int32_t> distances;
    distances.reserve(lags.size());
    for (int32_t lag : lags) distances.push_back(lag > f.medianMs ? lag - f.medianMs : f.medianMs - lag);
    f.spreadMs = Median(distances);
    return f;
}

// For each burst, the tap whose press is in its window and nearest to the
// burst's start plus aimMs (-1: none).
std::vector<long> MatchTaps(const ClickFrames* taps, size_t tapCount, const ClickFrames* bursts, size_t burstCount,
                            const VideoTiming& video, int32_t aimMs) {
    const int32_t early = MillisecondsToFrames(kEarliestTapMs, video);
    const int32_t late = MillisecondsToFrames(kLatestTapMs, video);
    const int32_t aim = MillisecondsToFrames(aimMs, video);
    std::vector<long> match(burstCount, -1);
    for (size_t b = 0; b < burstCount; ++b) {
        int64_t from = static_cast<int64_t>(bursts[b].press) - early;
        int64_t to = static_cast<int64_t>(bursts[b].press) + late;
        if (b + 1 < burstCount) to = std::min(to, static_cast<int64_t>(bursts[b + 1].press) - early);
        int64_t best = 0;
        for (size_t t = 0; t < tapCount; ++t) {
            if (taps[t].press < from || taps[t].press >= to) continue;
            int64_t distance = taps[t].press - (static_cast<int64_t>(bursts[b].press) + aim);
            if (distance < 0) distance = -distance;
            if (match[b] < 0 || distance < best) {
                match[b] = static_cast<long>(t);
                best = distance;
            }
        }
    }
    return match;
}

std::vector<int32_t> PressLags(const std::vector<long>& match, const ClickFrames* taps, const ClickFrames* bursts,
                               const VideoTiming& video) {
    std::vector<int32_t> lags;
    for (size_t b = 0; b < match.size(); ++b) {
        if (match[b] >= 0)
            lags.push_back(FramesToMilliseconds(static_cast<int64_t>(taps[match[b]].press) - bursts[b].press, video));
    }
    return lags;
}

}  // namespace

LagEstimate EstimateLag(const ClickFrames* taps, size_t tapCount, const ClickFrames* bursts, size_t burstCount,
                        const VideoTiming& video) {
    LagEstimate e{};
    e.bursts = burstCount;
    // First the earliest tap of each window stands for its burst; the median
    // of those then says which of two taps in one window is the real one.
    std::vector<long> first = MatchTaps(taps, tapCount, bursts, burstCount, video, -kEarliestTapMs);
    std::vector<int32_t> roughLags = PressLags(first, taps, bursts, video);
    if (roughLags.empty()) return e;
    std::vector<long> match = MatchTaps(taps, tapCount, bursts, burstCount, video, Median(roughLags));
    std::vector<int32_t> pressLags = PressLags(match, taps, bursts, video);
    std::vector<int32_t> releaseLags;
    for (size_t b = 0; b < burstCount; ++b) {
        if (match[b] < 0) continue;
        releaseLags.push_back(
            FramesToMilliseconds(static_cast<int64_t>(taps[match[b]].release) - bursts[b].release, video));
    }
    e.matched = pressLags.size();
    e.found = e.matched >= kMinMatched && e.matched * kMinMatchedDivisor >= burstCount;
    if (e.matched == 0) return e;
    e.press = FiguresOf(pressLags);
    e.release = FiguresOf(releaseLags);
    return e;
}
