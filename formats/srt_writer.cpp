// SRT (SubRip): one numbered cue per line, its rows as lines, no tags; the
// lyrics' own braces, backslashes and '<' are shown, never taken as tags.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "formats/export_writers.h"

namespace {

// HH:MM:SS,mmm
std::string SrtTime(int64_t milliseconds) {
    char text[40];
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02d:%02d,%03d", milliseconds / 3600000,
                  static_cast<int>(milliseconds / 60000 % 60), static_cast<int>(milliseconds / 1000 % 60),
                  static_cast<int>(milliseconds % 1000));
    return text;
}

}  // namespace

void WriteSrtCue(TextStream* out, const KaraokeLine& line, long number) {
    std::string text =
        std::to_string(number) + "\n" + SrtTime(line.start) + " --> " + SrtTime(line.end) + "\n";
    std::string row;
    bool anyRow = false;
    // An empty line ends a cue, so an empty row is left out; a cue with no
    // text at all keeps one space, so that its number and times stay a cue.
    auto endRow = [&]() {
        if (row.find_first_not_of(' ') == std::string::npos) return;
        text += row + "\n";
        anyRow = true;
    };
    for (size_t i = 0; i < line.pieceCount; ++i) {
        const KaraokePiece& piece = line.pieces[i];
        if (piece.kind == KaraokePiece::kRowBreak) {
            endRow();
            row.clear();
        } else {
            AppendMarkupFreeText(&row, line, piece.text, piece.length, true);
        }
    }
    endRow();
    if (!anyRow) text += " \n";
    text += "\n";
    WriteText(out, text.c_str());
}
