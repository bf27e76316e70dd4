// The singer's layout: the plan's times and rows on songs with close lines,
// a 6 s and a 12 s pause, and a late first line; the settings' parser; what
// ffprobe says of a video, read into its timing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/export_settings.h"
#include "formats/karaoke_layout.h"
#include "session/video_probe.h"

namespace {

// A timed line from its first syllable's start to its last one's end, in
// centiseconds; its entry a little wider, as the line pass makes it.
SongLine Line(int64_t first, int64_t last) {
    SongLine line;
    // The entry opens 100 units before the first syllable but never below 0. These margins are
    // plain units, so in a song given in milliseconds they are 100 ms and 50 ms.
    line.start = first > 100 ? first - 100 : 0;
    line.end = last + 50;
    line.first = first;
    line.last = last;
    line.timed = true;
    line.singer = Singer::kFirst;
    line.rows = 1;
    return line;
}

// What the plan should say of one line. The times are absolute, the fades are durations, and a
// fade of 0 means the line disappears at once.
struct Shown {
    int row;
    int64_t show, hide, fadeIn, fadeOut;
};
// What the plan should say of one cue; dots is 0 for an instrumental cue.
struct Cue {
    LaidCue::Kind kind;
    int row;
    int64_t start, end;
    int dots;
};

// In the case with the line too soon after, the third line would show at 610 - 200 = 410, but the
// first is on that row and sung until 480. So the third waits until 480, and the first hides there
// with no hold and no fade. In the 12 s pause the instrumental cue runs from the first line's
// hide, 400, to 1500 - 300 = 1200, where the count-in takes over on the other row.
struct LayoutCase {
    const char* name;
    std::vector<SongLine> song;
    std::vector<Shown> lines;
    std::vector<Cue> cues;
};

// Defaults: lead 2 s, hold 1 s, fades 0.2 s and 0.3 s, a count-in of 3 s
// after 5 s, the instrumental cue from 10 s; times in centiseconds.
const LayoutCase kLayoutCases[] = {
    {"close lines: rows in turn, each 2 s ahead, held 1 s",
     {Line(240, 480), Line(500, 800), Line(820, 1100), Line(1110, 1400)},
     {{0, 40, 580, 20, 30}, {1, 300, 900, 20, 30}, {0, 620, 1200, 20, 30}, {1, 910, 1500, 20, 30}},
     {}},
    {"a line too soon after: the hold gives way to its lead, never to the last syllable",
     {Line(240, 480), Line(490, 600), Line(610, 900)},
     {{0, 40, 480, 20, 0}, {1, 290, 700, 20, 30}, {0, 480, 1000, 20, 30}},
     {}},
    {"a 6 s pause: the next verse from the upper row, a count-in over its last 3 s",
     {Line(100, 300), Line(900, 1200)},
     {{0, 0, 400, 20, 30}, {0, 700, 1300, 20, 30}},
     {{LaidCue::kCountIn, 0, 600, 700, 3}, {LaidCue::kCountIn, 0, 700, 800, 2},
      {LaidCue::kCountIn, 0, 800, 900, 1}}},
    {"a 12 s pause: the instrumental cue until the count-in",
     {Line(100, 300), Line(1500, 1800), Line(1850, 2000)},
     {{0, 0, 400, 20, 30}, {0, 1300, 1900, 20, 30}, {1, 1650, 2100, 20, 30}},
     {{LaidCue::kInstrumental, 1, 400, 1200, 0}, {LaidCue::kCountIn, 0, 1200, 1300, 3},
      {LaidCue::kCountIn, 0, 1300, 1400, 2}, {LaidCue::kCountIn, 0, 1400, 1500, 1}}},
    {"singing starts at 12 s: the cue from the start, then the count-in",
     {Line(1200, 1500)},
     {{0, 1000, 1600, 20, 30}},
     {{LaidCue::kInstrumental, 1, 0, 900, 0}, {LaidCue::kCountIn, 0, 900, 1000, 3},
      {LaidCue::kCountIn, 0, 1000, 1100, 2}, {LaidCue::kCountIn, 0, 1100, 1200, 1}}},
};

// Compares the plans field by field. The nested traces give the case and the index, since the same
// checks run for lines and cues.
TEST(KaraokeLayout, SingerPlans) {
    const ExportSettings settings = DefaultExportSettings();
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        // The last argument is the number of time units in a second: 100 here for centiseconds,
        // 1000 in the next test for milliseconds.
        LayoutPlan plan = PlanLayout(c.song, settings, 100);
        // Asserted so that the loop cannot index past the end of a shorter plan; the cues below
        // need the same.
        ASSERT_EQ(plan.lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(plan.lines[i].row, c.lines[i].row);
            EXPECT_EQ(plan.lines[i].show, c.lines[i].show);
            EXPECT_EQ(plan.lines[i].hide, c.lines[i].hide);
            EXPECT_EQ(plan.lines[i].fadeIn, c.lines[i].fadeIn);
            EXPECT_EQ(plan.lines[i].fadeOut, c.lines[i].fadeOut);
        }
        ASSERT_EQ(plan.cues.size(), c.cues.size());
        for (size_t i = 0; i < c.cues.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(plan.cues[i].kind, c.cues[i].kind);
            EXPECT_EQ(plan.cues[i].row, c.cues[i].row);
            EXPECT_EQ(plan.cues[i].start, c.cues[i].start);
            EXPECT_EQ(plan.cues[i].end, c.cues[i].end);
            EXPECT_EQ(plan.cues[i].dots, c.cues[i].dots);
        }
    }
}

