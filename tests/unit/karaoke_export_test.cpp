// The exports in the singer's layout and the new formats, through AppState
// as the program writes them: the ASS events' times at 25 and 30000/1001,
// WebVTT, UltraStar (whose beats give every frame back) and LRC texts of the
// worked example, duets, translations, and the LRC rows that used to hide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "formats/export_writers.h"
#include "tests/unit/export_fixture.h"

namespace {

// Gives a fresh copy of the defaults, whose layout is the singer's one; a test that changes a
// setting alters only its own copy.
ExportSettings Singer() { return DefaultExportSettings(); }

// Picks the lines that begin with the prefix, in file order. Because rfind is given position 0 it
// can match only there, so a prefix found later in a line does not count.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
}

// At 25 fps a frame is 4 cs, so "Le" from frame 60 to 74 fills for 56 cs, and the 9 frames without
// a press between "bril" and "le" become \k36. At 30000/1001 a fill is the difference of two
// rounded times, not a rounded duration: "leil" runs from frame 91 (3.036 s, 304 cs) to 120 (400
// cs), which is 96, where 29 frames rounded alone would give 97. That way the rounding errors do
// not add up along a line.
TEST(SingerAss, EventTimesAtTwoRates) {
    // The worked example: line 1 sung from frame 60 to 120, line 2 from 235
    // to 360.  Each line shows 2 s before its first syllable (or at 0) and
    // stays 1 s after its last; the \k before the first fill is the lead.
    const struct {
        // Frames per second are rate / scale; the two strings are the complete events, compared
        // byte for byte.
        uint32_t rate, scale;
        const char* first;
        const char* second;
    } cases[] = {
        {25, 1,
         "Dialogue: 0,0:00:00.40,0:00:05.80,Karaoke,,0,0,0,,{\\an2\\pos(160,177)\\fad(200,300)}{\\k200}{\\kf56}Le "
         "{\\kf68}so{\\kf116}leil",
         "Dialogue: 0,0:00:07.40,0:00:15.40,Karaoke,,0,0,0,,{\\an2\\pos(160,230)\\fad(200,300)}{\\k200}{\\kf60}bril"
         "{\\k36}{\\kf84}le{\\k60}\\N{\\kf40}sur {\\kf64}la {\\kf156}mer"},
        // 60 frames of 1001/30000 s are 2.002 s: 200 cs, shown from 0; the
        // last syllable ends at frame 120, 4.004 s; line 2 from 7.84 s
        // (frame 235) to 12.01 s (frame 360).
        {30000, 1001,
         "Dialogue: 0,0:00:00.00,0:00:05.00,Karaoke,,0,0,0,,{\\an2\\pos(160,177)\\fad(200,300)}{\\k200}{\\kf47}Le "
         "{\\kf57}so{\\kf96}leil",
         "Dialogue: 0,0:00:05.84,0:00:13.01,Karaoke,,0,0,0,,{\\an2\\pos(160,230)\\fad(200,300)}{\\k200}{\\kf50}bril"
         "{\\k30}{\\kf70}le{\\k50}\\N{\\kf34}sur {\\kf53}la {\\kf130}mer"},
    };
    const ExportSettings settings = Singer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        Exported e = Export(kExampleLyrics, kExampleClicks, SubtitleFormat::kAss, 0, c.rate, c.scale, &settings);
        ASSERT_TRUE(e.written);
        std::vector<std::string> events = Lines(e.output, "Dialogue: ");
        // The count has to be asserted, not just expected, since the next two checks index into
        // the vector.
        ASSERT_EQ(events.size(), 2u) << e.output;
        EXPECT_EQ(events[0], c.first);
        EXPECT_EQ(events[1], c.second);
        // Both rows on the video's own canvas, a style for each singer.
        EXPECT_NE(e.output.find("PlayResX: 320\nPlayResY: 240\n"), std::string::npos);
        // The comma closes the style's name; without it "Style: Karaoke" would also be found in
        // Karaoke2 and Karaoke12.
        for (const char* style : {"Style: Karaoke,", "Style: Karaoke2,", "Style: Karaoke12,", "Style: Translation,"})
            EXPECT_NE(e.output.find(style), std::string::npos) << style;
    }
}

