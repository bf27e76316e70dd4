// The rules every front end follows, driven as a front end drives them: the
// timing keys, the press and release sequence with its refusals, the
// generation guard and the close kept until its end, restart, the start-up
// order, the seek plan and the window's size around the video.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "seam/messages.h"
#include "session/app_state.h"
#include "session/click_log.h"
#include "session/held_press.h"
#include "session/key_rules.h"
#include "session/lyrics.h"
#include "session/program_flow.h"
#include "session/seek_plan.h"
#include "session/startup.h"
#include "session/strip_clicks.h"
#include "tests/unit/test_front_end.h"
#include "view/window_layout.h"

namespace {

// A key acts on its first key-down, and its auto-repeats are swallowed. Z and Y count only with
// Ctrl and otherwise pass on as letters. An open menu stops new actions, yet the space's key-up
// still gives kRelease, so that a press begun before the menu opened can end.
TEST(KeyRules, WhatEachKeyMessageDoes) {
    using K = TimingKey;
    using A = KeyAction;
    const struct {
        const char* name;
        KeyMessage message;  // key, down, wasDown, control, menuOpen
        KeyAction action;
    } cases[] = {
        {"space down", {K::kSpace, true, false, false, false}, A::kPress},
        {"space's auto-repeat", {K::kSpace, true, true, false, false}, A::kSwallow},
        {"space up", {K::kSpace, false, true, false, false}, A::kRelease},
        {"space down with Ctrl is still the button", {K::kSpace, true, false, true, false}, A::kPress},
        {"Backspace down", {K::kBackspace, true, false, false, false}, A::kTakeBack},
        {"Backspace's auto-repeat: one take-back per press", {K::kBackspace, true, true, false, false},
         A::kSwallow},
        {"Backspace up", {K::kBackspace, false, true, false, false}, A::kSwallow},
        {"Ctrl+Z down", {K::kZ, true, false, true, false}, A::kUndo},
        {"Ctrl+Y down", {K::kY, true, false, true, false}, A::kRedo},
        {"Ctrl+Y's auto-repeat", {K::kY, true, true, true, false}, A::kSwallow},
        {"Y alone is a letter", {K::kY, true, false, false, false}, A::kPassOn},
        {"Ctrl+Y in a menu", {K::kY, true, false, true, true}, A::kSwallow},
        {"Ctrl+Z's auto-repeat", {K::kZ, true, true, true, false}, A::kSwallow},
        {"Ctrl+Z up", {K::kZ, false, true, true, false}, A::kSwallow},
        {"Z alone is a letter", {K::kZ, true, false, false, false}, A::kPassOn},
        {"Z alone, up", {K::kZ, false, true, false, false}, A::kPassOn},
        {"another key", {K::kOther, true, false, false, false}, A::kPassOn},
        {"another key in a menu", {K::kOther, true, false, false, true}, A::kPassOn},
        {"space down in a menu counts for nothing", {K::kSpace, true, false, false, true}, A::kRefusePress},
        {"space's auto-repeat in a menu", {K::kSpace, true, true, false, true}, A::kSwallow},
        {"space up in a menu ends a press held from before", {K::kSpace, false, true, false, true},
         A::kRelease},
        {"Backspace in a menu", {K::kBackspace, true, false, false, true}, A::kSwallow},
        {"Ctrl+Z in a menu", {K::kZ, true, false, true, true}, A::kSwallow},
        {"Z alone in a menu is its letter", {K::kZ, true, false, false, true}, A::kPassOn},
    };
    for (const auto& c : cases) {
        // Compared as numbers, so that a failure prints the two values.
        EXPECT_EQ(static_cast<int>(TimingKeyAction(c.message)), static_cast<int>(c.action)) << c.name;
    }
}

// A view that notes what the sequence asks of it, and what the strip showed.
class NotedStrip : public StripShow {
public:
    // Notes the colour and the cursor as they are at the moment of drawing, such as "red 0". That
    // is what lets the tests check that the state was changed before the strip was drawn, and not
    // after.
    void ShowStrip() override {
        bool red = app.heldBy != PressInput::kNone;
        notes.push_back(std::string(red ? "red " : "black ") + std::to_string(app.cursor));
    }
    // Each reading gives the next number, so the log tells which reading went into which record:
    // the first press and release give "10 11". A reading that should not happen shifts all the
    // later numbers.
    int32_t Frame() override {
        notes.push_back("frame");
        return nextFrame++;
    }
    // The strip gives itself as the owner, so that a test can tell by the address whose message it
    // was.
    OwnerWindow Owner() override { return this; }
    std::vector<std::string> notes;
    int32_t nextFrame = 10;
};

class SessionRules : public ::testing::Test {
protected:
    // Starts each test with two segments of two syllables, the first one on the strip, and an
    // empty click log. The order matters: the paths are set before the files are opened from them,
    // and NextSegment comes after the lyrics it reads.
    void SetUp() override {
        folder = ResetTestFrontEnd();
        logPath = folder + "Zarbel.frm";
        WriteFileBytes(folder + "Zarbel.in", "&Ka&ra|&o&ke\n");
        std::strcpy(app.lyricsPath, (folder + "Zarbel.in").c_str());
        app.lyrics = OpenLyricsFile(app.lyricsPath);
        ASSERT_NE(app.lyrics, nullptr);
        std::strcpy(app.clickLogPath, logPath.c_str());
        ASSERT_TRUE(ResetClickLog());
        NextSegment();
    }
    // The fixture's streams and state live in the global app, so they are cleared here and do not
    // reach the next test.
    void TearDown() override { ResetAppState(); }
    // From now on the disk refuses every record (a device that is always full).
    void DiskFull() {
        // The working log is closed first, because its only pointer is replaced on the next line.
        CloseTextStream(app.clickLog);
        // On Linux /dev/full opens normally and fails each write for want of space, so the refusal
        // comes at the record and not at the opening.
        app.clickLog = OpenTextStream("/dev/full", "w+");
        ASSERT_NE(app.clickLog, nullptr);
    }
    std::string folder, logPath;
    NotedStrip strip;
};

using Notes = std::vector<std::string>;

// The cursor is the index of the syllable's '&': in "&Ka&ra" it goes from 0 to 3 when the first
// syllable is released. The press writes its frame and a space, the release its frame and the line
// end.
TEST_F(SessionRules, ThePressAndReleaseSequence) {
    TimePress(PressInput::kMouse, false, strip);
    EXPECT_EQ(strip.notes, (Notes{"red 0", "frame"})) << "red first, then the frame is read";
    TimeRelease(PressInput::kMouse, false, strip);
    EXPECT_EQ(strip.notes, (Notes{"red 0", "frame", "frame", "black 3"}))
        << "the frame before any drawing, then the cursor one syllable on";
    EXPECT_EQ(ReadFileBytes(logPath), "10 11\r\n");
    EXPECT_TRUE(frontEnd.messages.empty());
}

// The strip has already turned red when the write fails, so it must be drawn black again with the
// cursor where it was. The user is told once, with the strip's window as owner.
TEST_F(SessionRules, ThePressTheDiskRefuses) {
    DiskFull();
    TimePress(PressInput::kKey, false, strip);
    EXPECT_EQ(strip.notes, (Notes{"red 0", "frame", "black 0"}));
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextClickLogUnwritable);
    EXPECT_EQ(frontEnd.messages[0].owner, &strip);
    // Its release does not count: nothing is read, drawn or told.
    TimeRelease(PressInput::kKey, false, strip);
    // Still the three notes of the refused press: its release read no frame and drew nothing.
    EXPECT_EQ(strip.notes.size(), 3u);
    EXPECT_EQ(app.cursor, 0u);
    // The next refusal is not told again.
    TimePress(PressInput::kKey, false, strip);
    EXPECT_EQ(frontEnd.messages.size(), 1u);
}

