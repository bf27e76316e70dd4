// The click log's edits on disk: each leaves the whole new log in the file
// and the cursor after its last record; undo and redo; opening a log; a
// retake; the earlier takes kept at a new start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "seam/file_faults.h"
#include "seam/file_system.h"
#include "seam/messages.h"
#include "session/app_state.h"
#include "session/click_log.h"
#include "session/generator.h"
#include "session/held_press.h"
#include "session/kept_logs.h"
#include "session/log_edits.h"
#include "session/lyrics.h"
#include "session/take_back.h"
#include "tests/unit/click_log_fixture.h"
#include "tests/unit/test_front_end.h"

namespace {

// Seven syllables over three segments.
const char kLyrics[] = "&Ka&ra|&o&ke\n&Deu&xi&me\n";

// Every test starts on a song just opened with an empty folder state and drives the global app
// through taps and edits. Most checks then compare the bytes of the log on disk with records
// worked out by hand, and app.steps with the number of records before the cursor.
class LogEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ResetTestFrontEnd();
        logPath = folder + "Zarbel.frm";
        OpenSong(folder, kLyrics, logPath);
    }
    void TearDown() override {
        // A schedule set by ATapIsOneAppendAndNoRewrite would otherwise still be in force while
        // the state is reset and in the next test.
        ClearFileFault();
        ResetAppState();
    }
    void Tap(int32_t press, int32_t release) { TapClick(press, release); }
    // One click for each of the seven syllables of kLyrics, from 100 105 to 160 165. The numbers
    // must stay those of kTapped.
    void TapSong() {
        for (int i = 0; i < 7; ++i) Tap(100 + 10 * i, 105 + 10 * i);
    }
    // Read from the file itself, so text still waiting in a stream's buffer would show up as
    // missing.
    std::string Log() { return ReadFileBytes(logPath); }
    std::string folder, logPath;
};

