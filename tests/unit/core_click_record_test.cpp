// A click record is whole or absent: a file that refuses output (a full
// disk) is taken back to its last complete record, the user is told once,
// and every record goes to the file's end as it is now.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "session/app_state.h"
#include "session/click_log.h"
#include "seam/messages.h"
#include "tests/unit/click_log_fixture.h"
#include "tests/unit/full_disk.h"
#include "tests/unit/test_front_end.h"

namespace {

// A full disk, byte for byte (tests/unit/full_disk.h): a write past the
// room left is cut short or refused.
class FullDiskTest : public ClickLogFixture {
protected:
    void TearDown() override {
        Unlimit();
        ClickLogFixture::TearDown();
    }
    void LimitFileSize(long long bytes) { ::LimitFileSize(logPath, bytes); }
};

TEST_F(FullDiskTest, ARefusedRecordLeavesTheLastCompleteOne) {
    const struct {
        const char* name;
        long long room;     // bytes the file may hold
        bool pressWritten;  // what RecordPress reports
    } cases[] = {
        {"no room at all: the press is refused", 5, false}, {"the press cut after its first digit", 6, false},
        {"the press cut before its space", 7, false},       {"the press whole, the release refused", 8, true},
        {"the release cut before its line end", 10, true},  {"the release cut between CR and LF", 11, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ResetClickLog());
        app.refusedRecordTold = false;
        ASSERT_TRUE(RecordPress(1));
        ASSERT_TRUE(RecordRelease(2));
        ASSERT_EQ(ReadFileBytes(logPath), "1 2\r\n");
        LimitFileSize(c.room);
        EXPECT_EQ(RecordPress(30), c.pressWritten);
        // The handler calls the release only when the press went in.
        if (c.pressWritten) {
            EXPECT_FALSE(RecordRelease(40));
        }
        EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n");
        // Room again: the next record starts on its own line.
        Unlimit();
        EXPECT_TRUE(RecordPress(50));
        EXPECT_TRUE(RecordRelease(60));
        EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n50 60\r\n");
    }
}

TEST_F(FullDiskTest, AnUnreleasedPressGoesWithTheRefusedRecord) {
    ASSERT_TRUE(RecordPress(1));
    ASSERT_TRUE(RecordRelease(2));
    ASSERT_TRUE(RecordPress(7));  // its release went over the video pane
    LimitFileSize(8);
    EXPECT_FALSE(RecordPress(8));
    EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n");
}

TEST_F(FullDiskTest, TheFirstRecordRefusedLeavesAnEmptyLog) {
    LimitFileSize(2);
    EXPECT_FALSE(RecordPress(120));
    EXPECT_EQ(ReadFileBytes(logPath), "");
    Unlimit();
    EXPECT_TRUE(RecordPress(130));
    EXPECT_TRUE(RecordRelease(135));
    EXPECT_EQ(ReadFileBytes(logPath), "130 135\r\n");
}

TEST_F(FullDiskTest, TheUserIsToldOnceUntilARecordGoesInWhole) {
    LimitFileSize(0);
    for (int i = 0; i < 3; ++i) {
        RecordPress(10 + i);
        ReportRefusedRecord(kNoOwner);
    }
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextClickLogUnwritable);
    EXPECT_EQ(frontEnd.messages[0].caption, kCaptionErrorBang);
    Unlimit();
    ASSERT_TRUE(RecordPress(20));
    ASSERT_TRUE(RecordRelease(25));
    LimitFileSize(5);
    EXPECT_FALSE(RecordPress(30));
    ReportRefusedRecord(kNoOwner);
    EXPECT_EQ(frontEnd.messages.size(), 2u) << "a new refusal after a whole record is told";
}

TEST(ClickRecordTest, ALogEmptiedByAnotherProgramGetsNoHole) {
    std::string folder = ResetTestFrontEnd();
    std::string logPath = folder + "Zarbel.frm";
    std::strcpy(app.clickLogPath, logPath.c_str());
    ASSERT_TRUE(ResetClickLog());
    for (int i = 0; i < 3; ++i) {
        RecordPress(100 + i);
        RecordRelease(110 + i);
    }
    WriteFileBytes(logPath, "");
    RecordPress(200);
    RecordRelease(210);
    EXPECT_EQ(ReadFileBytes(logPath), "200 210\r\n");
    // And one that another program added to: after its lines.
    WriteFileBytes(logPath, "1 2\r\n");
    RecordPress(300);
    RecordRelease(310);
    EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n300 310\r\n");
    ResetAppState();
}

}  // namespace
