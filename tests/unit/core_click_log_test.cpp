// The click log: its lines on disk, resets, new names and chosen sources.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "session/app_state.h"
#include "session/choosers.h"
#include "session/click_log.h"
#include "seam/messages.h"
#include "tests/unit/click_log_fixture.h"
#include "tests/unit/test_front_end.h"

namespace {

// Drives the click log through real files and compares their whole contents after clicks, resets,
// renames and a change of source. A press writes its number and a space, a release its number and
// CR LF, so a normal click makes one line. The functions under test share the global app, with its
// open stream and its path, while frontEnd collects the messages and hands out the chooser's
// answers. The tests count on the fixture for folder and logPath, and for a log that is already
// open when they begin.
class ClickLogTest : public ClickLogFixture {
protected:
    // Both results are ignored, so a test can also click while no log can take the record.
    void Click(int32_t press, int32_t release) {
        RecordPress(press);
        RecordRelease(release);
    }
};

TEST_F(ClickLogTest, LinesOnDisk) {
    const struct {
        const char* name;
        // A plain function pointer: the lambdas capture nothing and reach the log through global
        // state alone.
        void (*clicks)();
        std::string disk;
    } cases[] = {
        {"no click", [] {}, ""},
        {"one click, 9 bytes",
         [] {
             // Three digits and a space from the press, three digits and CR LF from the release: 4
             // + 5 = 9 bytes.
             RecordPress(120);
             RecordRelease(135);
         },
         "120 135\r\n"},
        {"three clicks",
         [] {
             RecordPress(1);
             RecordRelease(2);
             RecordPress(3);
             RecordRelease(4);
             RecordPress(5);
             RecordRelease(6);
         },
         "1 2\r\n3 4\r\n5 6\r\n"},
        {"negative frames",
         [] {
             RecordPress(-5);
             RecordRelease(-1);
         },
         "-5 -1\r\n"},
        {"a lost release",
         [] {
             // A press does not end the line before it, so the pieces simply follow each other:
             // "10 ", "20 ", then "30" with the line end.
             RecordPress(10);
             RecordPress(20);
             RecordRelease(30);
         },
         "10 20 30\r\n"},
        {"a release without a press",
         [] {
             // A release writes its number and line end even with no press before it, so the 3
             // stands alone on a line.
             RecordPress(1);
             RecordRelease(2);
             RecordRelease(3);
         },
         "1 2\r\n3\r\n"},
        {"a press not yet released",
         [] {
             RecordPress(1);
             RecordRelease(2);
             RecordPress(7);
         },
         "1 2\r\n7 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole file is compared, so each row has to start from an empty log.
        ASSERT_TRUE(ResetClickLog());
        c.clicks();
        // Read while the log is still open: every record is on disk at once.
        EXPECT_EQ(ReadFileBytes(logPath), c.disk);
    }
}

TEST_F(ClickLogTest, RecordsAfterReadingGoToTheEnd) {
    Click(60, 72);
    Click(74, 90);
    // What a generation does with the log.
    FlushStream(app.clickLog);
    // Rewinding and reading one line leaves the stream placed after "60 72". The next record must
    // still go behind "74 90" and not over it.
    RewindStream(app.clickLog);
    char record[kRecordSize];
    ASSERT_TRUE(ReadLine(app.clickLog, record, sizeof record));
    Click(91, 120);
    EXPECT_EQ(ReadFileBytes(logPath), "60 72\r\n74 90\r\n91 120\r\n");
}

TEST_F(ClickLogTest, ResetEmptiesTheLog) {
    Click(1, 2);
    // The log is still open and holds a line here; the reset empties the same file and leaves it
    // ready to record.
    ASSERT_TRUE(ResetClickLog());
    EXPECT_EQ(ReadFileBytes(logPath), "");
    Click(3, 4);
    EXPECT_EQ(ReadFileBytes(logPath), "3 4\r\n");
}

TEST_F(ClickLogTest, ResetThatFailsLeavesNoLogAndRecordsNothing) {
    // The reset takes its path from app, so a folder that is not there is enough to make it fail.
    std::strcpy(app.clickLogPath, (folder + "missing/x.frm").c_str());
    EXPECT_FALSE(ResetClickLog());
    EXPECT_EQ(app.clickLog, nullptr);
    Click(1, 2);  // must not crash
    // A failed reset does not block the next one. The click made in between is dropped, not held
    // back, so the file has "3 4" alone.
    std::strcpy(app.clickLogPath, logPath.c_str());
    ASSERT_TRUE(ResetClickLog());
    Click(3, 4);
    EXPECT_EQ(ReadFileBytes(logPath), "3 4\r\n");
}

TEST_F(ClickLogTest, RenameToTheSameNameKeepsTheClicks) {
    Click(1, 2);
    // Naming the current log again must not empty it, whereas a rename to another file empties
    // that file.
    EXPECT_TRUE(RenameClickLog(kNoOwner, logPath.c_str()));
    Click(3, 4);
    EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n3 4\r\n");
    EXPECT_TRUE(frontEnd.messages.empty());
}

TEST_F(ClickLogTest, RenameStartsAnEmptyLogAndKeepsTheOldFile) {
    Click(1, 2);
    std::string newPath = folder + "new.frm";
    // The stale line shows that the new file is emptied, and not merely added to.
    WriteFileBytes(newPath, "stale\r\n");
    EXPECT_TRUE(RenameClickLog(kNoOwner, newPath.c_str()));
    EXPECT_EQ(std::string(app.clickLogPath), newPath);
    EXPECT_EQ(ReadFileBytes(newPath), "");
    Click(3, 4);
    EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n");
    EXPECT_EQ(ReadFileBytes(newPath), "3 4\r\n");
}

TEST_F(ClickLogTest, RenameThatCannotOpenKeepsTheOldLog) {
    Click(1, 2);
    // The address of a local stands for a window, so the message can be checked to carry the very
    // owner passed in.
    int owner = 0;
    EXPECT_FALSE(RenameClickLog(&owner, (folder + "missing/new.frm").c_str()));
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextClickLogUnwritable);
    EXPECT_EQ(frontEnd.messages[0].caption, "Erreur !");
    EXPECT_EQ(frontEnd.messages[0].owner, &owner);
    // Path and stream both stay as they were: "3 4" lands behind "1 2", so the old log was not
    // emptied on the way.
    EXPECT_EQ(std::string(app.clickLogPath), logPath);
    Click(3, 4);
    EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n3 4\r\n");
}

TEST_F(ClickLogTest, ChosenSourceIsReadOnlyUntilRecordingStartsAgain) {
    Click(1, 2);
    std::string chosen = folder + "chosen.frm";
    WriteFileBytes(chosen, "10 20\r\n");
    ASSERT_TRUE(UseClickLogSource(kNoOwner, chosen.c_str()));
    // While a chosen source is in use, a click is written to neither file.
    Click(5, 6);
    EXPECT_EQ(ReadFileBytes(chosen), "10 20\r\n");
    EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n");
    EXPECT_EQ(std::string(app.clickLogPath), logPath) << "the path is not changed";

    // The same name in the dialog goes back to recording without losing
    // what the log file held.
    ASSERT_TRUE(RenameClickLog(kNoOwner, logPath.c_str()));
    // The click "5 6" does not come back: the log goes straight from "1 2" to "7 8".
    Click(7, 8);
    EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n7 8\r\n");
}

TEST_F(ClickLogTest, ChosenSourceThatCannotBeOpenedLeavesTheLogRecording) {
    int owner = 0;
    // Nothing creates absent.frm. The log gives way only to a file that opens, so the click below
    // still reaches logPath.
    EXPECT_FALSE(UseClickLogSource(&owner, (folder + "absent.frm").c_str()));
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, "Impossible d'ouvrir ce fichier");
    EXPECT_EQ(frontEnd.messages[0].caption, "Erreur");
    EXPECT_EQ(frontEnd.messages[0].owner, &owner);
    Click(1, 2);
    EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n");
}