// A lead of 3.5 s puts the first line at 4000 - 3500 = 500 and the second at 18000 - 3500 = 14500.
// The count-in keeps its 3 s whatever the lead, so it starts at 18000 - 3000 = 15000. The first
// line gets none, as its wait of 4 s is under the 5 s that call for one.
TEST(KaraokeLayout, SettingsChangeThePlan) {
    ExportSettings settings = DefaultExportSettings();
    std::string why;
    ASSERT_TRUE(SetExportSetting(&settings, "lead", "3.5", &why));
    ASSERT_TRUE(SetExportSetting(&settings, "hold", "0", &why));
    // Longer than the 12 s between the two lines, which would otherwise bring in an instrumental
    // cue.
    ASSERT_TRUE(SetExportSetting(&settings, "instrumental-gap", "60", &why));
    const std::vector<SongLine> song = {Line(4000, 6000), Line(18000, 20000)};  // in ms
    LayoutPlan plan = PlanLayout(song, settings, 1000);
    EXPECT_EQ(plan.lines[0].show, 500);
    EXPECT_EQ(plan.lines[0].hide, 6000);  // no hold
    EXPECT_EQ(plan.lines[0].fadeOut, 0);  // nothing held to fade
    EXPECT_EQ(plan.lines[1].show, 14500);
    ASSERT_EQ(plan.cues.size(), 3u);  // a count-in only: 12 s of pause is no instrumental now
    EXPECT_EQ(plan.cues[0].kind, LaidCue::kCountIn);
    EXPECT_EQ(plan.cues[0].start, 15000);

    // The single layout ignores the lead and hold set above and shows a line for its entry, 18000
    // - 100 to 20000 + 50, without cues.
    ASSERT_TRUE(SetExportSetting(&settings, "layout", "single", &why));
    plan = PlanLayout(song, settings, 1000);
    EXPECT_EQ(plan.lines[1].show, 17900);  // the entry's own span
    EXPECT_EQ(plan.lines[1].hide, 20050);
    EXPECT_TRUE(plan.cues.empty());
}

// The slot height is one number for the whole plan: a single line split in two rows is enough to
// raise it, even beside a line of one row.
TEST(KaraokeLayout, SplitLinesMakeTallerSlots) {
    SongLine split = Line(100, 200);
    split.rows = 2;
    LayoutPlan plan = PlanLayout({Line(10, 50), split}, DefaultExportSettings(), 100);
    EXPECT_EQ(plan.rowsPerSlot, 2u);
}

// The length takes in the space after the digits, so it is the number of bytes to skip before the
// lyrics. Without that space, with another number or anywhere but at the very start there is no
// prefix: the length is 0 and the singer is the first.
TEST(KaraokeLayout, SingerPrefixes) {
    const struct {
        const char* text;
        size_t length;
        Singer singer;
    } cases[] = {
        {"@1 &la", 3, Singer::kFirst},  {"@2 &la", 3, Singer::kSecond}, {"@12 &la", 4, Singer::kBoth},
        {"@2&la", 0, Singer::kFirst},   {"@3 &la", 0, Singer::kFirst},  {" @2 &la", 0, Singer::kFirst},
        {"&@2 la", 0, Singer::kFirst},  {"@", 0, Singer::kFirst},       {"mail @2 x", 0, Singer::kFirst},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Not the default answer, so the cases without a prefix also prove that the function
        // writes the singer itself.
        Singer singer = Singer::kSecond;
        EXPECT_EQ(SingerPrefixLength(c.text, std::char_traits<char>::length(c.text), &singer), c.length);
        EXPECT_EQ(singer, c.singer);
    }
}

