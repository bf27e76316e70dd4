// The timed exports (ASS, SRT, LRC), driven through AppState with real files
// as the program drives them: exact texts, the same entries as the frame
// file, the exact rate, the offset, and the choice of format by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "session/app_state.h"
#include "session/lyrics.h"
#include "seam/messages.h"
#include "formats/export.h"
#include "timing/time_base.h"
#include "session/generator.h"
#include "tests/unit/export_fixture.h"
#include "tests/unit/song_example.h"
#include "tests/unit/test_front_end.h"

namespace {

// The Dialogue lines of an ASS file.
std::string Dialogues(const std::string& ass) {
    std::string lines;
    size_t at = 0;
    while ((at = ass.find("\nDialogue: ", at)) != std::string::npos) {
        size_t end = ass.find('\n', at + 1);
        lines += ass.substr(at + 1, end - at);
        at = end;
    }
    return lines;
}

const char* const kExampleAssHeader =
    "\xEF\xBB\xBF[Script Info]\n"
    "; Karaoke timed with Zarbel\n"
    "ScriptType: v4.00+\n"
    "WrapStyle: 0\n"
    "ScaledBorderAndShadow: yes\n"
    "PlayResX: 320\n"
    "PlayResY: 240\n"
    "\n"
    "[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
    "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
    "Style: Karaoke,Arial,17,&H000000FF,&H00FFFFFF,&H00000000,&H80000000,-1,0,0,0,100,100,0,0,1,2,0,"
    "2,10,10,10,1\n"
    "\n"
    "[Events]\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

// At 25 frames per second a frame is 4 cs (40 ms): the line spans {0}{135}
// and {185}{390}, the syllables 60-74, 74-91, 91-120, 235-250, 259-280,
// 295-305, 305-321, 321-360 of the frame file.
TEST(Export, WorkedExampleInEveryFormat) {
    const struct {
        SubtitleFormat format;
        std::string expected;
    } cases[] = {
        {SubtitleFormat::kAss,
         std::string(kExampleAssHeader) +
             "Dialogue: 0,0:00:00.00,0:00:05.40,Karaoke,,0,0,0,,"
             "{\\k240}{\\kf56}Le {\\kf68}so{\\kf116}leil\n"
             "Dialogue: 0,0:00:07.40,0:00:15.60,Karaoke,,0,0,0,,"
             "{\\k200}{\\kf60}bril{\\k36}{\\kf84}le{\\k60}\\N{\\kf40}sur {\\kf64}la {\\kf156}mer\n"},
        {SubtitleFormat::kSrt,
         "1\n00:00:00,000 --> 00:00:05,400\nLe soleil\n\n"
         "2\n00:00:07,400 --> 00:00:15,600\nbrille\nsur la mer\n\n"},
        {SubtitleFormat::kLrc,
         "[00:02.40]<00:02.40>Le <00:02.96>so<00:03.64>leil<00:04.80>\n"
         "[00:05.40]\n"
         "[00:09.40]<00:09.40>bril<00:10.36>le<00:11.20>\n"
         "[00:11.80]<00:11.80>sur <00:12.20>la <00:12.84>mer<00:14.40>\n"
         "[00:15.60]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Exported e = Export(kExampleLyrics, kExampleClicks, c.format);
        EXPECT_TRUE(e.written);
        EXPECT_EQ(e.messages, "");
        EXPECT_EQ(e.output, c.expected);
    }
}

struct Case {
    const char* name;
    const char* lyrics;
    const char* clicks;
    SubtitleFormat format;
    int32_t offset;
    const char* expected;  // ASS: its Dialogue lines only
    const char* messages;
};

const Case kCases[] = {
    {"text before the first mark rides on the first {\\k}", "(&la &la)\n", "10 20\n30 40\n",
     SubtitleFormat::kAss, 0,
     "Dialogue: 0,0:00:00.00,0:00:02.80,Karaoke,,0,0,0,,{\\k40}({\\kf40}la {\\k40}{\\kf40}la)\n", ""},
    {"a line without marks and an entry that ends before it starts", "&a &b\n\n&c\n",
     "200 220\n225 230\n400 410\n", SubtitleFormat::kSrt, 0,
     "1\n00:00:04,000 --> 00:00:09,800\na b\n\n2\n00:00:14,000 --> 00:00:17,600\nc\n\n", ""},
    // It has no time of its own (the line pass would show it for 100000
    // frames, over every later line): it fills the time before the next line.
    {"a title line has no tag", "Title\n&a &b\n", "200 220\n225 230\n", SubtitleFormat::kAss, 0,
     "Dialogue: 0,0:00:00.00,0:00:08.00,Karaoke,,0,0,0,,Title\n"
     "Dialogue: 0,0:00:08.00,0:00:10.40,Karaoke,,0,0,0,,{\\kf80}a {\\k20}{\\kf20}b\n",
     ""},
    {"&& is an empty syllable with its own click", "&a&&b\n", "10 20\n30 40\n50 60\n", SubtitleFormat::kAss,
     0,
     "Dialogue: 0,0:00:00.00,0:00:03.60,Karaoke,,0,0,0,,"
     "{\\k40}{\\kf40}a{\\k40}{\\kf40}{\\k40}{\\kf40}b\n",
     ""},
    {"an empty row: two breaks in ASS", "&a||&b\n", "10 20\n30 40\n", SubtitleFormat::kAss, 0,
     "Dialogue: 0,0:00:00.00,0:00:02.80,Karaoke,,0,0,0,,{\\k40}{\\kf40}a{\\k40}\\N\\N{\\kf40}b\n", ""},
    {"an empty row: left out in SRT, where it would end the cue", "&a||&b\n", "10 20\n30 40\n",
     SubtitleFormat::kSrt, 0, "1\n00:00:00,000 --> 00:00:02,800\na\nb\n\n", ""},
    {"an empty row: left out in LRC, where it would hide the row before", "&a||&b\n", "10 20\n30 40\n",
     SubtitleFormat::kLrc, 0, "[00:00.40]<00:00.40>a<00:00.80>\n[00:01.20]<00:01.20>b<00:01.60>\n[00:02.80]\n",
     ""},
    {"more marks than clicks: the entries and messages of the frame file", "&a &b\n&c &d\n&e\n",
     "10 20\n30 40\n50 60\n", SubtitleFormat::kSrt, 0,
     "1\n00:00:00,000 --> 00:00:01,640\na b\n\n2\n00:00:01,640 --> 00:00:03,600\nc \n\n", "OO"},
    {"more marks than clicks: a cut line keeps its clicked syllables", "&a &b\n&c &d\n&e\n",
     "10 20\n30 40\n50 60\n", SubtitleFormat::kAss, 0,
     "Dialogue: 0,0:00:00.00,0:00:01.64,Karaoke,,0,0,0,,{\\k40}{\\kf40}a {\\k40}{\\kf40}b\n"
     "Dialogue: 0,0:00:01.64,0:00:03.60,Karaoke,,0,0,0,,{\\k36}{\\kf40}c \n",
     "OO"},
    {"more clicks than marks", "&a\n", "10 20\n50 60\n70 80\n", SubtitleFormat::kLrc, 0,
     "[00:00.40]<00:00.40>a<00:00.80>\n[00:01.40]\n", "U"},
    {"accents and oe arrive as UTF-8", "&\xE9t\xE9 &c\x9Cur \xC0 \x80\n", "10 20\n30 40\n",
     SubtitleFormat::kSrt, 0,
     "1\n00:00:00,000 --> 00:00:02,800\n\xC3\xA9t\xC3\xA9 c\xC5\x93ur \xC3\x80 \xE2\x82\xAC\n\n", ""},
    {"braces and a backslash that would make a break stay text", "&{a}\\N\n", "10 20\n", SubtitleFormat::kAss,
     0, "Dialogue: 0,0:00:00.00,0:00:02.00,Karaoke,,0,0,0,,{\\k40}{\\kf40}\\{a\\}\\\xE2\x81\xA0N\n", ""},
    {"a lone CR and a tab are spaces", "&a\rb\tc\n", "10 20\n", SubtitleFormat::kSrt, 0,
     "1\n00:00:00,000 --> 00:00:02,000\na b c\n\n", ""},
    {"offset -5: a time below 0 is shown as 0", "&a &b\n", "2 10\n12 20\n", SubtitleFormat::kLrc, -5,
     "[00:00.00]<00:00.00>a <00:00.28>b<00:00.60>\n[00:01.80]\n", ""},
    {"offset +5 moves every time by 5 frames", "&a &b\n", "2 10\n12 20\n", SubtitleFormat::kLrc, 5,
     "[00:00.28]<00:00.28>a <00:00.68>b<00:01.00>\n[00:02.20]\n", ""},
    {"an entry moved wholly before 0 gives no event, and the user is told", "&a\n&b\n", "-300 -250\n10 20\n",
     SubtitleFormat::kSrt, 0, "1\n00:00:00,000 --> 00:00:02,000\nb\n\n", "?"},
    {"overlapping clicks: a syllable ends where the next begins", "&a &b\n", "10 40\n30 50\n",
     SubtitleFormat::kAss, 0,
     "Dialogue: 0,0:00:00.00,0:00:03.20,Karaoke,,0,0,0,,{\\k40}{\\kf80}a {\\kf80}b\n", ""},
};

TEST(Export, Cases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Exported e = Export(c.lyrics, c.clicks, c.format, c.offset);
        EXPECT_TRUE(e.written);
        EXPECT_EQ(c.format == SubtitleFormat::kAss ? Dialogues(e.output) : e.output, c.expected);
        EXPECT_EQ(e.messages, c.messages);
    }
}

// The offset is added to the clicks before any rule: the same as a click log
// whose numbers are all moved by it, in every format, the frame file too.
TEST(Export, OffsetIsAMovedClickLog) {
    const std::string lyrics = kExampleLyrics;
    for (int offset : {-5, 5}) {
        std::string moved;
        int a = 0, b = 0, n = 0;
        for (const char* p = kExampleClicks; std::sscanf(p, "%d %d\n%n", &a, &b, &n) == 2; p += n)
            moved += std::to_string(a + offset) + " " + std::to_string(b + offset) + "\n";
        for (SubtitleFormat f :
             {SubtitleFormat::kFrames, SubtitleFormat::kAss, SubtitleFormat::kSrt, SubtitleFormat::kLrc}) {
            SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(static_cast<int>(f)));
            EXPECT_EQ(Export(lyrics, kExampleClicks, f, offset).output, Export(lyrics, moved, f).output);
        }
    }
    // Without an offset the frame file is the one it has always been.
    Exported frames = Export(lyrics, kExampleClicks, SubtitleFormat::kFrames, 0);
    std::string expected;
    for (const char* p = kExampleOutput; *p != '\0'; ++p) expected += *p == '^' ? '\xFD' : *p;
    EXPECT_EQ(frames.output, expected);
}