// The menu's chooser of the log to generate from: the pick replaces the log
// only when it can be read; otherwise the user is told and recording goes on.
TEST_F(ClickLogTest, ChoosingTheLogToGenerateFrom) {
    const std::string chosen = folder + "chosen.frm";
    WriteFileBytes(chosen, "10 20\r\n");
    const struct {
        const char* name;
        bool broken;
        std::string answer;
        bool used;
        const char* message;  // nullptr: none
    } cases[] = {
        {"a readable file", false, chosen, true, nullptr},
        {"a file that cannot be opened", false, folder + "absent.frm", false, kTextFileUnreadable},
        {"a chooser that cannot be shown", true, "", false, kTextChooserFailed},
    };
    int owner = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row leaves the chosen file in the log's place. The reset brings back recording
        // to logPath, without which the later rows' clicks would be lost.
        ASSERT_TRUE(ResetClickLog());
        frontEnd.messages.clear();
        frontEnd.chooserBroken = c.broken;
        frontEnd.chooserAnswers = {c.answer};
        EXPECT_EQ(ChooseGenerateSource(&owner), c.used);
        if (c.message == nullptr) {
            EXPECT_TRUE(frontEnd.messages.empty());
        } else {
            ASSERT_EQ(frontEnd.messages.size(), 1u);
            EXPECT_EQ(frontEnd.messages[0].text, c.message);
            EXPECT_EQ(frontEnd.messages[0].caption, "Erreur");
            EXPECT_EQ(frontEnd.messages[0].owner, &owner);
        }
        // A click goes to the log file unless the chosen file took its place.
        Click(1, 2);
        EXPECT_EQ(ReadFileBytes(logPath), c.used ? "" : "1 2\r\n");
        EXPECT_EQ(ReadFileBytes(chosen), "10 20\r\n");
    }
}

}  // namespace
