// The offsets' one parser, milliseconds into frames at exact rates, and the
// offsets as Zarbel.ini and the generator take them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "seam/messages.h"
#include "session/app_state.h"
#include "session/config.h"
#include "session/generator.h"
#include "session/lyrics.h"
#include "tests/unit/song_example.h"
#include "tests/unit/test_front_end.h"
#include "timing/offsets.h"

namespace {

TEST(Offsets, OneParserForEveryOffset) {
    const struct {
        const char* text;
        bool taken;
        int32_t value;
    } cases[] = {
        {"5", true, 5},
        {"-5", true, -5},
        {"+12", true, 12},
        {"0", true, 0},
        {"-0", true, 0},
        {" -150 ", true, -150},  // as a profile value may come
        {"\t60", true, 60},
        {"0007", true, 7},
        {"86400000", true, 86400000},
        {"-86400000", true, -86400000},
        {"86400001", false, 0},
        {"-86400001", false, 0},
        {"99999999999", false, 0},
        {"99999999999999999999999", false, 0},
        {"1e3", false, 0},
        {"1.5", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"+-5", false, 0},
        {"5 5", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        int32_t value = 4242;
        EXPECT_EQ(ParseOffset(c.text, &value), c.taken);
        EXPECT_EQ(value, c.taken ? c.value : 4242);  // a refused text leaves the value alone
    }
}

TEST(Offsets, MillisecondsToTheNearestFrame) {
    const struct {
        uint32_t rate, scale;
        int32_t ms;
        int32_t frames;
    } cases[] = {
        // 25 fps: 40 ms a frame, so 20 ms is a half and goes away from zero.
        {25, 1, 0, 0},
        {25, 1, 40, 1},
        {25, 1, 19, 0},
        {25, 1, 20, 1},
        {25, 1, -20, -1},
        {25, 1, -19, 0},
        {25, 1, 60, 2},  // 1.5
        {25, 1, -60, -2},
        {25, 1, 150, 4},  // 3.75
        {25, 1, -150, -4},
        {25, 1, 86400000, 2160000},
        {25, 1, -86400000, -2160000},
        // 24 fps: 41.67 ms a frame.
        {24, 1, 20, 0},  // 0.48
        {24, 1, 21, 1},  // 0.504
        {24, 1, 125, 3},
        {24, 1, 150, 4},  // 3.6
        {24, 1, -150, -4},
        // NTSC, 30000/1001: 33.37 ms a frame.
        {30000, 1001, 16, 0},  // 0.4795
        {30000, 1001, 17, 1},  // 0.5095
        {30000, 1001, -17, -1},
        {30000, 1001, 150, 4},  // 4.4955
        {30000, 1001, 167, 5},  // 5.0050
        {30000, 1001, -60, -2},  // 1.798
        {30000, 1001, 86400000, 2589411},  // 2589410.59
        // 60 fps: 16.67 ms a frame, 25 ms is 1.5.
        {60, 1, 8, 0},
        {60, 1, 9, 1},
        {60, 1, 25, 2},
        {60, 1, -25, -2},
        {60, 1, 75, 5},  // 4.5
        {60, 1, -75, -5},
        {60, 1, 150, 9},
        // The bounds: the fastest usable rate keeps a day of milliseconds in 32 bits.
        {10000, 1, 86400000, 864000000},
        {10000, 1, -86400000, -864000000},
        {1, 100, 86400000, 864},  // 0.01 fps
        {1, 100, 50000, 1},       // half of a 100 s frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ms) + " ms at " + std::to_string(c.rate) + "/" + std::to_string(c.scale));
        EXPECT_EQ(MillisecondsToFrames(c.ms, VideoTiming{c.rate, c.scale, 0, 0}), c.frames);
    }
}

TEST(Offsets, FramesToTheNearestMillisecond) {
    const struct {
        uint32_t rate, scale;
        int64_t frames;
        int32_t ms;
    } cases[] = {
        {25, 1, 1, 40},
        {25, 1, -4, -160},
        {30000, 1001, 1, 33},      // 33.367
        {30000, 1001, 3, 100},     // 100.1
        {30000, 1001, 45, 1502},   // 1501.5, away from zero
        {30000, 1001, -45, -1502},
        {60, 1, 9, 150},
        {24, 1, 10000, 416667},
        {1, 100, 3, 300000},
        {25, 1, 4000000000LL, 2147483647},  // beyond 32 bits of milliseconds: the bound
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames at " + std::to_string(c.rate) + "/" +
                     std::to_string(c.scale));
        EXPECT_EQ(FramesToMilliseconds(c.frames, VideoTiming{c.rate, c.scale, 0, 0}), c.ms);
    }
}

class OffsetsConfigTest : public ::testing::Test {
protected:
    void SetUp() override { folder = ResetTestFrontEnd(); }
    void TearDown() override { ResetAppState(); }
    std::string folder;
};

// Zarbel.ini's offsets go through the command line's parser: a value that is
// not a whole number in range is told, key and value, and taken as 0.
TEST_F(OffsetsConfigTest, IniOffsetsAreCheckedAsTheCommandLineChecksThem) {
    const struct {
        const char* ini;
        int32_t frames, pressMs, releaseMs;
        const char* told;  // "" for no message
    } cases[] = {
        {"", 0, 0, 0, ""},
        {"[export]\r\noffset=-5\r\n", -5, 0, 0, ""},
        {"[export]\r\noffset=\r\n", 0, 0, 0, ""},
        {"[timing]\r\npress_offset_ms=-150\r\nrelease_offset_ms=-60\r\n", 0, -150, -60, ""},
        {"[export]\r\noffset=2\r\n[timing]\r\npress_offset_ms=+33\r\n", 2, 33, 0, ""},
        {"[export]\r\noffset=99999999999\r\n", 0, 0, 0, "Zarbel.ini, section [export] : offset=99999999999"},
        {"[export]\r\noffset=1e3\r\n", 0, 0, 0, "Zarbel.ini, section [export] : offset=1e3"},
        {"[export]\r\noffset=abc\r\n", 0, 0, 0, "Zarbel.ini, section [export] : offset=abc"},
        {"[timing]\r\npress_offset_ms=-150.5\r\nrelease_offset_ms=-60\r\n", 0, 0, -60,
         "Zarbel.ini, section [timing] : press_offset_ms=-150.5"},
        {"[timing]\r\nrelease_offset_ms=86400001\r\n", 0, 0, 0,
         "Zarbel.ini, section [timing] : release_offset_ms=86400001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        folder = ResetTestFrontEnd();
        if (c.ini[0] != '\0') WriteFileBytes(folder + "Zarbel.ini", c.ini);
        ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
        EXPECT_EQ(app.lagOffset, c.frames);
        EXPECT_EQ(app.pressOffsetMs, c.pressMs);
        EXPECT_EQ(app.releaseOffsetMs, c.releaseMs);
        if (c.told[0] == '\0') {
            EXPECT_TRUE(frontEnd.messages.empty());
        } else {
            ASSERT_EQ(frontEnd.messages.size(), 1u);
            EXPECT_EQ(frontEnd.messages[0].text, std::string(c.told) + kTextIniOffsetRefused);
            EXPECT_EQ(frontEnd.messages[0].caption, kCaptionErrorBang);
        }
    }
}

TEST_F(OffsetsConfigTest, KeptOffsetsAreReadBackAndTheNamesStay) {
    WriteFileBytes(folder + "Zarbel.ini", "[input]\r\nfilename=chant.txt\r\n[export]\r\noffset=3\r\n");
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    app.pressOffsetMs = -148;
    app.releaseOffsetMs = 0;
    SaveTimingOffsets();
    ResetAppState();
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    EXPECT_EQ(app.pressOffsetMs, -148);
    EXPECT_EQ(app.releaseOffsetMs, 0);
    EXPECT_EQ(app.lagOffset, 3);
    EXPECT_STREQ(app.lyricsPath, "chant.txt");
}

// The lyrics and clicks of the worked example through the generator with the
// offsets given, in the frame file at 25 fps; the output in memory form.
std::string FrameFile(const std::string& clicks, int32_t frames, int32_t pressMs, int32_t releaseMs,
                      uint32_t rate = 25) {
    std::string dir = ResetTestFrontEnd();
    WriteFileBytes(dir + "song.txt", Disk(kExampleLyrics));
    WriteFileBytes(dir + "song.frm", Disk(clicks));
    std::snprintf(app.lyricsPath, sizeof app.lyricsPath, "%ssong.txt", dir.c_str());
    std::snprintf(app.subtitlePath, sizeof app.subtitlePath, "%ssong.out", dir.c_str());
    app.lyrics = OpenLyricsFile(app.lyricsPath);
    app.clickLog = OpenTextStream((dir + "song.frm").c_str(), "r");
    app.video = {rate, 1, 320, 240};
    app.lagOffset = frames;
    app.pressOffsetMs = pressMs;
    app.releaseOffsetMs = releaseMs;
    EXPECT_TRUE(GenerateSubtitlesAs(kNoOwner, SubtitleFormat::kFrames));
    std::string bytes = ReadFileBytes(app.subtitlePath), text;
    for (char c : bytes)
        if (c != '\r') text += c;
    ResetAppState();
    return text;
}

// The worked example's clicks, each press moved by p and each release by r
// frames, a number moved below 0 being 0.
std::string MovedClicks(int p, int r) {
    std::string moved;
    int a = 0, b = 0, n = 0;
    for (const char* s = kExampleClicks; std::sscanf(s, "%d %d\n%n", &a, &b, &n) == 2; s += n)
        moved += std::to_string(std::max(0, a + p)) + " " + std::to_string(std::max(0, b + r)) + "\n";
    return moved;
}

// Press and release offsets are the same as a click log whose presses and
// releases were moved by their frames, with the frame offset on top.
TEST(OffsetsInTheFrameFile, PressAndReleaseMoveApart) {
    const struct {
        int32_t frames, pressMs, releaseMs;
        int p, r;  // the frames each comes to at 25 fps
    } cases[] = {
        {0, -80, 40, -2, 1},
        {0, -150, -60, -4, -2},  // -3.75 and -1.5: nearest, halves away from zero
        {3, -20, 19, 2, 3},      // -0.5 is -1; 0.475 is 0
        {-2, 0, 0, -2, -2},
        {0, -3000, -3000, -75, -75},  // below frame 0 for the first syllables: frame 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " " + std::to_string(c.pressMs) + " " + std::to_string(c.releaseMs));
        std::string shifted = FrameFile(kExampleClicks, c.frames, c.pressMs, c.releaseMs);
        EXPECT_EQ(shifted, FrameFile(MovedClicks(c.p, c.r), 0, 0, 0));
        EXPECT_EQ(shifted.find("{-"), std::string::npos);  // no frame before the video
    }
    // No offset: the frame file is the one it has always been.
    std::string expected;
    for (const char* p = kExampleOutput; *p != '\0'; ++p) expected += *p == '^' ? '\xFD' : *p;
    EXPECT_EQ(FrameFile(kExampleClicks, 0, 0, 0), expected);
}

// Without the video's rate the milliseconds cannot be frames: the user is
// told, and only the frame offset moves the clicks.
TEST(OffsetsInTheFrameFile, MillisecondsWithoutARateAreToldAndLeftOut) {
    std::string withoutRate = FrameFile(kExampleClicks, 2, -80, 40, 0);
    // FrameFile resets the front end at its start: the messages are those of this run.
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextNoRateForOffsets);
    EXPECT_EQ(frontEnd.messages[0].caption, kCaptionWarning);
    EXPECT_EQ(withoutRate, FrameFile(kExampleClicks, 2, 0, 0));
    EXPECT_TRUE(frontEnd.messages.empty());
}

// A number below 0 in the log itself is as it was: only what an offset moves
// below the video's start stops at frame 0.
TEST(OffsetsInTheFrameFile, OnlyWhatTheOffsetMovesBelowZeroStopsThere) {
    const std::string log = "-300 -250\n10 20\n30 40\n50 60\n70 80\n90 100\n110 120\n130 140\n";
    std::string unmoved = FrameFile(log, 0, 0, 0);
    EXPECT_NE(unmoved.find("{-300}{-250}"), std::string::npos) << unmoved;
    std::string moved = FrameFile(log, -15, 0, 0);
    EXPECT_NE(moved.find("{-315}{-265}"), std::string::npos) << moved;
    EXPECT_NE(moved.find("{0}{5}|"), std::string::npos) << moved;  // 10 20 moved by -15
}

}  // namespace
