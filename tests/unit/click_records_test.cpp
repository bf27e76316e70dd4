// The click log's records in memory: reading a log's text, the edits, and
// undo and redo over mixed sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/click_records.h"

namespace {

std::string Text(const ClickRecords& records) { return ClickLogText(records); }

// Records 1 and 2 touch: one releases at frame 30 and the next presses at 30, which counts as
// legal order. The other neighbours have gaps between them (20 to 25, 42 to 50, 60 to 61). The
// nudge and drag tables below are worked out from these numbers, so changing one here shifts their
// limits.
const ClickRecords kFive = {{10, 20}, {25, 30}, {30, 42}, {50, 60}, {61, 70}};

TEST(ClickRecordsTest, TheTextIsTheLogsFormat) {
    EXPECT_EQ(Text({}), "");
    // A negative frame and the largest 32-bit value are both written in plain decimal, and each
    // record ends in a bare line feed.
    EXPECT_EQ(Text({{-3, 0}, {12, 2147483647}}), "-3 0\n12 2147483647\n");
}

TEST(ClickRecordsTest, ReadingALogAndItsRefusals) {
    const struct {
        const char* name;
        std::string text;
        size_t syllables;
        LogRefusal refusal;
        ClickRecords records;
    } cases[] = {
        {"empty", "", 3, LogRefusal::kNone, {}},
        {"as written", "1 2\n3 4\n", 3, LogRefusal::kNone, {{1, 2}, {3, 4}}},
        {"CR LF and no last line end", "1 2\r\n3 4", 2, LogRefusal::kNone, {{1, 2}, {3, 4}}},
        {"tabs, several blanks, negatives", "  -5\t\t7  \n", 1, LogRefusal::kNone, {{-5, 7}}},
        {"a press held when the program stopped", "1 2\n9 ", 1, LogRefusal::kNone, {{1, 2}}},
        {"exactly as many as syllables", "1 2\n3 4\n", 2, LogRefusal::kNone, {{1, 2}, {3, 4}}},
        {"one more than the syllables", "1 2\n3 4\n5 6\n", 2, LogRefusal::kMoreThanSyllables, {}},
        {"one number with a line end", "1 2\n3\n", 5, LogRefusal::kNotTwoNumbers, {}},
        {"a lone press with its line end", "1 2\n3 \n", 5, LogRefusal::kNotTwoNumbers, {}},
        {"three numbers", "1 2 3\n", 5, LogRefusal::kNotTwoNumbers, {}},
        {"a word", "1 2\nabc\n", 5, LogRefusal::kNotTwoNumbers, {}},
        {"an empty line", "1 2\n\n3 4\n", 5, LogRefusal::kNotTwoNumbers, {}},
        {"numbers glued to text", "1 2x\n", 5, LogRefusal::kNotTwoNumbers, {}},
        {"a sign alone", "- 2\n", 5, LogRefusal::kNotTwoNumbers, {}},
        {"a subtitle file", "{0}{135}Le soleil\n", 5, LogRefusal::kNotTwoNumbers, {}},
        {"a single number without line end", "7", 5, LogRefusal::kNotTwoNumbers, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a record that no case contains shows two things at once: a log that is
        // read replaces the old records instead of adding to them (the empty text must leave
        // none), and a refused one leaves them alone.
        ClickRecords records = {{99, 99}};
        // A trailing "9 " with a blank but no line end is dropped as a press without its release,
        // and does not count against the syllables: "1 2\n9 " passes with one syllable. The blank
        // matters, since a bare "7" is refused, and so is "3 " once a line end follows it.
        EXPECT_EQ(ReadClickLogText(c.text, c.syllables, &records), c.refusal);
        if (c.refusal == LogRefusal::kNone) {
            EXPECT_EQ(records, c.records);
        } else {
            EXPECT_EQ(records, (ClickRecords{{99, 99}})) << "a refused log changes nothing";
        }
    }
}

// A press may move between the previous release and its own release, a release between its own
// press and the next press, with both limits included. Record 4 is {61, 70}: a press moved by +9
// lands on 70 and is made, while +10 would give 71 and is refused.
TEST(ClickRecordsTest, NudgesMoveOneEndByOneFrameWithinItsNeighbours) {
    const struct {
        const char* name;
        size_t index;
        ClickEdge edge;
        int delta;
        bool made;
        // Compared just for the edits that are made; in the refused rows it has no effect.
        ClickRecord moved;  // the record at index afterwards
    } cases[] = {
        {"press earlier", 3, ClickEdge::kPress, -1, true, {49, 60}},
        {"press later", 3, ClickEdge::kPress, +1, true, {51, 60}},
        {"release earlier", 3, ClickEdge::kRelease, -1, true, {50, 59}},
        {"release later", 3, ClickEdge::kRelease, +1, true, {50, 61}},
        {"first press earlier: no neighbour before", 0, ClickEdge::kPress, -1, true, {9, 20}},
        {"last release later: no neighbour after", 4, ClickEdge::kRelease, +1, true, {61, 71}},
        {"press onto the previous release", 1, ClickEdge::kPress, +0, true, {25, 30}},
        {"press before the previous release", 2, ClickEdge::kPress, -1, false, {30, 42}},
        {"release past the next press", 1, ClickEdge::kRelease, +1, false, {25, 30}},
        {"release onto the next press", 3, ClickEdge::kRelease, +1, true, {50, 61}},
        {"press past its release", 4, ClickEdge::kPress, +10, false, {61, 70}},
        {"release before its press", 4, ClickEdge::kRelease, -10, false, {61, 70}},
        {"press up to its release", 4, ClickEdge::kPress, +9, true, {70, 70}},
        {"no such record", 5, ClickEdge::kPress, +1, false, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickRecords result = {{1, 1}};
        EXPECT_EQ(Nudged(kFive, c.index, c.edge, c.delta, &result), c.made);
        // A refused edit must not touch the output, so the record put there beforehand has to
        // survive. Skipping the rest also keeps index 5, which has no record in kFive, out of the
        // comparison below.
        if (!c.made) {
            EXPECT_EQ(result, (ClickRecords{{1, 1}}));
            continue;
        }
        ASSERT_EQ(result.size(), kFive.size());
        for (size_t i = 0; i < kFive.size(); ++i) {
            EXPECT_EQ(result[i], i == c.index ? c.moved : kFive[i]) << "record " << i;
        }
    }
}

// A dragged end lands where the pointer is, held where a nudge would stop.
TEST(ClickRecordsTest, ADraggedEndLandsWithinWhatANudgeMayReach) {
    const struct {
        const char* name;
        size_t index;
        ClickEdge edge;
        // Wider than a record's 32 bits, so that a pointer far off the end is held at the limit
        // instead of wrapping: 1 << 40 lands on INT32_MAX.
        int64_t frame;
        int32_t landed;
    } cases[] = {
        {"press to a free frame", 3, ClickEdge::kPress, 47, 47},
        {"release to a free frame", 3, ClickEdge::kRelease, 61, 61},
        {"press past the previous release", 3, ClickEdge::kPress, 12, 42},
        {"press past its own release", 3, ClickEdge::kPress, 65, 60},
        {"release past the next press", 3, ClickEdge::kRelease, 90, 61},
        {"release before its press", 3, ClickEdge::kRelease, 3, 50},
        {"first press before the video", 0, ClickEdge::kPress, -8, 0},
        {"last release far on", 4, ClickEdge::kRelease, int64_t{1} << 40, INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For record 3, {50, 60}, a press is held within 42 to 60 and a release within 50 to 61,
        // so a press dragged to 12 lands on 42 and a release dragged to 90 lands on 61. With no
        // neighbour the limits are frame 0 before the first press and INT32_MAX after the last
        // release.
        int32_t landed = DragTarget(kFive, c.index, c.edge, c.frame);
        EXPECT_EQ(landed, c.landed);
        // The same edit as a nudge by the difference: it is always allowed.
        const ClickRecord& r = kFive[c.index];
        int32_t from = c.edge == ClickEdge::kPress ? r.press : r.release;
        ClickRecords result;
        // The difference is taken in 64 bits because INT32_MAX less a negative frame would
        // overflow 32. For the last release it is INT32_MAX - 70, which Nudged must add back
        // without passing the maximum.
        EXPECT_TRUE(Nudged(kFive, c.index, c.edge, static_cast<int>(static_cast<int64_t>(landed) - from), &result));
    }
}

TEST(ClickRecordsTest, ARetakeReplacesRecordsInTurnAndKeepsTheLaterOnes) {
    const ClickRecord takes[] = {{100, 110}, {111, 120}, {121, 130}, {131, 140}};
    const struct {
        const char* name;
        size_t from;
        size_t count;
        ClickRecords expected;
    } cases[] = {
        {"one syllable", 2, 1, {{10, 20}, {25, 30}, {100, 110}, {50, 60}, {61, 70}}},
        {"three in the middle", 1, 3, {{10, 20}, {100, 110}, {111, 120}, {121, 130}, {61, 70}}},
        {"all that remain", 3, 2, {{10, 20}, {25, 30}, {30, 42}, {100, 110}, {111, 120}}},
        {"on past the end", 3, 4, {{10, 20}, {25, 30}, {30, 42}, {100, 110}, {111, 120}, {121, 130}, {131, 140}}},
        {"from the end", 5, 1, {{10, 20}, {25, 30}, {30, 42}, {50, 60}, {61, 70}, {100, 110}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickRecords records = kFive;
        // The same records are input and output, so Retaken has to cope with both being one
        // object. An index below the size replaces that record and an index equal to the size
        // appends: from 3 with four takes, two replace records 3 and 4 and two are added. Times
        // are not checked against the neighbours, as {100, 110} may stand before {50, 60}.
        for (size_t i = 0; i < c.count; ++i) ASSERT_TRUE(Retaken(records, c.from + i, takes[i], &records));
        EXPECT_EQ(records, c.expected);
        // And as one change of the history.
        LogHistory history{kFive, {}, {}};
        // However many records the retake touched, the difference from start to finish is one
        // step, so a single Undo brings back all five.
        Apply(&history, ChangeBetween(kFive, records));
        EXPECT_EQ(history.records, c.expected);
        ASSERT_TRUE(Undo(&history));
        EXPECT_EQ(history.records, kFive);
    }
    ClickRecords records = kFive;
    // Index 5 would append to the five records; 6 would leave position 5 empty, so it is refused
    // and the output stays as it was.
    EXPECT_FALSE(Retaken(kFive, 6, takes[0], &records)) << "beyond the end leaves a hole";
    EXPECT_EQ(records, kFive);
}

TEST(ClickRecordsTest, ChangeBetweenIsTheDifferingMiddle) {
    const struct {
        ClickRecords before, after;
        size_t first;
        // How many records the change takes out and puts in at first.
        size_t removed, added;
    } cases[] = {
        {{}, {}, 0, 0, 0},
        {{}, {{1, 2}}, 0, 0, 1},
        {{{1, 2}}, {}, 0, 1, 0},
        {kFive, kFive, 5, 0, 0},
        {{{1, 2}, {3, 4}, {5, 6}}, {{1, 2}, {9, 9}, {5, 6}}, 1, 1, 1},
        {{{1, 2}, {1, 2}}, {{1, 2}}, 1, 1, 0},
        {{{1, 2}, {3, 4}}, {{7, 8}, {3, 4}}, 0, 1, 1},
    };
    for (const auto& c : cases) {
        // The common start is matched before the common end, and the two may not overlap. Going
        // from two equal records {1, 2} to one, the start uses up the first, so the removal is at
        // index 1 and not 0. Equal lists give first at their size with nothing removed or added.
        LogChange change = ChangeBetween(c.before, c.after);
        EXPECT_EQ(change.first, c.first);
        EXPECT_EQ(change.before.size(), c.removed);
        EXPECT_EQ(change.after.size(), c.added);
        EXPECT_EQ(WithChange(c.before, change), c.after);
    }
}

// Taps, take-backs, nudges, a retake and an opened log, then undone one by
// one back to the start, redone to the end, and undone part way with a new
// change that drops what could have been redone.
TEST(ClickRecordsTest, UndoAndRedoWalkMixedChangesBackAndForth) {
    LogHistory history;
    // states[i] holds the records after i changes, with the empty start at 0, so that undo and
    // redo can be checked against it by index.
    std::vector<ClickRecords> states = {history.records};
    auto change = [&](const ClickRecords& after) {
        Apply(&history, ChangeBetween(history.records, after));
        states.push_back(history.records);
        ASSERT_EQ(history.records, after);
    };
    ClickRecords r;
    change({{10, 20}});                      // a tap
    change({{10, 20}, {22, 30}});            // a tap
    change({{10, 20}, {22, 30}, {31, 40}});  // a tap
    change({{10, 20}, {22, 30}});            // a take-back
    change({{10, 20}, {22, 30}, {33, 41}});  // a tap again
    // Record 1 goes from {22, 30} to {24, 30} here, then to {24, 29} with the release nudge below.
    ASSERT_TRUE(Nudged(history.records, 1, ClickEdge::kPress, +2, &r));
    change(r);
    ASSERT_TRUE(Nudged(history.records, 1, ClickEdge::kRelease, -1, &r));
    change(r);
    change({{10, 20}, {5, 6}, {7, 8}, {9, 10}});  // a retake of three from the second
    change({{1, 2}, {3, 4}});                     // an opened log
    // Each change so far, whatever its size, must have added exactly one step.
    ASSERT_EQ(history.done.size(), states.size() - 1);

    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(CanUndo(history));
        // AfterUndo shows the result without taking the step: the history still stands at
        // states[i] until Undo is called.
        EXPECT_EQ(AfterUndo(history), states[i - 1]);
        ASSERT_TRUE(Undo(&history));
        EXPECT_EQ(history.records, states[i - 1]) << "undo " << states.size() - i;
    }
    EXPECT_FALSE(Undo(&history)) << "nothing before the start";
    EXPECT_TRUE(history.records.empty());
    for (size_t i = 1; i < states.size(); ++i) {
        EXPECT_EQ(AfterRedo(history), states[i]);
        ASSERT_TRUE(Redo(&history));
        EXPECT_EQ(history.records, states[i]) << "redo " << i;
    }
    EXPECT_FALSE(Redo(&history)) << "nothing after the end";

    ASSERT_TRUE(Undo(&history));
    ASSERT_TRUE(Undo(&history));
    // Two undos from the last state, states[9], lead to states[7]. The new change is made from
    // there, so undoing it must return to states[7], which is states.size() - 3 with ten states.
    Apply(&history, ChangeBetween(history.records, {{0, 1}}));
    EXPECT_FALSE(CanRedo(history)) << "a new change drops the undone ones";
    ASSERT_TRUE(Undo(&history));
    EXPECT_EQ(history.records, states[states.size() - 3]);

    // The Undo above leaves a change that can be redone, and the steps done are counted before an
    // empty change is applied.
    size_t kept = history.done.size();
    Apply(&history, ChangeBetween(history.records, history.records));
    EXPECT_EQ(history.done.size(), kept) << "a change that changes nothing is no step";
}

}  // namespace