// The press goes to the working log and only then is the disk filled, so it is the release alone
// that fails. The syllable was not recorded whole, and the cursor therefore stays at 0.
TEST_F(SessionRules, TheReleaseTheDiskRefuses) {
    TimePress(PressInput::kMouse, false, strip);
    DiskFull();
    TimeRelease(PressInput::kMouse, false, strip);
    EXPECT_EQ(strip.notes, (Notes{"red 0", "frame", "frame", "black 0"})) << "the cursor stays";
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextClickLogUnwritable);
}

TEST_F(SessionRules, PressesThatDoNotCount) {
    const struct {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing and reach the
        // program's state through the global app.
        void (*arrange)();
        PressInput input;
        bool otherDown;
        bool pressed;  // the press comes through the sequence, else only its release
    } cases[] = {
        {"during a generation", [] { app.generating = true; }, PressInput::kMouse, false, true},
        {"while the other input is down", [] {}, PressInput::kKey, true, true},
        {"a key press refused in a menu", [] { RefusePress(PressInput::kKey); }, PressInput::kKey, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand, because the framework sets up once for the whole test and each
        // case needs an empty log and the cursor at 0.
        SetUp();
        c.arrange();
        // The strip belongs to the fixture and is not renewed by SetUp, so its notes are emptied
        // here.
        strip.notes.clear();
        if (c.pressed) TimePress(c.input, c.otherDown, strip);
        // The release is sent in each case: one that follows a press that did not count must not
        // read a frame, draw or move the cursor either.
        TimeRelease(c.input, c.otherDown, strip);
        EXPECT_TRUE(strip.notes.empty());
        EXPECT_EQ(ReadFileBytes(logPath), "");
        EXPECT_EQ(app.cursor, 0u);
        // Ends the generation that the first case began, so that the next one is refused for its
        // own reason only.
        app.generating = false;
    }
}

// A press held when a menu opens keeps its release: the record is whole,
// and a press made in the menu leaves nothing.
TEST_F(SessionRules, AMenuOpensWhileTheKeyHoldsAPress) {
    TimePress(PressInput::kKey, false, strip);
    // The key already holds a counted press, so this refusal must not cancel it; the release below
    // still completes the record with frame 11.
    RefusePress(PressInput::kKey);  // a second key-down reaches the menu
    TimeRelease(PressInput::kKey, false, strip);
    EXPECT_EQ(ReadFileBytes(logPath), "10 11\r\n");
    // Now no press is held, so the refusal stands and the release after it is ignored. Neither
    // reads a frame, which is why the next record is 12 and 13.
    RefusePress(PressInput::kKey);  // a press made in the menu
    TimeRelease(PressInput::kKey, false, strip);
    TimePress(PressInput::kKey, false, strip);
    TimeRelease(PressInput::kKey, false, strip);
    EXPECT_EQ(ReadFileBytes(logPath), "10 11\r\n12 13\r\n");
}

// A press whose release went elsewhere (over the picture, say) is the last
// click: a take-back removes it alone and leaves the click before it.
TEST_F(SessionRules, TakeBackAfterAReleaseThatWentElsewhere) {
    TimePress(PressInput::kMouse, false, strip);
    TimeRelease(PressInput::kMouse, false, strip);
    TimePress(PressInput::kMouse, false, strip);
    // The second press has written its frame and the space but no line end: the record is still
    // open.
    ASSERT_EQ(ReadFileBytes(logPath), "10 11\r\n12 ");
    strip.notes.clear();
    // The button is up now, as the platform sees it.
    EXPECT_TRUE(TakeBackShown(false, false, strip));
    // The open press is gone and the strip is black again, at the second syllable, where that
    // press was made. The cursor goes back to 0 only with the next take-back, which removes the
    // whole record.
    EXPECT_EQ(strip.notes, (Notes{"black 3"}));
    EXPECT_EQ(ReadFileBytes(logPath), "10 11\r\n");
    EXPECT_TRUE(TakeBackShown(false, false, strip));
    EXPECT_EQ(ReadFileBytes(logPath), "");
    EXPECT_EQ(app.cursor, 0u);
    // With the log empty there is nothing left to take back, and the call says so.
    EXPECT_FALSE(TakeBackShown(false, false, strip));
}

// The generator as the guard runs it: a close asked for meanwhile waits,
// clicks and other commands count for nothing.
struct DuringGeneration {
    // Each default is the opposite of what the test expects, so a generator that is never run
    // fails the checks instead of passing them.
    bool closedAtOnce = true;
    bool otherCommandRuns = true;
    bool closeCommandRuns = false;
    bool pressTaken = true;
    bool logOpen = false;
};
// The generator is given nothing but the owner window, so it leaves its findings here for the test
// to read.
DuringGeneration during;

// Runs inside GenerateGuarded and tries what a user might do meanwhile: another command, the close
// command, a press and the close itself. The findings are checked after the guard returns, and the
// close asked for here is what makes the guard return true.
bool NotingGenerator(OwnerWindow) {
    during.otherCommandRuns = CommandRuns(false);
    during.closeCommandRuns = CommandRuns(true);
    during.pressTaken = TakePress(PressInput::kMouse, false);
    during.closedAtOnce = ShutDownNow();
    during.logOpen = app.clickLog != nullptr;
    return true;
}

// Asks for nothing, to show that the guard returns false when no close is waiting.
bool QuietGenerator(OwnerWindow) { return true; }

TEST_F(SessionRules, TheGenerationGuardAndTheCloseKeptUntilItsEnd) {
    // The settings file is looked for in this folder after the close, so the program's directory
    // is pointed at it first, with the append point at the end of its name.
    std::strcpy(app.directory, folder.c_str());
    app.appendPoint = folder.size();
    EXPECT_TRUE(CommandRuns(false));
    // The findings are global and would otherwise keep the values of an earlier run.
    during = DuringGeneration{};
    EXPECT_TRUE(GenerateGuarded(kNoOwner, NotingGenerator)) << "the close is due after the generation";
    EXPECT_FALSE(during.closedAtOnce);
    EXPECT_FALSE(during.otherCommandRuns);
    EXPECT_TRUE(during.closeCommandRuns);
    EXPECT_FALSE(during.pressTaken);
    EXPECT_TRUE(during.logOpen) << "the log stays open under the generation";
    EXPECT_FALSE(app.generating);
    // The same call that was put off during the generation now goes through: it closes the log,
    // clears the pending close and leaves the settings file.
    EXPECT_TRUE(ShutDownNow());
    EXPECT_EQ(app.clickLog, nullptr);
    EXPECT_FALSE(app.shutDownPending);
    EXPECT_NE(ReadFileBytes(folder + "Zarbel.ini").find("[frames]"), std::string::npos);
    // A generation without a close asked for leaves the program running.
    ASSERT_TRUE(ResetClickLog());
    EXPECT_FALSE(GenerateGuarded(kNoOwner, QuietGenerator));
    EXPECT_NE(app.clickLog, nullptr);
}

// Three clicks finish the two syllables of the first segment and one of the second, so the restart
// has to go back a segment and not only to the start of the current one.
TEST_F(SessionRules, Restart) {
    TimePress(PressInput::kMouse, false, strip);
    TimeRelease(PressInput::kMouse, false, strip);
    TimePress(PressInput::kMouse, false, strip);
    TimeRelease(PressInput::kMouse, false, strip);
    TimePress(PressInput::kMouse, false, strip);
    TimeRelease(PressInput::kMouse, false, strip);
    ASSERT_EQ(std::string(app.segment), "&o&ke");
    RestartSong(kNoOwner);
    EXPECT_EQ(std::string(app.segment), "&Ka&ra");
    EXPECT_EQ(app.cursor, 0u);
    EXPECT_EQ(app.steps, 0);
    EXPECT_EQ(ReadFileBytes(logPath), "");
    EXPECT_TRUE(frontEnd.messages.empty());
    // A log that cannot be made again is said.
    std::strcpy(app.clickLogPath, (folder + "missing/Zarbel.frm").c_str());
    RestartSong(kNoOwner);
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextClickLogUnwritable);
    EXPECT_EQ(std::string(app.segment), "&Ka&ra");
}

