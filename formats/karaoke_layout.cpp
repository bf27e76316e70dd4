// The singer's layout: two rows taken in turn, each line shown ahead of its
// first syllable and held after its last, with a count-in after a pause and a
// cue through a long instrumental.
#include "formats/karaoke_layout.h"

#include <algorithm>

#include "text/lyrics_syntax.h"

namespace {

int64_t Units(int32_t ms, int64_t unitsPerSecond) { return ms * unitsPerSecond / 1000; }

}  // namespace

SongLine MakeSongLine(const KaraokeLine& line, const LineSpans& spans) {
    SongLine song;
    song.start = line.start;
    song.end = line.end;
    song.timed = false;
    song.rows = 1;
    song.singer = line.singer;
    size_t syllable = 0;
    for (size_t i = 0; i < line.pieceCount; ++i) {
        const KaraokePiece& p = line.pieces[i];
        SongPiece piece{p.kind, std::string(), p.start, p.end, 0, 0};
        if (p.text != nullptr) AppendShownText(&piece.text, line, p.text, p.length);
        if (p.kind == KaraokePiece::kRowBreak) ++song.rows;
        if (p.kind == KaraokePiece::kSyllable) {
            // The spans hold the offset already; a frame below 0 is at 0, as
            // its time is.
            const SyllableSpan& span = spans.syllables[syllable++];
            piece.startFrame = std::max<int32_t>(0, span.start);
            piece.endFrame = std::max<int32_t>(0, span.end);
            if (!song.timed) song.first = p.start;
            song.last = p.end;
            song.timed = true;
        }
        if (p.kind == KaraokePiece::kText && piece.text.empty()) continue;
        song.pieces.push_back(piece);
    }
    // As the line's own times do, a syllable ends where the next begins.
    SongPiece* next = nullptr;
    for (size_t i = song.pieces.size(); i-- > 0;) {
        SongPiece& p = song.pieces[i];
        if (p.kind != KaraokePiece::kSyllable) continue;
        if (next != nullptr) p.endFrame = std::min(p.endFrame, next->startFrame);
        p.endFrame = std::max(p.endFrame, p.startFrame);
        next = &p;
    }
    if (!song.timed) {
        song.first = song.start;
        song.last = song.end;
    }
    return song;
}

LayoutPlan PlanLayout(const std::vector<SongLine>& song, const ExportSettings& settings,
                      int64_t unitsPerSecond) {
    LayoutPlan plan;
    plan.rowsPerSlot = 1;
    for (const SongLine& line : song) plan.rowsPerSlot = std::max(plan.rowsPerSlot, line.rows);
    if (settings.layout == ExportLayout::kSingle) {
        for (const SongLine& line : song) plan.lines.push_back({1, line.start, line.end, 0, 0});
        return plan;
    }
    const int64_t lead = Units(settings.leadMs, unitsPerSecond);
    const int64_t hold = Units(settings.holdMs, unitsPerSecond);
    const int64_t countInGap = Units(settings.countInGapMs, unitsPerSecond);
    const int64_t countIn = Units(settings.countInMs, unitsPerSecond);
    const int64_t instrumentalGap = Units(settings.instrumentalGapMs, unitsPerSecond);
    const int64_t fadeIn = Units(settings.fadeInMs, unitsPerSecond);
    const int64_t fadeOut = Units(settings.fadeOutMs, unitsPerSecond);
    const size_t n = song.size();
    plan.lines.resize(n);
    // Rows in turn: while a line is sung on one, the next waits on the other.
    // Choice: a line after a pause long enough for a count-in starts again
    // on the upper row, so that a verse always reads from the top.
    int row = 0;
    for (size_t i = 0; i < n; ++i) {
        int64_t pause = song[i].first - (i > 0 ? song[i - 1].last : 0);
        if (i > 0 && pause >= countInGap) row = 0;
        plan.lines[i].row = row;
        row = 1 - row;
    }
    // The hold gives way to the lead of the line that takes the row next, but
    // never hides a line before its last syllable.
    for (size_t i = 0; i < n; ++i) {
        LaidLine& laid = plan.lines[i];
        int64_t hide = song[i].last + hold;
        for (size_t j = i + 1; j < n; ++j) {
            if (plan.lines[j].row != laid.row) continue;
            hide = std::min(hide, std::max(song[i].last, song[j].first - lead));
            break;
        }
        laid.hide = hide;
    }
    for (size_t i = 0; i < n; ++i) {
        LaidLine& laid = plan.lines[i];
        int64_t show = std::max<int64_t>(0, song[i].first - lead);
        for (size_t j = i; j-- > 0;) {
            if (plan.lines[j].row != laid.row) continue;
            show = std::max(show, plan.lines[j].hide);
            break;
        }
        // A line never shows after it starts, even when the row is late.
        show = std::min(show, song[i].first);
        laid.show = show;
        laid.hide = std::max(laid.hide, show + 1);
        laid.fadeIn = std::min(fadeIn, song[i].first - show);
        laid.fadeOut = std::max<int64_t>(0, std::min(fadeOut, laid.hide - song[i].last));
    }
    for (size_t i = 0; i < n; ++i) {
        if (!song[i].timed) continue;
        int64_t pauseFrom = i > 0 ? song[i - 1].last : 0;
        int64_t pause = song[i].first - pauseFrom;
        int64_t countFrom = std::max(pauseFrom, song[i].first - countIn);
        if (pause >= instrumentalGap) {
            // From when the last line is gone to when the count-in starts,
            // and never over a line already waiting.
            int64_t from = i > 0 ? plan.lines[i - 1].hide : 0;
            int64_t to = std::min(countFrom, plan.lines[i].show);
            if (i + 1 < n) to = std::min(to, plan.lines[i + 1].show);
            if (to - from >= unitsPerSecond) plan.cues.push_back({LaidCue::kInstrumental, 1, from, to, 0});
        }
        if (pause >= countInGap && countIn > 0) {
            // Choice: three dots, one going out at each third of the count-in.
            const int dots = 3;
            for (int d = dots; d > 0; --d) {
                int64_t start = song[i].first - countIn * d / dots;
                int64_t end = song[i].first - countIn * (d - 1) / dots;
                start = std::max(start, countFrom);
                if (end > start) plan.cues.push_back({LaidCue::kCountIn, plan.lines[i].row, start, end, d});
            }
        }
    }
    return plan;
}
