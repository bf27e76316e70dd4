// The subtitle generator, driven through AppState with real
// files: each case gives the lyrics and the click log and checks the subtitle
// file byte for byte and the messages shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "session/app_state.h"
#include "seam/messages.h"
#include "text/text_stream.h"
#include "session/generator.h"
#include "tests/unit/generate_from_bytes.h"
#include "tests/unit/song_example.h"
#include "tests/unit/test_front_end.h"

namespace {

int ownerTag;
const OwnerWindow kOwner = &ownerTag;  // stands for the main window

struct Generation {
    bool written = false;
    std::string output;
    // One letter per message: 'O' the mismatch message owned by the main
    // window, 'U' the mismatch message without owner, '?' anything else.
    std::string messages;
};

// Generates with the main window from the inputs as they are (bytes).
Generation GenerateFromBytes(const std::string& lyrics, const std::string& clicks) {
    GeneratedFile file = ::GenerateFromBytes(lyrics, clicks, kOwner);
    Generation g;
    g.written = file.written;
    g.output = file.output;
    for (const RecordedMessage& m : frontEnd.messages) {
        bool mismatch = m.text == kTextMismatch && m.caption == kCaptionWarning;
        if (mismatch && m.owner == kOwner)
            g.messages += 'O';
        else if (mismatch && m.owner == kNoOwner)
            g.messages += 'U';
        else
            g.messages += '?';
    }
    return g;
}

// The same with inputs given in memory form (LF), written with CR LF.
Generation Generate(const std::string& lyrics, const std::string& clicks) {
    return GenerateFromBytes(Disk(lyrics), Disk(clicks));
}

// A scratch folder with the song's lyrics open as the lyrics stream and the
// subtitle path in it; returns the folder.
std::string OpenExampleLyrics() {
    std::string dir = ResetTestFrontEnd();
    WriteFileBytes(dir + "Zarbel.in", Disk(kExampleLyrics));
    app.lyrics = OpenTextStream((dir + "Zarbel.in").c_str(), "r");
    std::snprintf(app.subtitlePath, sizeof app.subtitlePath, "%sZarbel.out", dir.c_str());
    return dir;
}

TEST(Generator, WorkedExampleByteForByte) {
    Generation g = Generate(kExampleLyrics, kExampleClicks);
    EXPECT_TRUE(g.written);
    EXPECT_EQ(g.messages, "");
    EXPECT_EQ(g.output, Disk(kExampleOutput));
    // Line 4 of the file, byte by byte.
    const std::string line4(
        "\x7B\x37\x34\x7D\x7B\x39\x31\x7D\x7C\x20\x20\x20\xFD\x20\x20\x20\x20\x20\x0D\x0A", 20);
    size_t at = 0;
    for (int i = 0; i < 3; ++i) at = g.output.find("\r\n", at) + 2;
    EXPECT_EQ(g.output.substr(at, line4.size()), line4);
    EXPECT_EQ(std::count(g.output.begin(), g.output.end(), '\n'), 10);
}

TEST(Generator, WorkedExampleFromLfInputs) {
    // Lyrics typed with LF line ends read the same as CR LF.
    Generation g = GenerateFromBytes(kExampleLyrics, kExampleClicks);
    EXPECT_EQ(g.output, Disk(kExampleOutput));
}

TEST(Generator, RunsAgainFromTheStarts) {
    Generate(kExampleLyrics, kExampleClicks);
    ASSERT_TRUE(GenerateSubtitles(kOwner));
    EXPECT_EQ(ReadFileBytes(app.subtitlePath), Disk(kExampleOutput));
    EXPECT_TRUE(frontEnd.messages.empty());
}

struct Case {
    const char* name;
    const char* lyrics;
    const char* clicks;
    const char* output;
    const char* messages;
};

// Whole subtitle files: lyrics and clicks in memory form, written with CR LF.
const Case kCases[] = {
    {"lines without marks keep E and apply the rules again", "&a &b\n\n&c\n", "200 220\n225 230\n400 410\n",
     "{100}{245}a b\n{350}{260}\n{350}{440}c\n"
     "{200}{220}|^  \n{225}{230}|  ^\n{400}{410}|^\n",
     ""},
    {"a title line ends at 100030 and the next starts at the first press", "Title\n&a &b\n",
     "200 220\n225 230\n", "{100}{100030}Title\n{200}{260}a b\n{200}{220}|^  \n{225}{230}|  ^\n", ""},
    {"one click more than marks: no message, its press is the next press", "&a\n", "10 20\n50 60\n",
     "{0}{35}a\n{10}{20}|^\n", ""},
    {"two clicks more than marks: the end check's message, no owner", "&a\n", "10 20\n50 60\n70 80\n",
     "{0}{35}a\n{10}{20}|^\n", "U"},
    {"three clicks more than marks: still one message", "&a\n", "10 20\n50 60\n70 80\n90 95\n",
     "{0}{35}a\n{10}{20}|^\n", "U"},
    {"more marks than clicks: owned message once per line from there on", "&a &b\n&c &d\n&e\n",
     "10 20\n30 40\n50 60\n",
     "{0}{41}a b\n{41}{90}c \n{50}{90}\n"
     "{10}{20}|^  \n{30}{40}|  ^\n{50}{60}|^  \n{50}{60}|  ^\n{50}{60}|^\n",
     "OO"},
    {"a last click record without a line break stops its mark", "&a &b\n", "10 20\n30 40",
     "{0}{70}a \n{10}{20}|^  \n{30}{40}|  ^\n", "O"},
    {"small-gap edges 0 and 4", "&a &b &c\n", "100 110\n110 120\n124 130\n",
     "{0}{160}a b c\n{100}{110}|^    \n{110}{120}|  ^  \n{124}{130}|    ^\n", ""},
    {"small gaps 1 and 3 close up, -1 does not", "&a &b &c &d\n", "100 110\n111 120\n123 130\n129 140\n",
     "{0}{170}a b c d\n{100}{111}|^      \n{111}{123}|  ^    \n{123}{130}|    ^  \n"
     "{129}{140}|      ^\n",
     ""},
    {"a segment that does not begin with a mark", "(&la &la)\n", "10 20\n30 40\n",
     "{0}{70}(la la)\n{10}{20}| ^     \n{30}{40}|    ^  \n", ""},
    {"every '|' counts for the index, an empty segment writes nothing", "&a||&b\n", "10 20\n30 40\n",
     "{0}{70}a||||b\n{10}{20}|^\n{30}{40}|||||^\n", ""},
    {"a segment without marks still counts", "xyz|&c\n", "10 20\n", "{0}{50}xyz||c\n{10}{20}|||^\n", ""},
    {"&& is two marks at the same column", "&a&&b\n", "10 20\n30 40\n50 60\n",
     "{0}{90}ab\n{10}{20}|^ \n{30}{40}| ^\n{50}{60}| ^\n", ""},
    {"the segment index starts again on every line", "&a|&b\n&c\n", "10 20\n30 40\n50 60\n",
     "{0}{41}a||b\n{41}{90}c\n{10}{20}|^\n{30}{40}|||^\n{50}{60}|^\n", ""},
    {"a line that begins with '|'", "|&a\n", "10 20\n", "{0}{50}||a\n{10}{20}|||^\n", ""},
    {"'|' doubled in a line without marks", "a||b\n", "10 20\n", "{0}{100030}a||||b\n", ""},
    {"'%' is a plain character", "&100% &a\n", "10 20\n30 40\n",
     "{0}{70}100% a\n{10}{20}|^     \n{30}{40}|     ^\n", ""},
    {"a lone CR is a display character", "&a\rb\n", "10 20\n", "{0}{50}a\rb\n{10}{20}|^  \n", ""},
    {"a last lyrics line without a line break gives no entry", "&a\n&b", "10 20\n30 40\n",
     "{0}{21}a\n{10}{20}|^\n", ""},
    {"0x1A ends the lyrics", "&a\n\x1A&b\n", "10 20\n", "{0}{50}a\n{10}{20}|^\n", ""},
    {"an empty lyrics file with one click", "", "10 20\n", "", ""},
    {"an empty lyrics file with two clicks", "", "10 20\n30 40\n", "", "U"},
    // Inputs outside the regular forms, and what the generator makes of them.
    {"mend: a record with three numbers takes the last as the release", "&a &b\n", "10 15 20\n30 40\n",
     "{0}{70}a b\n{10}{20}|^  \n{30}{40}|  ^\n", ""},
    {"mend: text after the release does not hide it", "&a\n", "10 20 x\n", "{0}{50}a\n{10}{20}|^\n", ""},
    {"mend: a negative release after a lost one", "&a\n", "10 -5 -3\n", "{0}{-2}a\n{10}{-3}|^\n", ""},
    {"mend: a tab splits a record as a space does", "&a &b\n", "60\t72\n80\t\t95\n",
     "{0}{125}a b\n{60}{72}|^  \n{80}{95}|  ^\n", ""},
    {"mend: several blanks, and blanks around the numbers", "&a &b &c\n",
     "10   20\n \t30 \t 40\t\n50 \t55\t60 \n",
     "{0}{90}a b c\n{10}{20}|^    \n{30}{40}|  ^  \n{50}{60}|    ^\n", ""},
    {"mend: a record without a space is press and release", "&a &b\n", "50\n60 70\n",
     "{0}{100}a b\n{50}{50}|^  \n{60}{70}|  ^\n", ""},
    {"choice: a lone press at the end of the log is press and release", "&a &b\n", "10 20\n30 ",
     "{0}{30}a \n{10}{20}|^  \n{30}{30}|  ^\n", "O"},
    {"mend: an empty click log stands in 0/0 in both passes", "&a &b\n&c\n", "",
     "{0}{0}\n{0}{0}\n{0}{0}|^  \n{0}{0}|  ^\n{0}{0}|^\n", "OO"},
    {"mend: a mark before the line break gets a marker line of width + 1", "&a &\n", "10 20\n30 40\n",
     "{0}{70}a \n{10}{20}|^ \n{30}{40}|  ^\n", ""},
    {"mend: a mark before a '|'", "&a&|&b\n", "10 20\n30 40\n50 60\n",
     "{0}{90}a||b\n{10}{20}|^\n{30}{40}| ^\n{50}{60}|||^\n", ""},
    {"mend: a lone mark", "&\n", "10 20\n", "{0}{50}\n{10}{20}|^\n", ""},
    {"choice: frame arithmetic stays in range at the extremes", "&a\n", "-2147483648 2147483647\n",
     "{0}{2147483647}a\n{-2147483648}{2147483647}|^\n", ""},
    {"choice: gaps are exact at the extremes", "&a\n&b\n", "0 -2147483648\n2147483647 2147483647\n",
     "{0}{-2147483618}a\n{2147483547}{2147483647}b\n"
     "{0}{-2147483648}|^\n{2147483647}{2147483647}|^\n",
     ""},
};

TEST(Generator, Cases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Generation g = Generate(c.lyrics, c.clicks);
        EXPECT_TRUE(g.written);
        EXPECT_EQ(g.output, Disk(c.output));
        EXPECT_EQ(g.messages, c.messages);
    }
}

