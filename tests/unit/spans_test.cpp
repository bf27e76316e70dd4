// The timing rules' reading of lines: a mismatch between marks and clicks is
// handed to the caller, line by line, and never shown by the rules themselves.
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/song_example.h"
#include "tests/unit/test_front_end.h"
#include "text/text_stream.h"
#include "timing/spans.h"

namespace {

struct Case {
    const char* name;
    const char* lyrics;
    const char* clicks;
    SpanKinds kinds;
    // One letter per NextLineSpans call, the last one the call that ends the
    // reading: '-' nothing wrong, 'R' the clicks ran out before a mark, 'L'
    // clicks left after the last line.
    const char* mismatches;
};

const Case kCases[] = {
    {"as many clicks as marks", "&a &b\n&c\n", "10 20\n30 40\n50 60\n", SpanKinds::kLines, "---"},
    {"one click more: its press is the next press, no mismatch", "&a\n", "10 20\n50 60\n", SpanKinds::kLines,
     "--"},
    {"two clicks more: found by the end check", "&a\n", "10 20\n50 60\n70 80\n", SpanKinds::kLines, "-L"},
    {"the same in the one reading of the exports", "&a\n", "10 20\n50 60\n70 80\n", SpanKinds::kBoth, "-L"},
    {"the clicks run out on the second line and on the third", "&a &b\n&c &d\n&e\n", "10 20\n30 40\n50 60\n",
     SpanKinds::kLines, "-RR-"},
    {"the same in the one reading of the exports", "&a &b\n&c &d\n&e\n", "10 20\n30 40\n50 60\n",
     SpanKinds::kBoth, "-RR-"},
    {"the syllable pass checks nothing", "&a &b\n&c &d\n&e\n", "10 20\n", SpanKinds::kSyllables, "----"},
    {"the syllable pass checks nothing at the end either", "&a\n", "10 20\n50 60\n70 80\n",
     SpanKinds::kSyllables, "--"},
};

char Letter(SpanMismatch m) {
    switch (m) {
    case SpanMismatch::kNone:
        return '-';
    case SpanMismatch::kClicksRanOut:
        return 'R';
    case SpanMismatch::kClicksLeft:
        return 'L';
    }
    return '?';
}

TEST(Spans, MismatchesGoToTheCallerLineByLine) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string dir = ResetTestFrontEnd();
        WriteFileBytes(dir + "lyrics.txt", Disk(c.lyrics));
        WriteFileBytes(dir + "clicks.frm", Disk(c.clicks));
        TextStream* lyrics = OpenTextStream((dir + "lyrics.txt").c_str(), "r");
        TextStream* clicks = OpenTextStream((dir + "clicks.frm").c_str(), "r");
        ASSERT_NE(lyrics, nullptr);
        ASSERT_NE(clicks, nullptr);
        SpanReader reader;
        StartSpans(&reader, lyrics, clicks, c.kinds, 0);
        LineSpans line;
        std::string got;
        bool more = true;
        while (more && got.size() < 16) {
            more = NextLineSpans(&reader, &line);
            got += Letter(reader.mismatch);
        }
        EXPECT_EQ(got, c.mismatches);
        EXPECT_TRUE(frontEnd.messages.empty()) << "the timing rules showed a message themselves";
        CloseTextStream(lyrics);
        CloseTextStream(clicks);
    }
}

}  // namespace
