// Taking back the last click: the log on disk and the syllable cursor, back
// and forward again; and which input holds a press.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "session/app_state.h"
#include "session/click_log.h"
#include "session/held_press.h"
#include "session/lyrics.h"
#include "session/take_back.h"
#include "tests/unit/click_log_fixture.h"
#include "tests/unit/test_front_end.h"

namespace {

// Opens a song from real files, clicks through it and takes clicks back, comparing the segment,
// the cursor and the log's bytes with those noted earlier. The program's state is the global app,
// so it is reset before each song is opened and after each test. The later tests leave the files
// aside and feed sequences of presses and releases from mouse and key, checking which of them are
// accepted. Both halves meet in the rule that a press still held blocks taking back, while one
// whose input is up does not.
struct Where {
    std::string segment;
    size_t cursor;
    std::string log;
    bool operator==(const Where& o) const {
        return segment == o.segment && cursor == o.cursor && log == o.log;
    }
};

// Lets a failed EXPECT_EQ print both places in readable form.
std::ostream& operator<<(std::ostream& out, const Where& w) {
    return out << "segment '" << w.segment << "' cursor " << w.cursor << " log '" << w.log << "'";
}

class TakeBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ResetTestFrontEnd();
        logPath = folder + "Zarbel.frm";
    }
    void TearDown() override { ResetAppState(); }

    // Called once per table row in some tests, so it resets first: no cursor, press or flag may
    // carry over from the row before.
    void Open(const std::string& lyrics) {
        ResetAppState();
        OpenSong(folder, lyrics, logPath);
    }
    void Click(int32_t press, int32_t release) { TapClick(press, release); }
    // The log is read from the disk, so a click or a take-back counts only once its bytes have
    // reached the file.
    Where Now() { return {app.segment, app.cursor, ReadFileBytes(logPath)}; }
    // The arguments say whether the mouse button and the key are down; here neither is.
    bool TakeBack() { return TakeBackLastClick(false, false); }

public:
    // Public because the table's functions in DoesNothingWhen reach them through a TakeBackTest
    // reference, which protected access would not allow from a derived test.
    std::string folder, logPath;
};

