// The program directory, the configuration file and the start-up steps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "session/app_state.h"
#include "session/config.h"
#include "session/kept_logs.h"
#include "session/review_rules.h"
#include "seam/file_system.h"
#include "session/startup.h"
#include "seam/messages.h"
#include "tests/unit/test_front_end.h"

namespace {

// Checks how the program finds its directory, reads Zarbel.ini and opens its working files.
// LoadConfiguration takes the directory from the command line, or from the program's file when
// that gives none, then fills the names and settings in app; it returns 0, or 1 after a message
// when no directory can be used. OpenWorkingFiles comes next: it empties the click log, then opens
// the lyrics, asking for another file if they are missing. ResetTestFrontEnd has to run first, as
// it clears the scripted front end and returns the folder where the tests put the ini file.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { folder = ResetTestFrontEnd(); }
    // app is one global for all the tests, so names and settings left in it would reach the next
    // one.
    void TearDown() override { ResetAppState(); }
    std::string folder;
};

// The directory runs from the opening quote to the last separator before the closing one, that
// separator included: "C:\Outils\prog.exe" gives C:\Outils\, 10 characters. With no separator, a
// drive's colon ends it instead. Separators in the arguments do not count, and a missing quote at
// either end gives length 0.
TEST(ProgramDirectoryTest, FoundBetweenTheQuotes) {
    const struct {
        const char* commandLine;
        const char* directory;  // nullptr: no usable program path
    } cases[] = {
        {"\"C:\\Outils\\prog.exe\"", "C:\\Outils\\"},
        {"\"C:\\Outils\\prog.exe\" -x", "C:\\Outils\\"},
        {"\"C:\\Outils\\prog.exe\" D:\\a\\b.txt \"E:\\c\\d\"", "C:\\Outils\\"},
        {"\"C:\\Outils\\prog.exe\"D:\\elsewhere\\", "C:\\Outils\\"},
        {"\"Z:\\work\\a b\\Zarbel.exe\"", "Z:\\work\\a b\\"},
        {"\"C:\\prog.exe\"", "C:\\"},
        {"\"C:/Outils/prog.exe\"", "C:/Outils/"},  // Windows takes either separator
        {"\"C:\\Outils/sub\\prog.exe\"", "C:\\Outils/sub\\"},
        {"\"C:prog.exe\"", "C:"},  // the drive's current folder
        {"C:\\Outils\\prog.exe", nullptr},
        {"\"prog.exe\" C:\\x\\y", nullptr},
        {"\"C:\\Outils\\prog.exe", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // The directory comes back as a start and a length, not as a string of its own; length 0
        // stands for none.
        const char* start = nullptr;
        size_t length = FindProgramDirectory(c.commandLine, &start, PathStyle::kWindows);
        if (c.directory == nullptr) {
            EXPECT_EQ(length, 0u) << c.commandLine;
        } else {
            ASSERT_NE(length, 0u) << c.commandLine;
            EXPECT_EQ(std::string(start, length), c.directory) << c.commandLine;
        }
    }
}

TEST_F(ConfigTest, DefaultsWithoutAConfigurationFile) {
    // The backslashes in the argument must not move the directory. Each default name is the
    // directory with a fixed file name put behind it.
    frontEnd.commandLine = "\"C:\\Outils\\prog.exe\" arg\\with\\backslashes";
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    EXPECT_STREQ(app.subtitlePath, "C:\\Outils\\Zarbel.out");
    EXPECT_STREQ(app.clickLogPath, "C:\\Outils\\Zarbel.frm");
    EXPECT_STREQ(app.lyricsPath, "C:\\Outils\\Zarbel.in");
    EXPECT_TRUE(frontEnd.messages.empty());
}

TEST_F(ConfigTest, OnlyTheOutputSection) {
    // A missing section sends only its own name to the default; the name that is given is taken
    // whole, without the program's directory.
    WriteFileBytes(folder + "Zarbel.ini", "[output]\r\nfilename=D:\\karaoke\\song.out\r\n");
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    EXPECT_STREQ(app.subtitlePath, "D:\\karaoke\\song.out");
    EXPECT_STREQ(app.clickLogPath, "C:\\Outils\\Zarbel.frm");
    EXPECT_STREQ(app.lyricsPath, "C:\\Outils\\Zarbel.in");
}

// The sound panel: off without the key, on with a number other than 0; a
// change is written, and the three names stay as they are.
TEST_F(ConfigTest, SoundPanelChoice) {
    // A value that is no number, such as "oui", counts as off, just like 0, while 2 is as good as
    // 1.
    const struct {
        const char* ini;
        bool on;
    } cases[] = {
        {"", false},
        {"[sound]\r\npanel=1\r\n", true},
        {"[sound]\r\npanel=0\r\n", false},
        {"[sound]\r\npanel=oui\r\n", false},
        {"[output]\r\nfilename=D:\\song.out\r\n[sound]\r\npanel=2\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteFileBytes(folder + "Zarbel.ini", c.ini);
        // Both settings start as the opposite of what the row expects, so a load that left them
        // untouched would fail.
        app.soundPanel = !c.on;
        app.soundSpectrum = true;
        ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
        EXPECT_EQ(app.soundPanel, c.on);
        EXPECT_FALSE(app.soundSpectrum);  // the waveform unless asked
    }
    // The last row's file is still on disk, with its output name and panel=2. Saving has to change
    // the panel's key and leave [output] alone, which D:\song.out read back confirms.
    app.soundPanel = false;
    SaveSoundPanelChoice();
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    EXPECT_FALSE(app.soundPanel);
    EXPECT_STREQ(app.subtitlePath, "D:\\song.out");
    app.soundPanel = true;
    SaveSoundPanelChoice();
    // Memory is turned against what was just saved, so the true found after the load can only come
    // from the file.
    app.soundPanel = false;
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    EXPECT_TRUE(app.soundPanel);
    // The spectrum chosen, and the choice kept beside the panel's.
    WriteFileBytes(folder + "Zarbel.ini", "[sound]\r\npanel=1\r\nspectrum=1\r\n");
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    EXPECT_TRUE(app.soundSpectrum);
    app.soundSpectrum = false;
    // Only the spectrum is saved here; panel=1 in the same section must still be there at the next
    // load.
    SaveSoundSpectrumChoice();
    app.soundSpectrum = true;
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    EXPECT_FALSE(app.soundSpectrum);
    EXPECT_TRUE(app.soundPanel);
}

// A name that the platform cannot give exactly is not used cut or as a
// look-alike: that file's default, and a message naming it; the other
// names are read as they are.
TEST_F(ConfigTest, NamesThatCannotBeHadExactlyGiveTheirDefault) {
    // 300 bytes, well past the 255 that a name may have.
    const std::string longName(300, 'n');
    const struct {
        const char* what;
        std::string lyricsValue;
    } cases[] = {
        {"longer than 255 bytes", longName},
        {"a character the 8-bit text cannot hold", "dossier O\\chant.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up in the front end, so each row starts afresh to find exactly one. The
        // folder is taken again because the ini file is written into it.
        folder = ResetTestFrontEnd();
        frontEnd.unholdableValues = {"dossier O\\chant.txt"};  // "dossier Ω" on the platform
        // The file itself holds the look-alike with a plain O, so a loader that used the value as
        // read would put a wrong name in lyricsPath.
        WriteFileBytes(folder + "Zarbel.ini",
                       "[input]\r\nfilename=" + c.lyricsValue + "\r\n[output]\r\nfilename=s.sub\r\n");
        ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
        EXPECT_STREQ(app.lyricsPath, "C:\\Outils\\Zarbel.in");
        // s.sub stays relative: the directory goes before the default names, not before names from
        // the file.
        EXPECT_STREQ(app.subtitlePath, "s.sub");
        ASSERT_EQ(frontEnd.messages.size(), 1u);
        // The message ends with the default name now in use, not with the value that was refused.
        EXPECT_EQ(frontEnd.messages[0].text, std::string(kTextIniNameRefused) + "C:\\Outils\\Zarbel.in");
        EXPECT_EQ(frontEnd.messages[0].caption, kCaptionErrorBang);
        EXPECT_EQ(frontEnd.messages[0].owner, kNoOwner);
    }
}

// The click log's name is read back from the section it was saved in.
TEST_F(ConfigTest, SavedNamesAreReadBack) {
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    std::strcpy(app.lyricsPath, "chant.txt");
    std::strcpy(app.clickLogPath, "D:\\clics.frm");
    std::strcpy(app.subtitlePath, "sortie.sub");
    SaveConfiguration();
    std::string ini = ReadFileBytes(folder + "Zarbel.ini");
    // The section matters as much as the name: saved under one that the load does not read, the
    // click log's name would be lost at the next start.
    EXPECT_NE(ini.find("[frames]\r\nfilename=D:\\clics.frm\r\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("intermediate"), std::string::npos);

    // Clears the names in memory, so those compared below must have come from the file.
    ResetAppState();
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    EXPECT_STREQ(app.lyricsPath, "chant.txt");
    EXPECT_STREQ(app.clickLogPath, "D:\\clics.frm");
    EXPECT_STREQ(app.subtitlePath, "sortie.sub");
}

// The quoted path is tried first, then the module path, and a message is shown only when neither
// gives a directory. The length and '?' checks apply to whichever one is used. At the limit, "C:\"
// with 241 letters and a backslash makes 3 + 241 + 1 = 245 bytes, and the 10 of Zarbel.out bring
// it to 255; with 242 letters it would be 256, one too many.
TEST_F(ConfigTest, UnusualCommandLines) {
    const struct {
        const char* name;
        std::string commandLine;
        std::string programFile;
        int result;
        std::string directory;  // when result is 0
        const char* message;    // when result is 1
    } cases[] = {
        {"no quotes: the module path is used", "zarbel.exe", "C:\\Prog\\zarbel.exe", 0, "C:\\Prog\\",
         nullptr},
        {"no backslash: the module path is used", "\"zarbel.exe\"", "D:\\z\\zarbel.exe", 0, "D:\\z\\",
         nullptr},
        {"no path anywhere", "zarbel.exe", "", 1, "", kTextNoProgramPath},
        {"module path without backslash", "zarbel.exe", "zarbel.exe", 1, "", kTextNoProgramPath},
        {"245 bytes fit", "\"C:\\" + std::string(241, 'd') + "\\p.exe\"", "", 0,
         "C:\\" + std::string(241, 'd') + "\\", nullptr},
        {"246 bytes do not", "\"C:\\" + std::string(242, 'd') + "\\p.exe\"", "", 1, "",
         kTextDirectoryTooLong},
        {"a long module path", "p.exe", "C:\\" + std::string(400, 'd') + "\\p.exe", 1, "",
         kTextDirectoryTooLong},
        // The front end's '?' for a character the 8-bit text cannot hold.
        {"a folder the 8-bit text cannot name", "\"C:\\dossier ?\\p.exe\"", "", 1, "",
         kTextDirectoryNotCp1252},
        {"the same from the module path", "p.exe", "C:\\dossier ?\\p.exe", 1, "", kTextDirectoryNotCp1252},
        {"a '?' in the arguments is no concern", "\"C:\\d\\p.exe\" ?", "", 0, "C:\\d\\", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset clears the message of the row before. The folder it returns is not needed,
        // since no row writes an ini file.
        ResetTestFrontEnd();
        frontEnd.commandLine = c.commandLine;
        frontEnd.programFile = c.programFile;
        EXPECT_EQ(LoadConfiguration(PathStyle::kWindows), c.result);
        if (c.result == 0) {
            EXPECT_TRUE(frontEnd.messages.empty());
            // appendPoint is the directory's length, the place where file names are put. Comparing
            // that many characters leaves out whatever stands behind them.
            EXPECT_EQ(std::string(app.directory, app.appendPoint), c.directory);
            // Even the longest directory accepted must leave room for the file name and its final
            // zero.
            EXPECT_LT(std::strlen(app.lyricsPath), kPathSize);
        } else {
            ASSERT_EQ(frontEnd.messages.size(), 1u);
            EXPECT_EQ(frontEnd.messages[0].text, c.message);
            EXPECT_EQ(frontEnd.messages[0].caption, kCaptionErrorBang);
            EXPECT_EQ(frontEnd.messages[0].owner, kNoOwner);
        }
    }
}

// Puts the two paths straight into app, so OpenWorkingFiles is tested without LoadConfiguration
// and on files in the test folder.
class StartUpTest : public ConfigTest {
protected:
    void UsePaths(const std::string& clickLog, const std::string& lyrics) {
        std::strcpy(app.clickLogPath, clickLog.c_str());
        std::strcpy(app.lyricsPath, lyrics.c_str());
    }
};

// The first segment stops at the bar, so "&o&ke" is not shown yet, and the cursor stands on the
// first mark, at index 0.
TEST_F(StartUpTest, OpensBothFilesAndShowsTheFirstSegment) {
    WriteFileBytes(folder + "Zarbel.frm", "1 2\r\n");
    WriteFileBytes(folder + "Zarbel.in", "&Ka&ra|&o&ke\r\n");
    UsePaths(folder + "Zarbel.frm", folder + "Zarbel.in");
    ASSERT_EQ(OpenWorkingFiles(), 0);
    EXPECT_STREQ(app.segment, "&Ka&ra");
    EXPECT_EQ(app.cursor, 0u);
    EXPECT_EQ(ReadFileBytes(folder + "Zarbel.frm"), "") << "the click log is emptied at every start";
    EXPECT_EQ(frontEnd.chooserShowings, 0);
}

TEST_F(StartUpTest, ClickLogThatCannotBeCreated) {
    // The lyrics file is good, so a null app.lyrics below means that the start stopped at the
    // click log and never tried it.
    WriteFileBytes(folder + "Zarbel.in", "&a\n");
    UsePaths(folder + "missing/Zarbel.frm", folder + "Zarbel.in");
    EXPECT_EQ(OpenWorkingFiles(), 1);
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    // The text is cut after each \xE9 because a hex escape swallows every hex digit that follows:
    // the c of "crire" and the d of "diaire" would become part of the number.
    EXPECT_EQ(frontEnd.messages[0].text,
              "Impossible d'\xE9"
              "crire le fichier interm\xE9"
              "diaire");
    EXPECT_EQ(frontEnd.messages[0].caption, "Erreur !");
    EXPECT_EQ(frontEnd.messages[0].owner, kNoOwner);
    EXPECT_EQ(app.lyrics, nullptr) << "the lyrics file is not opened";
    EXPECT_EQ(frontEnd.chooserShowings, 0);
}

TEST_F(StartUpTest, MissingLyricsAsksForAnotherFile) {
    WriteFileBytes(folder + "other.txt", "&b&c\n");
    // No Zarbel.in is written, so opening it fails and the chooser is shown; its one answer is a
    // file that exists.
    UsePaths(folder + "Zarbel.frm", folder + "Zarbel.in");
    frontEnd.chooserAnswers = {folder + "other.txt"};
    ASSERT_EQ(OpenWorkingFiles(), 0);
    EXPECT_EQ(frontEnd.chooserShowings, 1);
    EXPECT_EQ(std::string(app.lyricsPath), folder + "other.txt")
        << "the pick is the lyrics path from then on";
    EXPECT_STREQ(app.segment, "&b&c");
    EXPECT_TRUE(frontEnd.messages.empty());
}

// A pick that cannot be opened does not bring the chooser back: one message is shown and the
// program ends with code 1. This differs from a chooser that cannot be shown, where
// OpenWorkingFiles returns 1 to its caller.
TEST_F(StartUpTest, PickedLyricsThatCannotBeOpenedEndsTheProgram) {
    WriteFileBytes(folder + "Zarbel.frm", "5 6\r\n");
    UsePaths(folder + "Zarbel.frm", folder + "Zarbel.in");
    frontEnd.chooserAnswers = {folder + "vanished.txt"};
    try {
        // In the tests the program's end arrives as an exception, so the FAIL after this call is
        // reached only if the program went on.
        OpenWorkingFiles();
        FAIL() << "the program should have ended";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.code, 1);
    }
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, "Impossible d'ouvrir ce fichier");
    EXPECT_EQ(frontEnd.messages[0].caption, "Erreur");
    EXPECT_EQ(frontEnd.messages[0].owner, kNoOwner);
    EXPECT_EQ(ReadFileBytes(folder + "Zarbel.frm"), "") << "emptied before the lyrics file was opened";
}

TEST_F(StartUpTest, ChooserThatCannotBeShown) {
    UsePaths(folder + "Zarbel.frm", folder + "Zarbel.in");
    // Two messages are due, in this order: the chooser's own failure, then the lyrics file that
    // could not be opened.
    frontEnd.chooserBroken = true;
    EXPECT_EQ(OpenWorkingFiles(), 1);
    EXPECT_EQ(frontEnd.chooserShowings, 1) << "shown once, not again and again";
    ASSERT_EQ(frontEnd.messages.size(), 2u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextChooserFailed);
    EXPECT_EQ(frontEnd.messages[1].text,
              "Impossible d'ouvrir le fichier d'entr\xE9"
              "e");
    EXPECT_EQ(frontEnd.messages[1].caption, "Erreur !");
    EXPECT_EQ(frontEnd.messages[1].owner, kNoOwner);
}

TEST_F(StartUpTest, ThePreviousTakeIsKeptBesideTheNewLog) {
    WriteFileBytes(folder + "Zarbel.frm", "1 2\r\n3 4\r\n");
    WriteFileBytes(folder + "Zarbel.in", "&Ka&ra|&o&ke\r\n");
    int64_t written = 0;
    // The kept file's name is made from the log's path and the time it was last written. The time
    // has to be read now, because the start empties the log and so changes it.
    ASSERT_TRUE(FileWrittenTime((folder + "Zarbel.frm").c_str(), &written));
    UsePaths(folder + "Zarbel.frm", folder + "Zarbel.in");
    ASSERT_EQ(OpenWorkingFiles(), 0);
    EXPECT_EQ(ReadFileBytes(folder + "Zarbel.frm"), "");
    EXPECT_EQ(ReadFileBytes(KeptLogName((folder + "Zarbel.frm").c_str(), written)), "1 2\r\n3 4\r\n");
}

// The default holds only when [timing] has no such key. A negative value or one that is no number
// gives 0, not the default, and the same key under [export] is not looked at.
TEST_F(ConfigTest, TheRetakesPreRoll) {
    const struct {
        const char* ini;
        int preroll;
    } cases[] = {
        {"", kDefaultPrerollMs},
        {"[timing]\r\npreroll=1500\r\n", 1500},
        {"[timing]\r\npreroll=0\r\n", 0},
        {"[timing]\r\npreroll=-20\r\n", 0},
        {"[timing]\r\npreroll=abc\r\n", 0},
        {"[export]\r\npreroll=1500\r\n", kDefaultPrerollMs},
    };
    for (const auto& c : cases) {
        WriteFileBytes(folder + "Zarbel.ini", c.ini);
        // No row expects 12345, so a load that failed to set the pre-roll would show.
        SetRetakePreroll(12345);
        ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
        EXPECT_EQ(RetakePreroll(), c.preroll) << c.ini;
    }
    // The last value set would otherwise stay for the tests that follow.
    SetRetakePreroll(kDefaultPrerollMs);
}

}  // namespace

// The exports' layout from [export], each key as zarbel-gen's option; a value
// that cannot be taken is told, and its default kept.
TEST_F(ConfigTest, ExportSettingsFromTheExportSection) {
    // The lead is given in seconds and kept in milliseconds, so 3.5 becomes 3500, and the sung
    // colour goes to the first singer. The value 1e3 is refused rather than read as 1000; the keys
    // after it are still taken.
    WriteFileBytes(folder + "Zarbel.ini",
                   "[export]\r\nlayout=single\r\nlead=3.5\r\nsung=#00FF00\r\nhold=1e3\r\n"
                   "translation=C:\\chansons\\trad.txt\r\ntitle=Le soleil\r\n");
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    EXPECT_EQ(app.exportSettings.layout, ExportLayout::kSingle);
    EXPECT_EQ(app.exportSettings.leadMs, 3500);
    EXPECT_EQ(app.exportSettings.singers[0].sung, 0x00FF00u);
    EXPECT_EQ(app.exportSettings.holdMs, DefaultExportSettings().holdMs);
    EXPECT_STREQ(app.exportSettings.translationPath, "C:\\chansons\\trad.txt");
    EXPECT_STREQ(app.exportSettings.title, "Le soleil");
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    // rfind from position 0 can match only at the very start, so this checks how the message
    // begins and lets more text follow.
    EXPECT_EQ(frontEnd.messages[0].text.rfind(std::string(kTextIniExportSettingRefused) + "hold=1e3", 0), 0u)
        << frontEnd.messages[0].text;
}

// Missing keys are no error: the defaults apply and nothing is told.
TEST_F(ConfigTest, ExportSettingsDefaultWithoutASection) {
    ASSERT_EQ(LoadConfiguration(PathStyle::kWindows), 0);
    EXPECT_EQ(app.exportSettings.layout, ExportLayout::kSinger);
    EXPECT_EQ(app.exportSettings.leadMs, 2000);
    EXPECT_TRUE(frontEnd.messages.empty());
}
namespace {

// Where the program runs natively, its path is a POSIX one: '/' separates,
// and a backslash is part of a name.
TEST(ProgramDirectoryTest, ThePlatformsOwnStyleOfNames) {
    // The first three rows find a '/' in the quotes or in the program's file. The last has none in
    // either, since its backslashes and colon separate nothing here, so the load returns 1.
    const struct {
        const char* name;
        std::string commandLine;
        std::string programFile;
        int result;
        std::string directory;
    } cases[] = {
        {"in quotes", "\"/opt/zarbel/zarbel\" -x", "", 0, "/opt/zarbel/"},
        {"no quotes: the program's file", "zarbel", "/home/u/outils/zarbel", 0, "/home/u/outils/"},
        {"a backslash is part of a name", "\"/opt/a\\b/zarbel\"", "", 0, "/opt/a\\b/"},
        {"a Windows path has no POSIX folder", "\"C:\\Outils\\prog.exe\"", "C:\\Outils\\prog.exe", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetTestFrontEnd();
        frontEnd.commandLine = c.commandLine;
        frontEnd.programFile = c.programFile;
        EXPECT_EQ(LoadConfiguration(PathStyle::kPosix), c.result);
        if (c.result == 0) {
            EXPECT_EQ(std::string(app.directory, app.appendPoint), c.directory);
            // The directory keeps its final '/', so the file name is joined to it with nothing in
            // between.
            EXPECT_EQ(std::string(app.lyricsPath), c.directory + "Zarbel.in");
        } else {
            ASSERT_EQ(frontEnd.messages.size(), 1u);
            EXPECT_EQ(frontEnd.messages[0].text, kTextNoProgramPath);
        }
    }
    // This test has no fixture, hence no TearDown to clear app after it.
    ResetAppState();
}

}  // namespace