TEST(SingerAss, CountInAndInstrumentalCue) {
    // Sung from 12 s (frame 300 at 25 fps): the instrumental cue from the
    // start to 9 s, then three dots, one a second, out at 12 s.
    const ExportSettings settings = Singer();
    // "a" is pressed at frame 300, 12 s in, and "b" is released at frame 330, 13.2 s in.
    Exported e = Export("&a &b\n", "300 310\n320 330\n", SubtitleFormat::kAss, 0, 25, 1, &settings);
    // Events in the order of their starts, the line among the cues.
    std::vector<std::string> events = Lines(e.output, "Dialogue: ");
    // One instrumental cue, three count-in cues and the line itself.
    ASSERT_EQ(events.size(), 5u) << e.output;
    // The 46 characters are the whole event up to its text: layer, times, style, an empty name,
    // three margins and an empty effect.
    EXPECT_EQ(events[0].substr(0, 46), "Dialogue: 0,0:00:00.00,0:00:09.00,Cue,,0,0,0,,");
    EXPECT_NE(events[0].find("\xE2\x99\xAA"), std::string::npos);  // the note
    // Index 3 is left out because the line sits there: it shows from 12 - 2 = 10 s, the same
    // moment as the two-dot cue, and comes after that cue.
    const struct {
        size_t event;
        const char* times;
        size_t dots;
    } counts[] = {{1, "0:00:09.00,0:00:10.00", 3}, {2, "0:00:10.00,0:00:11.00", 2}, {4, "0:00:11.00,0:00:12.00", 1}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.event);
        // Skips the 12 characters of "Dialogue: 0," and takes two times of 10 characters, the
        // comma between them and ",Cue", 25 in all.
        EXPECT_EQ(events[c.event].substr(12, 25), std::string(c.times) + ",Cue");
        size_t dots = 0;
        // Counts the dots by their UTF-8 form, three bytes each, which is why the search moves on
        // by 3 after a match.
        for (size_t at = 0; (at = events[c.event].find("\xE2\x97\x8F", at)) != std::string::npos; at += 3) ++dots;
        EXPECT_EQ(dots, c.dots);
    }
    // The line hides at 13.2 + 1 = 14.2 s. The 30 characters are the two times with their comma
    // (21) and ",Karaoke," (9).
    EXPECT_EQ(events[3].substr(12, 30), "0:00:10.00,0:00:14.20,Karaoke,");
}

// With the layout set to single, passing settings must change no byte compared with an export that
// is given none. The single style shows that the duet and translation styles belong to the
// singer's layout.
TEST(SingerAss, SingleLayoutIsTheEarlierFile) {
    ExportSettings single = Singer();
    single.layout = ExportLayout::kSingle;
    Exported laid = Export(kExampleLyrics, kExampleClicks, SubtitleFormat::kAss, 0, 25, 1, &single);
    Exported plain = Export(kExampleLyrics, kExampleClicks, SubtitleFormat::kAss);
    EXPECT_EQ(laid.bytes, plain.bytes);
    EXPECT_EQ(Lines(laid.output, "Style: ").size(), 1u);
}

// The cues show for the same spans as the ASS events. Inside them only the starts of syllables are
// stamped: "bril" is released at 10.00 s, yet the next stamp is 10.360, the press of "le" (frame
// 259). A negative line number counts up from the bottom of the picture, so -4 is the upper row
// and -1 the lower. A blank line ends a cue.
const char* const kExampleVtt =
    "00:00:00.400 --> 00:00:05.800 line:-4\n"
    "<00:00:02.400><c.p1>Le </c><00:00:02.960><c.p1>so</c><00:00:03.640><c.p1>leil</c>\n"
    "\n"
    "00:00:07.400 --> 00:00:15.400 line:-1\n"
    "<00:00:09.400><c.p1>bril</c><00:00:10.360><c.p1>le</c>\n"
    "<00:00:11.800><c.p1>sur </c><00:00:12.200><c.p1>la </c><00:00:12.840><c.p1>mer</c>\n"
    "\n";

