// The AVI header reader on files made by ffmpeg, on the same files cut short,
// and on files that are not AVIs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "media/avi_header.h"
#include "media/avi_key_frames.h"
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
        bool sound;  // a PCM sound stream after the video's
    } cases[] = {
        {"25", "25", "-c:v msvideo1 -pix_fmt rgb555le", 25, 1, false},
        {"29.97", "30000/1001", "-c:v msvideo1 -pix_fmt rgb555le", 30000, 1001, true},
        {"60", "60", "-c:v cinepak", 60, 1, false},
        {"top-down", "25", "-c:v rawvideo -pix_fmt bgr24", 25, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir + c.name + ".avi";
        CommandResult made = RunCommand(dir, std::string("ffmpeg -nostdin -loglevel error -y -f lavfi -i "
                                                         "testsrc=size=96x64:rate=") +
                                                 c.rate + (c.sound ? " -f lavfi -i sine -c:a pcm_s16le" : "") +
                                                 " -t 0.5 " + c.codec + " " + Quote(path));
        ASSERT_EQ(made.code, 0) << made.err;
        AviHeader h;
        ASSERT_EQ(ReadAviHeader(path.c_str(), &h), AviStatus::kRead);
        EXPECT_TRUE(h.isAvi);
        EXPECT_TRUE(h.hasVideo);
        EXPECT_EQ(h.hasSound, c.sound);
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
}

// Sizes no picture has: the size is unknown (0 by 0), the rate still read,
// and the ASS then carries no PlayRes and the default font.
TEST(AviHeader, HostilePictureSizesAreUnknown) {
    std::string dir = ResetTestFrontEnd();
    WriteFileBytes(dir + "in.txt", "&la\r\n");
    WriteFileBytes(dir + "clicks.frm", "");
    const struct {
        const char* name;
        int32_t width, height;
        uint32_t wantWidth, wantHeight;
    } cases[] = {
        {"negative width", -320, 240, 0, 0},
        {"the most negative height", 320, INT32_MIN, 0, 0},
        {"a side past 32768", 40000, 240, 0, 0},
        {"both sides at the limit", 32768, -32768, 32768, 32768},
        {"a top-down picture", 320, -240, 320, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AviHeader h;
        // Both the stream's format and the main header say it.
        std::string bytes = MakeAvi(25, 1, c.width, c.height);
        EXPECT_EQ(Parse(bytes, &h), AviStatus::kRead);
        EXPECT_EQ(h.width, c.wantWidth);
        EXPECT_EQ(h.height, c.wantHeight);
        EXPECT_EQ(h.rate, 25u);
        WriteFileBytes(dir + "v.avi", bytes);
        CommandResult r = RunCommand(dir, Quote(ZARBEL_GEN) + " --video " + Quote(dir + "v.avi") + " " +
                                              Quote(dir + "in.txt") + " " + Quote(dir + "clicks.frm") + " " +
                                              Quote(dir + "out.ass"));
        EXPECT_EQ(r.code, 0) << r.err;
        std::string ass = ReadFileBytes(dir + "out.ass");
        bool sized = c.wantWidth > 0;
        EXPECT_EQ(ass.find("PlayResX: " + std::to_string(c.wantWidth) + "\r\n") != std::string::npos, sized);
        EXPECT_EQ(ass.find("PlayResX") != std::string::npos, sized);
        std::string font = "Style: Karaoke,Arial," + std::to_string(sized ? c.wantHeight / 14 : 288 / 14) + ",";
        EXPECT_NE(ass.find(font), std::string::npos) << ass;
    }
}

// A stream list that starts with a JUNK chunk is still a stream: the header
// and the key frames come from the same, first, video stream.
TEST(AviHeader, JunkFirstInAStreamListKeepsTheStreamNumbers) {
    std::string dir = ResetTestFrontEnd();
    auto strl = [](uint32_t rate, const std::string& before) {
        std::string strh = "vids" + std::string(16, '\0') + Le32(1) + Le32(rate) + std::string(28, '\0');
        std::string strf = Le32(40) + Le32(64) + Le32(48) + std::string(28, '\0');
        return List("strl", before + Chunk("strh", strh) + Chunk("strf", strf));
    };
    auto entry = [](const char* id, uint32_t flags) { return std::string(id) + Le32(flags) + Le32(0) + Le32(0); };
    std::string hdrl = List("hdrl", Chunk("avih", std::string(56, '\0')) + strl(24, Chunk("JUNK", "padding")) +
                                        strl(30, ""));
    std::string index = Chunk("idx1", entry("00dc", 0x10) + entry("01dc", 0x10) + entry("00dc", 0) +
                                          entry("01dc", 0) + entry("00dc", 0x10) + entry("01dc", 0));
    std::string body = "AVI " + hdrl + List("movi", "") + index;
    WriteFileBytes(dir + "junk.avi", "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body);
    AviHeader h;
    ASSERT_EQ(ReadAviHeader((dir + "junk.avi").c_str(), &h), AviStatus::kRead);
    EXPECT_EQ(h.rate, 24u);  // stream 0's
    std::FILE* file = std::fopen((dir + "junk.avi").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<int32_t> keys;
    EXPECT_TRUE(ReadAviKeyFrames(file, &keys));
    std::fclose(file);
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 2}));  // stream 0's; stream 1's would be {0}
}

// A header list of any length is read whole: a long JUNK chunk inside it
// (writers reserve room there for later headers) is no cut.
TEST(AviHeader, HeaderListPastOneMegabyte) {
    std::string dir = ResetTestFrontEnd();
    std::string bytes = MakeAvi(25, 1, 32, 16);
    // Into the header list, after its main header: grow the list and the form.
    std::string junk = Chunk("JUNK", std::string(1500000, '\0'));
    size_t hdrlAt = 12;
    uint32_t hdrlSize = static_cast<uint32_t>(bytes[hdrlAt + 4] & 0xFF) | (bytes[hdrlAt + 5] & 0xFF) << 8 |
                        (bytes[hdrlAt + 6] & 0xFF) << 16;
    bytes.insert(hdrlAt + 8 + 4, junk);
    bytes.replace(hdrlAt + 4, 4, Le32(hdrlSize + static_cast<uint32_t>(junk.size())));
    bytes.replace(4, 4, Le32(static_cast<uint32_t>(bytes.size() - 8)));
    WriteFileBytes(dir + "long.avi", bytes);
    AviHeader h;
    EXPECT_EQ(ReadAviHeader((dir + "long.avi").c_str(), &h), AviStatus::kRead);
    EXPECT_EQ(h.rate, 25u);
    EXPECT_EQ(h.width, 32u);
    // Cut inside that list, it is cut short still.
    WriteFileBytes(dir + "long.avi", bytes.substr(0, 1200000));
    EXPECT_EQ(ReadAviHeader((dir + "long.avi").c_str(), &h), AviStatus::kCutShort);
}

}  // namespace