TEST(Generator, LongLineIsReadInPiecesEachEndingItsEntry) {
    // 1102 bytes: a piece of 1023 bytes ("&" and 1022 'x'), then 78 'x' and LF.
    std::string lyrics = "&" + std::string(1100, 'x') + "\n";
    Generation g = Generate(lyrics, "10 20\n");
    std::string expected = "{0}{50}" + std::string(1022, 'x') + "\n" +  // mend: LF added
                           "{10}{80}" + std::string(78, 'x') + "\n" + "{10}{20}|^" + std::string(1021, ' ') +
                           "\n";
    EXPECT_EQ(g.output, Disk(expected));
    EXPECT_EQ(g.messages, "");
}

TEST(Generator, LongLineWithAMarkAtTheEndOfItsPiece) {
    // The piece "xx…x&" (1022 'x' then the mark) has width 1022, the mark at
    // column 1022: its marker line is 1023 bytes, the marker last.
    std::string lyrics = std::string(1022, 'x') + "&a\n";
    Generation g = Generate(lyrics, "10 20\n30 40\n");
    std::string expected = "{0}{21}" + std::string(1022, 'x') + "\n" + "{21}{22}a\n" + "{10}{20}|" +
                           std::string(1022, ' ') + "^\n";
    EXPECT_EQ(g.output, Disk(expected));
    EXPECT_EQ(g.messages, "");
}

