// zarbel-gen on inputs a careless editor or a hostile user makes: lyrics
// without a last line break, lyrics in UTF-16 without a mark, long paths,
// click logs with a mark, markup in the lyrics, odd output names.  Each
// case is run as a user runs the program, and its files read back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/unit/run_command.h"
#include "tests/unit/test_front_end.h"

namespace {

// A scratch folder; $D in args stands for it.
struct Scratch {
    // The folder name ends in its slash, since file names are joined straight on. It is asked for
    // when a Scratch is made, so a test that makes several starts with a reset front end each
    // time.
    std::string dir = ResetTestFrontEnd();
    CommandResult Gen(std::string args) const {
        // Replaces $D before the shell sees the command, so it works inside single quotes too:
        // '$Din.txt' becomes the quoted full path of in.txt. The search starts from the front
        // after each replacement and ends when no $D is left, so the folder's own name must not
        // contain one.
        for (size_t at; (at = args.find("$D")) != std::string::npos;) args.replace(at, 2, dir);
        return RunCommand(dir, Quote(ZARBEL_GEN) + " " + args);
    }
    std::string Read(const std::string& name) const { return ReadFileBytes(dir + name); }
    void Write(const std::string& name, const std::string& bytes) const { WriteFileBytes(dir + name, bytes); }
};

// UTF-16 of ASCII text, little or big end first.
std::string Utf16(const std::string& ascii, bool little) {
    // Each character gives two bytes, its zero byte after it or before it: 'a' is 61 00 with the
    // little end first and 00 61 with the big end first. This holds for ASCII only. No byte order
    // mark is added; callers that want one put it in front.
    std::string out;
    for (char c : ascii) {
        out += little ? c : '\0';
        out += little ? '\0' : c;
    }
    return out;
}

// The texts of an SRT's cues, each row ended by '/', cues by ';'.
std::string SrtTexts(const std::string& srt) {
    std::string texts;
    size_t at = 0;
    // Finds each cue by the arrow in its times. Rows are taken from the next line on until an
    // empty one, so one cue with the row "a" gives "a/;". The search then goes on behind the rows
    // already taken, and an arrow inside a text row does not count as a cue.
    while ((at = srt.find(" --> ", at)) != std::string::npos) {
        size_t row = srt.find("\r\n", at) + 2;
        for (size_t end; (end = srt.find("\r\n", row)) != std::string::npos && end != row; row = end + 2)
            texts += srt.substr(row, end - row) + "/";
        texts += ";";
        at = row;
    }
    return texts;
}

// One record for each mark of the two lines "&Le &so&leil" and "&bril&le": three presses, a pause
// from 120 to 235, then two more.
const char kClicks[] = "60 72\r\n74 90\r\n91 120\r\n235 250\r\n259 280\r\n";

// The same inputs go through four formats: the three timed ones must keep the unfinished second
// line, the frame file must leave it out.
TEST(HostileExports, LastLineWithoutLineBreakIsTimedInEveryTimedFormat) {
    Scratch s;
    // As Notepad saves it: no line break after the last line.
    s.Write("in.txt", "&Le &so&leil\r\n&bril&le");
    s.Write("clicks.frm", kClicks);
    CommandResult srt = s.Gen("--fps 25 '$Din.txt' '$Dclicks.frm' '$Dout.srt'");
    EXPECT_EQ(srt.code, 0) << srt.err;
    EXPECT_EQ(SrtTexts(s.Read("out.srt")), "Le soleil/;brille/;");
    // One line at a time, where the event starts at the line entry.
    CommandResult ass = s.Gen("--layout single --fps 25 '$Din.txt' '$Dclicks.frm' '$Dout.ass'");
    EXPECT_EQ(ass.code, 0) << ass.err;
    // The numbers are hundredths of a second, 4 to a frame at 25 frames per second. The event
    // starts at frame 185, 50 frames before the press at 235, hence 200. Then 235 to 250 gives 60,
    // the gap to 259 gives 36, and 259 to 280 gives 84.
    EXPECT_NE(s.Read("out.ass").find(",,{\\k200}{\\kf60}bril{\\k36}{\\kf84}le\r\n"), std::string::npos)
        << s.Read("out.ass");
    CommandResult lrc = s.Gen("--fps 25 '$Din.txt' '$Dclicks.frm' '$Dout.lrc'");
    EXPECT_EQ(lrc.code, 0) << lrc.err;
    // The tags are the presses themselves: 235 / 25 = 9.40 seconds and 259 / 25 = 10.36 seconds.
    EXPECT_NE(s.Read("out.lrc").find("<00:09.40>bril<00:10.36>le"), std::string::npos) << s.Read("out.lrc");
    // The frame file keeps its rule: such a line gives no entry.
    CommandResult frames = s.Gen("'$Din.txt' '$Dclicks.frm' '$Dout.txt'");
    EXPECT_EQ(frames.code, 0);
    EXPECT_EQ(s.Read("out.txt").find("bril"), std::string::npos);
}

TEST(HostileExports, Utf16WithoutMarkIsReadAsUtf16) {
    for (bool little : {true, false}) {
        SCOPED_TRACE(little ? "little end first" : "big end first");
        Scratch s;
        // The line breaks are widened to two bytes a character as well, so a reader that took the
        // file byte by byte would find a zero byte within every CR LF pair.
        s.Write("in.txt", Utf16("&Le &so&leil\r\n&bril&le\r\n", little));
        s.Write("clicks.frm", kClicks);
        CommandResult r = s.Gen("--fps 25 '$Din.txt' '$Dclicks.frm' '$Dout.srt'");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(SrtTexts(s.Read("out.srt")), "Le soleil/;brille/;");
        CommandResult frames = s.Gen("'$Din.txt' '$Dclicks.frm' '$Dout.txt'");
        // Those 19 bytes are the whole first entry. It starts at 0 because 60 - 100 is raised to
        // 0, and ends at 135, 15 frames after the last release at 120.
        EXPECT_EQ(s.Read("out.txt").substr(0, 19), "{0}{135}Le soleil\r\n");
    }
}

TEST(HostileExports, LongLyricsPathKeepsItsCharacters) {
    Scratch s;
    // A folder path of 300 bytes and more: longer than any path field.
    std::string folder = s.dir;
    // mkdir makes one level at a time, so each pass must create its folder before the next one is
    // added. A part of 60 characters stays well under the 255 bytes a single name may have; only
    // the whole path gets long.
    while (folder.size() < 300) {
        folder += std::string(60, 'd') + "/";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    }
    // "Ζ" and "✓" are outside cp1252.
    WriteFileBytes(folder + "in.txt", "&\xCE\x96\xCE\xB5 &\xE2\x9C\x93\r\n");
    s.Write("clicks.frm", "60 72\r\n74 90\r\n");
    CommandResult r = RunCommand(s.dir, Quote(ZARBEL_GEN) + " --fps 25 " + Quote(folder + "in.txt") + " " +
                                            Quote(s.dir + "clicks.frm") + " " + Quote(s.dir + "out.srt"));
    EXPECT_EQ(r.code, 0) << r.err;
    // The bytes must come back as they went in, with only the marks gone; a reading of the file in
    // another encoding would change them.
    EXPECT_EQ(SrtTexts(s.Read("out.srt")), "\xCE\x96\xCE\xB5 \xE2\x9C\x93/;");
}

TEST(HostileExports, FormatNameInAnyCase) {
    Scratch s;
    s.Write("in.txt", "&a\r\n");
    s.Write("clicks.frm", "60 72\r\n");
    // The output is named plain "out", without an ending, so the format can come only from the
    // option.
    for (const char* name : {"ASS", "Srt", "lRc", "FRAMES"}) {
        SCOPED_TRACE(name);
        CommandResult r =
            s.Gen(std::string("--fps 25 --format ") + name + " '$Din.txt' '$Dclicks.frm' '$Dout'");
        EXPECT_EQ(r.code, 0) << r.err;
        std::string out = s.Read("out");
        std::string lower;
        // Setting bit 0x20 turns an ASCII capital into its small letter ('A' 0x41 into 'a' 0x61)
        // and leaves small letters as they are. That is enough here, as the names hold letters
        // only.
        for (const char* c = name; *c; ++c) lower += static_cast<char>(*c | 0x20);
        // The first bytes tell the formats apart. The SRT cue starts at 0, as the line entry does,
        // while the LRC line starts at the press: 60 / 25 = 2.40 seconds. The ASS file opens with
        // the UTF-8 mark.
        const char* start = lower == "ass"   ? "\xEF\xBB\xBF[Script Info]"
                            : lower == "srt" ? "1\r\n00:00:00,000"
                            : lower == "lrc" ? "[00:02.40]<00:02.40>a"
                                             : "{0}{";
        EXPECT_EQ(out.substr(0, std::string(start).size()), start);
    }
    // A valid name with one letter more: matching only the beginning of the name would let it
    // through.
    CommandResult bad = s.Gen("--fps 25 --format asss '$Din.txt' '$Dclicks.frm' '$Dout'");
    EXPECT_EQ(bad.code, 2);
}

TEST(HostileExports, ClickLogSavedByAnEditorGivesTheSameFiles) {
    Scratch s;
    s.Write("in.txt", "&Le &so&leil\r\n&bril&le\r\n");
    s.Write("plain.frm", kClicks);
    ASSERT_EQ(s.Gen("--fps 25 '$Din.txt' '$Dplain.frm' '$Dplain.srt'").code, 0);
    ASSERT_EQ(s.Gen("'$Din.txt' '$Dplain.frm' '$Dplain.txt'").code, 0);
    // The files made from the plain log are the measure for all the others. The check of the first
    // entry below makes sure they hold real output, since two equally empty files would also
    // compare equal.
    const std::string plainSrt = s.Read("plain.srt"), plainFrames = s.Read("plain.txt");
    ASSERT_EQ(plainFrames.substr(0, 19), "{0}{135}Le soleil\r\n");
    const struct {
        const char* name;
        std::string bytes;
    } logs[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + std::string(kClicks)},
        {"UTF-16 LE with its mark", "\xFF\xFE" + Utf16(kClicks, true)},
        {"UTF-16 BE with its mark", "\xFE\xFF" + Utf16(kClicks, false)},
        {"UTF-16 LE without a mark", Utf16(kClicks, true)},
    };
    for (const auto& log : logs) {
        SCOPED_TRACE(log.name);
        s.Write("clicks.frm", log.bytes);
        CommandResult srt = s.Gen("--fps 25 '$Din.txt' '$Dclicks.frm' '$Dout.srt'");
        EXPECT_EQ(srt.code, 0) << srt.err;
        // The marks and the wide encodings are ordinary input here, so not even a warning may
        // appear.
        EXPECT_EQ(srt.err, "");
        EXPECT_EQ(s.Read("out.srt"), plainSrt);
        CommandResult frames = s.Gen("'$Din.txt' '$Dclicks.frm' '$Dout.txt'");
        EXPECT_EQ(frames.code, 0) << frames.err;
        EXPECT_EQ(s.Read("out.txt"), plainFrames);
    }
}

