// The lyrics reader: segments, the syllable cursor, the end of the file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "session/app_state.h"
#include "session/choosers.h"
#include "session/config.h"
#include "session/lyrics.h"
#include "tests/unit/test_front_end.h"

namespace {

// Steps through lyrics files click by click and checks the segment shown and the cursor in it.
// NextSegment takes the text up to the next bar; AdvanceCursor moves to the next mark '&', or on
// to the next segment when none is left. The reader's state is in app: the open file, the segment,
// the cursor and the pending rest of the line. Once the file is used up, the last segment comes
// back with its cursor at 0.
struct Step {
    std::string segment;
    size_t cursor;
};

struct LyricsCase {
    const char* name;
    std::string file;
    // The state after start-up, then after each AdvanceCursor.
    std::vector<Step> steps;
};

class LyricsTest : public ::testing::Test {
protected:
    void SetUp() override { folder = ResetTestFrontEnd(); }
    void TearDown() override { ResetAppState(); }

    // The state is cleared first, so that no pending text from the file before is taken for the
    // new one's first segment.
    void Open(const std::string& bytes) {
        ResetAppState();
        WriteFileBytes(folder + "lyrics.txt", bytes);
        app.lyrics = OpenTextStream((folder + "lyrics.txt").c_str(), "r");
        ASSERT_NE(app.lyrics, nullptr);
        NextSegment();
    }
    void ExpectState(const Step& step) {
        EXPECT_EQ(std::string(app.segment), step.segment);
        EXPECT_EQ(app.cursor, step.cursor);
    }
    std::string folder;
};

// In "&Ka&ra" the marks are at 0 and 3, so the cursor stops at both before the segment changes. It
// starts at 0 even without a mark there, which is why a lead-in or an empty segment takes a click
// too.
TEST_F(LyricsTest, SegmentsAndCursor) {
    const std::string x1499(1499, 'x');
    // One read takes at most 1023 bytes. This line, 1 + 1022, fills it, so its LF is left for the
    // next read and gives an empty segment. In the longer row, 1499 - 1022 = 477 bytes are left
    // over and form the next segment.
    const std::string line1023 = "&" + std::string(1022, 'y');
    const std::vector<LyricsCase> cases = {
        {"two segments, then the next line",
         "&Ka&ra|&o&ke\n&x\n",
         {{"&Ka&ra", 0}, {"&Ka&ra", 3}, {"&o&ke", 0}, {"&o&ke", 2}, {"&x", 0}, {"&x", 0}}},
        {"a lead-in takes a click", "Ka&ra\n&b\n", {{"Ka&ra", 0}, {"Ka&ra", 2}, {"&b", 0}}},
        {"a line that ends with a bar", "&a|\n&b\n", {{"&a", 0}, {"", 0}, {"&b", 0}}},
        {"an empty line", "\n&b\n", {{"", 0}, {"&b", 0}}},
        {"two bars in a row", "&a||&b\n", {{"&a", 0}, {"", 0}, {"&b", 0}}},
        {"a line that begins with a bar", "|&b\n", {{"", 0}, {"&b", 0}}},
        {"two marks in a row", "&a&&b\n", {{"&a&&b", 0}, {"&a&&b", 2}, {"&a&&b", 3}, {"&a&&b", 0}}},
        {"a mark at the end", "&a&\n&z\n", {{"&a&", 0}, {"&a&", 2}, {"&z", 0}}},
        {"spaces stay, only the last segment loses the LF",
         " &a | b\n",
         {{" &a ", 0}, {" &a ", 1}, {" b", 0}}},
        {"CR LF on disk", "&a\r\n&b\r\n", {{"&a", 0}, {"&b", 0}, {"&b", 0}}},
        {"last line without LF", "&a\n&b", {{"&a", 0}, {"&b", 0}, {"&b", 0}}},
        {"last line ends with a bar, no LF", "&a|", {{"&a", 0}, {"", 0}, {"", 0}, {"", 0}}},
        {"empty file", "", {{"", 0}, {"", 0}, {"", 0}}},
        {"1023 bytes, 477 more and LF",
         "&" + x1499.substr(0, 1022) + x1499.substr(1022) + "\n",
         {{"&" + x1499.substr(0, 1022), 0}, {x1499.substr(1022), 0}}},
        {"exactly 1023 bytes before the LF", line1023 + "\n&n\n", {{line1023, 0}, {"", 0}, {"&n", 0}}},
    };
    for (const LyricsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.file);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            // Step 0 is the state that Open leaves, before any click.
            if (i > 0) AdvanceCursor();
            ExpectState(c.steps[i]);
        }
    }
}

TEST_F(LyricsTest, CursorNeverLeavesTheSegment) {
    Open("&a|\n&b&c\n");
    // Twenty steps run well past the end, so the segment that comes back is checked as well.
    for (int i = 0; i < 20; ++i) {
        size_t length = std::strlen(app.segment);
        ASSERT_LE(app.cursor, length);
        // The length is checked before the character is read; an empty segment has no mark and
        // passes by its cursor at 0.
        bool onMark = app.cursor < length && app.segment[app.cursor] == '&';
        bool atStart = app.cursor == 0;
        EXPECT_TRUE(onMark || atStart);
        AdvanceCursor();
    }
}

TEST_F(LyricsTest, RestartAfterTheEndReadsTheFileAgain) {
    Open("&un\n&deux|&trois\n");
    // Two steps reach "&trois"; the other four run past the end.
    for (int i = 0; i < 6; ++i) AdvanceCursor();
    EXPECT_STREQ(app.segment, "&trois") << "the last segment comes back at the end";
    RestartLyrics();
    EXPECT_STREQ(app.segment, "&un");
    EXPECT_EQ(app.cursor, 0u);
    AdvanceCursor();
    EXPECT_STREQ(app.segment, "&deux");
}

// A new lyrics file takes over at the next line the reader needs; the rest
// of the current line is still stepped through first.
TEST_F(LyricsTest, ChoosingAnotherFileMidLine) {
    Open("&a|&b\n&c\n");
    // The rest of the line, LF included, is already in memory, which is why "&b" still comes after
    // the file is changed.
    ASSERT_STREQ(app.pending, "&b\n");
    WriteFileBytes(folder + "new.txt", "&N1\n&N2\n");
    frontEnd.chooserAnswers = {folder + "new.txt"};
    ChooseLyricsFile(kNoOwner);
    EXPECT_STREQ(app.segment, "&a") << "the strip does not move";
    EXPECT_EQ(std::string(app.lyricsPath), folder + "new.txt");
    AdvanceCursor();
    EXPECT_STREQ(app.segment, "&b");
    // The old file's "&c" line was never read: the next line comes from the
    // new file.
    AdvanceCursor();
    EXPECT_STREQ(app.segment, "&N1");
    AdvanceCursor();
    EXPECT_STREQ(app.segment, "&N2");
    // A restart goes to the top of the file now in use, so "&a" does not come back.
    RestartLyrics();
    EXPECT_STREQ(app.segment, "&N1");
}

}  // namespace
