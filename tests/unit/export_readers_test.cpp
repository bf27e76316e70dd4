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
// By default one line at a time: one event per line entry.
std::string Export(const std::string& dir, const std::string& lyrics, const std::string& clicks,
                   const std::string& name, const std::string& options = "--layout single --fps 25") {
    WriteFileBytes(dir + "song.txt", lyrics);
    WriteFileBytes(dir + "song.frm", clicks);
    CommandResult r = RunCommand(dir, Quote(ZARBEL_GEN) + " " + options + " " + Quote(dir + "song.txt") + " " +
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

// Pixels of the sung colour (red) and of the unsung one (white) in a
// 320x240 frame burnt in at a time, in rows from top to bottom.
struct Pixels {
    long red = 0;
    long white = 0;
};
Pixels PixelsAt(const std::string& dir, const std::string& ass, double seconds, int top, int bottom) {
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
    Pixels count;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        int y = static_cast<int>(i / 3 / 320);
        if (y < top || y >= bottom) continue;
        unsigned r = static_cast<unsigned char>(rgb[i]), g = static_cast<unsigned char>(rgb[i + 1]),
                 b = static_cast<unsigned char>(rgb[i + 2]);
        if (r > 150 && g < 90 && b < 90) ++count.red;
        if (r > 200 && g > 200 && b > 200) ++count.white;
    }
    return count;
}

long SungPixelsAt(const std::string& dir, const std::string& ass, double seconds) {
    return PixelsAt(dir, ass, seconds, 0, 240).red;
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

TEST(ExportReaders, LibassShowsTheNextLineWaiting) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: the rendering check is skipped";
    CommandResult filters = RunCommand("/tmp/", "ffmpeg -hide_banner -filters");
    if (filters.out.find(" subtitles ") == std::string::npos)
        GTEST_SKIP() << "this ffmpeg has no libass (no subtitles filter): the rendering check is skipped";
    std::string dir = ResetTestFrontEnd();
    // At 25 fps: the upper row sung from 1 s to 4 s, the lower one from 4.2 s;
    // the singer's layout shows the lower one from 2.2 s.  On the 288-line
    // canvas (no size given) the upper row's bottom is at 276 - 24 - 16, line
    // 197 of the 240-line picture; the lower row below line 200.
    std::string laid = Export(dir, "&Laaaaaaa &b\r\n&Next &line\r\n", "25 100\r\n102 104\r\n105 120\r\n121 140\r\n",
                              "laid.ass", "--fps 25 --size 20");
    Pixels before = PixelsAt(dir, laid, 0.5, 0, 240);
    Pixels upperEarly = PixelsAt(dir, laid, 1.5, 0, 200), lowerEarly = PixelsAt(dir, laid, 1.5, 200, 240);
    Pixels upperLate = PixelsAt(dir, laid, 3.5, 0, 200), lowerLate = PixelsAt(dir, laid, 3.5, 200, 240);
    EXPECT_GT(before.white, 0);  // shown ahead, nothing sung yet
    EXPECT_EQ(before.red, 0);
    EXPECT_GT(upperEarly.red, 0);
    EXPECT_EQ(lowerEarly.white, 0);  // the next line is 2 s ahead of its start only
    EXPECT_GT(upperLate.red, upperEarly.red + upperEarly.red / 4);
    EXPECT_GT(lowerLate.white, 0);   // waiting on the free row
    EXPECT_EQ(lowerLate.red, 0);
}

// ffmpeg's LRC reader: every row an event from its first syllable, the
// clearing rows as empty ones, and a row that starts with '[' read as text.
TEST(ExportReaders, FfmpegReadsTheLrc) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed: the reader check is skipped";
    std::string dir = ResetTestFrontEnd();
    std::string lrc = Export(dir, "&a &b|[refrain] &c\r\n", "25 30\r\n35 40\r\n50 60\r\n", "song.lrc",
                             "--fps 25");
    CommandResult ff = RunCommand(dir, "ffmpeg -nostdin -hide_banner -loglevel warning -y -i " + Quote(lrc) +
                                           " " + Quote(dir + "read.srt"));
    EXPECT_EQ(ff.code, 0) << ff.err;
    EXPECT_EQ(ff.err, "");
    std::string srt = ReadFileBytes(dir + "read.srt");
    // The first row from 1 s (frame 25), the second from 2 s (frame 50).
    EXPECT_NE(srt.find("00:00:01,000 --> 00:00:02,000"), std::string::npos) << srt;
    EXPECT_NE(srt.find("[refrain] "), std::string::npos) << srt;
    EXPECT_EQ(Count(srt, " --> "), 3u) << srt;  // two rows and the clearing one
}
