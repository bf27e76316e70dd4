// Enhanced LRC: a [mm:ss.xx] line per row, a <mm:ss.xx> word time before
// every syllable and after the row's last one.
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

}  // namespace

void WriteLrcLine(TextStream* out, const KaraokeLine& line, LrcState* state) {
    std::string text;
    if (state->pendingClear && state->clearAt < line.start) text += "[" + LrcTime(state->clearAt) + "]\n";
    // Choice: the first row shows from the line's start, each later row from
    // its first syllable (music players show one row at a time).
    int64_t rowTime = line.start;
    size_t i = 0;
    while (i <= line.pieceCount) {
        size_t rowEnd = i;
        while (rowEnd < line.pieceCount && line.pieces[rowEnd].kind != KaraokePiece::kRowBreak) ++rowEnd;
        if (i > 0) {
            for (size_t k = i; k < rowEnd; ++k) {
                if (line.pieces[k].kind != KaraokePiece::kSyllable) continue;
                if (line.pieces[k].start > rowTime) rowTime = line.pieces[k].start;
                break;
            }
        }
        std::string row = "[" + LrcTime(rowTime) + "]";
        int64_t lastEnd = -1;
        for (size_t k = i; k < rowEnd; ++k) {
            const KaraokePiece& piece = line.pieces[k];
            if (piece.kind == KaraokePiece::kSyllable) {
                row += "<" + LrcTime(piece.start) + ">";
                lastEnd = piece.end;
            }
            AppendShownText(&row, line, piece.text, piece.length);
        }
        if (lastEnd >= 0) row += "<" + LrcTime(lastEnd) + ">";
        text += row + "\n";
        i = rowEnd + 1;
    }
    WriteText(out, text.c_str());
    state->pendingClear = true;
    state->clearAt = line.end;
}

void FinishLrc(TextStream* out, LrcState* state) {
    if (!state->pendingClear) return;
    WriteText(out, ("[" + LrcTime(state->clearAt) + "]\n").c_str());
    state->pendingClear = false;
}