// ClickLogText ends its lines with \n while the file holds \r\n, so {100, 105} is compared as "100
// 105\r\n". An empty list stands for an empty log.
std::string Disk(const ClickRecords& records) {
    std::string text;
    for (char c : ClickLogText(records)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return text;
}

// What TapSong leaves, as the starting point from which the tests build the log they expect.
const ClickRecords kTapped = {{100, 105}, {110, 115}, {120, 125}, {130, 135},
                              {140, 145}, {150, 155}, {160, 165}};

TEST_F(LogEditsTest, ATapIsOneAppendAndNoRewrite) {
    Tap(100, 105);
    // Used here as a counter: the tap still goes through, as the whole log checked at the end
    // shows. Scheduling again for kFileRename starts a separate count for the third tap.
    ScheduleFileFault({0, kFileWrite, -1});
    Tap(110, 115);
    EXPECT_EQ(CountedFileOperations(), 2) << "the press and the release, each appended";
    ScheduleFileFault({0, kFileRename, -1});
    Tap(120, 125);
    EXPECT_EQ(CountedFileOperations(), 0) << "no file put in place";
    EXPECT_EQ(Log(), "100 105\r\n110 115\r\n120 125\r\n");
    // The history in memory must hold the same records as the file, since undo works from it.
    EXPECT_EQ(ClickHistory().records, (ClickRecords{{100, 105}, {110, 115}, {120, 125}}));
}

TEST_F(LogEditsTest, NudgesRewriteTheWholeLogAndUndoWalksBack) {
    TapSong();
    ASSERT_EQ(Log(), Disk(kTapped));
    // Changed by hand beside each nudge, so the log is checked against numbers that NudgeClick did
    // not produce.
    ClickRecords expected = kTapped;
    // Record 3 is moved three times, so that repeated nudges of one click add up: its press goes
    // 130, 131, 132 and its release 135 to 134. The first and last records cover both ends of the
    // log.
    const struct {
        size_t index;
        ClickEdge edge;
        int delta;
    } nudges[] = {{3, ClickEdge::kPress, +1}, {3, ClickEdge::kPress, +1}, {3, ClickEdge::kRelease, -1},
                  {0, ClickEdge::kPress, -1}, {6, ClickEdge::kRelease, +1}};
    // logs[0] is the log before any nudge and logs[k] the log after k of them, so undoing nudge i
    // must bring back logs[i - 1] and redoing it logs[i].
    std::vector<std::string> logs = {Log()};
    for (const auto& n : nudges) {
        ASSERT_TRUE(NudgeClick(n.index, n.edge, n.delta));
        (n.edge == ClickEdge::kPress ? expected[n.index].press : expected[n.index].release) += n.delta;
        EXPECT_EQ(Log(), Disk(expected));
        EXPECT_EQ(app.steps, 7) << "the cursor stays after the last record";
        logs.push_back(Log());
    }
    EXPECT_EQ(expected[3].press, 132);
    EXPECT_EQ(expected[3].release, 134);
    // Undo every nudge, then the seven taps, back to an empty log.
    for (size_t i = logs.size() - 1; i > 0; --i) {
        ASSERT_TRUE(UndoClickChange());
        EXPECT_EQ(Log(), logs[i - 1]);
    }
    // Each tap is a change of its own in the history: seven undos leave 6, 5 and so on down to 0
    // records.
    for (int taps = 6; taps >= 0; --taps) {
        ASSERT_TRUE(UndoClickChange());
        EXPECT_EQ(Log(), Disk(ClickRecords(kTapped.begin(), kTapped.begin() + taps)));
        EXPECT_EQ(app.steps, taps) << "the cursor after the last record left";
    }
    // With the first tap undone nothing is left to undo. The call says so, and the cursor is on
    // the song's first segment again.
    EXPECT_FALSE(UndoClickChange());
    EXPECT_EQ(std::string(app.segment), "&Ka&ra");
    // And forward again to the last nudge.
    for (int taps = 1; taps <= 7; ++taps) ASSERT_TRUE(RedoClickChange());
    EXPECT_EQ(Log(), Disk(kTapped));
    for (size_t i = 1; i < logs.size(); ++i) {
        ASSERT_TRUE(RedoClickChange());
        EXPECT_EQ(Log(), logs[i]);
    }
    EXPECT_FALSE(RedoClickChange());
    // A tap after the redo is appended to the rewritten log.
    ASSERT_TRUE(UndoClickChange());
    // All seven syllables are tapped at this point, so the last click is taken back to leave one
    // for the new tap.
    ASSERT_TRUE(TakeBackLastClick(false, false));
    Tap(170, 175);
    // "170 175\r\n" is 9 characters, so this compares exactly the last record of the file.
    EXPECT_EQ(Log().substr(Log().size() - 9), "170 175\r\n");
    EXPECT_FALSE(RedoClickChange()) << "a new tap drops what was undone";
}

// A take-back goes into the history as a change like a tap. Two of them leave 5 records, an undo
// gives the sixth back, and a redo removes it again.
TEST_F(LogEditsTest, ATakeBackIsUndoneAndRedone) {
    TapSong();
    ASSERT_TRUE(TakeBackLastClick(false, false));
    ASSERT_TRUE(TakeBackLastClick(false, false));
    std::string five = Disk(ClickRecords(kTapped.begin(), kTapped.begin() + 5));
    ASSERT_EQ(Log(), five);
    ASSERT_TRUE(UndoClickChange());
    EXPECT_EQ(Log(), Disk(ClickRecords(kTapped.begin(), kTapped.begin() + 6)));
    EXPECT_EQ(app.steps, 6);
    ASSERT_TRUE(RedoClickChange());
    EXPECT_EQ(Log(), five);
    EXPECT_EQ(app.steps, 5);
    // The first two segments hold two syllables each, so after 5 clicks the cursor is inside the
    // third, with one of its syllables done.
    EXPECT_EQ(std::string(app.segment), "&Deu&xi&me");
}

TEST_F(LogEditsTest, ARetakeReplacesInTurnAndIsUndoneWhole) {
    TapSong();
    // The index counts from 0: record 2 is the third syllable, the first one of "&o&ke".
    ASSERT_TRUE(StartRetake(2));
    EXPECT_EQ(app.steps, 2) << "the cursor on the syllable retaken";
    EXPECT_EQ(std::string(app.segment), "&o&ke");
    ClickRecords expected = kTapped;
    for (int i = 0; i < 3; ++i) {
        // Records 2, 3 and 4 become 121 127, 131 137 and 141 147. Records 5 and 6 stay as tapped,
        // which shows that a retake overwrites in place and does not cut the log short.
        ClickRecord take = {121 + 10 * i, 127 + 10 * i};
        ASSERT_TRUE(RetakeClick(take));
        expected[2 + i] = take;
        EXPECT_EQ(Log(), Disk(expected)) << "on disk after each tap";
        EXPECT_EQ(app.steps, 3 + i);
    }
    EXPECT_FALSE(NudgeClick(0, ClickEdge::kPress, -1)) << "not during a retake";
    // Ending the retake puts the cursor back after the last record, from step 5 to step 7,
    // although only three syllables were retaken.
    EndRetake();
    EXPECT_EQ(app.steps, 7);
    EXPECT_EQ(Log(), Disk(expected));
    ASSERT_TRUE(UndoClickChange());
    EXPECT_EQ(Log(), Disk(kTapped)) << "the three taps undone as one";
    ASSERT_TRUE(RedoClickChange());
    EXPECT_EQ(Log(), Disk(expected));
    ASSERT_TRUE(UndoClickChange());
    // The retake was a single change on top of the seven taps, so the next undo already reaches
    // the seventh tap.
    ASSERT_TRUE(UndoClickChange());
    EXPECT_EQ(Log(), Disk(ClickRecords(kTapped.begin(), kTapped.begin() + 6))) << "then the last tap";
}

TEST_F(LogEditsTest, EditsWaitForAHeldPressAndAGeneration) {
    TapSong();
    // From here to RecordRelease the log ends in half a record, "200 " with no release and no line
    // end.
    ASSERT_TRUE(TakePress(PressInput::kMouse, false));
    ASSERT_TRUE(RecordPress(200));
    EXPECT_FALSE(NudgeClick(1, ClickEdge::kPress, 1));
    EXPECT_FALSE(UndoClickChange());
    EXPECT_FALSE(StartRetake(1));
    // The exact bytes show that none of the three refused edits touched the file.
    EXPECT_EQ(Log(), Disk(kTapped) + "200 ") << "the held press kept";
    ASSERT_TRUE(TakeRelease(PressInput::kMouse, false));
    ASSERT_TRUE(RecordRelease(210));
    // The press is complete by now, so the flag alone is what refuses the next two edits. The same
    // nudge succeeds once it is cleared.
    app.generating = true;
    EXPECT_FALSE(NudgeClick(1, ClickEdge::kPress, 1));
    EXPECT_FALSE(UndoClickChange());
    app.generating = false;
    EXPECT_TRUE(NudgeClick(1, ClickEdge::kPress, 1));
}

TEST_F(LogEditsTest, OpeningALogContinuesAfterItsLastRecordOrIsRefused) {
    Tap(10, 20);
    std::string before = Log();
    // Eight records are one more than the song's seven syllables. Each refusal must give exactly
    // one message and leave both the log and the cursor as they were.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } refused[] = {
        {"more records than syllables", "1 2\r\n3 4\r\n5 6\r\n7 8\r\n9 10\r\n11 12\r\n13 14\r\n15 16\r\n",
         kTextLogTooLong},
        {"a record that is not two numbers", "1 2\r\n3\r\n", kTextLogNotClicks},
        {"a subtitle file", "{0}{135}Le soleil\r\n", kTextLogNotClicks},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count of one message is that of this file alone.
        frontEnd.messages.clear();
        WriteFileBytes(folder + "other.frm", c.bytes);
        EXPECT_FALSE(OpenClickLogFile(kNoOwner, (folder + "other.frm").c_str()));
        ASSERT_EQ(frontEnd.messages.size(), 1u);
        EXPECT_EQ(frontEnd.messages[0].text, c.message);
        EXPECT_EQ(Log(), before);
        EXPECT_EQ(app.steps, 1);
    }
    frontEnd.messages.clear();
    EXPECT_FALSE(OpenClickLogFile(kNoOwner, (folder + "missing.frm").c_str()));
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextFileUnreadable);

    // Seven records is the whole song; four go on at the fifth syllable.
    WriteFileBytes(folder + "take.frm", "1 2\r\n3 4\r\n5 6\r\n7 8\r\n");
    frontEnd.messages.clear();
    ASSERT_TRUE(OpenClickLogFile(kNoOwner, (folder + "take.frm").c_str()));
    EXPECT_TRUE(frontEnd.messages.empty());
    // The records are taken over into the song's own log. That log keeps its path, so later taps
    // go there and not into take.frm.
    EXPECT_EQ(Log(), "1 2\r\n3 4\r\n5 6\r\n7 8\r\n");
    // Four records use up the first two segments, 2 + 2 syllables, so the cursor stands at the
    // very start of the third.
    EXPECT_EQ(app.steps, 4);
    EXPECT_EQ(std::string(app.segment), "&Deu&xi&me");
    EXPECT_EQ(app.cursor, 0u);
    Tap(30, 40);
    EXPECT_EQ(Log(), "1 2\r\n3 4\r\n5 6\r\n7 8\r\n30 40\r\n");
    EXPECT_EQ(ReadFileBytes(folder + "take.frm"), "1 2\r\n3 4\r\n5 6\r\n7 8\r\n") << "the opened file as it was";
    // The first undo removes the tap 30 40, the second the whole opening, which brings back the
    // single record 10 20.
    ASSERT_TRUE(UndoClickChange());
    ASSERT_TRUE(UndoClickChange());
    EXPECT_EQ(Log(), before) << "the opened log undone as one";
    EXPECT_EQ(app.steps, 1);
}