struct LineEndRow {
    int nextPress;
    int end;
    int nextStart;
};

TEST(Generator, LineEndRules) {
    // The line's last release is 500; the next press picks the rules.
    const LineEndRow rows[] = {
        {499, 530, 499}, {503, 503, 503}, {504, 501, 501}, {516, 501, 501}, {517, 515, 515},
        {565, 515, 515}, {566, 515, 516}, {890, 515, 840}, {891, 530, 791},
    };
    for (const LineEndRow& r : rows) {
        SCOPED_TRACE("next press " + std::to_string(r.nextPress));
        std::string clicks =
            "400 500\n" + std::to_string(r.nextPress) + " " + std::to_string(r.nextPress + 5) + "\n";
        Generation g = Generate("&a\n&b\n", clicks);
        std::string expected =
            "{300}{" + std::to_string(r.end) + "}a\r\n{" + std::to_string(r.nextStart) + "}{";
        EXPECT_EQ(g.output.substr(0, expected.size()), expected);
        EXPECT_EQ(g.messages, "");
    }
}

struct SpanRow {
    const char* clicks;
    const char* firstEntry;
};

TEST(Generator, FirstPressAndLastLine) {
    const SpanRow rows[] = {
        {"60 70\n", "{0}{100}a\r\n"},      // 60 - 100 is raised to 0
        {"250 260\n", "{150}{290}a\r\n"},  // 100 frames before the first press
        {"-5 10\n", "{0}{40}a\r\n"},
        {"321 360\n", "{221}{390}a\r\n"},  // the last click's own press: N < E
        {"400 400\n", "{300}{400}a\r\n"},  // press = release: the end stays
    };
    for (const SpanRow& r : rows) {
        SCOPED_TRACE(r.clicks);
        Generation g = Generate("&a\n", r.clicks);
        EXPECT_EQ(g.output.substr(0, std::string(r.firstEntry).size()), r.firstEntry);
    }
}