// The line entries of a frame file, as "start end text" with "||" as a row
// break, for those that end after they start, less those of the lines
// numbered in untimed (from 0): lines without a syllable, which the exports
// place in the pause before the next line rather than at their entry's span.
std::vector<std::string> LineEntries(const std::string& frames, size_t lines,
                                     const std::string& untimed = "") {
    std::vector<std::string> entries;
    std::regex entry(R"(^\{(-?\d+)\}\{(-?\d+)\}(.*)$)");
    size_t at = 0;
    for (size_t i = 0; i < lines && at < frames.size(); ++i) {
        size_t end = frames.find('\n', at);
        std::string line = frames.substr(at, end - at);
        at = end + 1;
        std::smatch m;
        if (!std::regex_match(line, m, entry)) continue;
        if (std::stol(m[2]) <= std::stol(m[1])) continue;
        if (untimed.find(static_cast<char>('0' + i)) != std::string::npos) continue;
        std::string text = m[3];
        for (size_t p; (p = text.find("||")) != std::string::npos;) text.replace(p, 2, "\n");
        // At 25 frames per second, a frame is 40 ms; below 0 is 0.
        entries.push_back(std::to_string(std::max(0L, std::stol(m[1])) * 40) + " " +
                          std::to_string(std::stol(m[2]) * 40) + " " + text);
    }
    return entries;
}

