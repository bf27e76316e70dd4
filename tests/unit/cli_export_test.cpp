// zarbel-gen's format, rate and offset options, run as a user runs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/unit/run_command.h"
#include "tests/unit/song_example.h"
#include "tests/unit/test_front_end.h"

namespace {

// A scratch folder with the worked example's inputs as in.txt and clicks.frm,
// a text file posing as a video, and $D standing for the folder in args.
struct Folder {
    std::string dir;
    // dir is filled before the body writes into it. It ends in a slash, since names are appended
    // to it directly.
    Folder() : dir(ResetTestFrontEnd()) {
        WriteFileBytes(dir + "in.txt", Disk(kExampleLyrics));
        WriteFileBytes(dir + "clicks.frm", Disk(kExampleClicks));
        WriteFileBytes(dir + "text.avi", "pas une vid\xE9o\r\n");
    }
    // args is a copy, edited in place. $D has to be gone before the shell sees the command, since
    // the names stand in single quotes, where nothing expands. The search starts over after each
    // replacement, so the folder's own path must not contain $D or the loop would not end.
    CommandResult Run(std::string args) const {
        for (size_t at; (at = args.find("$D")) != std::string::npos;) args.replace(at, 2, dir);
        return RunCommand(dir, Quote(ZARBEL_GEN) + " " + args);
    }
};

// \k and \kf count hundredths of a second from the line's start: Le begins at 2.40 s, frame 60 at
// 25 fps. The first line's counts add up to 480, so its singing ends at 4.80 s and the line stays
// until 5.40. Both --fps 25 and a 25 fps video must give this text.
const char* const kExampleDialogues =
    "Dialogue: 0,0:00:00.00,0:00:05.40,Karaoke,,0,0,0,,{\\k240}{\\kf56}Le {\\kf68}so{\\kf116}leil\r\n"
    "Dialogue: 0,0:00:07.40,0:00:15.60,Karaoke,,0,0,0,,"
    "{\\k200}{\\kf60}bril{\\k36}{\\kf84}le{\\k60}\\N{\\kf40}sur {\\kf64}la {\\kf156}mer\r\n";

TEST(CliExport, FormatsByNameAndByOption) {
    Folder f;
    // The extension picks the format in upper or lower case, --format overrules it, and one like
    // .out gives the frame file, which needs no rate. Le is pressed at frame 60, so --offset -5
    // gives 55, or 2.20 s; with -150 ms as well it is 60 - 4 - 5 = 51, or 2.04 s. In the frame
    // file, --offset -100 turns the end 135 into 35, while the start stays at 0.
    const struct {
        const char* args;
        const char* output;
        const char* startsWith;
    } cases[] = {
        {"--fps 25 '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "song.ass", "\xEF\xBB\xBF[Script Info]\r\n"},
        {"'$Din.txt' '$Dclicks.frm' '$DSONG.SRT' --fps=25", "SONG.SRT",
         "1\r\n00:00:00,000 --> 00:00:05,400\r\nLe soleil\r\n"},
        {"--fps 30000/1001 '$Din.txt' '$Dclicks.frm' '$Ds.Lrc'", "s.Lrc", "[00:02.00]<00:02.00>Le "},
        {"--format srt --fps 25 '$Din.txt' '$Dclicks.frm' '$Dsong.txt'", "song.txt", "1\r\n00:00:00,000"},
        {"--format frames '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "song.ass", "{0}{135}Le soleil\r\n"},
        {"--offset 0 '$Din.txt' '$Dclicks.frm' '$DZarbel.out'", "Zarbel.out", "{0}{135}Le soleil\r\n"},
        {"--offset -5 --fps 25 '$Din.txt' '$Dclicks.frm' '$Dsong.lrc'", "song.lrc",
         "[00:02.20]<00:02.20>Le "},
        // 60 frames at 25 fps is 2.40 s: -150 ms is -4 frames (3.75), then the frame offset.
        {"--press-offset-ms -150 --fps 25 '$Din.txt' '$Dclicks.frm' '$Dsong.lrc'", "song.lrc",
         "[00:02.24]<00:02.24>Le "},
        {"--press-offset-ms=-150 --offset -5 --fps 25 '$Din.txt' '$Dclicks.frm' '$Dsong.lrc'", "song.lrc",
         "[00:02.04]<00:02.04>Le "},
        {"--release-offset-ms -80 --fps 25 '$Din.txt' '$Dclicks.frm' '$Dsong.lrc'", "song.lrc",
         "[00:02.40]<00:02.40>Le <00:02.96>so"},
        // The frame file with the offsets in milliseconds at the rate given.
        {"--press-offset-ms -80 --release-offset-ms 40 --fps 25 '$Din.txt' '$Dclicks.frm' '$DZarbel.out'",
         "Zarbel.out", "{0}{136}Le soleil\r\n"},
        // Moved before the video's start, the frame file says frame 0, as the help says.
        {"--offset -100 '$Din.txt' '$Dclicks.frm' '$DZarbel.out'", "Zarbel.out", "{0}{35}Le soleil\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        CommandResult r = f.Run(c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        // A successful run must leave stderr empty, so even a warning fails here.
        EXPECT_EQ(r.err, "");
        std::string out = ReadFileBytes(f.dir + c.output);
        // Only the beginning is compared. substr clips at the end of a shorter file, which then
        // fails the comparison instead of throwing.
        EXPECT_EQ(out.substr(0, std::string(c.startsWith).size()), c.startsWith);
        // Several cases write the same name, such as song.lrc. Without this, a run that wrote
        // nothing could pass on the file left by an earlier one.
        std::remove((f.dir + c.output).c_str());
    }
    // After "--", a name that begins with '-' is a file.
    CommandResult dash = RunCommand(f.dir, "cd " + Quote(f.dir) + " && " + Quote(ZARBEL_GEN) +
                                               " --fps 25 -- in.txt clicks.frm -song.srt");
    // The command changes into the folder first, because only a bare name can begin with '-'; a
    // full path begins with '/'.
    EXPECT_EQ(dash.code, 0) << dash.err;
    EXPECT_EQ(ReadFileBytes(f.dir + "-song.srt").substr(0, 3), "1\r\n");

    // One line at a time: the ASS of earlier versions, byte for byte.
    f.Run("--layout single --fps 25 '$Din.txt' '$Dclicks.frm' '$Dsong.ass'");
    std::string ass = ReadFileBytes(f.dir + "song.ass");
    // Compared up to the end of the file, so an extra event after the two lines fails too.
    EXPECT_EQ(ass.substr(ass.find("Dialogue: ")), kExampleDialogues);
    EXPECT_EQ(ass.find("PlayResX"), std::string::npos);  // --fps gives no size
}

TEST(CliExport, UsageErrorsNameWhatIsWrong) {
    Folder f;
    const struct {
        const char* args;
        // Only a part of the message, so the wording around it may change. The same command can
        // stand twice to check two parts, as the text.avi one does for the AVI and the ffprobe
        // wording.
        const char* stderrHas;
    } cases[] = {
        {"'$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "give --fps or --video"},
        {"--format lrc '$Din.txt' '$Dclicks.frm' '$Dsong.out'", "give --fps or --video"},
        {"--fps 0 '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "bad frame rate '0'"},
        {"--fps 25fps '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "bad frame rate '25fps'"},
        {"--fps 25 --offset 1.5 '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "bad offset '1.5'"},
        {"--offset 99999999999 '$Din.txt' '$Dclicks.frm' '$Dsong.out'", "bad offset '99999999999'"},
        {"--offset '' '$Din.txt' '$Dclicks.frm' '$Dsong.out'", "bad offset ''"},
        {"--offset 1e3 '$Din.txt' '$Dclicks.frm' '$Dsong.out'", "bad offset '1e3'"},
        {"--fps 25 --press-offset-ms 1.5 '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "bad press offset '1.5'"},
        {"--fps 25 --release-offset-ms abc '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "bad release offset 'abc'"},
        {"--fps 25 --press-offset-ms 86400001 '$Din.txt' '$Dclicks.frm' '$Dsong.ass'",
         "bad press offset '86400001'"},
        {"--press-offset-ms -150 '$Din.txt' '$Dclicks.frm' '$Dsong.out'",
         "offsets in milliseconds need the video's frame rate"},
        {"--release-offset-ms", "--release-offset-ms needs a value"},
        {"--format mp3 '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "unknown format 'mp3'"},
        {"--video '$Dnone.avi' '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "none.avi' cannot be read"},
        {"--video '$Dtext.avi' '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "text.avi' is not an AVI file"},
        {"--video '$Dtext.avi' '$Din.txt' '$Dclicks.frm' '$Dsong.out'", "text.avi' is not an AVI file"},
        {"--fps 25 --video '$Dtext.avi' '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "not both"},
        {"--fps", "--fps needs a value"},
        {"--speed 2 '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "unknown option --speed"},
        {"--fps 25 '$Din.txt' '$Dclicks.frm'", "usage: zarbel-gen"},
        {"--video '$Dtext.avi' '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "and ffprobe cannot read it either"},
        {"--fps 25 --lead 2x '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "bad --lead '2x' (seconds, like 2 or 1.5)"},
        {"--fps 25 --layout=sideways '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "bad --layout 'sideways' (singer or single)"},
        {"--fps 25 --sung=red '$Din.txt' '$Dclicks.frm' '$Dsong.ass'", "bad --sung 'red'"},
        {"--fps 25 '$Din.txt' '$Dclicks.frm' '$Dsong.ass' --hold", "--hold needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        CommandResult r = f.Run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << r.err;
        // Nothing is written on a usage error.
        EXPECT_EQ(ReadFileBytes(f.dir + "song.ass"), "");
        // An absent file reads as an empty string. The cases name no output but song.ass and
        // song.out, so a case with a new name needs its own check here.
        EXPECT_EQ(ReadFileBytes(f.dir + "song.out"), "");
    }
}

TEST(CliExport, VideoGivesRateAndSize) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed: no AVI file to read";
    Folder f;
    CommandResult avi = RunCommand(f.dir,
                                   "ffmpeg -nostdin -loglevel error -y -f lavfi -i "
                                   "testsrc=size=320x240:rate=25 -t 1 -c:v msvideo1 "
                                   "-pix_fmt rgb555le " +
                                       Quote(f.dir + "song.avi"));
    // Without the video, the checks below would fail for a reason that has nothing to do with
    // zarbel-gen.
    ASSERT_EQ(avi.code, 0) << avi.err;
    CommandResult r = f.Run("--layout=single --video '$Dsong.avi' '$Din.txt' '$Dclicks.frm' '$Dsong.ass'");
    EXPECT_EQ(r.code, 0) << r.err;
    std::string ass = ReadFileBytes(f.dir + "song.ass");
    EXPECT_NE(ass.find("PlayResX: 320\r\nPlayResY: 240\r\n"), std::string::npos);
    // The rate read from the video must lead to the same times as --fps 25, byte for byte.
    EXPECT_EQ(ass.substr(ass.find("Dialogue: ")), kExampleDialogues);
}

TEST(CliExport, HelpShowsEveryOption) {
    Folder f;
    // Help needs no file names, ends with 0 and goes to stdout, while usage errors go to stderr
    // with code 2.
    CommandResult r = f.Run("--help");
    EXPECT_EQ(r.code, 0);
    // Each text must stand in the help exactly as written, so a renamed option or reworded rule
    // has to be changed here too.
    for (const char* word : {"--format F", "frames", "ass", "srt", "lrc", "--fps RATE", "30000/1001",
                             "--video FILE", "--offset N", "--press-offset-ms MS",
                             "--release-offset-ms MS", "halves away from zero", "at frame 0", "extension"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

}  // namespace

// Any video ffmpeg reads gives its exact rate and size through ffprobe.
TEST(CliExport, VideoOtherThanAviThroughFfprobe) {
    // Both tools are needed: ffmpeg makes the video, and zarbel-gen turns to ffprobe for a file
    // that is not an AVI.
    if (std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed: no video to read";
    Folder f;
    CommandResult mp4 = RunCommand(f.dir,
                                   "ffmpeg -nostdin -loglevel error -y -f lavfi -i "
                                   "testsrc=size=640x360:rate=30000/1001 -t 1 -c:v libx264 -preset ultrafast "
                                   "-pix_fmt yuv420p " +
                                       Quote(f.dir + "-song.mp4"));
    ASSERT_EQ(mp4.code, 0) << mp4.err;
    // A name that starts with '-' stays a name for ffprobe too.
    CommandResult r = f.Run("--layout single --video '$D-song.mp4' '$Din.txt' '$Dclicks.frm' '$Dsong.ass'");
    EXPECT_EQ(r.code, 0) << r.err;
    std::string ass = ReadFileBytes(f.dir + "song.ass");
    EXPECT_NE(ass.find("PlayResX: 640\r\nPlayResY: 360\r\n"), std::string::npos) << ass;
    // Frame 60 at 30000/1001 is 2.002 s: the first \\kf after {\\k200}.
    EXPECT_NE(ass.find("{\\k200}{\\kf47}Le "), std::string::npos) << ass;
    CommandResult vtt = f.Run("--video '$D-song.mp4' '$Din.txt' '$Dclicks.frm' '$Dsong.vtt'");
    EXPECT_EQ(vtt.code, 0) << vtt.err;
    // Milliseconds tell 30000/1001 from a rounded 30, where frame 60 would be 2.000 s. The
    // hundredths in the ASS above come out the same at both rates.
    EXPECT_NE(ReadFileBytes(f.dir + "song.vtt").find("<00:00:02.002>"), std::string::npos);
}
