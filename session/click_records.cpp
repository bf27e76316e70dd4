// The click log as records in memory, and its history of changes.
#include "session/click_records.h"

#include <cstdio>

#include "text/text_stream.h"

// Turns records into click-log text and back, and keeps a history of changes that can be undone
// and redone. A LogChange says that, from index first on, the records in before give way to those
// in after; WithChange carries one out, and Inverse swaps its two sides, which is all that undo
// needs. Nudged, DragTarget and Retaken work out an edit without touching the list they are given,
// while Apply, Undo and Redo alter the history itself.
std::string ClickLogText(const ClickRecords& records) {
    std::string text;
    text.reserve(records.size() * 12);
    char line[32];
    for (const ClickRecord& r : records) {
        int length = std::snprintf(line, sizeof line, "%i %i\n", static_cast<int>(r.press),
                                   static_cast<int>(r.release));
        text.append(line, static_cast<size_t>(length));
    }
    return text;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number at *p: an optional '-' and digits; *p moves past it.
bool TakeNumber(const char** p, const char* end, int32_t* value) {
    const char* start = *p;
    const char* q = start;
    if (q < end && *q == '-') ++q;
    // Refused before *p is moved, so the caller still stands where the number should have been.
    if (q >= end || !IsDigit(*q)) return false;
    while (q < end && IsDigit(*q)) ++q;
    *value = ParseInt(std::string(start, q).c_str());
    *p = q;
    return true;
}

void SkipBlanks(const char** p, const char* end) {
    while (*p < end && IsBlank(**p)) ++*p;
}

}  // namespace

// Records gather in a local list that is handed over only at the end, so a refusal leaves *records
// as it was.
LogRefusal ReadClickLogText(const std::string& text, size_t syllables, ClickRecords* records) {
    ClickRecords read;
    size_t at = 0;
    while (at < text.size()) {
        size_t lf = text.find('\n', at);
        bool lastWithoutEnd = lf == std::string::npos;
        size_t stop = lastWithoutEnd ? text.size() : lf;
        const char* p = text.data() + at;
        const char* end = text.data() + stop;
        if (end > p && end[-1] == '\r') --end;
        at = lastWithoutEnd ? text.size() : lf + 1;
        ClickRecord r;
        SkipBlanks(&p, end);
        // A blank line is refused here too, whereas ReadClickFrames skips it.
        if (!TakeNumber(&p, end, &r.press)) return LogRefusal::kNotTwoNumbers;
        const char* afterPress = p;
        SkipBlanks(&p, end);
        // Choice: a press alone at the very end, as the program leaves it
        // when it stops during a hold, is a click never finished: left out.
        if (lastWithoutEnd && p == end && p > afterPress) break;
        // When p has not moved since the press, no blank parts the two numbers: "12-5" is refused
        // rather than read as 12 and -5.
        if (p == afterPress || !TakeNumber(&p, end, &r.release)) return LogRefusal::kNotTwoNumbers;
        SkipBlanks(&p, end);
        if (p != end) return LogRefusal::kNotTwoNumbers;
        read.push_back(r);
    }
    if (read.size() > syllables) return LogRefusal::kMoreThanSyllables;
    *records = std::move(read);
    return LogRefusal::kNone;
}

// Only the length of change.before counts here; its records are not compared with those replaced.
// With A B C, the change {1, {B}, {X, Y}} gives A X Y C. change.first must not be past the end of
// records.
ClickRecords WithChange(const ClickRecords& records, const LogChange& change) {
    ClickRecords result(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(change.first));
    result.insert(result.end(), change.after.begin(), change.after.end());
    size_t rest = change.first + change.before.size();
    if (rest < records.size()) result.insert(result.end(), records.begin() + static_cast<std::ptrdiff_t>(rest), records.end());
    return result;
}

LogChange ChangeBetween(const ClickRecords& before, const ClickRecords& after) {
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    size_t tail = 0;
    // The common tail stops short of the common head, or a repeated record would be counted twice:
    // from A A to A, head is 1 and tail stays 0, which gives {1, {A}, {}}.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    LogChange change;
    change.first = head;
    change.before.assign(before.begin() + static_cast<std::ptrdiff_t>(head),
                         before.end() - static_cast<std::ptrdiff_t>(tail));
    change.after.assign(after.begin() + static_cast<std::ptrdiff_t>(head),
                        after.end() - static_cast<std::ptrdiff_t>(tail));
    return change;
}