// The cues of an SRT file, as "start end text", times in ms.
std::vector<std::string> Cues(const std::string& srt) {
    std::vector<std::string> cues;
    std::regex cue(R"((\d+):(\d\d):(\d\d),(\d{3}) --> (\d+):(\d\d):(\d\d),(\d{3})\n((?:[^\n]+\n)*)\n)");
    for (std::sregex_iterator i(srt.begin(), srt.end(), cue), end; i != end; ++i) {
        const std::smatch& m = *i;
        auto ms = [&](int k) {
            return ((std::stol(m[k]) * 60 + std::stol(m[k + 1])) * 60 + std::stol(m[k + 2])) * 1000 +
                   std::stol(m[k + 3]);
        };
        std::string text = m[9];
        text.pop_back();
        if (text == " ") text.clear();
        cues.push_back(std::to_string(ms(1)) + " " + std::to_string(ms(5)) + " " + text);
    }
    return cues;
}

TEST(Export, SrtCuesAreTheFrameFilesLineEntries) {
    const struct {
        const char* lyrics;
        const char* clicks;
        size_t lines;
        const char* untimed;
    } cases[] = {
        {kExampleLyrics, kExampleClicks, 2, ""},
        {"&a &b\n\n&c\n", "200 220\n225 230\n400 410\n", 3, ""},
        // The clicks run out at "&e": its line shows nothing.
        {"&a &b\n&c &d\n&e\n", "10 20\n30 40\n50 60\n", 3, "2"},
        {"&a\n", "10 20\n50 60\n70 80\n", 1, ""},
        {"Title\n&a|&b &c\n&d\n", "200 220\n225 230\n700 720\n900 950\n", 3, "0"},
        {"&a &b\n", "10 20\n30 40", 1, ""},  // a last record without a line break
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lyrics);
        Exported frames = Export(c.lyrics, c.clicks, SubtitleFormat::kFrames);
        Exported srt = Export(c.lyrics, c.clicks, SubtitleFormat::kSrt);
        std::vector<std::string> cues = Cues(srt.output);
        // The title waits for the next line, and fills the time before it.
        if (c.untimed[0] == '0' && !cues.empty() && cues[0] == "0 8000 Title") cues.erase(cues.begin());
        EXPECT_EQ(cues, LineEntries(frames.output, c.lines, c.untimed));
        EXPECT_EQ(srt.messages, frames.messages);
    }
}

