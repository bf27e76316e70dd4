// Folder formats/: the subtitle formats written from the spans: ASS, SRT, LRC, and the choice among them.
// ASS (Advanced SubStation Alpha) with karaoke: one Dialogue per line, a
// {\kf} fill per syllable, {\k} for the time between syllables.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/export_writers.h"

namespace {

// libass's and VSFilter's canvas when a script names none.
constexpr uint32_t kDefaultPlayResY = 288;

}  // namespace

std::string AssTime(int64_t centiseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64 ":%02d:%02d.%02d", centiseconds / 360000,
                  static_cast<int>(centiseconds / 6000 % 60), static_cast<int>(centiseconds / 100 % 60),
                  static_cast<int>(centiseconds % 100));
    return text;
}

namespace {

// A karaoke tag and the text it times.
void AppendTag(std::string* out, const char* tag, int64_t centiseconds) {
    char text[40];
    std::snprintf(text, sizeof text, "{\\%s%" PRId64 "}", tag, centiseconds);
    *out += text;
}

}  // namespace

void WriteAssHeader(TextStream* out, const VideoTiming& video) {
    // UTF-8 with its byte order mark, as Aegisub writes it, so that no
    // editor has to guess the encoding.
    std::string header =
        "\xEF\xBB\xBF[Script Info]\n"
        "; Karaoke timed with Zarbel\n"
        "ScriptType: v4.00+\n"
        "WrapStyle: 0\n"
        "ScaledBorderAndShadow: yes\n";
    uint32_t playResY = kDefaultPlayResY;
    if (video.width > 0 && video.height > 0) {
        header += "PlayResX: " + std::to_string(video.width) + "\n";
        header += "PlayResY: " + std::to_string(video.height) + "\n";
        playResY = video.height;
    }
    // Choice: the text a 14th of the picture high, the outline an eighth of
    // that, at the bottom centre a 24th of the picture above the edge.
    uint32_t fontSize = playResY / 14 > 8 ? playResY / 14 : 8;
    uint32_t outline = fontSize / 8 > 1 ? fontSize / 8 : 1;
    uint32_t marginV = playResY / 24;
    // Unsung syllables white, sung ones filled in red (&HAABBGGRR), as the
    // program's own strip shows the syllable being sung; a black outline.
    header +=
        "\n[V4+ Styles]\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
        "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
        "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
        "Style: Karaoke,Arial," +
        std::to_string(fontSize) + ",&H000000FF,&H00FFFFFF,&H00000000,&H80000000,-1,0,0,0,100,100,0,0,1," +
        std::to_string(outline) + ",0,2,10,10," + std::to_string(marginV) +
        ",1\n"
        "\n[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    WriteText(out, header.c_str());
}

void AppendAssEscaped(std::string* out, const std::string& shown) {
    for (char c : shown) {
        if (c == '{' || c == '}') out->push_back('\\');
        out->push_back(c);
        if (c == '\\') *out += "\xE2\x81\xA0";
    }
}

std::string AssKaraokeText(const std::vector<AssPiece>& pieces, int64_t from, int64_t lineEnd) {
    std::string text;
    // Text outside syllables and row breaks wait for the next {\k}, which
    // starts at the time reached so far.
    int64_t time = from;
    std::string pending;
    bool timed = false;
    for (const AssPiece& piece : pieces) {
        switch (piece.kind) {
        case KaraokePiece::kRowBreak:
            pending += "\\N";
            break;
        case KaraokePiece::kText:
            pending += piece.text;
            break;
        case KaraokePiece::kSyllable: {
            int64_t start = piece.start > time ? piece.start : time;
            if (start > time || !pending.empty()) {
                AppendTag(&text, "k", start - time);
                text += pending;
                pending.clear();
            }
            int64_t end = piece.end > start ? piece.end : start;
            AppendTag(&text, "kf", end - start);
            text += piece.text;
            time = end;
            timed = true;
            break;
        }
        }
    }
    // Text after the last syllable has a {\k} of its own, or it would be
    // filled with that syllable; a line without syllables has no tag at all.
    if (!pending.empty()) {
        if (timed) AppendTag(&text, "k", lineEnd > time ? lineEnd - time : 0);
        text += pending;
    }
    return text;
}

void WriteAssEvent(TextStream* out, const KaraokeLine& line) {
    std::string text = "Dialogue: 0," + AssTime(line.start) + "," + AssTime(line.end) + ",Karaoke,,0,0,0,,";
    std::vector<AssPiece> pieces;
    for (size_t i = 0; i < line.pieceCount; ++i) {
        const KaraokePiece& piece = line.pieces[i];
        AssPiece ass{piece.kind, std::string(), piece.start, piece.end};
        if (piece.text != nullptr) AppendMarkupFreeText(&ass.text, line, piece.text, piece.length, false);
        pieces.push_back(ass);
    }
    text += AssKaraokeText(pieces, line.start, line.end);
    text += "\n";
    WriteText(out, text.c_str());
}
