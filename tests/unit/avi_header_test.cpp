// The AVI header reader on files made by ffmpeg, on the same files cut short,
// and on files that are not AVIs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "media/avi_header.h"
#include "tests/unit/riff_bytes.h"
#include "tests/unit/run_command.h"
#include "tests/unit/test_front_end.h"

namespace {

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

// A header as AVI writers lay it out: main header, one stream list per type.
std::string MakeAvi(uint32_t rate, uint32_t scale, int32_t width, int32_t height,
                    const std::string& streamType = "vids") {
    std::string avih = Le32(40000) + std::string(28, '\0') + Le32(static_cast<uint32_t>(width)) +
                       Le32(static_cast<uint32_t>(height)) + std::string(16, '\0');
    std::string strh = streamType + std::string(16, '\0') + Le32(scale) + Le32(rate) + std::string(28, '\0');
    std::string strf = Le32(40) + Le32(static_cast<uint32_t>(width)) + Le32(static_cast<uint32_t>(height)) +
                       std::string(28, '\0');
    std::string hdrl =
        List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
    std::string body = "AVI " + hdrl + List("movi", "");
    return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

AviStatus Parse(const std::string& bytes, AviHeader* header) {
    return ParseAviHeader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), header);
}

TEST(AviHeader, FilesMadeByFfmpeg) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: no real AVI files to read";
    std::string dir = ResetTestFrontEnd();
    const struct {
        const char* name;
        const char* rate;
        const char* codec;  // msvideo1 stores bottom-up, raw RGB top-down
        uint32_t wantRate, wantScale;
    } cases[] = {
        {"25", "25", "-c:v msvideo1 -pix_fmt rgb555le", 25, 1},
        {"29.97", "30000/1001", "-c:v msvideo1 -pix_fmt rgb555le", 30000, 1001},
        {"60", "60", "-c:v cinepak", 60, 1},
        {"top-down", "25", "-c:v rawvideo -pix_fmt bgr24", 25, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + c.name + ".avi";
        CommandResult made = RunCommand(dir, std::string("ffmpeg -nostdin -loglevel error -y -f lavfi -i "
                                                         "testsrc=size=96x64:rate=") +
                                                 c.rate + " -t 0.5 " + c.codec + " " + Quote(path));
        ASSERT_EQ(made.code, 0) << made.err;
        AviHeader h;
        ASSERT_EQ(ReadAviHeader(path.c_str(), &h), AviStatus::kRead);
        EXPECT_TRUE(h.isAvi);
        EXPECT_TRUE(h.hasVideo);
        EXPECT_EQ(h.rate, c.wantRate);
        EXPECT_EQ(h.scale, c.wantScale);
        EXPECT_EQ(h.width, 96u);
        EXPECT_EQ(h.height, 64u);
        EXPECT_NEAR(h.microsecondsPerFrame, 1e6 * c.wantScale / c.wantRate, 1.0);

        // The same file cut anywhere inside its headers is cut short, never
        // read; past them it still reads.
        std::string bytes = ReadFileBytes(path);
        size_t movi = bytes.find("movi");
        ASSERT_NE(movi, std::string::npos);
        size_t headersEnd = bytes.rfind("LIST", movi);  // the movie list starts after the headers
        for (size_t n = 1; n < headersEnd; ++n) {
            AviHeader cut;
            AviStatus status = Parse(bytes.substr(0, n), &cut);
            // A cut just after a whole stream list may read, with that stream.
            if (status == AviStatus::kRead) {
                EXPECT_EQ(cut.rate, c.wantRate) << n;
                continue;
            }
            ASSERT_EQ(status, AviStatus::kCutShort) << "cut at " << n;
        }
        AviHeader whole;
        EXPECT_EQ(Parse(bytes.substr(0, movi + 4), &whole), AviStatus::kRead);
    }
}

TEST(AviHeader, SoundOnlyAndForeignFiles) {
    std::string dir = ResetTestFrontEnd();
    AviHeader h;
    EXPECT_EQ(ReadAviHeader((dir + "absent.avi").c_str(), &h), AviStatus::kUnreadable);
    EXPECT_EQ(ReadAviHeader(dir.c_str(), &h), AviStatus::kUnreadable);  // a folder
    const struct {
        const char* name;
        std::string bytes;
        AviStatus status;
    } cases[] = {
        {"empty", "", AviStatus::kNotAvi},
        {"text", "pas une vid\xE9o\r\n", AviStatus::kNotAvi},
        {"three bytes of RIFF", "RIF", AviStatus::kCutShort},
        {"a WAVE file", "RIFF" + Le32(4) + "WAVE", AviStatus::kNotAvi},
        {"an AVI form without header list", "RIFF" + Le32(16) + "AVI " + List("movi", ""),
         AviStatus::kNotAvi},
        {"a header list without main header", "RIFF" + Le32(16) + "AVI " + List("hdrl", ""),
         AviStatus::kNotAvi},
        {"no rate", MakeAvi(0, 1, 32, 16), AviStatus::kNoRate},
        {"no scale", MakeAvi(25, 0, 32, 16), AviStatus::kNoRate},
        {"sound only", MakeAvi(44100, 1, 0, 0, "auds"), AviStatus::kNoVideo},
        {"a chunk larger than the file", "RIFF" + Le32(100) + "AVI LIST" + Le32(0xFFFFFFFF) + "hdrl",
         AviStatus::kCutShort},
        {"a form size smaller than its header list", MakeAvi(25, 1, 32, 16).replace(4, 4, Le32(20)),
         AviStatus::kCutShort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir + "file.avi", c.bytes);
        EXPECT_EQ(ReadAviHeader((dir + "file.avi").c_str(), &h), c.status);
    }
    EXPECT_EQ(Parse(MakeAvi(44100, 1, 0, 0, "auds"), &h), AviStatus::kNoVideo);
    EXPECT_TRUE(h.isAvi);  // the Wine helpers refuse such a file
    EXPECT_FALSE(h.hasVideo);
    // A top-down picture's height, the most negative one included.
    EXPECT_EQ(Parse(MakeAvi(25, 1, 32, -16), &h), AviStatus::kRead);
    EXPECT_EQ(h.height, 16u);
    EXPECT_EQ(Parse(MakeAvi(25, 1, 32, INT32_MIN), &h), AviStatus::kRead);
    EXPECT_EQ(h.height, 2147483648u);
}

}  // namespace