// Checks the fixed start, two of the colour rules and then the cues at the very end, so other
// style rules can change without touching this test.
TEST(WebVtt, WorkedExample) {
    const ExportSettings settings = Singer();
    Exported e = Export(kExampleLyrics, kExampleClicks, SubtitleFormat::kWebVtt, 0, 25, 1, &settings);
    ASSERT_TRUE(e.written);
    EXPECT_EQ(e.bytes.find('\r'), std::string::npos);  // LF line ends
    EXPECT_EQ(e.bytes.substr(0, 14), "WEBVTT\n\nSTYLE\n");
    EXPECT_NE(e.bytes.find("::cue(.p1:past) { color: #FF0000; }\n"), std::string::npos);
    EXPECT_NE(e.bytes.find("::cue(.p1:future) { color: #FFFFFF; }\n"), std::string::npos);
    // Guards the subtraction below: on a shorter file the unsigned result would wrap and substr
    // would throw.
    ASSERT_GE(e.bytes.size(), std::string(kExampleVtt).size());
    EXPECT_EQ(e.bytes.substr(e.bytes.size() - std::string(kExampleVtt).size()), kExampleVtt);
}

// Unescaped, the second syllable would be read by a player as a timestamp inside the cue and
// vanish from the text. The leading '&' of each syllable is the lyrics' own mark and is dropped,
// while the space after "<b>" stays with its syllable.
TEST(WebVtt, MarkupInTheLyricsStaysText) {
    const ExportSettings settings = Singer();
    Exported e = Export("&a<b> &<00:00:01.000>\n", "10 20\n30 40\n", SubtitleFormat::kWebVtt, 0, 25, 1, &settings);
    EXPECT_NE(e.bytes.find("<c.p1>a&lt;b&gt; </c>"), std::string::npos) << e.bytes;
    EXPECT_NE(e.bytes.find("<c.p1>&lt;00:00:01.000&gt;</c>"), std::string::npos) << e.bytes;
}

// A note is its start beat, its length in beats, a pitch and the text. At BPM 375 a beat lasts 15
// / 375 = 0.04 s, one frame at 25 fps, so the beats here are frame numbers: "Le" is pressed at 60
// and released at 60 + 14 = 74. The "-" lines carry the last release of the row before, and there
// is none after the last row, only the closing E.
const char* const kExampleUltraStar =
    "#TITLE:song\n#ARTIST:Inconnu\n#ENCODING:UTF8\n#BPM:375\n#GAP:0\n"
    "F 60 14 0 Le \nF 74 17 0 so\nF 91 29 0 leil\n- 120\n"
    "F 235 15 0 bril\nF 259 21 0 le\n- 280\n"
    "F 295 10 0 sur \nF 305 16 0 la \nF 321 39 0 mer\nE\n";

TEST(UltraStar, WorkedExample) {
    const ExportSettings settings = Singer();
    Exported e = Export(kExampleLyrics, kExampleClicks, SubtitleFormat::kUltraStar, 0, 25, 1, &settings);
    ASSERT_TRUE(e.written);
    // The whole file is compared, so a new header line or a changed order of headers has to be
    // made in the constant too.
    EXPECT_EQ(e.bytes, kExampleUltraStar);
}

// A game's reading of the notes: beat b starts GAP ms + b * 15 / BPM s in.
struct ReadNote {
    // Both in beats; the end of a note is start + length.
    long start, length;
};
// Writes *bpm only if a #BPM line is met, so the caller must set it beforehand to a value it can
// recognise.
std::vector<ReadNote> ReadNotes(const std::string& text, double* bpm) {
    std::vector<ReadNote> notes;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("#BPM:", 0) == 0) *bpm = std::stod(line.substr(5));
        long start = 0, length = 0;
        // Headers, "-" breaks and the final E do not begin with F and two numbers, so sscanf
        // returns less than 2 for them and they are passed over.
        if (std::sscanf(line.c_str(), "F %ld %ld", &start, &length) == 2) notes.push_back({start, length});
    }
    return notes;
}