// A 3-minute song at 30000/1001 frames per second: the last syllable starts
// where its frame is, within one unit of each format, however many {\k}
// durations come before it.
TEST(Export, NoDriftAtNtscRate) {
    std::string lyrics, clicks;
    int frame = 30;
    for (int line = 0; line < 60; ++line) {
        for (int s = 0; s < 6; ++s) {
            lyrics += "&la";
            clicks += std::to_string(frame) + " " + std::to_string(frame + 11) + "\n";
            frame += 14 + (line * 7 + s * 3) % 5;  // uneven syllables
        }
        lyrics += "\n";
        frame += 23;
    }
    const int lastPress = frame - 23 - (14 + (59 * 7 + 5 * 3) % 5);
    ASSERT_GT(lastPress, 3 * 60 * 30);  // past 3 minutes
    const double seconds = lastPress * 1001.0 / 30000.0;

    Exported ass = Export(lyrics, clicks, SubtitleFormat::kAss, 0, 30000, 1001);
    std::string last = Dialogues(ass.output);
    last = last.substr(last.rfind("Dialogue: "));
    int h = 0, m = 0, sec = 0, cs = 0;
    ASSERT_EQ(std::sscanf(last.c_str(), "Dialogue: 0,%d:%d:%d.%d", &h, &m, &sec, &cs), 4);
    long time = ((h * 60L + m) * 60 + sec) * 100 + cs;
    std::regex tag(R"(\{\\kf?(\d+)\})");
    std::vector<long> durations;
    for (std::sregex_iterator i(last.begin(), last.end(), tag), end; i != end; ++i)
        durations.push_back(std::stol((*i)[1]));
    // Every duration but the last syllable's own.
    for (size_t i = 0; i + 1 < durations.size(); ++i) time += durations[i];
    EXPECT_LE(std::fabs(time - seconds * 100), 1.0) << last;

    Exported lrc = Export(lyrics, clicks, SubtitleFormat::kLrc, 0, 30000, 1001);
    size_t at = lrc.output.rfind("<", lrc.output.rfind("la"));
    ASSERT_EQ(std::sscanf(lrc.output.c_str() + at, "<%d:%d.%d>", &m, &sec, &cs), 3);
    EXPECT_LE(std::fabs((m * 60 + sec) * 100 + cs - seconds * 100), 1.0);
}