TEST(HostileExports, SrtShowsMarkupOfTheLyricsAsText) {
    Scratch s;
    // In the file this reads {\an8}haut \Nbas <b>gras</b> {x}, with a mark before each of the four
    // words: a position tag, a forced line break, bold and a brace group, each of which a player
    // could act on instead of showing.
    s.Write("in.txt", "&{\\an8}haut &\\Nbas &<b>gras</b> &{x}\r\n");
    s.Write("clicks.frm", "60 72\r\n74 90\r\n91 120\r\n130 140\r\n");
    CommandResult r = s.Gen("--fps 25 '$Din.txt' '$Dclicks.frm' '$Dout.srt'");
    ASSERT_EQ(r.code, 0) << r.err;
    // U+2060, the word joiner, which has no width. It is expected after each opening brace, each
    // backslash of the lyrics and each '<', where it breaks up the tag without showing; the braces
    // also get a backslash in front.
    const std::string wj = "\xE2\x81\xA0";
    EXPECT_EQ(SrtTexts(s.Read("out.srt")), "\\{" + wj + "\\" + wj + "an8\\}haut \\" + wj + "Nbas <" + wj +
                                               "b>gras<" + wj + "/b> \\{" + wj + "x\\}/;");
    // ffmpeg, which mpv's SubRip reading is, keeps the text as text.
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
    // Turns the SRT into ASS, so that whatever ffmpeg took for markup shows up as override tags in
    // the event line.
    CommandResult ass = RunCommand(
        s.dir, "ffmpeg -loglevel error -y -i " + Quote(s.dir + "out.srt") + " " + Quote(s.dir + "read.ass"));
    ASSERT_EQ(ass.code, 0) << ass.err;
    std::string read = s.Read("read.ass");
    size_t at = read.find("Dialogue: ");
    ASSERT_NE(at, std::string::npos) << read;
    // Cut down to the first event, so that nothing in the file's header can satisfy or upset the
    // searches below.
    std::string dialogue = read.substr(at, read.find('\n', at) - at);
    // A <b> taken as markup would have come out as \b1.
    EXPECT_EQ(dialogue.find("\\b1"), std::string::npos) << dialogue;
    EXPECT_NE(dialogue.find("\\{" + wj + "\\" + wj + "an8\\}haut"), std::string::npos) << dialogue;
    EXPECT_NE(dialogue.find("\\" + wj + "Nbas"), std::string::npos) << dialogue;
    EXPECT_NE(dialogue.find("\\{" + wj + "x\\}"), std::string::npos) << dialogue;
}