// Goes from frames to beats and back as a game would. The BPM needs its decimals for this: the
// last press is at frame 100 + 39 * 24997 = 974983, and at 30000/1001 a BPM cut to 449.55 is about
// one part in a million too small, which would put that press 0.97 of a frame late, so that it
// rounds to 974984.
TEST(UltraStar, BeatsGiveBackEveryFrame) {
    // Syllables far into a long video, where a rounded beat would slip.
    std::string lyrics, clicks;
    // The press and release frames that went into the clicks, kept as the answer to compare with.
    std::vector<std::pair<long, long>> spans;
    for (long i = 0; i < 40; ++i) {
        long press = 100 + i * 24997;  // up to about 13 hours at 25 fps
        lyrics += "&la\n";
        clicks += std::to_string(press) + " " + std::to_string(press + 13) + "\n";
        spans.push_back({press, press + 13});
    }
    // Whole and fractional rates, from 12 to nearly 60 frames a second.
    const struct {
        uint32_t rate, scale;
    } rates[] = {{25, 1}, {30000, 1001}, {24000, 1001}, {2997, 100}, {60000, 1001}, {50, 1}, {12, 1}};
    const ExportSettings settings = Singer();
    for (const auto& r : rates) {
        SCOPED_TRACE(std::to_string(r.rate) + "/" + std::to_string(r.scale));
        Exported e = Export(lyrics, clicks, SubtitleFormat::kUltraStar, 0, r.rate, r.scale, &settings);
        double bpm = 0;
        std::vector<ReadNote> notes = ReadNotes(e.bytes, &bpm);
        // Both loops below share one index, so a lost or extra note must stop the test here.
        ASSERT_EQ(notes.size(), spans.size());
        // Still 0 if the file has no #BPM line, and the times below divide by it.
        ASSERT_GT(bpm, 0);
        for (size_t i = 0; i < notes.size(); ++i) {
            double startSeconds = notes[i].start * 15.0 / bpm;
            // The end is worked out from start + length, so an error in either number shows up
            // here.
            double endSeconds = (notes[i].start + notes[i].length) * 15.0 / bpm;
            EXPECT_EQ(std::lround(startSeconds * r.rate / r.scale), spans[i].first);
            EXPECT_EQ(std::lround(endSeconds * r.rate / r.scale), spans[i].second);
        }
    }
}

// The BPM is 15 * rate / scale, which makes one beat one frame: 25 * 15 = 375 and 29.97 * 15 =
// 449.55. A value that does not end is written to ten decimals, as 449.5504495504 for 30000/1001,
// and an exact one carries no trailing zeros.
TEST(UltraStar, BpmAsWritten) {
    const struct {
        uint32_t rate, scale;
        const char* bpm;
    } cases[] = {{25, 1, "375"}, {30000, 1001, "449.5504495504"}, {2997, 100, "449.55"}, {24, 1, "360"}};
    for (const auto& c : cases) EXPECT_EQ(UltraStarBpm({c.rate, c.scale, 0, 0}), c.bpm);
}

TEST(Lrc, WorkedExampleWithNames) {
    ExportSettings settings = Singer();
    std::string why;
    ASSERT_TRUE(SetExportSetting(&settings, "title", "Le soleil", &why));
    ASSERT_TRUE(SetExportSetting(&settings, "artist", "Z\xC3\xA9lie", &why));
    Exported e = Export(kExampleLyrics, kExampleClicks, SubtitleFormat::kLrc, 0, 25, 1, &settings);
    EXPECT_EQ(e.bytes,
              "[ti:Le soleil]\n[ar:Z\xC3\xA9lie]\n"
              "[00:02.40]<00:02.40>Le <00:02.96>so<00:03.64>leil<00:04.80>\n"
              "[00:05.40]\n"
              "[00:09.40]<00:09.40>bril<00:10.36>le<00:11.20>\n"
              "[00:11.80]<00:11.80>sur <00:12.20>la <00:12.84>mer<00:14.40>\n"
              "[00:15.60]\n");
}

