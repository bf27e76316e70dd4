// Every file operation of a change made to fail in turn: the tap, the
// take-back, the generation and the log's edits leave on disk the old state
// or the new, never a mix, and the program goes on from what is on disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "seam/file_faults.h"
#include "session/app_state.h"
#include "session/click_log.h"
#include "session/generator.h"
#include "session/held_press.h"
#include "session/log_edits.h"
#include "session/lyrics.h"
#include "session/take_back.h"
#include "tests/unit/song_example.h"
#include "tests/unit/test_front_end.h"

namespace {

// One click per syllable of the example song, as press and release frames. There are eight, so a
// log holding all of them leaves no syllable to tap. Presses rise and no click overlaps the next,
// which the one-frame nudges below keep true: 235 to 236 still lies between 120 and 250.
const ClickRecords kSong = {{60, 72}, {74, 90}, {91, 120}, {235, 250}, {259, 280}, {295, 303}, {305, 318}, {321, 360}};

std::string OnDisk(const ClickRecords& records) { return Disk(ClickLogText(records)); }

// Both files are compared together, so a change that gets its own file right but disturbs the
// other one still counts as neither old nor made.
struct Files {
    std::string log, subtitle;
    bool operator==(const Files& o) const { return log == o.log && subtitle == o.subtitle; }
};

std::ostream& operator<<(std::ostream& out, const Files& f) {
    return out << "log '" << f.log << "' subtitle '" << f.subtitle << "'";
}

class FileFaultsTest : public ::testing::Test {
protected:
    // Runs also when an ASSERT ends a test early with a fault still scheduled; clearing it first
    // keeps that fault out of the reset and of the next test.
    void TearDown() override {
        ClearFileFault();
        ResetAppState();
    }
    // The example song open, its first taps clicked into the log, and a
    // previous subtitle file.
    void Start(size_t taps) {
        // A fault left from the round before would hit, or count, the file operations of this
        // set-up.
        ClearFileFault();
        folder = ResetTestFrontEnd();
        WriteFileBytes(folder + "song.txt", Disk(kExampleLyrics));
        WriteFileBytes(folder + "song.sub", "the previous file\r\n");
        std::strcpy(app.lyricsPath, (folder + "song.txt").c_str());
        std::strcpy(app.clickLogPath, (folder + "song.frm").c_str());
        std::strcpy(app.subtitlePath, (folder + "song.sub").c_str());
        app.lyrics = OpenLyricsFile(app.lyricsPath);
        ASSERT_TRUE(ResetClickLog());
        NextSegment();
        // An ASSERT in here leaves only Start, not the test that called it. taps may be at most
        // kSong.size().
        for (size_t i = 0; i < taps; ++i) ASSERT_TRUE(Tap(kSong[i]));
    }
    // What the press and release handlers do.
    bool Tap(const ClickRecord& r) {
        // False means that the click is not wholly recorded. The cursor advances only after both
        // halves are in the log, so a failure at either one leaves it on the same syllable. A
        // press that could not be recorded is dropped, since no release will be taken for it.
        if (!TakePress(PressInput::kKey, false)) return false;
        if (!RecordPress(r.press)) {
            DropPress();
            return false;
        }
        if (!TakeRelease(PressInput::kKey, false) || !RecordRelease(r.release)) return false;
        AdvanceCursor();
        return true;
    }
    Files Now() { return {ReadFileBytes(app.clickLogPath), ReadFileBytes(app.subtitlePath)}; }
    std::string folder;
};

TEST_F(FileFaultsTest, EveryOperationOfAChangeFailingLeavesTheOldStateOrTheNew) {
    ClickRecords nudged = kSong;
    nudged[3].press += 1;
    ClickRecords retaken = kSong;
    retaken[2] = {92, 118};
    std::string generated;
    {
        // A run without faults supplies the expected subtitle bytes.
        Start(kSong.size());
        ASSERT_TRUE(GenerateSubtitles(kNoOwner));
        generated = ReadFileBytes(app.subtitlePath);
    }
    const std::string previous = "the previous file\r\n";
    // Each old state is the one after before() has run: the undo starts from the nudged log and
    // must come back to kSong.
    const struct {
        const char* name;
        size_t taps;
        std::function<void()> before;  // not counted
        std::function<bool()> change;
        Files old, made;
        long steps;  // where the cursor stands once the change is made
    } cases[] = {
        {"a tap", 7, [] {}, [&] { return Tap(kSong[7]); },
         {OnDisk(ClickRecords(kSong.begin(), kSong.end() - 1)), previous}, {OnDisk(kSong), previous}, 8},
        {"a take-back", 8, [] {}, [] { return TakeBackLastClick(false, false); }, {OnDisk(kSong), previous},
         {OnDisk(ClickRecords(kSong.begin(), kSong.end() - 1)), previous}, 7},
        {"the generation", 8, [] {}, [] { return GenerateSubtitles(kNoOwner); }, {OnDisk(kSong), previous},
         {OnDisk(kSong), generated}, 8},
        {"a nudge", 8, [] {}, [] { return NudgeClick(3, ClickEdge::kPress, +1); }, {OnDisk(kSong), previous},
         {OnDisk(nudged), previous}, 8},
        {"an undo", 8, [] { ASSERT_TRUE(NudgeClick(3, ClickEdge::kPress, +1)); },
         [] { return UndoClickChange(); }, {OnDisk(nudged), previous}, {OnDisk(kSong), previous}, 8},
        {"a retake's tap", 8, [] { ASSERT_TRUE(StartRetake(2)); }, [] { return RetakeClick({92, 118}); },
         {OnDisk(kSong), previous}, {OnDisk(retaken), previous}, 3},
    };
    unsigned reached = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Once without a fault: the operations to count down through.
        Start(c.taps);
        c.before();
        ASSERT_EQ(Now(), c.old);
        // Operation 0 makes nothing fail but still counts, and -1 sets no limit on the bytes. It
        // is scheduled after before(), so only the change itself is counted.
        ScheduleFileFault({0, kEveryFileOperation, -1});
        ASSERT_TRUE(c.change());
        long operations = CountedFileOperations();
        ASSERT_EQ(Now(), c.made);
        // Counts one kind at a time, still without a failure, to learn which kinds the changes
        // use. Doubling works because the kinds are single bits in a row from write to close.
        for (unsigned kind = kFileWrite; kind <= kFileClose; kind <<= 1) {
            Start(c.taps);
            c.before();
            ScheduleFileFault({0, kind, -1});
            c.change();
            if (CountedFileOperations() > 0) reached |= kind;
        }
        for (long n = 1; n <= operations; ++n) {
            SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(operations) + " fails");
            // Each round starts over, because the one before may have left either state behind.
            Start(c.taps);
            c.before();
            // Read after before(), so a cursor moved by StartRetake belongs to the old state.
            long stepsBefore = app.steps;
            ScheduleFileFault({n, kEveryFileOperation, -1});
            bool made = c.change();
            ClearFileFault();
            Files now = Now();
            EXPECT_TRUE(now == c.old || now == c.made) << now;
            // A tap that returns false must leave the seven old records, and one that returns true
            // all eight. An operation failing after the new file is in place may not be reported
            // as a failed change.
            EXPECT_EQ(made, now == c.made) << "what the change reports is what the disk holds";
            EXPECT_EQ(app.steps, made ? c.steps : stepsBefore) << "the cursor goes with the disk";
            EXPECT_EQ(access((folder + "song.sub.tmp").c_str(), F_OK), -1);
            EXPECT_EQ(access((folder + "song.frm.tmp").c_str(), F_OK), -1);
            // The records in memory are the log on disk, and a tap goes on it.
            EXPECT_EQ(OnDisk(ClickHistory().records), now.log);
            if (Retaking()) EndRetake();
            // Seven records remain after a failed tap or a successful take-back, and only then is
            // there a syllable left to tap. Frame 1000 lies after every click of the song.
            if (ClickHistory().records.size() < kSong.size()) {
                EXPECT_TRUE(Tap({1000, 1001}));
                EXPECT_EQ(ReadFileBytes(app.clickLogPath), now.log + "1000 1001\r\n");
            }
        }
    }
    // A kind that no change used would never have been made to fail above, and the sweep would
    // pass without testing it.
    EXPECT_EQ(reached, unsigned(kEveryFileOperation)) << "write, flush, sync, rename and close all reached";
}

