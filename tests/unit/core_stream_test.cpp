// Text streams: the Windows text-mode rules, byte by byte.
#include <gtest/gtest.h>


#include <climits>
#include <string>
#include <vector>

#include "text/text_stream.h"
#include "tests/unit/full_disk.h"
#include "tests/unit/test_front_end.h"

namespace {

// Checks the text streams against real files in a folder that is reset before each stream test.
// The read tests write raw bytes to disk and compare what ReadLine gives with the text form; the
// write tests go the other way and flush or close the stream before they look at the bytes.
// Reading and writing share one stream in some tests, so the order of reads, writes and rewinds
// matters there. ParseInt is checked from a table without any file. The last tests cap the file's
// size for a while to see how a stream reports output it could not write.
constexpr const char* kNothing = "<nothing read>";

struct ReadCase {
    const char* name;
    std::string disk;
    // Handed to ReadLine as the buffer size, terminator included: 4 gives at most three characters
    // per read.
    int size;
    // Each read in turn: what the buffer holds after it (kNothing when the
    // read fails), and the end-of-file indicator after it.
    std::vector<std::pair<std::string, bool>> reads;
};

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override { folder = ResetTestFrontEnd(); }
    std::string folder;
};

TEST_F(StreamTest, ReadRules) {
    // CR is dropped only directly before LF: in "a\r\r\n" the first CR stays and the second joins
    // the LF, giving "a\r\n". A string with 0x1A is written in two literals because a hex escape
    // takes every hex digit after it, so "\x1Acd" would be one escape. Explicit lengths keep
    // embedded NUL bytes in the string.
    const std::vector<ReadCase> cases = {
        {"CR LF becomes LF", "a\r\nb\r\n", 1024, {{"a\n", false}, {"b\n", false}, {kNothing, true}}},
        {"lone CR is kept", "a\rb\n", 1024, {{"a\rb\n", false}, {kNothing, true}}},
        {"CR at the very end", "a\r", 1024, {{"a\r", true}, {kNothing, true}}},
        {"CR CR LF", "a\r\r\n", 1024, {{"a\r\n", false}, {kNothing, true}}},
        {"last line without LF sets the end",
         "x\nab",
         1024,
         {{"x\n", false}, {"ab", true}, {kNothing, true}}},
        {"0x1A ends the file",
         std::string("ab\x1A"
                     "cd\n",
                     6),
         1024,
         {{"ab", true}, {kNothing, true}}},
        {"0x1A first",
         std::string("\x1A"
                     "abc\n",
                     5),
         1024,
         {{kNothing, true}}},
        {"size-1 bytes per read",
         "abcdef\n",
         4,
         {{"abc", false}, {"def", false}, {"\n", false}, {kNothing, true}}},
        {"CR LF pair counts once",
         "ab\r\ncd",
         3,
         {{"ab", false}, {"\n", false}, {"cd", false}, {kNothing, true}}},
        {"empty file", "", 1024, {{kNothing, true}}},
        {"NUL bytes are data", std::string("a\0b\n", 4), 1024, {{std::string("a\0b\n", 4), false}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder + "in.txt";
        WriteFileBytes(path, c.disk);
        TextStream* s = OpenTextStream(path.c_str(), "r");
        ASSERT_NE(s, nullptr);
        for (const auto& [expected, eof] : c.reads) {
            // One byte more than ReadLine is told of, all zero, so the checks below find a
            // terminator whatever the read leaves.
            std::vector<char> buffer(static_cast<size_t>(c.size) + 1, '\0');
            std::string before = "untouched";
            // The marker must fit in size - 1 characters: with size 4 it is cut to "unt", with
            // 1024 it stays whole.
            before.resize(static_cast<size_t>(c.size) - 1 < before.size() ? static_cast<size_t>(c.size) - 1
                                                                          : before.size());
            std::copy(before.begin(), before.end(), buffer.begin());
            bool ok = ReadLine(s, buffer.data(), c.size);
            // kNothing is compared by content, so no case may expect a line with that very text.
            if (expected == kNothing) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(std::string(buffer.data()), before) << "a failed read must leave the buffer alone";
            } else {
                EXPECT_TRUE(ok);
                size_t length = expected.size();
                // The length is given so that a NUL inside the line does not end the comparison:
                // "a\0b\n" is compared over four characters, and the terminator is looked for at
                // index 4.
                EXPECT_EQ(std::string(buffer.data(), length), expected);
                EXPECT_EQ(buffer[length], '\0');
            }
            // The indicator is set by the read that meets the end, not by the one that takes the
            // last byte: "cd" read with size 3 fills the buffer and leaves it clear, while "ab"
            // read with size 1024 sets it.
            EXPECT_EQ(AtEndOfFile(s), eof);
        }
        CloseTextStream(s);
    }
}

TEST_F(StreamTest, RewindClearsTheEndAndReadsFromTheStart) {
    std::string path = folder + "in.txt";
    WriteFileBytes(path, std::string("one\r\n\x1A"
                                     "two\r\n",
                                     11));
    TextStream* s = OpenTextStream(path.c_str(), "r");
    char line[64];
    ASSERT_TRUE(ReadLine(s, line, sizeof line));
    // The 0x1A stands right after the first line, so this read ends at once and "two" is never
    // reached.
    EXPECT_FALSE(ReadLine(s, line, sizeof line));
    EXPECT_TRUE(AtEndOfFile(s));
    RewindStream(s);
    EXPECT_FALSE(AtEndOfFile(s));
    ASSERT_TRUE(ReadLine(s, line, sizeof line));
    EXPECT_STREQ(line, "one\n");
    CloseTextStream(s);
}

// CR LF pairs that straddle the stream's internal buffer must still join.
TEST_F(StreamTest, LongFileReadsBackAsWritten) {
    std::string text;
    for (int i = 0; text.size() < 300000; ++i) {
        // Lines of 0 to 96 letters keep shifting where the line ends fall in the file. The
        // longest, with its CR and LF, is 98 characters, so the 1024-byte buffer below takes any
        // line in one read.
        text += std::string(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
        text += (i % 5 == 0) ? "\r" : "";
        text += "\n";
    }
    std::string disk;
    for (char c : text) {
        // Each LF gets a CR even where the text already has one: "\r\n" in memory is "\r\r\n" on
        // disk, and reads back as "\r\n".
        if (c == '\n') disk += '\r';
        disk += c;
    }
    std::string path = folder + "long.txt";
    // Write through the stream to check LF -> CR LF as well.
    TextStream* w = OpenTextStream(path.c_str(), "w+");
    ASSERT_TRUE(WriteText(w, text.c_str()));
    ASSERT_TRUE(CloseTextStream(w));
    EXPECT_EQ(ReadFileBytes(path), disk);
    TextStream* r = OpenTextStream(path.c_str(), "r");
    std::string back;
    char line[1024];
    while (ReadLine(r, line, sizeof line)) back += line;
    EXPECT_EQ(back, text);
    CloseTextStream(r);
}

TEST_F(StreamTest, WritesGoToTheEndAfterReading) {
    std::string path = folder + "log.txt";
    TextStream* s = OpenTextStream(path.c_str(), "w+");
    ASSERT_NE(s, nullptr);
    WriteInt(s, 120);
    WriteText(s, " ");
    WriteInt(s, -135);
    WriteText(s, "\n");
    ASSERT_TRUE(FlushStream(s));
    EXPECT_EQ(ReadFileBytes(path), "120 -135\r\n");
    RewindStream(s);
    char line[256];
    // Size 4 stops the read after "120", in the middle of the line, so the write that follows
    // finds unread text before the end of the file.
    ASSERT_TRUE(ReadLine(s, line, 4));
    EXPECT_STREQ(line, "120");
    WriteText(s, "7\n");  // after a partial read: still appended
    FlushStream(s);
    EXPECT_EQ(ReadFileBytes(path), "120 -135\r\n7\r\n");
    // The append must not move the read position: the rest of the first line comes next, not the
    // end of the file.
    ASSERT_TRUE(ReadLine(s, line, sizeof line));
    EXPECT_STREQ(line, " -135\n") << "reading goes on where it stood";
    CloseTextStream(s);
}

TEST_F(StreamTest, OpenRules) {
    std::string existing = folder + "old.txt";
    WriteFileBytes(existing, "keep\r\n");
    EXPECT_EQ(OpenTextStream((folder + "missing.txt").c_str(), "r"), nullptr);
    EXPECT_EQ(OpenTextStream((folder + "no/such/dir.txt").c_str(), "w+"), nullptr);
    EXPECT_EQ(OpenTextStream(folder.c_str(), "r"), nullptr) << "a folder is not a file";
    EXPECT_EQ(OpenTextStream(folder.c_str(), "w+"), nullptr);
    EXPECT_EQ(OpenTextStream("", "w+"), nullptr);

    TextStream* readOnly = OpenTextStream(existing.c_str(), "r");
    // A stream opened with "r" refuses the write, and the file keeps its bytes.
    EXPECT_FALSE(WriteText(readOnly, "x\n"));
    CloseTextStream(readOnly);
    EXPECT_EQ(ReadFileBytes(existing), "keep\r\n");

    TextStream* append = OpenTextStream(existing.c_str(), "a+");
    WriteText(append, "more\n");
    CloseTextStream(append);
    EXPECT_EQ(ReadFileBytes(existing), "keep\r\nmore\r\n");

    // Opening with "w+" is enough to empty the file; nothing is written here.
    TextStream* truncate = OpenTextStream(existing.c_str(), "w+");
    CloseTextStream(truncate);
    EXPECT_EQ(ReadFileBytes(existing), "");
}

TEST(ParseIntTest, DecimalLikeTheCLibraryButSaturated) {
    // Leading white space and one sign are accepted, then digits up to the first other character:
    // "  42x" gives 42, but "- 5" gives 0 because no digit follows the sign. A value out of range
    // stops at the nearest limit, so 2147483648 gives INT32_MAX.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42},
        {"  42x", 42},
        {"\t\n 7 8", 7},
        {"-7", -7},
        {"+5", 5},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"--5", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", INT32_MAX},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"000123", 123},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace

namespace {

// A file that refuses output for a while, as a full disk does
// (tests/unit/full_disk.h).
class RefusingFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder = ResetTestFrontEnd(); }
    // Runs even when an ASSERT leaves the test early, so the limit does not stay on for the next
    // test.
    void TearDown() override { Unlimit(); }
    std::string folder;
};

TEST_F(RefusingFileTest, OutputAfterARefusalIsStillWritten) {
    std::string path = folder + "log.frm";
    TextStream* s = OpenTextStream(path.c_str(), "w+");
    ASSERT_TRUE(WriteText(s, "1 2\n"));
    ASSERT_TRUE(FlushStream(s));
    // "1 2\r\n" is already five bytes, so the next record finds no room at all.
    LimitFileSize(path, 5);
    WriteText(s, "3 4\n");
    EXPECT_FALSE(FlushStream(s)) << "the refusal is reported";
    Unlimit();
    // The refused record is lost; the next one reaches the file.
    ASSERT_TRUE(WriteText(s, "5 6\n"));
    ASSERT_TRUE(FlushStream(s));
    std::string disk = ReadFileBytes(path);
    EXPECT_EQ(disk.substr(0, 5), "1 2\r\n");
    EXPECT_EQ(disk.substr(disk.size() - 5), "5 6\r\n");
    // The flush after the limit was lifted succeeded, yet the close still fails: the loss is
    // remembered until the stream is rewound or closed.
    EXPECT_FALSE(CloseTextStream(s)) << "closing tells that output was lost";
}

TEST_F(RefusingFileTest, RewindClearsTheErrorIndicator) {
    std::string path = folder + "log.frm";
    TextStream* s = OpenTextStream(path.c_str(), "w+");
    // The record takes nine bytes on disk, "120 135\r\n", so it cannot fit in four.
    LimitFileSize(path, 4);
    WriteText(s, "120 135\n");
    EXPECT_FALSE(FlushStream(s));
    Unlimit();
    RewindStream(s);
    ASSERT_TRUE(WriteText(s, "200 210\n"));
    EXPECT_TRUE(CloseTextStream(s)) << "nothing lost since the rewind";
    std::string disk = ReadFileBytes(path);
    // Only the last nine bytes, the length of "200 210\r\n", are compared, so the test does not
    // depend on what the refused record left before them.
    EXPECT_EQ(disk.substr(disk.size() - 9), "200 210\r\n");
}

}  // namespace
