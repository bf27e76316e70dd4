// The exports in real readers: ffmpeg reads every event of the ASS and the
// SRT, and libass (through ffmpeg) fills the sung syllable as time goes on.
// Skipped, with the reason, where ffmpeg is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/unit/run_command.h"
#include "tests/unit/test_front_end.h"

namespace {

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
}

// Writes the song and runs zarbel-gen on it; the output's path.
std::string Export(const std::string& dir, const std::string& lyrics, const std::string& clicks,
                   const std::string& name) {
    WriteFileBytes(dir + "song.txt", lyrics);
    WriteFileBytes(dir + "song.frm", clicks);
    CommandResult r = RunCommand(dir, Quote(ZARBEL_GEN) + " --fps 25 " + Quote(dir + "song.txt") + " " +
                                          Quote(dir + "song.frm") + " " + Quote(dir + name));
    EXPECT_EQ(r.code, 0) << r.err;
    return dir + name;
}

TEST(ExportReaders, FfmpegReadsEveryEvent) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: the reader check is skipped";
    std::string dir = ResetTestFrontEnd();
    // Three line entries; the middle one ends before it starts and gives no
    // event.  A split line, accents, a brace.
    const std::string lyrics = "&a &b\r\n\r\n&ch\xE9|&ri {x}\r\n";
    const std::string clicks = "200 220\r\n225 230\r\n400 410\r\n420 440\r\n";
    // ffmpeg's text of an event keeps the escapes that libass draws as
    // braces (a bare "{x}" in an SRT is an override block to libass, drawn
    // as nothing).
    const struct {
        const char* name;
        const char* braces;
    } cases[] = {{"song.ass", "ri \\{x\\}"}, {"song.srt", "ri \\{\xE2\x81\xA0x\\}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Export(dir, lyrics, clicks, c.name);
        CommandResult ff = RunCommand(dir, "ffmpeg -nostdin -hide_banner -loglevel warning -y -i " +
                                               Quote(path) + " " + Quote(dir + "read.srt"));
        EXPECT_EQ(ff.code, 0) << ff.err;
        EXPECT_EQ(ff.err, "");
        std::string srt = ReadFileBytes(dir + "read.srt");
        EXPECT_EQ(Count(srt, " --> "), 2u) << srt;
        EXPECT_NE(srt.find("a b"), std::string::npos) << srt;
        EXPECT_NE(srt.find("ch\xC3\xA9"), std::string::npos) << srt;  // é as UTF-8
        EXPECT_NE(srt.find(c.braces), std::string::npos) << srt;
    }
}

// Pixels of the sung colour (red) in a 320x240 frame burnt in at a time.
long SungPixelsAt(const std::string& dir, const std::string& ass, double seconds) {
    std::string raw = dir + "frame.rgb";
    std::remove(raw.c_str());
    CommandResult ff = RunCommand(dir,
                                  "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                                  "color=black:size=320x240:rate=25 -t 6 -vf " +
                                      Quote("subtitles=filename=" + ass) + " -ss " + std::to_string(seconds) +
                                      " -frames:v 1 -f rawvideo -pix_fmt rgb24 " + Quote(raw));
    EXPECT_EQ(ff.code, 0) << ff.err;
    std::string rgb = ReadFileBytes(raw);
    EXPECT_EQ(rgb.size(), 320u * 240u * 3u);
    long count = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        unsigned r = static_cast<unsigned char>(rgb[i]), g = static_cast<unsigned char>(rgb[i + 1]),
                 b = static_cast<unsigned char>(rgb[i + 2]);
        if (r > 150 && g < 90 && b < 90) ++count;
    }
    return count;
}

TEST(ExportReaders, LibassFillsTheSungSyllable) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: the rendering check is skipped";
    CommandResult filters = RunCommand("/tmp/", "ffmpeg -hide_banner -filters");
    if (filters.out.find(" subtitles ") == std::string::npos)
        GTEST_SKIP() << "this ffmpeg has no libass (no subtitles filter): the rendering check is skipped";
    std::string dir = ResetTestFrontEnd();
    // At 25 frames per second the long syllable is sung from 1 s to 4 s.
    std::string ass = Export(dir, "&Laaaaaaa &b\r\n", "25 100\r\n110 120\r\n", "song.ass");
    long before = SungPixelsAt(dir, ass, 0.5);
    long early = SungPixelsAt(dir, ass, 1.5);
    long middle = SungPixelsAt(dir, ass, 2.5);
    long late = SungPixelsAt(dir, ass, 3.5);
    EXPECT_EQ(before, 0);
    EXPECT_GT(early, 0);
    EXPECT_GT(middle, early + early / 4);
    EXPECT_GT(late, middle + early / 4);
}

}  // namespace