// Seconds go from 0 to 60 with at most three decimals, as they are kept in whole milliseconds. A
// size of 0 is taken although 3 is too small. Colours need six hex digits, with or without '#'. A
// comma in a font name is refused; in an ASS style line it would end the field.
TEST(ExportSettings, ValuesTakenAndRefused) {
    const struct {
        const char* name;
        const char* value;
        bool taken;
    } cases[] = {
        {"layout", "single", true},  {"layout", "Single", false}, {"layout", "", false},
        {"lead", "2", true},         {"lead", "1.5", true},       {"lead", "0.125", true},
        {"lead", "0.1255", false},   {"lead", "-1", false},       {"lead", "61", false},
        {"lead", "1e3", false},      {"lead", ".", false},        {"lead", "2s", false},
        {"hold", "60", true},        {"hold", "99999999999", false},
        {"size", "24", true},        {"size", "0", true},         {"size", "3", false},        {"size", "1001", false},
        {"outline", "0", true},      {"outline", "101", false},
        {"sung", "#00FF00", true},   {"sung", "00ff00", true},    {"sung", "#0F0", false},
        {"sung", "#GG0000", false},  {"font", "DejaVu Sans", true}, {"font", "a,b", false},
        {"font", "", false},         {"title", "Le soleil", true}, {"speed", "2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        ExportSettings settings = DefaultExportSettings();
        // Kept to show that a refused value changes nothing; comparing the bytes covers the fields
        // without naming them.
        const ExportSettings before = settings;
        std::string why;
        EXPECT_EQ(SetExportSetting(&settings, c.name, c.value, &why), c.taken);
        if (!c.taken) {
            EXPECT_FALSE(why.empty());
            EXPECT_EQ(std::memcmp(&settings, &before, sizeof settings), 0);  // left alone
        }
    }
    ExportSettings settings = DefaultExportSettings();
    std::string why;
    ASSERT_TRUE(SetExportSetting(&settings, "lead", "0.125", &why));
    // 0.125 s is stored as 125 ms, with no rounding.
    EXPECT_EQ(settings.leadMs, 125);
    ASSERT_TRUE(SetExportSetting(&settings, "unsung2", "#a0B0c0", &why));
    // The setting's number counts from 1 and the array from 0, so "unsung2" lands in singers[1].
    // Capital and small hex digits mix freely.
    EXPECT_EQ(settings.singers[1].unsung, 0xA0B0C0u);
}

// The average rate is used only when r_frame_rate is 0/0. The rate decides whether the reading
// succeeds; a width or height out of range just sets both to 0, as one of them alone is of no use.
// CR LF line ends are read like LF.
TEST(VideoProbe, RateAndSize) {
    const struct {
        const char* output;
        bool read;
        uint32_t rate, scale, width, height;
    } cases[] = {
        {"width=1280\nheight=720\nr_frame_rate=30000/1001\navg_frame_rate=30000/1001\n", true, 30000, 1001, 1280,
         720},
        {"width=640\r\nheight=360\r\nr_frame_rate=25/1\r\n", true, 25, 1, 640, 360},
        {"width=640\nheight=360\nr_frame_rate=0/0\navg_frame_rate=24000/1001\n", true, 24000, 1001, 640, 360},
        {"width=-320\nheight=240\nr_frame_rate=25/1\n", true, 25, 1, 0, 0},  // a size ffprobe would not give
        {"width=100000\nheight=240\nr_frame_rate=25/1\n", true, 25, 1, 0, 0},
        {"", false, 0, 0, 0, 0},                                              // no picture stream
        {"width=640\nheight=360\nr_frame_rate=0/0\navg_frame_rate=0/0\n", false, 0, 0, 0, 0},
        {"r_frame_rate=1000000/1\n", false, 0, 0, 0, 0},                      // beyond any video
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        // Filled with a value that no case expects, so that a field left unwritten on success, or
        // a rate overwritten on failure, can be told apart.
        VideoTiming video = {7, 7, 7, 7};
        std::string why;
        EXPECT_EQ(ParseProbeOutput(c.output, &video, &why), c.read);
        if (c.read) {
            EXPECT_EQ(video.rate, c.rate);
            EXPECT_EQ(video.scale, c.scale);
            EXPECT_EQ(video.width, c.width);
            EXPECT_EQ(video.height, c.height);
        } else {
            EXPECT_FALSE(why.empty());
            EXPECT_EQ(video.rate, 7u);  // left alone
        }
    }
}

}  // namespace
