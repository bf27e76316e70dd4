// WebVTT with karaoke: a cue per line on its row, a <hh:mm:ss.ttt> time
// stamp before every syllable, so that browsers colour the sung part with
// ::cue(:past) and the rest with ::cue(:future).
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/export_writers.h"

namespace {

std::string VttTime(int64_t ms) {
    char text[40];
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02d:%02d.%03d", ms / 3600000,
                  static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                  static_cast<int>(ms % 1000));
    return text;
}

std::string CssColour(uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
    return text;
}

// Cue text: '&', '<' and '>' are markup; a blank line would end the cue.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out.push_back(c);
    }
    return out;
}

const char* const kSingerClasses[] = {"p1", "p2", "p12"};

std::string Style(const ExportSettings& settings) {
    std::string style = "STYLE\n";
    for (int s = 0; s < 3; ++s) {
        std::string c = kSingerClasses[s];
        style += "::cue(." + c + ") { color: " + CssColour(settings.singers[s].unsung) + "; }\n";
        style += "::cue(." + c + ":past) { color: " + CssColour(settings.singers[s].sung) + "; }\n";
        style += "::cue(." + c + ":future) { color: " + CssColour(settings.singers[s].unsung) + "; }\n";
    }
    style += "::cue(.tr) { font-size: 70%; color: " + CssColour(settings.singers[0].unsung) + "; }\n\n";
    return style;
}

// Rows from the bottom: the lower row's last line on the video's last line,
// the upper row above the lower's lines and the count-in's.
int LinePosition(int row, size_t rowsPerSlot, bool translated) {
    int slot = static_cast<int>(rowsPerSlot) + (translated ? 1 : 0);
    return row == 1 ? -1 : -(slot + 2);
}

}  // namespace

void WriteWebVtt(TextStream* out, const std::vector<SongLine>& song, const LayoutPlan& plan,
                 const ExportSettings& settings) {
    std::string text = "WEBVTT\n\n" + Style(settings);
    bool translated = false;
    for (const SongLine& line : song) translated = translated || !line.translation.empty();
    size_t cue = 0;
    for (size_t i = 0; i <= song.size(); ++i) {
        int64_t until = i < song.size() ? plan.lines[i].show : INT64_MAX;
        for (; cue < plan.cues.size() && plan.cues[cue].start <= until; ++cue) {
            const LaidCue& c = plan.cues[cue];
            std::string shown;
            if (c.kind == LaidCue::kInstrumental) {
                shown = "\xE2\x99\xAA";
            } else {
                for (int d = 0; d < c.dots; ++d) shown += d == 0 ? "\xE2\x97\x8F" : " \xE2\x97\x8F";
            }
            // The count-in on the free line above its row's lines.
            int slot = static_cast<int>(plan.rowsPerSlot) + (translated ? 1 : 0);
            int line = c.kind == LaidCue::kInstrumental ? -(slot + 1)
                                                        : LinePosition(c.row, plan.rowsPerSlot, translated) - slot;
            text += VttTime(c.start) + " --> " + VttTime(c.end) + " line:" + std::to_string(line) + "\n" + shown +
                    "\n\n";
        }
        if (i == song.size()) break;
        const SongLine& line = song[i];
        const LaidLine& laid = plan.lines[i];
        // Each piece its own <c>: the element after a stamp is what :past
        // and :future select.
        const std::string open = "<c." + std::string(kSingerClasses[static_cast<int>(line.singer)]) + ">";
        std::string body;
        for (const SongPiece& p : line.pieces) {
            if (p.kind == KaraokePiece::kRowBreak) {
                body += "\n";
                continue;
            }
            // A stamp at or before the cue's start is the cue's start: the
            // browser takes a stamp outside the cue as no stamp.
            if (p.kind == KaraokePiece::kSyllable && p.start > laid.show && p.start < laid.hide)
                body += "<" + VttTime(p.start) + ">";
            if (!p.text.empty()) body += open + Escaped(p.text) + "</c>";
        }
        if (!line.translation.empty()) body += "\n<c.tr>" + Escaped(line.translation) + "</c>";
        // An empty row (two '|' in a row) would end the cue: a space keeps it.
        std::string kept;
        for (size_t k = 0; k < body.size(); ++k) {
            kept.push_back(body[k]);
            if (body[k] == '\n' && (k + 1 == body.size() || body[k + 1] == '\n')) kept.push_back(' ');
        }
        text += VttTime(laid.show) + " --> " + VttTime(laid.hide) + " line:" +
                std::to_string(LinePosition(laid.row, plan.rowsPerSlot, translated)) + "\n" + kept + "\n\n";
    }
    WriteUnchanged(out, text.data(), text.size());
}