// Clicks through the lyrics, takes every click back one at a time down to
// the song's start, checking that each leaves the cursor, the segment and
// the log as they were before that click, then clicks forward again to the
// same places.
TEST_F(TakeBackTest, BackToEachEarlierPlaceAndForwardAgain) {
    // In the first row the seven clicks are one for each syllable: two, two and three.
    const struct {
        const char* name;
        std::string lyrics;
        int clicks;
    } cases[] = {
        {"segment and line boundaries", "&Ka&ra|&o&ke\n&Deu&xiè&me\n", 7},
        {"two marks in a row: an empty syllable", "&a&&b\n&z\n", 4},
        {"text before the first mark takes a click", "Ka&ra\n(&la &la)\n", 5},
        {"empty lines and segments", "&a||&b\n\n&c|\n&d\n", 7},
        {"clicks past the end of the lyrics", "&a&b\n", 5},
        {"CR LF lines", "&un &deux\r\n&trois\r\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.lyrics);
        // places[i] is the place after i clicks, so places[0] is the untouched song.
        std::vector<Where> places = {Now()};
        for (int i = 0; i < c.clicks; ++i) {
            Click(100 + 10 * i, 105 + 10 * i);
            places.push_back(Now());
        }
        // Starts one below the click count: after seven clicks, the first take-back must give
        // places[6].
        for (int i = c.clicks - 1; i >= 0; --i) {
            SCOPED_TRACE("taken back to " + std::to_string(i) + " clicks");
            ASSERT_TRUE(TakeBack());
            EXPECT_EQ(Now(), places[i]);
        }
        EXPECT_FALSE(TakeBack()) << "at the song's start";
        EXPECT_EQ(Now(), places[0]);
        // Forward again with other frames: the same cursor and segment.
        for (int i = 1; i <= c.clicks; ++i) {
            // The frames differ from the first round, so the log differs too, and only the segment
            // and the cursor can be compared.
            Click(500 + 10 * i, 505 + 10 * i);
            EXPECT_EQ(app.segment, places[i].segment) << "click " << i;
            EXPECT_EQ(app.cursor, places[i].cursor) << "click " << i;
        }
    }
}

TEST_F(TakeBackTest, AnUnreleasedPressGoesAloneThenTheRecordsBeforeIt) {
    Open("&a&b&c\n");
    Click(1, 2);
    Click(3, 4);
    // A press whose release went over the video pane.
    ASSERT_TRUE(TakePress(PressInput::kMouse, false));
    // Writes the press frame without a release, so the log ends in "7 " with no line end. The
    // cursor stays where the second click put it, at 4.
    ASSERT_TRUE(RecordPress(7));
    ASSERT_EQ(ReadFileBytes(logPath), "1 2\r\n3 4\r\n7 ");
    // The mouse button is up: the press is no longer held.  It is the last
    // click: it goes, and the good one before it stays, as does the cursor.
    ASSERT_TRUE(TakeBackLastClick(false, false));
    // Only the unfinished "7 " goes. No syllable was passed by it, so the cursor does not step
    // back until the next call removes "3 4".
    EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n3 4\r\n");
    EXPECT_EQ(app.cursor, 4u);
    ASSERT_TRUE(TakeBackLastClick(false, false));
    EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n");
    EXPECT_EQ(app.cursor, 2u);
    // Records irregular in shape are records all the same.
    WriteFileBytes(logPath, "1 2\r\n5\r\n6 7 8\r\n");
    ASSERT_TRUE(TakeBack());
    EXPECT_EQ(ReadFileBytes(logPath), "1 2\r\n5\r\n");
}

TEST_F(TakeBackTest, ReadsAgainTheLyricsTheClicksWentThrough) {
    Open("&Ka&ra|&o&ke\n");
    Click(1, 2);
    Click(3, 4);
    // The third click stands in the second segment, so taking it back means finding that segment's
    // start again.
    Click(5, 6);
    // An editor saves through a new file and renames it over the old one.
    WriteFileBytes(folder + "saved.txt", "&x&y&z&w\n");
    // The path now names the new file, while the lyrics already open are still the old ones.
    // Reading by path again would give "&x&y&z&w" in place of "&o&ke".
    ASSERT_EQ(std::rename((folder + "saved.txt").c_str(), app.lyricsPath), 0);
    ASSERT_TRUE(TakeBack());
    EXPECT_EQ(std::string(app.segment), "&o&ke");
    EXPECT_EQ(app.cursor, 0u);
}

TEST_F(TakeBackTest, DoesNothingWhen) {
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture; the fixture is handed to them
        // instead. It runs after two full clicks, so without it there would be something to take
        // back.
        void (*arrange)(TakeBackTest&);
        bool mouseDown, keyDown;
    } cases[] = {
        {"a press is held by the key",
         [](TakeBackTest&) {
             // Leaves "9 " at the end of the log, as in the test of the unreleased press, but here
             // the key is reported down, so the press is still held and must stay.
             TakePress(PressInput::kKey, false);
             RecordPress(9);
         },
         false, true},
        {"a press is held by the mouse",
         [](TakeBackTest&) {
             TakePress(PressInput::kMouse, false);
             RecordPress(9);
         },
         true, false},
        {"a generation runs", [](TakeBackTest&) { app.generating = true; }, false, false},
        {"the log was emptied by another program", [](TakeBackTest& t) { WriteFileBytes(t.logPath, ""); },
         false, false},
        {"the log holds only a press", [](TakeBackTest& t) { WriteFileBytes(t.logPath, "9 "); }, false,
         false},
        {"a chosen log is in place, read only",
         [](TakeBackTest& t) { ASSERT_TRUE(UseClickLogSource(kNoOwner, t.logPath.c_str())); }, false, false},
        {"a new, empty log under another name",
         [](TakeBackTest& t) { ASSERT_TRUE(RenameClickLog(kNoOwner, (t.folder + "new.frm").c_str())); },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("&a&b&c\n");
        Click(1, 2);
        Click(3, 4);
        c.arrange(*this);
        // Noted after the arrangement, since that may itself change the log or the state.
        Where before = Now();
        // Now() reads only the first log, so the renamed one is compared separately.
        std::string newLog = ReadFileBytes(folder + "new.frm");
        EXPECT_FALSE(TakeBackLastClick(c.mouseDown, c.keyDown));
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(ReadFileBytes(folder + "new.frm"), newLog);
        std::remove((folder + "new.frm").c_str());
    }
}

// One event of either input: what the platform says of the other input at
// that moment, and whether the press or release handler is to run.
struct Event {
    // The last three kinds are no input: they change the state between events, and their handled
    // value is not checked.
    enum Kind { kMouseDown, kMouseUp, kKeyDown, kKeyUp, kDrop, kGenerating, kIdle } kind;
    // For a mouse event this tells whether the key is down, and for a key event whether the button
    // is.
    bool otherDown = false;
    bool handled = false;
};

TEST(HeldPress, WhichPressesAndReleasesRun) {
    using E = Event;
    // One input holds the press at a time. In "overlapping, key first" the mouse press is refused
    // while the key is down, and the later mouse release is refused as well, because its press
    // never counted. A holder whose input is reported up has lost its release and gives way to the
    // other. A release with no press before it runs for the mouse but not for the key.
    const struct {
        const char* name;
        std::vector<Event> events;
    } cases[] = {
        {"a mouse click", {{E::kMouseDown, false, true}, {E::kMouseUp, false, true}}},
        {"a space bar click", {{E::kKeyDown, false, true}, {E::kKeyUp, false, true}}},
        {"a lost key release: a second press, then its release",
         {{E::kKeyDown, false, true}, {E::kKeyDown, false, true}, {E::kKeyUp, false, true}}},
        {"the mouse while the key holds the press",
         {{E::kKeyDown, false, true},
          {E::kMouseDown, true, false},
          {E::kMouseUp, true, false},
          {E::kKeyUp, false, true}}},
        {"the key while the mouse holds the press",
         {{E::kMouseDown, false, true},
          {E::kKeyDown, true, false},
          {E::kKeyUp, true, false},
          {E::kMouseUp, false, true}}},
        {"overlapping, key first: the mouse's release is no release",
         {{E::kKeyDown, false, true},
          {E::kMouseDown, true, false},
          {E::kKeyUp, true, true},
          {E::kMouseUp, false, false},
          {E::kMouseDown, false, true},
          {E::kMouseUp, false, true}}},
        {"overlapping, mouse first: the key waits until both are up",
         {{E::kMouseDown, false, true},
          {E::kKeyDown, true, false},
          {E::kMouseUp, true, true},
          {E::kMouseDown, true, false},
          {E::kKeyUp, true, false},
          {E::kMouseUp, false, false},
          {E::kKeyDown, false, true},
          {E::kKeyUp, false, true}}},
        {"a mouse release alone is taken, as it always was", {{E::kMouseUp, false, true}}},
        {"a key release alone is not", {{E::kKeyUp, false, false}}},
        {"a lost mouse release: a second press, then its release",
         {{E::kMouseDown, false, true}, {E::kMouseDown, false, true}, {E::kMouseUp, false, true}}},
        {"a lost mouse release: the key may press once the button is up",
         {{E::kMouseDown, false, true},
          {E::kKeyDown, false, true},
          {E::kKeyUp, false, true},
          {E::kMouseUp, false, true}}},
        {"a dropped press: its release is ignored, the next press counts",
         {{E::kKeyDown, false, true},
          {E::kDrop, false, false},
          {E::kKeyUp, false, false},
          {E::kKeyDown, false, true}}},
        {"during a generation, and the releases after it",
         {{E::kGenerating, false, false},
          {E::kMouseDown, false, false},
          {E::kKeyDown, true, false},
          {E::kIdle, false, false},
          {E::kMouseUp, true, false},
          {E::kKeyUp, false, false},
          {E::kMouseDown, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row can end with a press still held, as the dropped press one does, so each starts
        // from a reset state.
        ResetAppState();
        int step = 0;
        for (const Event& e : c.events) {
            // State changes are counted too, so the number in a failure is the event's place in
            // the row, from 1.
            ++step;
            bool handled = false;
            switch (e.kind) {
            case E::kMouseDown:
                handled = TakePress(PressInput::kMouse, e.otherDown);
                break;
            case E::kMouseUp:
                handled = TakeRelease(PressInput::kMouse, e.otherDown);
                break;
            case E::kKeyDown:
                handled = TakePress(PressInput::kKey, e.otherDown);
                break;
            case E::kKeyUp:
                handled = TakeRelease(PressInput::kKey, e.otherDown);
                break;
            case E::kDrop:
                DropPress();
                // Goes on with the next event of the loop, past the check below the switch.
                continue;
            case E::kGenerating:
                app.generating = true;
                continue;
            case E::kIdle:
                app.generating = false;
                continue;
            }
            EXPECT_EQ(handled, e.handled) << "event " << step;
        }
    }
    ResetAppState();
}

TEST(HeldPress, HeldUntilItsInputIsUp) {
    ResetAppState();
    ASSERT_TRUE(TakePress(PressInput::kKey, false));
    EXPECT_TRUE(PressHeld(false, true));
    // The key came up in another window: the press is let go.
    EXPECT_FALSE(PressHeld(false, false));
    EXPECT_FALSE(TakeRelease(PressInput::kKey, false));
    ASSERT_TRUE(TakePress(PressInput::kMouse, false));
    EXPECT_TRUE(PressHeld(true, false));
    EXPECT_FALSE(PressHeld(false, false));
    ResetAppState();
}

}  // namespace