// In the case that goes back, "c" is pressed at frame 25 (1.00 s) after "b" at 30 (1.20 s), so
// both its times are held at 1.20. The clearing time still follows its real release: 28 + 30 =
// frame 58, 2.32 s. In the last case the three bytes before '[' are U+2060, a word joiner with no
// width, which keeps the bracket from opening the row as a tag would.
TEST(Lrc, RowsThatUsedToHide) {
    // At 25 fps: a from 0.40 s to 0.80 s, b from 1.20 s to 1.60 s.
    const struct {
        // The name goes into the trace and tells which rule the case holds.
        const char* name;
        const char* lyrics;
        const char* clicks;
        const char* expected;
    } cases[] = {
        {"a trailing '|' makes no row", "&a &b|\n", "10 20\n30 40\n",
         "[00:00.40]<00:00.40>a <00:01.20>b<00:01.60>\n[00:02.80]\n"},
        {"a text-only part shows from the end of the row before", "&a|Refrain|&b\n", "10 20\n30 40\n",
         "[00:00.40]<00:00.40>a<00:00.80>\n[00:00.80]Refrain\n[00:01.20]<00:01.20>b<00:01.60>\n[00:02.80]\n"},
        {"a text-only first row at the line's start", "Refrain|&a\n", "10 20\n",
         "[00:00.00]Refrain\n[00:00.40]<00:00.40>a<00:00.80>\n[00:02.00]\n"},
        {"presses that go back: word times never do", "&a &b &c\n", "10 20\n30 40\n25 28\n",
         "[00:00.40]<00:00.40>a <00:01.20>b <00:01.20>c<00:01.20>\n[00:02.32]\n"},
        {"a row starting with '[' is no time tag", "[x] &a\n", "10 20\n",
         "[00:00.40]\xE2\x81\xA0[x] <00:00.40>a<00:00.80>\n[00:02.00]\n"},
    };
    const ExportSettings settings = Singer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exported e = Export(c.lyrics, c.clicks, SubtitleFormat::kLrc, 0, 25, 1, &settings);
        EXPECT_EQ(e.bytes, c.expected);
    }
}

// The same eight syllables as the worked example, so its clicks fit unchanged. The part after the
// '|' is a line of its own here, since a prefix counts only at the start of a line.
const char* const kDuetLyrics = "&Le &so&leil\n@2 &bril&le\n@12 &sur &la &mer\n";

TEST(Duet, SingersColoursInEveryLaidOutFormat) {
    const ExportSettings settings = Singer();
    Exported ass = Export(kDuetLyrics, kExampleClicks, SubtitleFormat::kAss, 0, 25, 1, &settings);
    std::vector<std::string> events = Lines(ass.output, "Dialogue: ");
    // Three events where the worked example has two, because "sur la mer" is now a separate line.
    ASSERT_EQ(events.size(), 3u) << ass.output;
    EXPECT_NE(events[0].find(",Karaoke,,"), std::string::npos);
    EXPECT_NE(events[1].find(",Karaoke2,,"), std::string::npos);
    EXPECT_NE(events[2].find(",Karaoke12,,"), std::string::npos);
    EXPECT_EQ(ass.output.find("@"), std::string::npos);  // the prefix is not shown
    // ASS writes colours as alpha, blue, green, red: &H00FF641E is the same colour as the #1E64FF
    // that the WebVTT check below looks for.
    EXPECT_NE(ass.output.find("Style: Karaoke2,Arial,17,&H00FF641E,&H00FFE8A0,"), std::string::npos);

    Exported vtt = Export(kDuetLyrics, kExampleClicks, SubtitleFormat::kWebVtt, 0, 25, 1, &settings);
    EXPECT_NE(vtt.bytes.find("<c.p2>bril</c>"), std::string::npos) << vtt.bytes;
    EXPECT_NE(vtt.bytes.find("<c.p12>sur </c>"), std::string::npos) << vtt.bytes;
    EXPECT_NE(vtt.bytes.find("::cue(.p2:past) { color: #1E64FF; }"), std::string::npos);

    Exported us = Export(kDuetLyrics, kExampleClicks, SubtitleFormat::kUltraStar, 0, 25, 1, &settings);
    // P1 has to come first in the file, as the cut below takes everything between the two marks as
    // the first singer's part.
    size_t p1 = us.bytes.find("P1\n"), p2 = us.bytes.find("P2\n");
    ASSERT_NE(p1, std::string::npos);
    ASSERT_NE(p2, std::string::npos);
    std::string first = us.bytes.substr(p1, p2 - p1), second = us.bytes.substr(p2);
    // The line for both singers is written out in full in each part. A singer's part leaves out
    // the other's lines altogether, and the E that ends the file follows only the second part.
    EXPECT_EQ(first, "P1\nF 60 14 0 Le \nF 74 17 0 so\nF 91 29 0 leil\n- 120\n"
                     "F 295 10 0 sur \nF 305 16 0 la \nF 321 39 0 mer\n");
    EXPECT_EQ(second, "P2\nF 235 15 0 bril\nF 259 21 0 le\n- 280\n"
                      "F 295 10 0 sur \nF 305 16 0 la \nF 321 39 0 mer\nE\n");
}