TEST(Generator, UnwritableSubtitleFileStillRewindsBothInputs) {
    std::string dir = OpenExampleLyrics();
    app.clickLog = OpenTextStream((dir + "Zarbel.frm").c_str(), "w+");
    ASSERT_NE(app.lyrics, nullptr);
    ASSERT_NE(app.clickLog, nullptr);
    char line[kLineSize];
    while (ReadLine(app.lyrics, line, sizeof line)) {
    }
    ASSERT_TRUE(AtEndOfFile(app.lyrics));
    WriteText(app.clickLog, "60 72\n");  // still in the stream's buffer
    std::snprintf(app.subtitlePath, sizeof app.subtitlePath, "%smissing/Zarbel.out", dir.c_str());

    EXPECT_FALSE(GenerateSubtitles(kOwner));

    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].owner, kOwner);
    EXPECT_EQ(frontEnd.messages[0].text,
              "Impossible d'\xE9"
              "crire le fichier de sortie !");
    EXPECT_EQ(frontEnd.messages[0].caption, "Erreur");
    // The click log was flushed, and both streams start again from the top.
    EXPECT_EQ(ReadFileBytes(dir + "Zarbel.frm"), "60 72\r\n");
    EXPECT_FALSE(AtEndOfFile(app.lyrics));
    ASSERT_TRUE(ReadLine(app.lyrics, line, sizeof line));
    EXPECT_STREQ(line, "&Le &so&leil\n");
    ASSERT_TRUE(ReadLine(app.clickLog, line, sizeof line));
    EXPECT_STREQ(line, "60 72\n");
}

TEST(Generator, SeesClicksNotYetFlushedAndLeavesTheLogOpen) {
    std::string dir = OpenExampleLyrics();
    app.clickLog = OpenTextStream((dir + "Zarbel.frm").c_str(), "w+");
    WriteText(app.clickLog, kExampleClicks);
    EXPECT_TRUE(GenerateSubtitles(kOwner));
    EXPECT_EQ(ReadFileBytes(app.subtitlePath), Disk(kExampleOutput));
    // Clicks after a generation go after the log's last line.
    WriteText(app.clickLog, "400 410\n");
    FlushStream(app.clickLog);
    EXPECT_EQ(ReadFileBytes(dir + "Zarbel.frm"), Disk(std::string(kExampleClicks) + "400 410\n"));
}

TEST(Generator, ChoiceMissingInputStreamIsReportedNotRead) {
    std::string dir = OpenExampleLyrics();
    app.clickLog = nullptr;  // a reopen that failed
    EXPECT_FALSE(GenerateSubtitles(kOwner));
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].owner, kOwner);
    EXPECT_EQ(frontEnd.messages[0].text, kTextFileUnreadable);
    EXPECT_EQ(frontEnd.messages[0].caption, kCaptionError);
}

}  // namespace