// Lyrics saved as UTF-8 or UTF-16 keep, in the exports, the characters that
// cp1252 cannot hold (the frame file has '?' for them, as always), also
// across the pieces of a long line and after a lone CR.
TEST(Export, CharactersBeyondCp1252AsTyped) {
    const std::string omega = "\xCE\xA9", smile = "\xF0\x9F\x98\x80", oe = "\xC5\x92";
    const std::string utf8 = "&" + omega + "m&\xC3\xA9" + smile + "\r\n&" + oe + "u\rvre\r\n";
    // The same text as UTF-16 LE with its mark.
    std::string utf16 = "\xFF\xFE";
    for (uint16_t unit : {u'&', u'\u03A9', u'm', u'&', u'\u00E9', u'\xD83D', u'\xDE00', u'\r', u'\n', u'&',
                          u'\u0152', u'u', u'\r', u'v', u'r', u'e', u'\r', u'\n'}) {
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    const std::string clicks = "10 20\r\n30 40\r\n50 60\r\n";
    const std::string expected = "1\n00:00:00,000 --> 00:00:01,640\n" + omega + "m\xC3\xA9" + smile +
                                 "\n\n2\n00:00:01,640 --> 00:00:03,600\n" + oe + "u vre\n\n";
    for (const std::string& lyrics : {utf8, utf16}) {
        SCOPED_TRACE(lyrics.size());
        EXPECT_EQ(ExportBytes(lyrics, clicks, SubtitleFormat::kSrt).output, expected);
        EXPECT_EQ(ExportBytes(lyrics, clicks, SubtitleFormat::kFrames).output.substr(0, 16),
                  "{0}{41}?m\xE9?\n{41}");
    }
    // A long line is read in pieces of 1023 characters, here 2 bytes each.
    std::string longLine = "&";
    for (int i = 0; i < 1100; ++i) longLine += omega;
    Exported e = ExportBytes(longLine + "\n", "10 20\n", SubtitleFormat::kSrt);
    std::string first, second;
    for (int i = 0; i < 1022; ++i) first += omega;
    for (int i = 0; i < 78; ++i) second += omega;
    // The second piece has no syllable, so no time of its own: it follows
    // the first, for as long as a last untimed line stays.
    EXPECT_EQ(e.output, "1\n00:00:00,000 --> 00:00:02,000\n" + first +
                            "\n\n2\n00:00:02,000 --> 00:00:07,000\n" + second + "\n\n");
}

// The program's own click log is opened for adding clicks, so no encoding is
// told for it: a byte-order mark that an editor put there is still no part
// of the first press, in the frame file as in the exports.
TEST(Export, ClickLogWithUtf8MarkInTheProgram) {
    const std::string mark = "\xEF\xBB\xBF";
    for (SubtitleFormat format : {SubtitleFormat::kFrames, SubtitleFormat::kSrt}) {
        Exported plain = Export(kExampleLyrics, kExampleClicks, format);
        Exported marked = ExportBytes(Disk(kExampleLyrics), mark + Disk(kExampleClicks), format);
        EXPECT_TRUE(marked.written);
        EXPECT_EQ(marked.output, plain.output);
        EXPECT_EQ(marked.messages, "");
    }
}

TEST(Export, FormatByName) {
    const struct {
        const char* path;
        SubtitleFormat format;
    } cases[] = {
        {"song.ass", SubtitleFormat::kAss},
        {"C:\\Karaok\xE9\\SONG.ASS", SubtitleFormat::kAss},
        {"/tmp/a.Srt", SubtitleFormat::kSrt},
        {"Z:\\x\\chanson.lrc", SubtitleFormat::kLrc},
        {"Zarbel.out", SubtitleFormat::kFrames},
        {"song.ass.bak", SubtitleFormat::kFrames},
        {"C:\\films.ass\\song", SubtitleFormat::kFrames},
        {"/srv/x.srt/song", SubtitleFormat::kFrames},
        {".ass", SubtitleFormat::kFrames},  // a name without extension
        {"song.", SubtitleFormat::kFrames},
        {"song", SubtitleFormat::kFrames},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatOfPath(c.path), c.format) << c.path;
    // Windows drops the dots and spaces that end a name before it opens it,
    // so the format is that of the name it opens.
    const struct {
        const char* path;
        PathStyle style;
        SubtitleFormat format;
    } trimmed[] = {
        {"a.srt.", PathStyle::kWindows, SubtitleFormat::kSrt},
        {"b.ass ", PathStyle::kWindows, SubtitleFormat::kAss},
        {"C:\\k\\c.LRC . .", PathStyle::kWindows, SubtitleFormat::kLrc},
        {"a.srt.", PathStyle::kPosix, SubtitleFormat::kFrames},
        {"b.ass ", PathStyle::kPosix, SubtitleFormat::kFrames},
        {".ass.", PathStyle::kWindows, SubtitleFormat::kFrames},
        {"song. ", PathStyle::kWindows, SubtitleFormat::kFrames},
    };
    for (const auto& c : trimmed)
        EXPECT_EQ(FormatOfPathIn(c.path, c.style), c.format) << "[" << c.path << "]";
    SubtitleFormat f = SubtitleFormat::kFrames;
    EXPECT_TRUE(ParseFormatName("lrc", &f));
    EXPECT_EQ(f, SubtitleFormat::kLrc);
    // In any case, as the extension is read.
    EXPECT_TRUE(ParseFormatName("ASS", &f));
    EXPECT_EQ(f, SubtitleFormat::kAss);
    EXPECT_FALSE(ParseFormatName("as", &f));
    EXPECT_FALSE(ParseFormatName("asss", &f));
    EXPECT_FALSE(ParseFormatName("", &f));
}

TEST(Export, TimedFormatWithoutRateWritesNothing) {
    std::string dir = ResetTestFrontEnd();
    WriteFileBytes(dir + "song.txt", Disk(kExampleLyrics));
    WriteFileBytes(dir + "song.frm", Disk(kExampleClicks));
    WriteFileBytes(dir + "song.ass", "kept");
    app.lyrics = OpenTextStream((dir + "song.txt").c_str(), "r");
    app.clickLog = OpenTextStream((dir + "song.frm").c_str(), "r");
    std::snprintf(app.subtitlePath, sizeof app.subtitlePath, "%ssong.ass", dir.c_str());
    EXPECT_FALSE(GenerateSubtitles(kOwner));
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextNoFrameRate);
    EXPECT_EQ(frontEnd.messages[0].owner, kOwner);
    EXPECT_EQ(ReadFileBytes(dir + "song.ass"), "kept");
    // With the rate the name asks for ASS.
    app.video = {25, 1, 0, 0};
    EXPECT_TRUE(GenerateSubtitles(kOwner));
    std::string ass = ReadFileBytes(dir + "song.ass");
    EXPECT_EQ(ass.find("PlayResX"), std::string::npos);                  // size unknown: none
    EXPECT_NE(ass.find("Style: Karaoke,Arial,20,"), std::string::npos);  // a 288-line canvas
}