// No settings are passed, so this covers the path outside the singer's layout.
TEST(Duet, NoExportShowsThePrefix) {
    for (SubtitleFormat format : {SubtitleFormat::kSrt, SubtitleFormat::kLrc, SubtitleFormat::kAss}) {
        SCOPED_TRACE(static_cast<int>(format));
        Exported e = Export(kDuetLyrics, kExampleClicks, format);  // the single layout too
        // Makes sure there are lyrics in the output; an empty file would pass the check for '@'
        // below.
        EXPECT_NE(e.output.find("bril"), std::string::npos);
        EXPECT_EQ(e.output.find("@"), std::string::npos) << e.output;
    }
}

// Exports the lyrics again with each '@' turned into "x", then turns the letters back in the
// result. If the two files agree, the prefix had no effect on times, rows or text.
TEST(Duet, TheFrameFileShowsThePrefixAsText) {
    // The frame file knows nothing of singers: "@2 " is three bytes of text,
    // as the same three bytes of any other text would be.
    Exported duet = Export(kDuetLyrics, kExampleClicks, SubtitleFormat::kFrames);
    std::string plain = kDuetLyrics;
    // One byte for one byte, so the text keeps its length and nothing but the character differs.
    for (const char* prefix : {"@12", "@2"}) plain.replace(plain.find(prefix), 1, "x");
    Exported other = Export(plain, kExampleClicks, SubtitleFormat::kFrames);
    std::string expected = other.output;
    // If the mark were missing from the output, find would give npos and replace would throw,
    // which fails the test.
    expected.replace(expected.find("x2 "), 1, "@");
    expected.replace(expected.find("x12 "), 1, "@");
    EXPECT_EQ(duet.output, expected);
    EXPECT_NE(duet.output.find("}@2 brille\n"), std::string::npos) << duet.output;
}

TEST(Translation, UnderItsLineForItsWholeDisplay) {
    // Beside the scratch folders, which each export makes anew.
    std::string dir = ResetTestFrontEnd();
    const std::string path = testing::TempDir() + "zarbel_translation.txt";
    // A byte order mark and CR LF line ends, neither of which may reach the shown text; the exact
    // comparison with "The sun" below would catch both.
    WriteFileBytes(path, "\xEF\xBB\xBFThe sun\r\nShines on the <sea> & sky\r\n");
    ExportSettings settings = Singer();
    // The path lives in a fixed array inside the settings; snprintf keeps to its size and ends it
    // with a NUL.
    std::snprintf(settings.translationPath, sizeof settings.translationPath, "%s", path.c_str());
    Exported ass = Export(kExampleLyrics, kExampleClicks, SubtitleFormat::kAss, 0, 25, 1, &settings);
    std::vector<std::string> events = Lines(ass.output, "Dialogue: ");
    // Each of the two lines is followed by its translation, so the translations are events 1 and
    // 3.
    ASSERT_EQ(events.size(), 4u) << ass.output;
    // Under the upper row's line (its bottom at 240 - 10 - 53 - 13), then
    // at the lower row's bottom, a 24th of the picture above its edge.
    EXPECT_EQ(events[0].rfind("Dialogue: 0,0:00:00.40,0:00:05.80,Karaoke,,0,0,0,,{\\an2\\pos(160,151)\\fad(200,300)}", 0),
              0u);
    // Same times and fades as the line above it, and 13 pixels lower: 151 + 13 = 164.
    EXPECT_EQ(events[1], "Dialogue: 0,0:00:00.40,0:00:05.80,Translation,,0,0,0,,"
                         "{\\an2\\pos(160,164)\\fad(200,300)}The sun");
    EXPECT_EQ(events[3].rfind(
                  "Dialogue: 0,0:00:07.40,0:00:15.40,Translation,,0,0,0,,{\\an2\\pos(160,230)\\fad(200,300)}", 0),
              0u);
    // In a translation '&' is plain text, not a syllable mark, and ASS needs no escape for it or
    // for the angle brackets.
    EXPECT_NE(events[3].find("}Shines on the <sea> & sky"), std::string::npos);
    EXPECT_NE(ass.output.find("Style: Translation,Arial,11,"), std::string::npos);
    EXPECT_EQ(ass.messages, "");

    Exported vtt = Export(kExampleLyrics, kExampleClicks, SubtitleFormat::kWebVtt, 0, 25, 1, &settings);
    // WebVTT puts the translation inside the line's own cue, as a last row without stamps, and
    // escapes its markup characters.
    EXPECT_NE(vtt.bytes.find("leil</c>\n<c.tr>The sun</c>\n\n"), std::string::npos) << vtt.bytes;
    EXPECT_NE(vtt.bytes.find("<c.tr>Shines on the &lt;sea&gt; &amp; sky</c>"), std::string::npos) << vtt.bytes;

    // A translation file that is not there: told, and the export written without.
    std::snprintf(settings.translationPath, sizeof settings.translationPath, "%snone.txt", dir.c_str());
    Exported missing = Export(kExampleLyrics, kExampleClicks, SubtitleFormat::kAss, 0, 25, 1, &settings);
    EXPECT_TRUE(missing.written);
    // Back to the two sung lines, with no empty translation events in between.
    EXPECT_EQ(Lines(missing.output, "Dialogue: ").size(), 2u);
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextTranslationUnreadable);
}

