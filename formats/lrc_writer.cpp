// Enhanced LRC: a [mm:ss.xx] line per row, stamped at its first syllable, a
// <mm:ss.xx> word time before every syllable and after the row's last one;
// LF line ends, which every LRC reader takes.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "formats/export_writers.h"

namespace {

// mm:ss.xx, the minutes growing past 99 when they must.
std::string LrcTime(int64_t centiseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02d.%02d", centiseconds / 6000,
                  static_cast<int>(centiseconds / 100 % 60), static_cast<int>(centiseconds % 100));
    return text;
}

void Write(TextStream* out, const std::string& text) { WriteUnchanged(out, text.data(), text.size()); }

struct Row {
    size_t begin;  // its pieces
    size_t end;
    int64_t firstSyllable;  // -1 for none
    int64_t lastEnd;        // -1 for none
    bool shows;             // has text or a syllable
};

Row RowAt(const KaraokeLine& line, size_t begin) {
    Row row{begin, begin, -1, -1, false};
    for (; row.end < line.pieceCount && line.pieces[row.end].kind != KaraokePiece::kRowBreak; ++row.end) {
        const KaraokePiece& piece = line.pieces[row.end];
        if (piece.kind == KaraokePiece::kSyllable) {
            if (row.firstSyllable < 0) row.firstSyllable = piece.start;
            row.lastEnd = piece.end;
            row.shows = true;
        } else if (piece.length > 0) {
            row.shows = true;
        }
    }
    return row;
}

}  // namespace

void WriteLrcHeader(TextStream* out, const ExportSettings& settings) {
    std::string text;
    if (settings.title[0] != '\0') text += "[ti:" + std::string(settings.title) + "]\n";
    if (settings.artist[0] != '\0') text += "[ar:" + std::string(settings.artist) + "]\n";
    Write(out, text);
}

void WriteLrcLine(TextStream* out, const KaraokeLine& line, LrcState* state) {
    std::string text;
    // A row shows from its first syllable, when players that follow rows
    // only should light it.  Choice: a row without one (a text-only part)
    // from the end of the row before, so that both are seen; each row after
    // the one before, or the one before would never show; a row that shows
    // nothing (a trailing '|', "||") is left out.
    int64_t previous = -1;
    int64_t previousEnd = line.start;
    bool first = true;
    for (size_t i = 0; i <= line.pieceCount;) {
        Row row = RowAt(line, i);
        i = row.end + 1;
        if (!row.shows) continue;
        int64_t rowTime = row.firstSyllable >= 0 ? row.firstSyllable : previousEnd;
        if (rowTime <= previous) rowTime = previous + 1;
        if (first && state->pendingClear && state->clearAt < rowTime)
            text += "[" + LrcTime(state->clearAt) + "]\n";
        first = false;
        previous = rowTime;
        std::string row_text = "[" + LrcTime(rowTime) + "]";
        // Word times never go back, as the ASS fill does not: a press before
        // the one before (a rewound video) is taken at that one.
        int64_t wordTime = rowTime;
        bool started = false;
        for (size_t k = row.begin; k < row.end; ++k) {
            const KaraokePiece& piece = line.pieces[k];
            std::string shown;
            AppendShownText(&shown, line, piece.text, piece.length);
            if (piece.kind == KaraokePiece::kSyllable) {
                if (piece.start > wordTime) wordTime = piece.start;
                row_text += "<" + LrcTime(wordTime) + ">";
            } else if (!started && !shown.empty() && shown[0] == '[') {
                // Readers take a '[' at a row's start for another time tag; a
                // word joiner (U+2060, drawn as nothing) comes first.
                row_text += "\xE2\x81\xA0";
            }
            if (!shown.empty() || piece.kind == KaraokePiece::kSyllable) started = true;
            row_text += shown;
        }
        if (row.lastEnd >= 0) {
            if (row.lastEnd > wordTime) wordTime = row.lastEnd;
            row_text += "<" + LrcTime(wordTime) + ">";
            previousEnd = wordTime;
        }
        text += row_text + "\n";
    }
    Write(out, text);
    if (!first) {
        state->pendingClear = true;
        state->clearAt = line.end > previous ? line.end : previous + 1;
    }
}

void FinishLrc(TextStream* out, LrcState* state) {
    if (!state->pendingClear) return;
    Write(out, "[" + LrcTime(state->clearAt) + "]\n");
    state->pendingClear = false;
}