// The start-up's window steps, each one able to fail.
class NotedStartUp : public StartUpWindow {
public:
    // Each step leaves its name and succeeds unless it is the one chosen to fail, so the list
    // shows both the order and how far the start-up went.
    bool MakeClass() override { return Step("class"); }
    bool MakeWindow() override { return Step("window"); }
    bool MakePane() override { return Step("pane"); }
    // What the step returns is not used: dropping the window cannot fail.
    void DropWindow() override { Step("drop"); }
    bool PickVideo() override { return Step("video"); }
    OwnerWindow Owner() override { return this; }
    void ShowStrip() override { Step("strip " + std::string(app.segment)); }
    bool Step(const std::string& step) {
        // Noted before the result is known, so a step that fails is still in the list.
        steps.push_back(step);
        return step != failing;
    }
    std::vector<std::string> steps;
    std::string failing;
};

// A step that fails ends the start-up, and no later one is tried. Only the failed pane is followed
// by a drop of the window. The exit code is 1 without lyrics and 0 when a window step fails, so
// the caller has to go by the returned value and not by the code.
TEST(StartUp, TheOrderAndWhereItStops) {
    const struct {
        const char* name;
        std::string failing;  // a window step that fails
        bool lyrics;          // a lyrics file to open
        bool runs;
        int code;
        Notes steps;
        const char* message;  // nullptr: none
        // Only the video's message has the window as its owner; the others shown here have none.
        bool ownedByWindow;
    } cases[] = {
        {"all goes well", "", true, true, 0, {"class", "window", "pane", "video", "strip &Ka&ra"}, nullptr, false},
        {"no lyrics", "", false, false, 1, {}, kTextLyricsUnreadable, false},
        {"no class", "class", true, false, 0, {"class"}, nullptr, false},
        {"no window", "window", true, false, 0, {"class", "window"}, kTextNoWindow, false},
        {"no pane", "pane", true, false, 0, {"class", "window", "pane", "drop"}, nullptr, false},
        {"no video", "video", true, false, 0, {"class", "window", "pane", "video"}, kTextVideoUnreadable, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = ResetTestFrontEnd();
        // A program path in the platform's own style of names.
        frontEnd.commandLine = "\"" + folder + "Zarbel\"";
        if (c.lyrics) WriteFileBytes(folder + "Zarbel.in", "&Ka&ra|&o&ke\n");
        NotedStartUp window;
        window.failing = c.failing;
        // A value that no case expects, so a code that was never set is noticed.
        int code = -1;
        EXPECT_EQ(StartProgram(window, &code), c.runs);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(window.steps, c.steps);
        if (c.message == nullptr) {
            EXPECT_TRUE(frontEnd.messages.empty());
        } else {
            // Checked before back(), which must not be called on an empty list.
            ASSERT_FALSE(frontEnd.messages.empty());
            EXPECT_EQ(frontEnd.messages.back().text, c.message);
            EXPECT_EQ(frontEnd.messages.back().owner, c.ownedByWindow ? &window : kNoOwner);
        }
        // The click log is emptied before the lyrics are looked for.
        EXPECT_NE(app.clickLog, nullptr);
    }
    ResetAppState();
}

TEST(StartUp, AProgramFolderThatCannotBeFoundStopsBeforeAnyFile) {
    std::string folder = ResetTestFrontEnd();
    frontEnd.commandLine = "Zarbel";
    frontEnd.programFile = "";
    // The lyrics are there to be read, so a lack of them cannot be what stops this start-up.
    WriteFileBytes(folder + "Zarbel.in", "&a\n");
    NotedStartUp window;
    int code = -1;
    EXPECT_FALSE(StartProgram(window, &code));
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(window.steps.empty());
    // No log was opened, unlike in the cases above, where even a start-up without lyrics has one:
    // the folder is needed before any path can be made.
    EXPECT_EQ(app.clickLog, nullptr);
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(frontEnd.messages[0].text, kTextNoProgramPath);
    ResetAppState();
}

// A seek decodes from the last key frame at or before the one asked for, here 26 for frame 30. It
// may go on from the frame shown, 28 to 29, only if that one was decoded whole and lies between
// the two. If the steps are too many, only the frame itself is decoded and it is not whole: from
// 26 to 38 takes 12 steps, which a limit of 12 allows and 11 does not.
TEST(SeekPlanTest, WhichFramesASeekDecodes) {
    const std::vector<int32_t> keys = {0, 13, 26, 39};
    const struct {
        const char* name;
        int32_t frame, shown, wholeFrame, maxSteps;
        SeekPlan plan;  // from, whole, nothing
    } cases[] = {
        {"a key frame", 26, 5, -1, 12, {26, true, false}},
        {"from the key frame before", 30, 5, -1, 12, {26, true, false}},
        {"on from the frame shown whole", 30, 28, 28, 12, {29, true, false}},
        {"the frame shown is not whole", 30, 28, -1, 12, {26, true, false}},
        {"the frame shown is before the key frame", 30, 20, 20, 12, {26, true, false}},
        {"the frame shown is past the one asked", 30, 31, 31, 12, {26, true, false}},
        {"already shown whole", 30, 30, 30, 12, {30, true, true}},
        {"too far for a quick seek", 38, 5, -1, 11, {38, false, false}},
        {"just within a quick seek", 38, 5, -1, 12, {26, true, false}},
        {"no steps allowed, on a key frame", 39, 5, -1, 0, {39, true, false}},
        {"past the last key frame", 100, 5, -1, INT32_MAX, {39, true, false}},
    };
    for (const auto& c : cases) {
        SeekPlan plan = PlanSeek(keys, c.frame, c.shown, c.wholeFrame, c.maxSteps);
        EXPECT_EQ(plan.from, c.plan.from) << c.name;
        EXPECT_EQ(plan.whole, c.plan.whole) << c.name;
        EXPECT_EQ(plan.nothing, c.plan.nothing) << c.name;
    }
    // No index: every frame is its own key frame.
    SeekPlan plan = PlanSeek({}, 500, 3, -1, 12);
    EXPECT_EQ(plan.from, 500);
    EXPECT_TRUE(plan.whole);
}

TEST(WindowLayoutTest, TheWindowAroundTheVideo) {
    // Offsets of the outer frame from the client area: the window is 4 + 4 = 8 wider and 42 + 4 =
    // 46 higher than its client area.
    const FrameEdges frame = {-4, -42, 4, 4};  // a frame with a caption and a menu bar
    const struct {
        const char* name;
        PictureSize video, work;
        int32_t menuWidth;
        // For the first case, the strip starts 30 below the picture, 360 + 30 = 390, and the
        // window's height is 390 + 35 + 46 = 471. In the third, the work area leaves 800 - 8 = 792
        // for the width, and 792 * 1080 / 1920 is 445.5, cut to 445. The menu bar widens the
        // client area to 300 in the second, but the picture keeps its 160.
        WindowLayout layout;  // shown, clientWidth, sizePane, stripY, width, height
    } cases[] = {
        {"fits at its own size", {640, 360}, {1920, 1080}, 300, {{640, 360}, 640, false, 390, 648, 471}},
        {"narrower than the menu bar", {160, 120}, {1920, 1080}, 300, {{160, 120}, 300, true, 150, 308, 231}},
        {"too tall: smaller, same aspect", {1920, 1080}, {800, 600}, 300,
         {{792, 445}, 792, true, 475, 800, 556}},
        {"no menu width known", {320, 240}, {1024, 768}, 0, {{320, 240}, 320, false, 270, 328, 351}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowLayout got = LayOutWindow(c.video, c.work, frame, c.menuWidth);
        EXPECT_EQ(got.shown.width, c.layout.shown.width);
        EXPECT_EQ(got.shown.height, c.layout.shown.height);
        EXPECT_EQ(got.clientWidth, c.layout.clientWidth);
        EXPECT_EQ(got.sizePane, c.layout.sizePane);
        EXPECT_EQ(got.stripY, c.layout.stripY);
        EXPECT_EQ(got.width, c.layout.width);
        EXPECT_EQ(got.height, c.layout.height);
    }
}

// A width or height of 0, or a width of -1, is no usable size and gives 320 by 240 as a whole,
// even if the other number is good. A negative height beside a good width is kept with its sign,
// as 640 by -360 shows.
TEST(WindowLayoutTest, TheSizeAPaneReports) {
    const struct {
        int32_t width, height;
        PictureSize size;
    } cases[] = {
        {640, 360, {640, 360}}, {640, -360, {640, -360}}, {0, 0, {320, 240}}, {-1, -1, {320, 240}}, {640, 0, {320, 240}},
    };
    for (const auto& c : cases) {
        PictureSize got = SourceSize(c.width, c.height);
        EXPECT_EQ(got.width, c.size.width) << c.width << "x" << c.height;
        EXPECT_EQ(got.height, c.size.height) << c.width << "x" << c.height;
    }
}

}  // namespace