TEST(TimeBase, Rates) {
    const struct {
        const char* text;
        uint32_t rate, scale;  // 0/0: refused
    } cases[] = {
        {"25", 25, 1},
        {"29.97", 2997, 100},
        {"30000/1001", 30000, 1001},
        {"60000/2002", 30000, 1001},
        {"23.976", 2997, 125},
        {"0.01", 1, 100},
        {"10000", 10000, 1},
        {"0", 0, 0},
        {"-25", 0, 0},
        {"+25", 0, 0},
        {"25fps", 0, 0},
        {"25 ", 0, 0},
        {"", 0, 0},
        {"1/0", 0, 0},
        {"0/1", 0, 0},
        {"1e3", 0, 0},
        {"10001", 0, 0},
        {"0.009", 0, 0},
        {"25.", 0, 0},
        {".5", 0, 0},
        {"1.1234567", 0, 0},
        {"99999999999", 0, 0},
        {"30000/", 0, 0},
        {"/1001", 0, 0},
    };
    for (const auto& c : cases) {
        VideoTiming video = {0, 0, 0, 0};
        EXPECT_EQ(ParseFrameRate(c.text, &video), c.rate != 0) << c.text;
        EXPECT_EQ(video.rate, c.rate) << c.text;
        EXPECT_EQ(video.scale, c.scale) << c.text;
    }
}

TEST(TimeBase, FrameTimes) {
    const struct {
        uint32_t rate, scale;
        int64_t units;
        int32_t frame;
        int64_t time;
    } cases[] = {
        {25, 1, 100, 135, 540},
        {25, 1, 1000, -3, 0},                          // below 0 is 0
        {30000, 1001, 100, 1, 3},                      // 3.34 cs
        {30000, 1001, 100, 5394, 17998},               // 179.98 s
        {30000, 1001, 1000, 2147483647, 71654371022},  // no overflow at the last frame
        {2997, 100, 1000, 2997, 100000},
        {8, 1, 100, 1, 13},                         // 12.5 cs: halves go up
        {1, 100, 100, 2147483647, 21474836470000},  // 0.01 frame per second
    };
    for (const auto& c : cases) {
        TimeBase base = MakeTimeBase({c.rate, c.scale, 0, 0}, c.units);
        EXPECT_EQ(FrameTime(base, c.frame), c.time) << c.rate << "/" << c.scale << " " << c.frame;
    }
}

}  // namespace
