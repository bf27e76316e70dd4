// The clash check of the working files: path spellings, case, devices, links,
// and where it refuses (start-up, the generator), with the old files intact.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "session/app_state.h"
#include "session/click_log.h"
#include "session/config.h"
#include "session/startup.h"
#include "session/lyrics.h"
#include "seam/messages.h"
#include "seam/path_names.h"
#include "files/replacement_file.h"
#include "session/working_files.h"
#include "session/generator.h"
#include "tests/unit/full_disk.h"
#include "tests/unit/song_example.h"
#include "tests/unit/test_front_end.h"

namespace {

// Checks that two names of one file are recognised and that no working file is overwritten through
// another's name. The first tests compare path texts alone, in both styles; the later ones use
// real files, links and streams in a scratch folder that is also the current one. From there the
// same question is put to the clash checks, start-up, the renames, the lyrics restart and the
// generator. They share app: paths are set first, then streams opened, then the call is made, and
// both the recorded messages and the bytes on disk are checked.
TEST(PathNamesTest, SpellingsOfOnePathGiveOneText) {
    const struct {
        PathStyle style;
        const char* here;
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {PathStyle::kPosix, "/w", "in.txt", "/w/in.txt", true},
        {PathStyle::kPosix, "/w", "./in.txt", "in.txt", true},
        {PathStyle::kPosix, "/w", "sub/../in.txt", "in.txt", true},
        {PathStyle::kPosix, "/w/sub", "../in.txt", "/w//in.txt", true},
        {PathStyle::kPosix, "/w", "/../w/./in.txt", "in.txt", true},
        {PathStyle::kPosix, "/w", "IN.TXT", "in.txt", false},  // POSIX names keep their case
        {PathStyle::kPosix, "/w", "in.txt\\", "in.txt", false},
        {PathStyle::kPosix, "/w", "in.txt", "in.tx", false},
        {PathStyle::kWindows, "C:\\Outils", "Zarbel.in", "c:/outils/ZARBEL.IN", true},
        {PathStyle::kWindows, "C:\\Outils", ".\\Zarbel.in", "C:\\Outils\\sub\\..\\Zarbel.in", true},
        {PathStyle::kWindows, "C:\\Outils", "\\Outils\\Zarbel.in", "Zarbel.in", true},
        {PathStyle::kWindows, "C:\\Outils", "C:Zarbel.in", "Zarbel.in", true},
        {PathStyle::kWindows, "C:\\Outils", "Zarbel.in. ", "Zarbel.in", true},  // dots and spaces dropped
        {PathStyle::kWindows, "C:\\Outils", "Chanté.txt", "CHANTÉ.TXT", true},
        {PathStyle::kWindows, "C:\\Outils", "œuvre.txt", "ŒUVRE.txt", true},
        {PathStyle::kWindows, "C:\\Outils", "D:\\Outils\\Zarbel.in", "Zarbel.in", false},
        {PathStyle::kWindows, "C:\\Outils", "Zarbel.in", "Zarbel.out", false},
        {PathStyle::kWindows, "C:\\Outils", "\\\\serveur\\part\\a.txt", "\\\\SERVEUR\\part\\x\\..\\A.txt",
         true},
    };
    for (const auto& c : cases) {
        std::string a = ComparablePath(c.a, c.here, c.style);
        std::string b = ComparablePath(c.b, c.here, c.style);
        EXPECT_EQ(a == b, c.same) << c.a << " -> " << a << "  /  " << c.b << " -> " << b;
    }
    // Equality alone would also hold for two texts wrong in the same way, so two results are fixed
    // here. "." goes, and ".." takes "b" away with it.
    EXPECT_EQ(ComparablePath("a/./b/../c", "/w", PathStyle::kPosix), "/w/a/c");
    // More ".." than there are folders stops at the drive's root, and Windows names come out in
    // capitals, so x is X.
    EXPECT_EQ(ComparablePath("..\\..\\..\\x", "C:\\Outils", PathStyle::kWindows), "C:\\X");
}

TEST(PathNamesTest, LastPartInEachStyle) {
    // The ':' ends the drive part in the Windows style only, so "C:x.txt" is a whole POSIX name. A
    // path that ends in a separator gives an empty text, not the folder's name.
    const struct {
        PathStyle style;
        const char* path;
        const char* last;
    } cases[] = {
        {PathStyle::kPosix, "/w/in.txt", "in.txt"},
        {PathStyle::kPosix, "in.txt", "in.txt"},
        {PathStyle::kPosix, "/w/sub/", ""},
        {PathStyle::kPosix, "a\\b.ass", "a\\b.ass"},  // a backslash is part of a POSIX name
        {PathStyle::kPosix, "C:x.txt", "C:x.txt"},
        {PathStyle::kWindows, "C:\\Outils\\Zarbel.in", "Zarbel.in"},
        {PathStyle::kWindows, "C:/Outils/Zarbel.in", "Zarbel.in"},
        {PathStyle::kWindows, "C:\\Outils/sub\\x", "x"},
        {PathStyle::kWindows, "C:Zarbel.in", "Zarbel.in"},
        {PathStyle::kWindows, "C:", ""},
        {PathStyle::kWindows, "\\\\serveur\\part\\a.txt", "a.txt"},
        {PathStyle::kWindows, "Zarbel.in", "Zarbel.in"},
        {PathStyle::kWindows, "", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(LastPart(c.path, c.style), c.last) << c.path;
}

TEST(PathNamesTest, DevicesUnderEveryName) {
    // The last component decides, up to its first '.' or ':' and without trailing spaces: "COM1
    // .frm" is the port, "C:\COM1\a.txt" is not. One digit from 1 to 9 must follow COM or LPT, so
    // COM0 and COM10 are plain names. "\\.\" leads to devices, while "\\?\" only introduces a
    // path. NUL is false here because IsNullDevice answers for it.
    const struct {
        const char* name;
        bool device;
    } cases[] = {
        {"COM1", true},
        {"com9", true},
        {"LPT1", true},
        {"lpt9", true},
        {"AUX", true},
        {"prn", true},
        {"C:\\dossier\\COM1", true},
        {"COM1.txt", true},
        {"COM1 .frm", true},
        {"COM1:", true},
        {"D:/x/aux.log", true},
        {"COM\xB9", true},  // COM¹
        {"\\\\.\\pipe\\x", true},
        {"//./PhysicalDrive0", true},
        {"\\\\?\\C:\\a.txt", false},
        {"NUL", false},
        {"nul.txt", false},
        {"COM0", false},
        {"COM10", false},
        {"LPT", false},
        {"COM1x", false},
        {"XCOM1", false},
        {"CON1", false},
        {"C:\\COM1\\a.txt", false},
        {"Zarbel.frm", false},
        {"", false},
        // What follows a ':' after the name is a stream name: the port still.
        {"COM1:x", true},
        {"com2.txt:flux", true},
        {"C:COM3", true},
        {"C:\\d\\LPT1:", true},
        {"Zarbel.frm:COM1", false},
        {"C:\\d\\a.txt:x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDeviceName(c.name, PathStyle::kWindows), c.device) << c.name;
        // On POSIX these are ordinary file names, so each row must be false there.
        EXPECT_FALSE(IsDeviceName(c.name, PathStyle::kPosix)) << c.name;
    }
    EXPECT_TRUE(IsNullDevice("NUL", "C:\\", PathStyle::kWindows));
    EXPECT_TRUE(IsNullDevice("C:\\x\\nul.txt", "C:\\", PathStyle::kWindows));
    // The name is resolved against the current folder before it is compared: "null" seen from
    // /dev/x is /dev/x/null, an ordinary name.
    EXPECT_TRUE(IsNullDevice("/dev/../dev/null", "/", PathStyle::kPosix));
    EXPECT_FALSE(IsNullDevice("null", "/dev/x", PathStyle::kPosix));
}

// A scratch folder that is also the current folder, for relative names.
class WorkingFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ResetTestFrontEnd();
        // The old folder is noted before the move, as TearDown needs it to go back.
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        // From here "in.txt" and dir + "in.txt" reach the same file, which lets the tests mix both
        // spellings.
        ASSERT_EQ(chdir(dir.c_str()), 0);
        WriteFileBytes(dir + "in.txt", Disk(kExampleLyrics));
        WriteFileBytes(dir + "clicks.frm", Disk(kExampleClicks));
    }
    void TearDown() override {
        ResetAppState();
        // Leaves the scratch folder, since the next reset deletes it and the process would be left
        // in a folder that is gone.
        ASSERT_EQ(chdir(previous), 0);
    }
    // Sets the three names only; nothing is opened or created, and streams already in app stay as
    // they are.
    void SetPaths(const std::string& lyrics, const std::string& clicks, const std::string& out) {
        std::snprintf(app.lyricsPath, kPathSize, "%s", lyrics.c_str());
        std::snprintf(app.clickLogPath, kPathSize, "%s", clicks.c_str());
        std::snprintf(app.subtitlePath, kPathSize, "%s", out.c_str());
    }
    std::string dir;
    char previous[4096];
};

TEST_F(WorkingFilesTest, OneFileThroughEveryNameAndLink) {
    mkdir((dir + "sub").c_str(), 0755);
    ASSERT_EQ(symlink((dir + "in.txt").c_str(), (dir + "lien.txt").c_str()), 0);
    // A relative link is read from the folder it lies in, so "../in.txt" inside sub is the in.txt
    // of dir.
    ASSERT_EQ(symlink("../in.txt", (dir + "sub/relatif.txt").c_str()), 0);
    // A hard link is a second name of equal rank: there is no link text to follow, so only the
    // identity of the file itself shows that the two are one.
    ASSERT_EQ(link((dir + "in.txt").c_str(), (dir + "dur.txt").c_str()), 0);
    WriteFileBytes(dir + "copie.txt", Disk(kExampleLyrics));
    const struct {
        std::string other;
        bool same;
    } cases[] = {
        {"in.txt", true},          {"./in.txt", true}, {"sub/../in.txt", true},
        {dir + "in.txt", true},    {"lien.txt", true},  // a symbolic link
        {"sub/relatif.txt", true},                      // a relative one, from another folder
        {"dur.txt", true},                              // a hard link
        {"copie.txt", false},                           // the same bytes in another file
        {"IN.TXT", false},                              // another name on a case-sensitive system
        {"absent.txt", false},     {"sub", false},     {"", false},
        {"/dev/null", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SameFile("in.txt", c.other.c_str()), c.same) << c.other;
    EXPECT_FALSE(SameFile("/dev/null", "/dev/null"));  // the null device keeps nothing
}

TEST_F(WorkingFilesTest, AStreamIsNoLongerItsFileOnceReplaced) {
    TextStream* s = OpenTextStream("in.txt", "r");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(StreamIsFile(s, "in.txt"));
    EXPECT_TRUE(StreamIsFile(s, (dir + "./in.txt").c_str()));
    EXPECT_FALSE(StreamIsFile(s, "clicks.frm"));
    // An editor that saves through a new file and renames it over the old.
    WriteFileBytes(dir + "new.txt", "&neuf\r\n");
    // The name now belongs to the new file while the stream still holds the old one, so a
    // comparison of names would wrongly say they match.
    ASSERT_EQ(rename("new.txt", "in.txt"), 0);
    EXPECT_FALSE(StreamIsFile(s, "in.txt"));
    CloseTextStream(s);
}

TEST_F(WorkingFilesTest, ClashesNameTheFileAlreadyInUse) {
    ASSERT_EQ(symlink("in.txt", "lien.txt"), 0);
    SetPaths("in.txt", "clicks.frm", "out.sub");
    // Given with its folder, while the rows ask for plain "film.avi": the spellings differ, the
    // file is one.
    std::snprintf(app.videoPath, kPathSize, "%s", (dir + "film.avi").c_str());
    WriteFileBytes(dir + "film.avi", "RIFF");
    // Each check leaves out the file it is asked about, so "clicks.frm" clashes for the subtitle
    // file but not for the click log. out.sub is not created in this test, so its clashes are
    // found by name, without a file on disk to compare.
    const struct {
        Clash (*check)(const char*);
        const char* name;
        Clash clash;
    } cases[] = {
        {ClashForClickLog, "./in.txt", Clash::kLyrics},
        {ClashForClickLog, "lien.txt", Clash::kLyrics},
        {ClashForClickLog, "out.sub", Clash::kSubtitle},
        {ClashForClickLog, "film.avi", Clash::kVideo},
        {ClashForClickLog, "clicks.frm", Clash::kNone},  // its own name: no clash
        {ClashForClickLog, "autre.frm", Clash::kNone},
        {ClashForSubtitle, "lien.txt", Clash::kLyrics},
        {ClashForSubtitle, "./clicks.frm", Clash::kClickLog},
        {ClashForSubtitle, "film.avi", Clash::kVideo},
        {ClashForSubtitle, "out.sub", Clash::kNone},
        {ClashForLyrics, "clicks.frm", Clash::kClickLog},
        {ClashForLyrics, "out.sub", Clash::kSubtitle},
        {ClashForLyrics, "in.txt", Clash::kNone},
        {ClashForSubtitle, "NUL", Clash::kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(c.check(c.name), c.clash) << c.name;
    EXPECT_STREQ(ClashText(Clash::kLyrics), "Ce fichier est déjà le fichier d'entrée.");

    // The lyrics stream counts even when its name has changed since.
    app.lyrics = OpenTextStream("in.txt", "r");
    // lyricsPath now names another file, so what is left to tie lien.txt to the lyrics is the open
    // stream.
    SetPaths("ailleurs.txt", "clicks.frm", "out.sub");
    EXPECT_EQ(ClashForSubtitle("lien.txt"), Clash::kLyrics);
}

TEST_F(WorkingFilesTest, StartUpRefusesTwoNamesOfOneFileBeforeOpeningAny) {
    // The three rows cover the three possible pairs among lyrics, click log and subtitle file;
    // each has its own message.
    const struct {
        const char* lyrics;
        const char* clicks;
        const char* out;
        const char* text;
    } cases[] = {
        {"in.txt", "./in.txt", "out.sub", kTextIniLyricsIsClickLog},
        {"in.txt", "clicks.frm", "sub/../in.txt", kTextIniLyricsIsSubtitle},
        {"in.txt", "clicks.frm", "clicks.frm", kTextIniClickLogIsSubtitle},
    };
    // The system resolves "sub/../in.txt" only if sub exists.
    mkdir("sub", 0755);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        frontEnd.messages.clear();
        SetPaths(c.lyrics, c.clicks, c.out);
        EXPECT_EQ(OpenWorkingFiles(), 1);
        ASSERT_EQ(frontEnd.messages.size(), 1u);
        EXPECT_EQ(frontEnd.messages[0].text, c.text);
        EXPECT_EQ(frontEnd.messages[0].caption, kCaptionErrorBang);
        EXPECT_EQ(frontEnd.messages[0].owner, kNoOwner);
        // Still null, so the refusal came before the log was opened. The bytes below show that
        // neither input was cut or added to.
        EXPECT_EQ(app.clickLog, nullptr);
        EXPECT_EQ(ReadFileBytes(dir + "in.txt"), Disk(kExampleLyrics));
        EXPECT_EQ(ReadFileBytes(dir + "clicks.frm"), Disk(kExampleClicks));
    }
}

TEST_F(WorkingFilesTest, TheLyricsChooserComesBackForTheClickLogOrTheSubtitleFile) {
    SetPaths("absent.txt", "clicks.frm", "out.sub");
    WriteFileBytes(dir + "out.sub", "old");
    // The named lyrics are absent, so the chooser is shown. Its first two answers are refused with
    // one message each and it comes back; the third is taken, which makes three showings and two
    // messages.
    frontEnd.chooserAnswers = {dir + "clicks.frm", dir + "out.sub", dir + "in.txt"};
    ASSERT_EQ(OpenWorkingFiles(), 0);
    EXPECT_EQ(frontEnd.chooserShowings, 3);
    ASSERT_EQ(frontEnd.messages.size(), 2u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextIsClickLog);
    EXPECT_EQ(frontEnd.messages[1].text, kTextIsSubtitleFile);
    EXPECT_EQ(frontEnd.messages[1].caption, kCaptionError);
    EXPECT_EQ(std::string(app.lyricsPath), dir + "in.txt");
    EXPECT_STREQ(app.segment, "&Le &so&leil");
    // Choosing the subtitle file as lyrics must not cost its contents.
    EXPECT_EQ(ReadFileBytes(dir + "out.sub"), "old");
}

TEST_F(WorkingFilesTest, RenamesOntoAnotherWorkingFileKeepTheOldName) {
    SetPaths("in.txt", "clicks.frm", "out.sub");
    app.lyrics = OpenLyricsFile("in.txt");
    app.clickLog = OpenTextStream("clicks.frm", "a+");
    // Any non-null value will do: it is only compared with the owner recorded in the message.
    OwnerWindow owner = reinterpret_cast<OwnerWindow>(0x42);
    // A null text marks a rename that must be accepted. "OUT.SUB/../out.sub" passes through a name
    // that does not exist, so the match has to come from working out the path's text.
    const struct {
        bool clickLog;  // else the subtitle file
        const char* name;
        const char* text;
        const char* caption;
    } cases[] = {
        {true, "./in.txt", kTextIsLyricsFile, kCaptionErrorBang},
        {true, "OUT.SUB/../out.sub", kTextIsSubtitleFile, kCaptionErrorBang},
        {true, "autre.frm", nullptr, nullptr},
        {false, "in.txt", kTextIsLyricsFile, kCaptionError},
        {false, "clicks.frm", kTextIsClickLog, kCaptionError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frontEnd.messages.clear();
        // Set again for each row, so that the rename accepted for "autre.frm" does not carry over
        // into the next.
        SetPaths("in.txt", "clicks.frm", "out.sub");
        bool taken = c.clickLog ? RenameClickLog(owner, c.name) : RenameSubtitleFile(owner, c.name);
        EXPECT_EQ(taken, c.text == nullptr);
        if (c.text == nullptr) continue;
        ASSERT_EQ(frontEnd.messages.size(), 1u);
        EXPECT_EQ(frontEnd.messages[0].text, c.text);
        EXPECT_EQ(frontEnd.messages[0].caption, c.caption);
        EXPECT_EQ(frontEnd.messages[0].owner, owner);
        // A refused rename leaves both names as they were, not only the one asked for.
        EXPECT_STREQ(app.clickLogPath, "clicks.frm");
        EXPECT_STREQ(app.subtitlePath, "out.sub");
        EXPECT_EQ(ReadFileBytes(dir + "in.txt"), Disk(kExampleLyrics));
        EXPECT_EQ(ReadFileBytes(dir + "clicks.frm"), Disk(kExampleClicks));
    }
}

TEST_F(WorkingFilesTest, RestartReadsTheFileAnEditorPutInPlace) {
    SetPaths("in.txt", "clicks.frm", "out.sub");
    app.lyrics = OpenLyricsFile("in.txt");
    NextSegment();
    EXPECT_STREQ(app.segment, "&Le &so&leil");
    // Kept to compare the pointers: an unchanged file must go on with the very same stream.
    TextStream* first = app.lyrics;
    RestartLyrics();  // the same file: rewound, not reopened
    EXPECT_EQ(app.lyrics, first);
    EXPECT_STREQ(app.segment, "&Le &so&leil");
    // Saved through a new file, in UTF-8, renamed over the old one.
    WriteFileBytes(dir + "in.txt.new", "&Fr\xC3\xA8&re|&Jacques\r\n");
    ASSERT_EQ(rename("in.txt.new", "in.txt"), 0);
    RestartLyrics();
    // Only the first part of the line, up to '|', is the segment. The byte E8 in place of C3 A8
    // shows that the new file was opened with its encoding detected afresh.
    EXPECT_STREQ(app.segment, "&Fr\xE8&re");
    // Gone altogether: the open file stays in use.
    ASSERT_EQ(unlink("in.txt"), 0);
    // Moves the cursor off 0 first, so that finding it at 0 below shows that the restart put it
    // back.
    AdvanceCursor();
    RestartLyrics();
    EXPECT_STREQ(app.segment, "&Fr\xE8&re");
    EXPECT_EQ(app.cursor, 0u);
}

// The generator with the example's inputs open, as "Génerer !" finds them.
class GenerateSafelyTest : public WorkingFilesTest {
protected:
    // A failed ASSERT in here ends this helper only; the calling test goes on. The log's name is a
    // parameter because a test may open one that app.clickLogPath does not name.
    void OpenInputs(const char* clicks = "clicks.frm") {
        app.lyrics = OpenTextStream("in.txt", "r");
        app.clickLog = OpenTextStream(clicks, "r");
        ASSERT_NE(app.lyrics, nullptr);
        ASSERT_NE(app.clickLog, nullptr);
    }
    OwnerWindow owner = reinterpret_cast<OwnerWindow>(0x1234);
};

TEST_F(GenerateSafelyTest, AnOutputOnAnInputIsRefusedAndNothingWritten) {
    ASSERT_EQ(symlink("in.txt", "lien.txt"), 0);
    ASSERT_EQ(link("clicks.frm", "dur.frm"), 0);
    WriteFileBytes(dir + "old.sub", "old");
    // The five names are the lyrics as they stand, a second spelling, a symbolic link to them, a
    // hard link to the click log, and a log that is open but not named as such in app.
    for (const char* out : {"in.txt", "./in.txt", "lien.txt", "dur.frm", "old.sub"}) {
        SCOPED_TRACE(out);
        ResetAppState();
        frontEnd.messages.clear();
        SetPaths("in.txt", "clicks.frm", out);
        // "old.sub" is the log chosen for "Générer à partir de...".
        OpenInputs(std::strcmp(out, "old.sub") == 0 ? "old.sub" : "clicks.frm");
        // For "old.sub" neither input path gives the clash away, only the open click log does; the
        // generator has to compare its output with the streams.
        EXPECT_FALSE(GenerateSubtitles(owner));
        ASSERT_EQ(frontEnd.messages.size(), 1u);
        EXPECT_EQ(frontEnd.messages[0].text, kTextSubtitleUnwritable);
        EXPECT_EQ(frontEnd.messages[0].caption, kCaptionError);
        EXPECT_EQ(frontEnd.messages[0].owner, owner);
        EXPECT_EQ(ReadFileBytes(dir + "in.txt"), Disk(kExampleLyrics));
        EXPECT_EQ(ReadFileBytes(dir + "clicks.frm"), Disk(kExampleClicks));
        EXPECT_EQ(ReadFileBytes(dir + "old.sub"), "old");
        // access gives 0 for a file that exists, so this checks that no temporary file was left.
        EXPECT_NE(access((std::string(out) + ".tmp").c_str(), F_OK), 0);
    }
}

TEST_F(GenerateSafelyTest, AWriteThatFailsKeepsThePreviousFile) {
    WriteFileBytes(dir + "out.sub", "the previous subtitle file\r\n");
    SetPaths("in.txt", "clicks.frm", "out.sub");
    OpenInputs();
    // The new file may grow to 100 bytes only: the new one (285 bytes) cannot
    // be written whole, as on a disk that fills up.
    LimitFileSize(dir + "out.sub.tmp", 100);
    bool written = GenerateSubtitles(owner);
    // Lifted before the checks: an ASSERT that fails returns from the test at once and would leave
    // the limit in force for the tests that follow.
    Unlimit();

    EXPECT_FALSE(written);
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextSubtitleUnwritable);
    EXPECT_EQ(frontEnd.messages[0].owner, owner);
    EXPECT_EQ(ReadFileBytes(dir + "out.sub"), "the previous subtitle file\r\n");
    // The part already written must be removed as well, or it would take up a temporary name next
    // time.
    EXPECT_NE(access("out.sub.tmp", F_OK), 0);

    // With room again the same generation replaces it.
    frontEnd.messages.clear();
    // The inputs are not opened again, so the generation has to read both streams from their start
    // although the failed one already used them.
    EXPECT_TRUE(GenerateSubtitles(owner));
    EXPECT_TRUE(frontEnd.messages.empty());
    EXPECT_EQ(ReadFileBytes(dir + "out.sub"), Disk(kExampleOutput));
    EXPECT_NE(access("out.sub.tmp", F_OK), 0);
}

TEST_F(GenerateSafelyTest, ALinkStaysALinkAndItsFileGetsTheNewVersion) {
    mkdir("elsewhere", 0755);
    WriteFileBytes(dir + "elsewhere/real.sub", "old");
    ASSERT_EQ(symlink("elsewhere/real.sub", "out.sub"), 0);
    SetPaths("in.txt", "clicks.frm", "out.sub");
    OpenInputs();
    EXPECT_TRUE(GenerateSubtitles(owner));
    struct stat info;
    // lstat looks at the link itself; stat would follow it and report the real file, link or no
    // link.
    ASSERT_EQ(lstat("out.sub", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadFileBytes(dir + "elsewhere/real.sub"), Disk(kExampleOutput));
    // No temporary file may be left beside the real file or beside the link.
    EXPECT_NE(access("elsewhere/real.sub.tmp", F_OK), 0);
    EXPECT_NE(access("out.sub.tmp", F_OK), 0);
}

// A link whose file lies deeper than the name buffers reach: the new version
// is never written under a cut name; the link's own name takes it.
TEST_F(GenerateSafelyTest, ALinkToAFileDeeperThanTheBuffersIsNotFollowedCut) {
    std::string deep = dir + "p";
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    // mkdir makes one level at a time, so the path grows by 61 characters a step, a '/' and 60
    // letters, until it is more than 100 characters past four times kPathSize.
    while (deep.size() < 4 * kPathSize + 100) {
        deep += "/" + std::string(60, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    WriteFileBytes(deep + "/real.sub", "old");
    ASSERT_EQ(symlink((deep + "/real.sub").c_str(), "out.sub"), 0);
    SetPaths("in.txt", "clicks.frm", "out.sub");
    OpenInputs();
    EXPECT_TRUE(GenerateSubtitles(owner));
    // Reading follows links, so the new output here and "old" in the deep file together show that
    // out.sub is now a file of its own.
    EXPECT_EQ(ReadFileBytes(dir + "out.sub"), Disk(kExampleOutput));
    EXPECT_EQ(ReadFileBytes(deep + "/real.sub"), "old");
}

// A folder named as the subtitle file: refused before the generation runs,
// and the file beside it that its temporary name would be stays untouched.
TEST_F(GenerateSafelyTest, AFolderIsRefusedAndTheFileBesideItKept) {
    ASSERT_EQ(mkdir("songs", 0755), 0);
    WriteFileBytes(dir + "songs.tmp", "the user's own file");
    // The folder by name, with a trailing '/', and as the current folder: the last two have no
    // file name to add a suffix to.
    for (const char* out : {"songs", "songs/", "."}) {
        SCOPED_TRACE(out);
        ResetAppState();
        frontEnd.messages.clear();
        SetPaths("in.txt", "clicks.frm", out);
        OpenInputs();
        EXPECT_FALSE(GenerateSubtitles(owner));
        ASSERT_EQ(frontEnd.messages.size(), 1u);
        EXPECT_EQ(frontEnd.messages[0].text, kTextSubtitleUnwritable);
        EXPECT_EQ(ReadFileBytes(dir + "songs.tmp"), "the user's own file");
    }
}

// Files of the user's on the temporary names are neither written over nor
// removed: the next free name is used, and when none is left nothing is.
TEST_F(GenerateSafelyTest, FilesOnTheTemporaryNamesAreKept) {
    WriteFileBytes(dir + "out.sub", "old");
    WriteFileBytes(dir + "out.sub.tmp", "the user's own file");
    SetPaths("in.txt", "clicks.frm", "out.sub");
    OpenInputs();
    EXPECT_TRUE(GenerateSubtitles(owner));
    EXPECT_EQ(ReadFileBytes(dir + "out.sub"), Disk(kExampleOutput));
    EXPECT_EQ(ReadFileBytes(dir + "out.sub.tmp"), "the user's own file");
    // With ".tmp" taken, ".tm1" is the next name. It must be gone afterwards, since the finished
    // file is moved from there onto out.sub.
    EXPECT_NE(access("out.sub.tm1", F_OK), 0);

    // Fills ".tm1" to ".tm9"; with ".tmp" still there, all ten names are taken and the generation
    // has to give up.
    for (char last = '1'; last <= '9'; ++last) {
        WriteFileBytes(dir + "out.sub.tm" + last, "taken");
    }
    frontEnd.messages.clear();
    EXPECT_FALSE(GenerateSubtitles(owner));
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextSubtitleUnwritable);
    // The output of the first generation is still whole: without a free name the old file is not
    // written in place instead.
    EXPECT_EQ(ReadFileBytes(dir + "out.sub"), Disk(kExampleOutput));
    EXPECT_EQ(ReadFileBytes(dir + "out.sub.tmp"), "the user's own file");
    EXPECT_EQ(ReadFileBytes(dir + "out.sub.tm9"), "taken");
}

TEST_F(GenerateSafelyTest, TheNewVersionKeepsTheOldFilesAccessRights) {
    // 0664 and 0604 differ from what a new file gets under a usual umask such as 022, which is
    // 0644, so the rights have to be set on the new file explicitly.
    for (mode_t mode : {0600, 0640, 0664, 0604}) {
        SCOPED_TRACE(mode);
        ResetAppState();
        SetPaths("in.txt", "clicks.frm", "out.sub");
        WriteFileBytes(dir + "out.sub", "old");
        // Needed on each pass: writing to a file that exists keeps its mode, here the one from the
        // pass before.
        ASSERT_EQ(chmod("out.sub", mode), 0);
        OpenInputs();
        EXPECT_TRUE(GenerateSubtitles(owner));
        EXPECT_EQ(ReadFileBytes(dir + "out.sub"), Disk(kExampleOutput));
        struct stat info;
        ASSERT_EQ(stat("out.sub", &info), 0);
        // st_mode also holds the file's type; the mask leaves the permission bits and the three
        // special ones above them.
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
}

// A user (not root, whom no mode stops) who made the subtitle file read-only
// keeps it: written in place, it could not be opened either.
TEST_F(GenerateSafelyTest, AReadOnlySubtitleFileIsNotReplaced) {
    WriteFileBytes(dir + "out.sub", "protected");
    ASSERT_EQ(chmod("out.sub", 0444), 0);
    // mkdtemp makes the folder for its owner alone. Opened to all, it lets the other user create
    // and rename files, so the refusal can only come from the mode of out.sub.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    SetPaths("in.txt", "clicks.frm", "out.sub");
    OpenInputs();
    uid_t was = geteuid();
    if (was == 0) {
        // Only the effective user changes; the real one stays root, which is what allows the way
        // back below. The inputs are opened before this, while root can still read them.
        ASSERT_EQ(seteuid(65534), 0);
    }
    bool written = GenerateSubtitles(owner);
    if (was == 0) {
        // Root again before the checks, so that a failed one does not leave the later tests
        // running as the other user.
        ASSERT_EQ(seteuid(0), 0);
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextSubtitleUnwritable);
    EXPECT_EQ(ReadFileBytes(dir + "out.sub"), "protected");
    EXPECT_NE(access("out.sub.tmp", F_OK), 0);
}

TEST_F(GenerateSafelyTest, TheNullDeviceTakesTheOutputAsItStands) {
    SetPaths("in.txt", "clicks.frm", "/dev/null");
    OpenInputs();
    EXPECT_TRUE(GenerateSubtitles(owner));
    EXPECT_TRUE(frontEnd.messages.empty());
    // The device has to be written directly: a finished file renamed onto /dev/null would take the
    // place of the device itself. So no temporary name may appear beside it.
    EXPECT_NE(access("/dev/null.tmp", F_OK), 0);
}

}  // namespace
