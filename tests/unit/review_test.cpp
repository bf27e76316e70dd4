// Review: at every frame of a song, the strip's segment and red syllable are
// those the ASS export fills at that time, offset included.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/export.h"
#include "session/app_state.h"
#include "session/generator.h"
#include "session/lyrics.h"
#include "session/review.h"
#include "timing/time_base.h"
#include "tests/unit/song_example.h"
#include "tests/unit/test_front_end.h"

namespace {

// One \kf syllable of the ASS file: when it fills, within its event, and
// its text.
struct AssSyllable {
    // Counted from the start of the song, not of the event; the end itself is no longer filled.
    int64_t start, end;            // centiseconds
    int64_t eventStart, eventEnd;  // its Dialogue's
    std::string text;
};

// Turns h:mm:ss.cc into centiseconds, the unit of the karaoke tags, so the two can be added:
// 0:01:02.50 gives 6250.
int64_t AssTime(const std::string& t) {
    int h, m, s, cs;
    EXPECT_EQ(std::sscanf(t.c_str(), "%d:%d:%d.%d", &h, &m, &s, &cs), 4) << t;
    return ((h * 60 + m) * 60 + s) * 100 + cs;
}

// Rebuilds each syllable's fill time by adding up the tag lengths from the start of its event. The
// syllables come out in file order, which lets the test below compare them by index with those of
// the review.
std::vector<AssSyllable> AssSyllables(const std::string& ass) {
    std::vector<AssSyllable> syllables;
    size_t at = 0;
    while ((at = ass.find("\nDialogue: 0,", at)) != std::string::npos) {
        size_t end = ass.find('\n', at + 1);
        // The 13 characters skipped are the line break and "Dialogue: 0,", so the line begins at
        // its start time.
        std::string line = ass.substr(at + 13, end - at - 13);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The search goes on from the line break itself, because the pattern needs it to find a
        // Dialogue on the very next line.
        at = end;
        int64_t eventStart = AssTime(line.substr(0, line.find(',')));
        line = line.substr(line.find(',') + 1);
        int64_t eventEnd = AssTime(line.substr(0, line.find(',')));
        // The text after the ninth comma of the Dialogue.
        size_t text = 0;
        // The layer and the start time are already cut off, so seven of the nine commas are left:
        // those after the end time, style, name, three margins and effect.
        for (int commas = 0; commas < 7; ++commas) text = line.find(',', text) + 1;
        // The running time within the event. From 240, a \k30 moves it to 270 with no syllable,
        // and a \kf50 after it then makes one from 270 to 320.
        int64_t time = eventStart;
        // The syllable that takes the text being read, or null between syllables. It points into
        // the vector, which may move when it grows, so it is set again after each push_back.
        AssSyllable* open = nullptr;
        for (size_t i = text; i < line.size();) {
            if (line[i] == '{') {
                size_t close = line.find('}', i);
                std::string tag = line.substr(i + 1, close - i - 1);
                bool fill = tag.compare(0, 3, "\\kf") == 0;
                // The digits follow \kf after three characters, and any other tag is read as a
                // two-character name such as \k.
                int64_t length = std::atoll(tag.c_str() + (fill ? 3 : 2));
                open = nullptr;
                if (fill) {
                    syllables.push_back({time, time + length, eventStart, eventEnd, ""});
                    open = &syllables.back();
                }
                time += length;
                i = close + 1;
            } else if (line.compare(i, 2, "\\N") == 0) {
                // A line break of the subtitle ends the syllable's text, and its two characters
                // belong to none.
                open = nullptr;
                i += 2;
            } else {
                if (open != nullptr) open->text += line[i];
                ++i;
            }
        }
    }
    return syllables;
}

// The syllable's text on the strip: from its mark to the next one.
std::string StripSyllable(const ReviewSong& song, const ReviewView& view) {
    // The mark is the index of the syllable's '&' in the segment. In "&Le &so&leil", mark 4 finds
    // the next '&' at 7 and gives the two characters "so"; the last syllable runs to the end.
    const std::string& segment = song.segments[view.segment];
    size_t next = segment.find('&', view.mark + 1);
    return segment.substr(view.mark + 1, next == std::string::npos ? std::string::npos : next - view.mark - 1);
}

// The export and the review read the same lyrics, clicks, offset and frame rate by separate paths.
// The test asks both, frame by frame, which syllable is filling.
TEST(ReviewTest, TheRedSyllableIsTheOneTheAssExportFillsAtEveryFrame) {
    const struct {
        const char* name;
        std::string lyrics, clicks;
        int32_t offset;
        uint32_t rate, scale;
    } cases[] = {
        {"the example song", kExampleLyrics, kExampleClicks, 0, 25, 1},
        {"the example with an offset back", kExampleLyrics, kExampleClicks, -7, 25, 1},
        {"the example with an offset on, at 29.97", kExampleLyrics, kExampleClicks, 12, 30000, 1001},
        {"small gaps closed, overlaps cut, a long pause",
         "&un &deux &trois|&quatre\n&cinq &six\n&sept\n",
         "10 20\n22 30\n28 40\n41 41\n500 520\n521 560\n900 950\n", 0, 25, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = ResetTestFrontEnd();
        WriteFileBytes(dir + "song.txt", Disk(c.lyrics));
        WriteFileBytes(dir + "song.frm", Disk(c.clicks));
        std::snprintf(app.lyricsPath, sizeof app.lyricsPath, "%ssong.txt", dir.c_str());
        app.lyrics = OpenLyricsFile(app.lyricsPath);
        app.clickLog = OpenTextStream((dir + "song.frm").c_str(), "r");
        std::snprintf(app.subtitlePath, sizeof app.subtitlePath, "%ssong.ass", dir.c_str());
        app.video = {c.rate, c.scale, 320, 240};
        app.lagOffset = c.offset;
        ASSERT_TRUE(GenerateSubtitlesAs(kNoOwner, SubtitleFormat::kAss));
        std::vector<AssSyllable> ass = AssSyllables(ReadFileBytes(app.subtitlePath));

        ReviewSong song = ReadReviewSong(app.lyrics, app.clickLog, app.lagOffset);
        // The counts must agree first, since the loop uses an index from one list in the other.
        ASSERT_EQ(song.syllables.size(), ass.size());
        // One hundred units to the second, to match the centiseconds of the ASS times.
        TimeBase base = MakeTimeBase(app.video, 100);
        int held = 0;
        for (int32_t frame = 0; frame < 1200; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            int64_t time = FrameTime(base, frame);
            // -1 stands for no syllable filling, the same value that a view without a held
            // syllable is given below.
            int filled = -1;
            for (size_t i = 0; i < ass.size(); ++i) {
                const AssSyllable& s = ass[i];
                // Both spans include their start and leave out their end, so where one syllable
                // ends as the next starts, only the next is filled.
                if (s.start <= time && time < s.end && s.eventStart <= time && time < s.eventEnd)
                    filled = static_cast<int>(i);
            }
            ReviewView view = LookUpFrame(song, frame);
            ASSERT_TRUE(view.any);
            ASSERT_EQ(view.held ? static_cast<int>(view.syllable) : -1, filled);
            if (view.held) {
                ++held;
                EXPECT_EQ(StripSyllable(song, view), ass[view.syllable].text);
            }
        }
        // Without this, a song in which nothing ever fills would pass, both sides saying -1 at
        // every frame.
        EXPECT_GT(held, 0);
    }
    ResetAppState();
}

TEST(ReviewTest, BetweenSyllablesTheStripShowsTheNextAsWhileTapping) {
    std::string dir = ResetTestFrontEnd();
    WriteFileBytes(dir + "song.txt", Disk(kExampleLyrics));
    WriteFileBytes(dir + "song.frm", Disk(kExampleClicks));
    TextStream* lyrics = OpenLyricsFile((dir + "song.txt").c_str());
    TextStream* clicks = OpenTextStream((dir + "song.frm").c_str(), "r");
    ReviewSong song = ReadReviewSong(lyrics, clicks, 0);
    ASSERT_EQ(song.segments, (std::vector<std::string>{"&Le &so&leil", "&bril&le", "&sur &la &mer"}));
    // The marks are indexes of '&': 0, 4 and 7 in the first segment. Frame 73 still holds the
    // first syllable and 74 already the second; at 150 the strip has moved on to the next segment,
    // not held. After the last release, at 360, the last mark stays and is no longer held.
    const struct {
        int32_t frame;
        size_t segment, mark;
        bool held;
    } cases[] = {
        {0, 0, 0, false},    {59, 0, 0, false},  {60, 0, 0, true},   {73, 0, 0, true},
        {74, 0, 4, true},    {150, 1, 0, false}, {235, 1, 0, true},  {252, 1, 5, false},
        {259, 1, 5, true},   {300, 2, 0, true},  {305, 2, 5, true},  {359, 2, 9, true},
        {360, 2, 9, false},  {5000, 2, 9, false},
    };
    for (const auto& c : cases) {
        ReviewView view = LookUpFrame(song, c.frame);
        EXPECT_EQ(view.segment, c.segment) << c.frame;
        EXPECT_EQ(view.mark, c.mark) << c.frame;
        EXPECT_EQ(view.held, c.held) << c.frame;
    }
    // These streams were opened by the test and never put in app, so it closes them itself.
    CloseTextStream(lyrics);
    CloseTextStream(clicks);
    EXPECT_FALSE(LookUpFrame(ReviewSong(), 10).any) << "nothing timed";
    ResetAppState();
}

}  // namespace