// The cues of an SRT as "start-end text" lines.
std::string SrtCues(const std::string& srt) {
    std::string cues;
    size_t at = 0;
    // Unlike SrtTexts this keeps the times and only the first text row. From the arrow it goes
    // back to the line break after the cue's number to find where the times begin, then forward
    // over the times and one row.
    while ((at = srt.find(" --> ", at)) != std::string::npos) {
        size_t lineStart = srt.rfind("\r\n", at) + 2;
        size_t timesEnd = srt.find("\r\n", at);
        size_t textEnd = srt.find("\r\n", timesEnd + 2);
        cues += srt.substr(lineStart, timesEnd - lineStart) + " " +
                srt.substr(timesEnd + 2, textEnd - timesEnd - 2) + "\n";
        at = textEnd;
    }
    return cues;
}

// The number that follows is a count of lines, not a line number: in the last case below the
// missing line is the second of the lyrics, and the message ends in 1.
const char kLeftOut[] =
    "Attention !: Des lignes des paroles n'ont aucun temps utilisable et manquent \xC3\xA0 ce fichier. "
    "Lignes "
    "absentes : ";

TEST(HostileExports, LinesWithoutAUsableTimeAreShownOrTold) {
    Scratch s;
    // At 25 frames per second the expected times can be traced to frames. With two untimed lines,
    // "a" ends at 60 + 30 = 90 (3.6 s) and "b" starts at 550 - 100 = 450 (18 s). The 360 frames
    // between are halved, so "un" gives way to "deux" at 270 (10.8 s). In the last case "a" ends
    // at 61, just where "b" starts, and no frame is left for "entre".
    const struct {
        const char* name;
        const char* lyrics;
        const char* clicks;
        // Joined directly to the quoted lyrics path, so an option here must end in a space.
        const char* options;
        const char* cues;
        std::string err;
    } cases[] = {
        {"an untimed line between two timed ones fills the pause, a blank line is nothing",
         "&Le &so&leil\r\nInstrumental\r\n\r\n&bril&le\r\n",
         "60 72\r\n74 90\r\n91 120\r\n535 550\r\n559 580\r\n", "",
         "00:00:00,000 --> 00:00:06,000 Le soleil\n00:00:06,000 --> 00:00:19,400 Instrumental\n"
         "00:00:19,400 --> 00:00:24,400 brille\n",
         ""},
        {"two untimed lines share the pause", "&a\r\nun\r\ndeux\r\n&b\r\n", "50 60\r\n550 560\r\n", "",
         "00:00:00,000 --> 00:00:03,600 a\n00:00:03,600 --> 00:00:10,800 un\n00:00:10,800 --> 00:00:18,000 "
         "deux\n"
         "00:00:18,000 --> 00:00:23,600 b\n",
         ""},
        {"an untimed first and last line", "Intro\r\n&a\r\nFin\r\n", "250 260\r\n", "",
         "00:00:00,000 --> 00:00:10,000 Intro\n00:00:10,000 --> 00:00:11,600 a\n00:00:11,600 --> "
         "00:00:16,600 Fin\n",
         ""},
        {"presses that go back: the line spans its syllables", "&a &b\r\n&c\r\n",
         "500 510\r\n300 310\r\n600 620\r\n", "",
         "00:00:12,000 --> 00:00:20,400 a b\n00:00:22,000 --> 00:00:26,000 c\n", ""},
        {"an offset that pushes every line below zero is told", "&a &b\r\n&c\r\n",
         "500 510\r\n300 310\r\n600 620\r\n", "--offset -5000 ", "", std::string(kLeftOut) + "2\n"},
        {"an untimed line with no pause left is told", "&a\r\nentre\r\n&b\r\n", "50 60\r\n61 70\r\n", "",
         "00:00:00,000 --> 00:00:02,440 a\n00:00:02,440 --> 00:00:04,000 b\n", std::string(kLeftOut) + "1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.Write("in.txt", c.lyrics);
        s.Write("clicks.frm", c.clicks);
        CommandResult r =
            s.Gen(std::string("--fps 25 ") + c.options + "'$Din.txt' '$Dclicks.frm' '$Dout.srt'");
        EXPECT_EQ(r.code, 0) << r.err;
        // Compared whole, not searched: a case with an empty text demands silence. Lines left out
        // are a warning only, and the exit code stays 0.
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(SrtCues(s.Read("out.srt")), c.cues);
    }
}

TEST(HostileExports, VideoThatIsNoRegularFileIsRefusedAtOnce) {
    Scratch s;
    s.Write("in.txt", "&a\r\n");
    s.Write("clicks.frm", "60 72\r\n");
    // The name ends like a video's, so only the kind of file can give it away.
    ASSERT_EQ(mkfifo((s.dir + "pipe.avi").c_str(), 0600), 0);
    // Without the check the reading waits for a writer for ever: the
    // timeout says so with its own code.
    CommandResult r = RunCommand(s.dir, "timeout 20 " + Quote(ZARBEL_GEN) + " --video " +
                                            Quote(s.dir + "pipe.avi") + " " + Quote(s.dir + "in.txt") + " " +
                                            Quote(s.dir + "clicks.frm") + " " + Quote(s.dir + "out.srt"));
    // A run stopped by timeout would return 124, so 2 can only be the program's own refusal.
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("pipe.avi' is not a regular file"), std::string::npos) << r.err;
    std::remove((s.dir + "pipe.avi").c_str());
}

