// The reaction-lag estimate on taps with known lags and jitter, a missed
// burst and extra taps; the calibration's files and report.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "seam/messages.h"
#include "session/app_state.h"
#include "session/calibration.h"
#include "session/config.h"
#include "tests/unit/test_front_end.h"
#include "timing/lag_estimate.h"

namespace {

const VideoTiming kNtsc = {30000, 1001, 320, 240};
const VideoTiming k25 = {25, 1, 320, 240};

// Bursts at irregular starts and of several lengths, in frames at 25 fps.
std::vector<ClickFrames> Bursts() {
    std::vector<ClickFrames> b;
    const int gaps[] = {30, 45, 28, 60, 33, 40, 52, 29, 37, 44, 31, 58, 35, 42, 30, 47, 26, 55, 39, 34};
    const int lengths[] = {6, 12, 5, 20, 9, 14, 7, 25, 10, 16, 5, 22, 8, 18, 6, 15, 5, 24, 11, 13};
    int at = 50;
    for (int i = 0; i < 20; ++i) {
        b.push_back({at, at + lengths[i]});
        at += lengths[i] + gaps[i];
    }
    return b;
}

// Taps late by pressLag and releaseLag frames, plus a repeating jitter whose
// median is 0 (-2..+2 frames).
std::vector<ClickFrames> Taps(const std::vector<ClickFrames>& bursts, int pressLag, int releaseLag) {
    const int jitter[] = {0, 1, -1, 2, -2};
    std::vector<ClickFrames> taps;
    for (size_t i = 0; i < bursts.size(); ++i) {
        int j = jitter[i % 5];
        taps.push_back({bursts[i].press + pressLag + j, bursts[i].release + releaseLag - j});
    }
    return taps;
}

struct Case {
    const char* what;
    std::vector<ClickFrames> taps;
    bool found;
    size_t matched;
    int32_t pressMs, releaseMs;  // expected medians
    int32_t within;              // ms of slack on the medians
};

TEST(LagEstimate, KnownLagsWithJitterMissedBurstsAndExtraTaps) {
    const std::vector<ClickFrames> bursts = Bursts();
    std::vector<ClickFrames> missed = Taps(bursts, 4, 2);
    missed.erase(missed.begin() + 7);  // a burst the user did not tap
    std::vector<ClickFrames> extra = Taps(bursts, 4, 2);
    extra.insert(extra.begin() + 3, {bursts[3].press - 20, bursts[3].press - 18});  // between two bursts
    extra.insert(extra.begin() + 10, {bursts[9].press + 15, bursts[9].press + 16});  // a second tap in a window
    std::vector<ClickFrames> both = missed;
    both.insert(both.begin() + 12, {bursts[12].press - 4, bursts[12].press - 2});  // too early, same window
    std::vector<ClickFrames> early = Taps(bursts, -3, -1);  // a user who anticipates
    const Case cases[] = {
        {"on time", Taps(bursts, 0, 0), true, 20, 0, 0, 0},
        {"160 ms and 80 ms late", Taps(bursts, 4, 2), true, 20, 160, 80, 0},
        {"a missed burst", missed, true, 19, 160, 80, 0},
        {"an extra tap between bursts and a double tap", extra, true, 20, 160, 80, 0},
        {"a missed burst and a tap before the real one", both, true, 19, 160, 80, 0},
        {"early by 120 ms and 40 ms", early, true, 20, -120, -40, 0},
        {"no taps", {}, false, 0, 0, 0, 0},
        {"far too few taps", {bursts[0], bursts[1]}, false, 2, 0, 0, 0},
        {"taps nowhere near a burst", {{5000, 5010}, {6000, 6010}}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LagEstimate e = EstimateLag(c.taps.data(), c.taps.size(), bursts.data(), bursts.size(), k25);
        EXPECT_EQ(e.found, c.found);
        EXPECT_EQ(e.matched, c.matched);
        EXPECT_EQ(e.bursts, bursts.size());
        if (!c.found) continue;
        EXPECT_NEAR(e.press.medianMs, c.pressMs, c.within);
        EXPECT_NEAR(e.release.medianMs, c.releaseMs, c.within);
        // The jitter of -2..+2 frames puts half of the taps within 1 frame.
        EXPECT_EQ(e.press.spreadMs, 40);
        EXPECT_EQ(e.release.spreadMs, 40);
    }
}

// At the NTSC rate the milliseconds come from the exact rate, and a lag that
// falls between two frames gives the mean of the middle two.
TEST(LagEstimate, MillisecondsAtTheExactRate) {
    std::vector<ClickFrames> bursts;
    for (int i = 0; i < 24; ++i) bursts.push_back({100 + 60 * i, 100 + 60 * i + 10 + i % 7});
    std::vector<ClickFrames> taps;
    // Half the presses 4 frames late, half 5 (133.5 and 166.8 ms): median 150 ms.
    for (size_t i = 0; i < bursts.size(); ++i)
        taps.push_back({bursts[i].press + (i % 2 == 0 ? 4 : 5), bursts[i].release + 2});
    LagEstimate e = EstimateLag(taps.data(), taps.size(), bursts.data(), bursts.size(), kNtsc);
    ASSERT_TRUE(e.found);
    EXPECT_EQ(e.press.medianMs, 150);   // (133 + 167) / 2
    EXPECT_EQ(e.press.spreadMs, 17);    // each is 16.7 ms from it
    EXPECT_EQ(e.release.medianMs, 67);  // 2 frames of 33.37 ms
    EXPECT_EQ(e.release.spreadMs, 0);
}

class CalibrationTest : public ::testing::Test {
protected:
    void SetUp() override { folder = ResetTestFrontEnd(); }
    void TearDown() override { ResetAppState(); }
    std::string folder;
};

TEST_F(CalibrationTest, BurstsFileBesideTheVideo) {
    const struct {
        const char* video;
        const char* bursts;
    } cases[] = {
        {"/a/calibration.avi", "/a/calibration.bursts"},
        {"/a/b.c/song", "/a/b.c/song.bursts"},
        {"/a/.avi", "/a/.avi.bursts"},
        {"x.y.avi", "x.y.bursts"},
    };
    for (const auto& c : cases) EXPECT_EQ(BurstsPathOf(c.video), c.bursts) << c.video;
    EXPECT_EQ(BurstsPathOf((std::string(250, 'a') + ".avi").c_str()), "");  // no room for the extension
}

// The click log the program wrote and the bursts the script wrote give the
// measure; the offsets kept are its opposites, written to Zarbel.ini.
TEST_F(CalibrationTest, MeasuresTheLogAndKeepsTheOffsets) {
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    std::snprintf(app.videoPath, sizeof app.videoPath, "%scalibration.avi", folder.c_str());
    app.video = k25;
    std::string known, log;
    const std::vector<ClickFrames> bursts = Bursts();
    for (const ClickFrames& b : bursts) known += std::to_string(b.press) + " " + std::to_string(b.release) + "\r\n";
    for (const ClickFrames& t : Taps(bursts, 4, 1))
        log += std::to_string(t.press) + " " + std::to_string(t.release) + "\n";
    app.clickLog = OpenTextStream((folder + "Zarbel.frm").c_str(), "w+");
    LagEstimate e;
    EXPECT_EQ(MeasureReactionLag(&e), Calibration::kNoBursts);
    WriteFileBytes(folder + "calibration.bursts", known);
    EXPECT_EQ(MeasureReactionLag(&e), Calibration::kTooFewTaps);
    // Written as the program writes its records: still in the stream's buffer.
    WriteText(app.clickLog, log.c_str());
    ASSERT_EQ(MeasureReactionLag(&e), Calibration::kMeasured);
    EXPECT_EQ(e.press.medianMs, 160);
    EXPECT_EQ(e.release.medianMs, 40);
    EXPECT_EQ(LagReport(e), std::string(kTextLagPress) + "160 ms (\xB1 40 ms)\n" + kTextLagRelease +
                                "40 ms (\xB1 40 ms)\n" + kTextLagSpread + "\n20" + kTextLagBurstsOf + "20.\n\n" +
                                kTextLagKeep + "\n" + kTextLagKeepPress + "-160 ms, " + kTextLagKeepRelease +
                                "-40 ms.");
    KeepMeasuredOffsets(e);
    EXPECT_EQ(app.pressOffsetMs, -160);
    EXPECT_EQ(app.releaseOffsetMs, -40);
    std::string ini = ReadFileBytes(folder + "Zarbel.ini");
    EXPECT_NE(ini.find("[timing]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("press_offset_ms=-160"), std::string::npos) << ini;
    EXPECT_NE(ini.find("release_offset_ms=-40"), std::string::npos) << ini;
    // Without the video's rate nothing is measured.
    app.video = {};
    EXPECT_EQ(MeasureReactionLag(&e), Calibration::kNoRate);
}

// The dialog's two fields: both kept, or neither.
TEST_F(CalibrationTest, TypedOffsetsAreBothKeptOrNeither) {
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    const struct {
        const char* press;
        const char* release;
        bool kept;
        int32_t pressMs, releaseMs;
    } cases[] = {
        {"-150", "-60", true, -150, -60},
        {" 20 ", "0", true, 20, 0},
        {"-150.5", "-60", false, 20, 0},
        {"-150", "", false, 20, 0},
        {"1e3", "5", false, 20, 0},
        {"-86400000", "86400000", true, -86400000, 86400000},
        {"-86400001", "0", false, -86400000, 86400000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.press) + " / " + c.release);
        EXPECT_EQ(KeepTypedOffsets(c.press, c.release), c.kept);
        EXPECT_EQ(app.pressOffsetMs, c.pressMs);
        EXPECT_EQ(app.releaseOffsetMs, c.releaseMs);
        // What Zarbel.ini holds is what the next start reads.
        ResetAppState();
        ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
        EXPECT_EQ(app.pressOffsetMs, c.pressMs);
        EXPECT_EQ(app.releaseOffsetMs, c.releaseMs);
    }
}

TEST_F(CalibrationTest, RecordsReadAsClicks) {
    WriteFileBytes(folder + "r.frm", "10 20\r\n\r\n30\r\n 40  50 \r\n60 \r\n-5 7\r\n");
    TextStream* s = OpenTextStream((folder + "r.frm").c_str(), "r");
    std::vector<ClickFrames> f = ReadClickFrames(s);
    CloseTextStream(s);
    ASSERT_EQ(f.size(), 5u);
    const ClickFrames want[] = {{10, 20}, {30, 30}, {40, 50}, {60, 60}, {-5, 7}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(f[i].press, want[i].press) << i;
        EXPECT_EQ(f[i].release, want[i].release) << i;
    }
}

}  // namespace
