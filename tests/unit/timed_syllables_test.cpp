// The timed syllables the sound panel shows, from a click log and lyrics on disk.
#include "session/timed_syllables.h"

#include <gtest/gtest.h>

#include "tests/unit/test_front_end.h"

namespace {

// Times one song's five marked syllables with click logs of different lengths and checks what
// ReadTimedSyllables makes of them. Records and syllables are paired in order; the log is
// rewritten for each case while the lyrics stay.
TEST(TimedSyllables, RecordsWithTheirSyllables) {
    std::string dir = ResetTestFrontEnd();
    WriteFileBytes(dir + "in.txt", "&Le &so&leil|&bril\r\n&le\r\n");
    // The marks '&', the '|' and the line ends appear in no text. A sixth record has no syllable
    // left and gets an empty one; next is what the coming press would time.
    const struct {
        const char* log;
        std::vector<TimedSyllable> want;
        bool held;
        int32_t heldPress;
        const char* next;
    } cases[] = {
        {"", {}, false, 0, "Le "},
        {"10 20\r\n", {{10, 20, "Le "}}, false, 0, "so"},
        {"10 20\r\n30 41\r\n45 60\r\n61 70\r\n80 90\r\n", {{10, 20, "Le "}, {30, 41, "so"}, {45, 60, "leil"},
                                                           {61, 70, "bril"}, {80, 90, "le"}}, false, 0, ""},
        {"10 20\r\n30 ", {{10, 20, "Le "}}, true, 30, "so"},  // a press held: not a span yet
        {"1 2\r\n3 4\r\n5 6\r\n7 8\r\n9 10\r\n11 12\r\n",
         {{1, 2, "Le "}, {3, 4, "so"}, {5, 6, "leil"}, {7, 8, "bril"}, {9, 10, "le"}, {11, 12, ""}}, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        WriteFileBytes(dir + "clicks.frm", c.log);
        TimedLog log = ReadTimedSyllables((dir + "in.txt").c_str(), (dir + "clicks.frm").c_str());
        EXPECT_EQ(log.held, c.held);
        EXPECT_EQ(log.heldPress, c.heldPress);
        EXPECT_EQ(log.next, c.next);
        const std::vector<TimedSyllable>& got = log.done;
        // Stops here on a different count, as the loop indexes both lists.
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].press, c.want[i].press);
            EXPECT_EQ(got[i].release, c.want[i].release);
            EXPECT_EQ(got[i].text, c.want[i].text);
        }
    }
    // A log that does not exist gives no records.
    EXPECT_TRUE(ReadTimedSyllables((dir + "in.txt").c_str(), (dir + "absent.frm").c_str()).done.empty());
}

}  // namespace