TEST_F(LogEditsTest, TheSongsClicksCountAsTheCursorSteps) {
    // A bare & is a click, so "&a&&b" has 3. Text before the first & is one too: "Ka&ra" has 2 and
    // "(&la &la)" has 3. An empty segment or blank line also counts as one: in the fourth case a,
    // the empty segment, b, the blank line, c, the empty end after the bar and d make 7.
    const struct {
        const char* lyrics;
        size_t clicks;
    } cases[] = {
        {"&Ka&ra|&o&ke\n&Deu&xi&me\n", 7}, {"&a&&b\n&z\n", 4},   {"Ka&ra\n(&la &la)\n", 5},
        {"&a||&b\n\n&c|\n&d\n", 7},         {"&un &deux\r\n&trois\r\n", 3}, {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lyrics);
        // The lyrics are replaced under the same path, so the old stream is closed first and a new
        // one opened. hasPending is cleared by hand because the rest of the state is not reset
        // between cases.
        CloseTextStream(app.lyrics);
        WriteFileBytes(folder + "lyrics.txt", c.lyrics);
        app.lyrics = OpenLyricsFile(app.lyricsPath);
        app.hasPending = false;
        // Away from the song's start, so that a count which left the cursor at the beginning would
        // be noticed.
        MoveCursorToStep(1);
        // A copy, since counting walks through the song and app.segment may change on the way.
        std::string segment = app.segment;
        EXPECT_EQ(ClicksInSong(), c.clicks);
        EXPECT_EQ(app.steps, 1) << "the cursor where it was";
        EXPECT_EQ(std::string(app.segment), segment);
    }
}