namespace {

// Where a record's end may go: the neighbours' ends it may reach, not pass.
void MoveBounds(const ClickRecords& records, size_t index, ClickEdge edge, int64_t* low, int64_t* high) {
    const ClickRecord& r = records[index];
    *low = INT32_MIN;
    *high = INT32_MAX;
    if (edge == ClickEdge::kPress) {
        if (index > 0) *low = records[index - 1].release;
        *high = r.release;
    } else {
        *low = r.press;
        if (index + 1 < records.size()) *high = records[index + 1].press;
    }
}

}  // namespace

bool Nudged(const ClickRecords& records, size_t index, ClickEdge edge, int delta, ClickRecords* result) {
    if (index >= records.size()) return false;
    ClickRecord r = records[index];
    // Added in 64 bits, so that a frame near the end of the int32_t range cannot overflow before
    // the bounds are checked.
    int64_t moved = static_cast<int64_t>(edge == ClickEdge::kPress ? r.press : r.release) + delta;
    int64_t low = 0, high = 0;
    MoveBounds(records, index, edge, &low, &high);
    // Touching a neighbour is allowed: with the previous release at 100, a press at 101 may move
    // by -1 but not by -2.
    if (moved < low || moved > high) return false;
    (edge == ClickEdge::kPress ? r.press : r.release) = static_cast<int32_t>(moved);
    *result = records;
    (*result)[index] = r;
    return true;
}

int32_t DragTarget(const ClickRecords& records, size_t index, ClickEdge edge, int64_t frame) {
    if (index >= records.size()) return 0;
    int64_t low = 0, high = 0;
    MoveBounds(records, index, edge, &low, &high);
    if (low < 0) low = 0;
    // The lower bound wins when the two cross: bounds of -8 and -3 become 0 and 0, so the drag
    // ends at frame 0.
    if (high < low) high = low;
    return static_cast<int32_t>(frame < low ? low : frame > high ? high : frame);
}

bool Retaken(const ClickRecords& records, size_t index, const ClickRecord& record, ClickRecords* result) {
    if (index > records.size()) return false;
    *result = records;
    // An index just past the last record appends, so a retake can run on beyond the records there
    // are.
    if (index == records.size()) {
        result->push_back(record);
    } else {
        (*result)[index] = record;
    }
    return true;
}

void Apply(LogHistory* history, const LogChange& change) {
    // A change that alters nothing would add an undo step without effect and throw away what could
    // be redone.
    if (change.before == change.after) return;
    history->records = WithChange(history->records, change);
    history->done.push_back(change);
    // The undone changes hold indexes into the list as it was before this one, so they could no
    // longer be replayed correctly.
    history->undone.clear();
}

bool CanUndo(const LogHistory& history) { return !history.done.empty(); }
bool CanRedo(const LogHistory& history) { return !history.undone.empty(); }

namespace {

LogChange Inverse(const LogChange& change) { return {change.first, change.after, change.before}; }

}  // namespace

// Gives the list an undo would lead to and leaves the history alone, so a caller can use the
// result before Undo commits to it.
ClickRecords AfterUndo(const LogHistory& history) {
    return CanUndo(history) ? WithChange(history.records, Inverse(history.done.back())) : history.records;
}

ClickRecords AfterRedo(const LogHistory& history) {
    return CanRedo(history) ? WithChange(history.records, history.undone.back()) : history.records;
}

bool Undo(LogHistory* history) {
    if (!CanUndo(*history)) return false;
    history->records = AfterUndo(*history);
    // The change moves across as it was made, not inverted, so that AfterRedo can carry it out
    // directly.
    history->undone.push_back(history->done.back());
    history->done.pop_back();
    return true;
}

bool Redo(LogHistory* history) {
    if (!CanRedo(*history)) return false;
    history->records = AfterRedo(*history);
    history->done.push_back(history->undone.back());
    history->undone.pop_back();
    return true;
}
