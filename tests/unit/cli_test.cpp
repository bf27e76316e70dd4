// zarbel-gen run as a user runs it: exit codes, the lines on standard error,
// the worked example's output, and a real subtitle reader (ffmpeg) on it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/unit/run_command.h"
#include "tests/unit/song_example.h"
#include "tests/unit/test_front_end.h"

namespace {

CommandResult RunGen(const std::string& dir, const std::string& args) {
    return RunCommand(dir, Quote(ZARBEL_GEN) + " " + args);
}

// A scratch folder holding the worked example's inputs.
std::string ExampleFolder() {
    std::string dir = ResetTestFrontEnd();
    WriteFileBytes(dir + "in.txt", Disk(kExampleLyrics));
    WriteFileBytes(dir + "clicks.frm", Disk(kExampleClicks));
    return dir;
}

TEST(Cli, WorkedExample) {
    std::string dir = ExampleFolder();
    CommandResult r =
        RunGen(dir, Quote(dir + "in.txt") + " " + Quote(dir + "clicks.frm") + " " + Quote(dir + "out.sub"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFileBytes(dir + "out.sub"), Disk(kExampleOutput));
}

// The text with every "$D" replaced by the scratch folder.
std::string Expand(const std::string& text, const std::string& dir) {
    std::string s = text;
    for (size_t at; (at = s.find("$D")) != std::string::npos;) s.replace(at, 2, dir);
    return s;
}

// A path of exactly n bytes under dir, in folders that exist.
std::string PathOfLength(const std::string& dir, size_t n) {
    std::string folder = dir + "deep";
    mkdir(folder.c_str(), 0755);
    while (folder.size() + 1 + 50 < n) {
        folder += "/" + std::string(40, 'd');
        mkdir(folder.c_str(), 0755);
    }
    std::string path = folder + "/";
    return path + std::string(n - path.size(), 'f');
}

// Every way the arguments can go wrong, and the one length that just fits.
TEST(Cli, ExitCodesAndMessages) {
    const std::string dir = ExampleFolder();
    const std::string lyrics = dir + "in.txt", clicks = dir + "clicks.frm", out = dir + "out.sub";
    const struct {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string stderrHas;
    } cases[] = {
        {"no argument", {}, 2, "usage: zarbel-gen [--format frames|ass|srt|lrc|vtt|ultrastar]"},
        {"two arguments", {lyrics, clicks}, 2, "usage: zarbel-gen"},
        {"four arguments", {lyrics, clicks, out, "x"}, 2, "usage: zarbel-gen"},
        {"missing lyrics",
         {dir + "none.txt", clicks, out},
         2,
         "zarbel-gen: cannot read the lyrics file '" + dir + "none.txt'\n"},
        {"lyrics is a folder",
         {dir, clicks, out},
         2,
         "zarbel-gen: cannot read the lyrics file '" + dir + "'\n"},
        {"missing click log",
         {lyrics, dir + "none.frm", out},
         2,
         "zarbel-gen: cannot read the click log '" + dir + "none.frm'\n"},
        {"click log is a folder",
         {lyrics, dir, out},
         2,
         "zarbel-gen: cannot read the click log '" + dir + "'\n"},
        {"output in a missing folder",
         {lyrics, clicks, dir + "missing/out.sub"},
         1,
         // cp1252's "é" comes out as UTF-8.
         "Erreur: Impossible d'\xC3\xA9"
         "crire le fichier de sortie !\n"
         "zarbel-gen: cannot write '" +
             dir + "missing/out.sub': its folder does not exist\n"},
        {"output is a folder",
         {lyrics, clicks, dir},
         1,
         "Erreur: Impossible d'\xC3\xA9"
         "crire le fichier de sortie !\n"},
        {"an output that refuses every write",
         {lyrics, clicks, "/dev/full"},
         1,
         "zarbel-gen: cannot write '/dev/full': the disk is full (or the file over the size allowed)\n"},
        {"an output path of 256 bytes", {lyrics, clicks, PathOfLength(dir, 256)}, 2, "longer than 255 bytes"},
        {"an output path of 300 bytes",
         {lyrics, clicks, dir + std::string(300, 'o')},
         2,
         "longer than 255 bytes"},
        {"an output path of 255 bytes", {lyrics, clicks, PathOfLength(dir, 255)}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string args;
        for (const std::string& a : c.args) args += " " + Quote(a);
        CommandResult r = RunGen(dir, args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << r.err;
        if (c.code == 0) {
            EXPECT_EQ(r.err, "");
        }
    }
    EXPECT_EQ(ReadFileBytes(PathOfLength(dir, 255)), Disk(kExampleOutput));
}

TEST(Cli, WarningsStillWriteTheOutput) {
    std::string dir = ResetTestFrontEnd();
    WriteFileBytes(dir + "in.txt", "&a &b\r\n&c &d\r\n&e\r\n");
    WriteFileBytes(dir + "clicks.frm", "10 20\r\n30 40\r\n50 60\r\n");
    WriteFileBytes(dir + "extra.frm", "10 20\r\n30 40\r\n50 60\r\n70 80\r\n");
    WriteFileBytes(dir + "one.txt", "&a\r\n");
    const std::string mismatch = "Attention !: Le nombre d'esperluettes est different du nombre de clics.\n";

    CommandResult few =
        RunGen(dir, Quote(dir + "in.txt") + " " + Quote(dir + "clicks.frm") + " " + Quote(dir + "out.sub"));
    EXPECT_EQ(few.code, 0);
    EXPECT_EQ(few.err, mismatch + mismatch);  // one line per message box
    EXPECT_EQ(ReadFileBytes(dir + "out.sub").substr(0, 13), "{0}{41}a b\r\n{");

    CommandResult many =
        RunGen(dir, Quote(dir + "one.txt") + " " + Quote(dir + "extra.frm") + " " + Quote(dir + "out2.sub"));
    EXPECT_EQ(many.code, 0);
    EXPECT_EQ(many.err, mismatch);
    EXPECT_EQ(ReadFileBytes(dir + "out2.sub"), "{0}{21}a\r\n{10}{20}|\xFD\r\n");
}

TEST(Cli, Help) {
    std::string dir = ResetTestFrontEnd();
    CommandResult r = RunGen(dir, "--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("[--SETTING VALUE ...]\n                  LYRICS CLICKLOG OUTPUT"), std::string::npos);
    EXPECT_NE(r.out.find("G\xC3\xA9nerer !"), std::string::npos);  // UTF-8 on the terminal
    EXPECT_NE(r.out.find("2 for a usage error"), std::string::npos);
}

// An output on an input, however it is named, and inputs that cannot be read
// twice: refused with exit 2 before anything is opened, every file as it was.
TEST(Cli, RefusesAnOutputOnAnInputAndInputsThatAreNoFiles) {
    const struct {
        const char* name;
        const char* args;  // run in the scratch folder; $D stands for it
        const char* stderrHas;
    } cases[] = {
        {"output = lyrics", "in.txt clicks.frm in.txt",
         "zarbel-gen: OUTPUT 'in.txt' is the same file as LYRICS 'in.txt'\n"},
        {"output = ./lyrics", "in.txt clicks.frm ./in.txt",
         "zarbel-gen: OUTPUT './in.txt' is the same file as LYRICS 'in.txt'\n"},
        {"output = lyrics by its full path", "in.txt clicks.frm '$Dsub/../in.txt'",
         "OUTPUT '$Dsub/../in.txt' is the same file as LYRICS 'in.txt'"},
        {"output = a symbolic link to the lyrics", "in.txt clicks.frm lien.txt",
         "OUTPUT 'lien.txt' is the same file as LYRICS 'in.txt'"},
        {"output = a hard link to the click log", "in.txt clicks.frm dur.frm",
         "OUTPUT 'dur.frm' is the same file as CLICKLOG 'clicks.frm'"},
        {"click log = lyrics", "in.txt lien.txt out.sub",
         "CLICKLOG 'lien.txt' is the same file as LYRICS 'in.txt'"},
        {"lyrics from a FIFO", "fifo clicks.frm out.sub",
         "zarbel-gen: the lyrics file is not a regular file (it is read twice): 'fifo'\n"},
        {"click log from a FIFO", "in.txt fifo out.sub",
         "zarbel-gen: the click log is not a regular file (it is read twice): 'fifo'\n"},
        {"lyrics from standard input", "/dev/stdin clicks.frm out.sub",
         "the lyrics file is not a regular file (it is read twice): '/dev/stdin'"},
        {"click log from a device", "in.txt /dev/zero out.sub",
         "the click log is not a regular file (it is read twice): '/dev/zero'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = ExampleFolder();
        WriteFileBytes(dir + "out.sub", "old");
        ASSERT_EQ(mkdir((dir + "sub").c_str(), 0755), 0);
        ASSERT_EQ(symlink("in.txt", (dir + "lien.txt").c_str()), 0);
        ASSERT_EQ(link((dir + "clicks.frm").c_str(), (dir + "dur.frm").c_str()), 0);
        ASSERT_EQ(mkfifo((dir + "fifo").c_str(), 0644), 0);
        // Standard input is a pipe here.  A reader that opened the FIFO would
        // wait for ever: the time limit ends it (exit 124).
        CommandResult r = RunCommand(dir, "cd " + Quote(dir) + " && echo 1 2 | timeout 10 " +
                                              Quote(ZARBEL_GEN) + " " + Expand(c.args, dir));
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(Expand(c.stderrHas, dir)), std::string::npos) << r.err;
        EXPECT_EQ(ReadFileBytes(dir + "in.txt"), Disk(kExampleLyrics));
        EXPECT_EQ(ReadFileBytes(dir + "clicks.frm"), Disk(kExampleClicks));
        EXPECT_EQ(ReadFileBytes(dir + "out.sub"), "old");
    }
}

// A pipe or a FIFO cannot be sought in: the subtitle file goes through it as
// it is written, whole.
TEST(Cli, AnOutputThroughAPipeOrAFifo) {
    std::string dir = ExampleFolder();
    ASSERT_EQ(mkfifo((dir + "fifo").c_str(), 0644), 0);
    const std::string gen = Quote(ZARBEL_GEN) + " " + Quote(dir + "in.txt") + " " + Quote(dir + "clicks.frm");
    const std::string commands[] = {
        "(timeout 10 " + gen + " /dev/stdout | cat >" + Quote(dir + "got") + ")",
        "(cat " + Quote(dir + "fifo") + " >" + Quote(dir + "got") + " & timeout 10 " + gen + " " +
            Quote(dir + "fifo") + ")",
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        std::remove((dir + "got").c_str());
        CommandResult r = RunCommand(dir, command);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, "");
        // The FIFO's reader runs on after the generator ends: wait for it,
        // with room for a loaded machine (it was seen to need over 2 s).
        for (int i = 0; i < 1000 && ReadFileBytes(dir + "got") != Disk(kExampleOutput); ++i) usleep(20000);
        EXPECT_EQ(ReadFileBytes(dir + "got"), Disk(kExampleOutput));
    }
}

TEST(Cli, AnOutputThatCannotBeWrittenWholeKeepsThePreviousOne) {
    std::string dir = ExampleFolder();
    WriteFileBytes(dir + "out.sub", "old");
    // No file may grow beyond 1 KB, and the signal for it is ignored: writes
    // beyond then fail, as on a full disk.
    // (Standard error goes to a file too: the marks and clicks agree, so
    // that it stays short.)
    std::string big, clicks;
    for (int i = 0; i < 40; ++i) big += "&Le &so&leil &bril&le\r\n";
    for (int i = 0; i < 200; ++i)
        clicks += std::to_string(10 * i) + " " + std::to_string(10 * i + 5) + "\r\n";
    WriteFileBytes(dir + "big.txt", big);
    WriteFileBytes(dir + "clicks.frm", clicks);
    CommandResult r =
        RunCommand(dir, "trap '' XFSZ; ulimit -f 1; " + Quote(ZARBEL_GEN) + " " + Quote(dir + "big.txt") +
                            " " + Quote(dir + "clicks.frm") + " " + Quote(dir + "out.sub"));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Erreur: Impossible d'\xC3\xA9"
                         "crire le fichier de sortie !\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFileBytes(dir + "out.sub"), "old");
    EXPECT_NE(access((dir + "out.sub.tmp").c_str(), F_OK), 0);
}

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

TEST(Cli, FfmpegReadsTheWorkedExample) {
    if (!HaveFfmpeg()) {
        GTEST_SKIP() << "ffmpeg is not installed: the subtitle-reader check is skipped";
    }
    std::string dir = ExampleFolder();
    CommandResult gen =
        RunGen(dir, Quote(dir + "in.txt") + " " + Quote(dir + "clicks.frm") + " " + Quote(dir + "OUT.sub"));
    ASSERT_EQ(gen.code, 0);
    CommandResult ff = RunCommand(dir,
                                  "ffmpeg -nostdin -hide_banner -loglevel error -sub_charenc CP1252 "
                                  "-f microdvd -i " +
                                      Quote(dir + "OUT.sub") + " " + Quote(dir + "OUT.srt"));
    EXPECT_EQ(ff.code, 0) << ff.err;
    EXPECT_EQ(ff.err, "");
    std::string srt = ReadFileBytes(dir + "OUT.srt");
    size_t entries = 0;
    for (size_t at = 0; (at = srt.find(" --> ", at)) != std::string::npos; at += 5) ++entries;
    EXPECT_EQ(entries, 10u) << srt;
    EXPECT_NE(srt.find("Le soleil"), std::string::npos);
    EXPECT_NE(srt.find("sur la mer"), std::string::npos);
    // 0xFD read as cp1252 is U+00FD, "ý" in UTF-8.
    EXPECT_NE(srt.find("\xC3\xBD"), std::string::npos);
}

}  // namespace