TEST(HostileExports, NamesInMessagesAreAsTyped) {
    Scratch s;
    s.Write("in.txt", "&a\r\n");
    s.Write("clicks.frm", "60 72\r\n");
    const std::string video = "vid\xC3\xA9o";  // as a UTF-8 terminal types it
    // Bad arguments and unreadable inputs give 2, an output that cannot be written gives 1. The
    // last case names the lyrics file by another spelling, "./in.txt", so comparing the names as
    // text would miss that the output would overwrite an input.
    const struct {
        std::string args;
        int code;
        std::string err;
    } cases[] = {
        {"'$D" + video + ".avi' '$Dclicks.frm' '$Dout.txt'", 2,
         "cannot read the lyrics file '" + s.dir + video + ".avi'"},
        {"--fps 25 --video '$D" + video + ".avi' '$Din.txt' '$Dclicks.frm' '$Dout.txt'", 2,
         "give --fps or --video"},
        {"--video '$D" + video + ".avi' '$Din.txt' '$Dclicks.frm' '$Dout.txt'", 2,
         "the video '" + s.dir + video + ".avi'"},
        {"--fps " + video + " '$Din.txt' '$Dclicks.frm' '$Dout.txt'", 2, "bad frame rate '" + video + "'"},
        {"--" + video + " '$Din.txt' '$Dclicks.frm' '$Dout.txt'", 2, "unknown option --" + video + "\n"},
        {"'$Din.txt' '$Dclicks.frm' '$Dmanque/" + video + ".sub'", 1,
         "cannot write '" + s.dir + "manque/" + video + ".sub'"},
        {"'$Din.txt' '$Dclicks.frm' '$D./in.txt'", 2,
         "OUTPUT '" + s.dir + "./in.txt' is the same file as LYRICS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        CommandResult r = s.Gen(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // The é is C3 A9. Taken for two single-byte characters and encoded again it would be C3 83
        // C2 A9, so C3 83 gives the mistake away.
        EXPECT_EQ(r.err.find("\xC3\x83"), std::string::npos) << r.err;  // "Ã": encoded twice
    }
}

// The kind of what the name is, not following it: 'l' link, 'f' file, '-' nothing.
char KindAt(const std::string& path) {
    struct stat info;
    // lstat looks at the link itself, so a link to nowhere is still 'l', where stat would fail and
    // report nothing there.
    if (lstat(path.c_str(), &info) != 0) return '-';
    return S_ISLNK(info.st_mode) ? 'l' : S_ISREG(info.st_mode) ? 'f' : '?';
}

TEST(HostileExports, LinksBesideOrAsOutputAreNeverFollowedAstray) {
    Scratch s;
    s.Write("in.txt", "&a\r\n");
    s.Write("clicks.frm", "60 72\r\n");
    ASSERT_EQ(mkdir((s.dir + "elsewhere").c_str(), 0700), 0);
    // A link to nowhere on the temporary name: not followed, not replaced.
    ASSERT_EQ(symlink((s.dir + "elsewhere/victim").c_str(), (s.dir + "out.srt.tmp").c_str()), 0);
    CommandResult r = s.Gen("--fps 25 '$Din.txt' '$Dclicks.frm' '$Dout.srt'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(KindAt(s.dir + "out.srt"), 'f');
    EXPECT_EQ(SrtTexts(s.Read("out.srt")), "a/;");
    // The link still stands, its target was not created through it, and the next temporary name,
    // .tm1, is not left behind either.
    EXPECT_EQ(KindAt(s.dir + "out.srt.tmp"), 'l');
    EXPECT_EQ(KindAt(s.dir + "elsewhere/victim"), '-');
    EXPECT_EQ(KindAt(s.dir + "out.srt.tm1"), '-');
    // A link to nowhere as OUTPUT, relative to its own folder: the file it
    // names is written, and the link stays a link.
    ASSERT_EQ(symlink("elsewhere/song.srt", (s.dir + "song.srt").c_str()), 0);
    r = s.Gen("--fps 25 '$Din.txt' '$Dclicks.frm' '$Dsong.srt'");
    EXPECT_EQ(r.code, 0) << r.err;
    // Renaming a finished file onto the link's own name would have turned this into 'f'.
    EXPECT_EQ(KindAt(s.dir + "song.srt"), 'l');
    EXPECT_EQ(KindAt(s.dir + "elsewhere/song.srt"), 'f');
    EXPECT_EQ(SrtTexts(s.Read("elsewhere/song.srt")), "a/;");
}

TEST(HostileExports, LongestOutputNamesAreWritten) {
    Scratch s;
    s.Write("in.txt", "&a\r\n");
    s.Write("clicks.frm", "60 72\r\n");
    // A temporary name made by adding ".tmp" takes four bytes more: 251 + 4 = 255 still fits the
    // longest name allowed, 252 + 4 does not. The lengths cover both sides of that edge, up to the
    // limit itself.
    for (size_t length : {251u, 252u, 254u, 255u}) {
        SCOPED_TRACE(length);
        std::string name = std::string(length - 4, 'n') + ".srt";
        // With an old version there, the run has to replace it and cannot pass by merely creating
        // a file.
        s.Write(name, "old");
        // From inside the folder, so that the whole name fits its 255 bytes.
        CommandResult r = RunCommand(s.dir, "cd " + Quote(s.dir) + " && " + Quote(ZARBEL_GEN) +
                                                " --fps 25 in.txt clicks.frm " + Quote(name));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(SrtTexts(s.Read(name)), "a/;");
        std::remove((s.dir + name).c_str());
    }
}

TEST(HostileExports, EachWriteFailureSaysWhich) {
    Scratch s;
    s.Write("in.txt", "&a\r\n");
    s.Write("clicks.frm", "60 72\r\n");
    const std::string cannot = "zarbel-gen: cannot write '" + s.dir;
    // Every temporary name taken.
    s.Write("taken.srt", "old");
    s.Write("taken.srt.tmp", "mine");
    for (char c = '1'; c <= '9'; ++c) s.Write(std::string("taken.srt.tm") + c, "mine");
    // A lyrics file of many blocks, for a limit on the file size.
    std::string many;
    // Comes to more than 12,000 bytes, and the frame file adds its numbers to each line, so the
    // output goes well past the 4 KiB limit.
    for (int i = 0; i < 400; ++i) many += "la la la la la la la la la la la la\r\n";
    s.Write("many.txt", many);
    const struct {
        const char* name;
        std::string command;
        std::string err;
    } cases[] = {
        {"a folder", "'$Din.txt' '$Dclicks.frm' '$D'", cannot + "': it is a folder\n"},
        {"every temporary name taken", "'$Din.txt' '$Dclicks.frm' '$Dtaken.srt'",
         cannot + "taken.srt': the temporary names beside it (.tmp, .tm1 to .tm9) are all taken\n"},
        {"a full disk", "'$Dmany.txt' '$Dclicks.frm' '$Dbig.txt'",
         cannot + "big.txt': the disk is full (or the file over the size allowed)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string command = c.command;
        for (size_t at; (at = command.find("$D")) != std::string::npos;) command.replace(at, 2, s.dir);
        // A limit of 4 KiB on the size of any file written, its signal
        // ignored so that the write fails as on a full disk.
        std::string limit = std::string(c.name) == "a full disk" ? "trap \"\" XFSZ; ulimit -f 4; " : "";
        // The limit and the ignored signal are set in bash and survive exec, so they hold for the
        // program itself. The frames format is named for all cases because no frame rate is given,
        // even for the output ending in .srt.
        CommandResult r = RunCommand(s.dir, "bash -c " + Quote(limit + "exec " + std::string(ZARBEL_GEN) +
                                                               " " + "--format frames " + command));
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // A write that fails must leave the former output untouched.
    EXPECT_EQ(s.Read("taken.srt"), "old");
}

TEST(HostileExports, FolderThatTakesNoNewFileGetsTheNewVersionInPlace) {
    Scratch s;
    s.Write("in.txt", "&a\r\n");
    s.Write("clicks.frm", "60 72\r\n");
    ASSERT_EQ(mkdir((s.dir + "shut").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((s.dir + "tmp").c_str(), 0700), 0);
    // Longer than the new version: the old text must not outlast it.
    s.Write("shut/out.srt", std::string(500, 'o'));
    // A mode unlike the usual default, so that a file made anew in its place would show in the
    // check of the mode below.
    ASSERT_EQ(chmod((s.dir + "shut/out.srt").c_str(), 0640), 0);
    // An immutable folder refuses a new file even to root; its files may
    // still be written.
    if (std::system(("chattr +i " + Quote(s.dir + "shut") + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "chattr +i is not available here";
    CommandResult r =
        RunCommand(s.dir, "TMPDIR=" + Quote(s.dir + "tmp") + " " + Quote(ZARBEL_GEN) + " --fps 25 " +
                              Quote(s.dir + "in.txt") + " " + Quote(s.dir + "clicks.frm") + " " +
                              Quote(s.dir + "shut/out.srt"));
    // A missing file in that folder cannot be made: told so.
    CommandResult missing = RunCommand(
        s.dir, "TMPDIR=" + Quote(s.dir + "tmp") + " " + Quote(ZARBEL_GEN) + " " + Quote(s.dir + "in.txt") +
                   " " + Quote(s.dir + "clicks.frm") + " " + Quote(s.dir + "shut/new.txt"));
    // Lifted before the first check: an ASSERT that failed earlier would leave the test at once
    // and the folder immutable, so that it could not be cleared away.
    std::system(("chattr -i " + Quote(s.dir + "shut")).c_str());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(SrtTexts(s.Read("shut/out.srt")), "a/;");
    // SRT times have a fixed width, so the size is 39 bytes whatever the times are. Without
    // cutting the file short it would still be 500.
    EXPECT_EQ(s.Read("shut/out.srt").size(),
              std::string("1\r\n00:00:00,000 --> 00:00:02,880\r\na\r\n\r\n").size());
    struct stat info;
    ASSERT_EQ(stat((s.dir + "shut/out.srt").c_str(), &info), 0);
    // The mask drops the bits for the kind of file and keeps the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Nothing left in the temporary folder.
    EXPECT_EQ(KindAt(s.dir + "tmp/zarbel-0.tmp"), '-');
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("new.txt': its folder takes no new file"), std::string::npos) << missing.err;
}

}  // namespace