// The case of the letters does not matter. UltraStar needs the double ending and a name before it:
// ".ultrastar.txt" alone or a bare ".ultrastar" falls back to the frame file.
TEST(FormatByName, NewFormats) {
    EXPECT_EQ(FormatOfPath("/x/song.vtt"), SubtitleFormat::kWebVtt);
    EXPECT_EQ(FormatOfPath("/x/song.VTT"), SubtitleFormat::kWebVtt);
    EXPECT_EQ(FormatOfPath("/x/song.ultrastar.txt"), SubtitleFormat::kUltraStar);
    EXPECT_EQ(FormatOfPath("/x/song.UltraStar.TXT"), SubtitleFormat::kUltraStar);
    EXPECT_EQ(FormatOfPath("/x/song.txt"), SubtitleFormat::kFrames);  // as it always was
    EXPECT_EQ(FormatOfPath("/x/.ultrastar.txt"), SubtitleFormat::kFrames);
    EXPECT_EQ(FormatOfPath("/x/song.ultrastar"), SubtitleFormat::kFrames);
    // Starts as a format neither name stands for, so a parser that returned true without writing
    // its result would be caught.
    SubtitleFormat f = SubtitleFormat::kFrames;
    EXPECT_TRUE(ParseFormatName("ultrastar", &f));
    EXPECT_EQ(f, SubtitleFormat::kUltraStar);
    EXPECT_TRUE(ParseFormatName("vtt", &f));
    EXPECT_EQ(f, SubtitleFormat::kWebVtt);
}

}  // namespace

namespace {

// The offset moves every press and release once, in the beats as in the
// frame file; a press moved below 0 is at beat 0.
TEST(UltraStar, OffsetMovesTheBeatsOnce) {
    // With +5 the press at 10 goes to beat 15; moved twice it would be at 20. With -15 the first
    // press would be at -5 and is held at 0, while its release goes to 20 - 15 = 5, so the note
    // shrinks from 10 beats to 5. The second note, from 15 to 25, keeps its length.
    const ExportSettings settings = Singer();
    Exported later = Export("&a &b\n", "10 20\n30 40\n", SubtitleFormat::kUltraStar, 5, 25, 1, &settings);
    EXPECT_NE(later.bytes.find("F 15 10 0 a \nF 35 10 0 b\n"), std::string::npos) << later.bytes;
    Exported earlier = Export("&a &b\n", "10 20\n30 40\n", SubtitleFormat::kUltraStar, -15, 25, 1, &settings);
    EXPECT_NE(earlier.bytes.find("F 0 5 0 a \nF 15 10 0 b\n"), std::string::npos) << earlier.bytes;
}

}  // namespace