// A disk that fills at every byte of the change: the write that does not fit
// puts in part of its bytes.
TEST_F(FileFaultsTest, ADiskFullAtEveryByteLeavesTheOldStateOrTheNew) {
    ClickRecords nudged = kSong;
    // 72 becomes 71, so the log keeps its length and only its content can tell old from new.
    nudged[0].release -= 1;
    const struct {
        const char* name;
        size_t taps;
        std::function<bool()> change;
        std::string old, made;
    } cases[] = {
        {"a tap", 7, [this] { return Tap(kSong[7]); }, OnDisk(ClickRecords(kSong.begin(), kSong.end() - 1)),
         OnDisk(kSong)},
        {"a nudge", 8, [] { return NudgeClick(0, ClickEdge::kRelease, -1); }, OnDisk(kSong), OnDisk(nudged)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Going up to the size of the whole new log covers a change that rewrites the file as well
        // as one that only appends to it.
        for (long long room = 0; room <= static_cast<long long>(c.made.size()); ++room) {
            SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
            Start(c.taps);
            // No operation is picked by number here; writes fail once the room is used up.
            ScheduleFileFault({0, kFileWrite, room});
            bool made = c.change();
            ClearFileFault();
            std::string log = ReadFileBytes(app.clickLogPath);
            EXPECT_TRUE(log == c.old || log == c.made) << log;
            EXPECT_EQ(made, log == c.made);
        }
    }
}

}  // namespace