TEST_F(LogEditsTest, TheRewriteFollowsALinkAndSparesAFileOnTheTemporaryName) {
    ASSERT_EQ(mkdir((folder + "real").c_str(), 0755), 0);
    WriteFileBytes(folder + "real/log.frm", "");
    ASSERT_EQ(symlink((folder + "real/log.frm").c_str(), (folder + "link.frm").c_str()), 0);
    // The name a rewrite would try first is already taken by a file that is not the program's.
    WriteFileBytes(folder + "real/log.frm.tmp", "the user's own file");
    ASSERT_TRUE(RenameClickLog(kNoOwner, (folder + "link.frm").c_str()));
    TapSong();
    ASSERT_TRUE(NudgeClick(2, ClickEdge::kRelease, +1));
    struct stat info;
    // lstat looks at the link itself. stat would follow it and report the regular file behind it.
    ASSERT_EQ(lstat((folder + "link.frm").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    ClickRecords expected = kTapped;
    expected[2].release += 1;
    EXPECT_EQ(ReadFileBytes(folder + "real/log.frm"), Disk(expected));
    EXPECT_EQ(ReadFileBytes(folder + "real/log.frm.tmp"), "the user's own file");
    // The rewrite must not leave its own temporary file behind either.
    EXPECT_NE(access((folder + "real/log.frm.tm1").c_str(), F_OK), 0);
    Tap(200, 210);
    // The append has to land in the file the rewrite put in place. A stream still open on the
    // replaced file would write where this read does not see it.
    EXPECT_EQ(ReadFileBytes(folder + "real/log.frm").substr(Disk(expected).size()), "200 210\r\n");
}

TEST_F(LogEditsTest, AGenerationAfterEditsReadsTheRewrittenLog) {
    TapSong();
    // After the edits record 3 is 132 135 and record 1 is 111 116. The undo and redo at the end
    // make the log generated from one that the history wrote back.
    ASSERT_TRUE(NudgeClick(3, ClickEdge::kPress, +2));
    ASSERT_TRUE(StartRetake(1));
    ASSERT_TRUE(RetakeClick({111, 116}));
    EndRetake();
    ASSERT_TRUE(UndoClickChange());
    ASSERT_TRUE(RedoClickChange());
    std::strcpy(app.subtitlePath, (folder + "song.out").c_str());
    frontEnd.messages.clear();
    ASSERT_TRUE(GenerateSubtitles(kNoOwner));
    // The message is only evaluated when the check fails, so messages[0] is not read from an empty
    // list.
    EXPECT_TRUE(frontEnd.messages.empty()) << frontEnd.messages[0].text;
    // Read before the second generation, which writes to the same path.
    std::string made = ReadFileBytes(folder + "song.out");
    // The same as from a copy of the log on disk, read afresh.
    WriteFileBytes(folder + "copy.frm", Log());
    // The first run read the log through the stream the edits left open, the second reads the same
    // bytes through a new one. Equal output means that stream was in step with the disk.
    CloseTextStream(app.clickLog);
    app.clickLog = OpenTextStream((folder + "copy.frm").c_str(), "r");
    ASSERT_TRUE(GenerateSubtitles(kNoOwner));
    EXPECT_EQ(ReadFileBytes(folder + "song.out"), made);
}

// The kept names, and six new starts over six takes keep the last five.
TEST(KeptLogsTest, EarlierTakesAreKeptUnderDatedNamesTheOldestRemovedFirst) {
    std::string folder = ResetTestFrontEnd();
    std::string log = folder + "Zarbel.frm";
    std::string name = KeptLogName(log.c_str(), 0);
    EXPECT_EQ(name.substr(0, folder.size() + 6), folder + "Zarbel");
    // The stamp adds 16 characters before the extension: a dash, 8 digits of date, a dash and 6
    // digits of time. Only this shape is checked for time 0, not the digits.
    EXPECT_EQ(name.size(), log.size() + 16);
    EXPECT_EQ(name.substr(name.size() - 4), ".frm");
    EXPECT_TRUE(IsKeptLogName(name.substr(folder.size()), "Zarbel.frm"));
    // The date has 7 digits here instead of 8. The next two have the wrong extension and the wrong
    // base name.
    EXPECT_FALSE(IsKeptLogName("Zarbel-2026121-040330.frm", "Zarbel.frm"));
    EXPECT_FALSE(IsKeptLogName("Zarbel-20261219-040330.txt", "Zarbel.frm"));
    EXPECT_FALSE(IsKeptLogName("Other-20261219-040330.frm", "Zarbel.frm"));
    EXPECT_EQ(KeptLogName((folder + "a.b/clicks").c_str(), 0).substr(folder.size()).size(),
              std::string("a.b/clicks").size() + 16)
        << "a dot in a folder is no extension";

    // StartNewClickLog takes no path: it works on the one in app.
    std::strcpy(app.clickLogPath, log.c_str());
    WriteFileBytes(log, "");
    EXPECT_FALSE(KeepPreviousClickLog(log.c_str())) << "an empty log is not kept";
    WriteFileBytes(log, "12 ");
    EXPECT_FALSE(KeepPreviousClickLog(log.c_str())) << "nor a press without release";
    std::vector<std::string> kept;
    for (int take = 0; take < 7; ++take) {
        WriteFileBytes(log, "1 " + std::to_string(take) + "\r\n");
        // The kept name comes from the log's modification time. It is set after the write, which
        // would itself set it to now, and the takes lie an hour apart so that their names differ
        // and sort by age.
        struct utimbuf times = {1700000000 + 3600 * take, 1700000000 + 3600 * take};
        ASSERT_EQ(utime(log.c_str(), &times), 0);
        ASSERT_TRUE(StartNewClickLog());
        kept.push_back(KeptLogName(log.c_str(), 1700000000 + 3600 * take));
        EXPECT_EQ(ReadFileBytes(log), "") << "the new log starts empty";
        EXPECT_EQ(ReadFileBytes(kept.back()), "1 " + std::to_string(take) + "\r\n");
    }
    // Seven takes were kept in turn and five remain, so takes 0 and 1 are gone and 2 to 6 are
    // still there.
    EXPECT_NE(access(kept[0].c_str(), F_OK), 0) << "the oldest removed";
    EXPECT_NE(access(kept[1].c_str(), F_OK), 0);
    for (int take = 2; take < 7; ++take) EXPECT_EQ(access(kept[take].c_str(), F_OK), 0) << take;
    // Two takes within one second: the second moves on a second, none lost.
    WriteFileBytes(log, "5 6\r\n");
    // The same time as take 6, whose kept file already has that name. The new one must take the
    // name of the next second and leave "1 6" untouched.
    struct utimbuf same = {1700000000 + 3600 * 6, 1700000000 + 3600 * 6};
    ASSERT_EQ(utime(log.c_str(), &same), 0);
    ASSERT_TRUE(StartNewClickLog());
    EXPECT_EQ(ReadFileBytes(kept[6]), "1 6\r\n");
    EXPECT_EQ(ReadFileBytes(KeptLogName(log.c_str(), 1700000000 + 3600 * 6 + 1)), "5 6\r\n");
    // This test has no fixture, so no TearDown resets the global state for it.
    ResetAppState();
}

}  // namespace
