// ASS in the singer's layout: each line placed on its row for the span the
// plan gives it, with fades, a style for each singer, the translation under
// its line, and the count-in and instrumental cues.
#include <cstdio>
#include <string>
#include <vector>

#include "formats/export_writers.h"

namespace {

// libass's canvas when a script names none.
constexpr uint32_t kDefaultPlayResX = 384;
constexpr uint32_t kDefaultPlayResY = 288;

// &HAABBGGRR from 0xRRGGBB, opaque.
std::string AssColour(uint32_t rgb) {
    // The bytes are taken lowest first, since ASS puts blue before green and red: 0xFF8000 gives
    // &H000080FF. Bits above the low 24 are dropped.
    char text[16];
    std::snprintf(text, sizeof text, "&H00%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    return text;
}

// Indexed by the line's singer as a number and, in Header, by the place in settings.singers, so
// the order here must match both.
const char* const kSingerStyles[] = {"Karaoke", "Karaoke2", "Karaoke12"};

// Sizes and heights in pixels of the script's canvas, worked out once by Measure so that the
// styles and the positions agree. Two slots stand one above the other, with a gap of cueHeight
// between them.
struct Geometry {
    bool sized;  // the video's own size
    uint32_t width;
    uint32_t height;
    int fontSize;
    int outline;
    int lineHeight;
    int translationSize;
    int translationHeight;  // 0 when no line has one
    int cueHeight;
    int slotHeight;
    int lowerBottom;
};

// With a 1920x1080 video, automatic sizes, one row per slot and a translation somewhere, the font
// is 77, the outline 9, a row 92, the translation 53 in a height of 63, the cue 61, the slot 155
// and the lower bottom 1035. Divisions are whole and round down.
Geometry Measure(const VideoTiming& video, const ExportSettings& settings, const std::vector<SongLine>& song,
                 size_t rowsPerSlot) {
    Geometry g;
    bool sized = video.width > 0 && video.height > 0;
    g.sized = sized;
    g.width = sized ? video.width : kDefaultPlayResX;
    g.height = sized ? video.height : kDefaultPlayResY;
    // A fourteenth of the canvas height, never under 8: the default canvas of 288 gives 20.
    int automatic = static_cast<int>(g.height / 14 > 8 ? g.height / 14 : 8);
    g.fontSize = settings.fontSize > 0 ? settings.fontSize : automatic;
    // Zero is a real choice, no outline; only a negative setting asks for the automatic width, an
    // eighth of the font and at least 1.
    g.outline = settings.outline >= 0 ? settings.outline : (g.fontSize / 8 > 1 ? g.fontSize / 8 : 1);
    // Arial's rows are about 1.2 font sizes apart.
    g.lineHeight = g.fontSize * 6 / 5;
    g.translationSize = g.fontSize * 7 / 10;
    bool translated = false;
    // One translated line reserves the room in both slots for the whole song, so that rows do not
    // shift between lines with and without one.
    for (const SongLine& line : song) translated = translated || !line.translation.empty();
    g.translationHeight = translated ? g.translationSize * 6 / 5 : 0;
    g.cueHeight = g.fontSize * 4 / 5;
    g.slotHeight = static_cast<int>(rowsPerSlot) * g.lineHeight + g.translationHeight;
    g.lowerBottom = static_cast<int>(g.height - g.height / 24);
    return g;
}

// The bottom of a row's slot; its top is a slot's height above.
int SlotBottom(const Geometry& g, int row) {
    // Row 1 is the lower slot; any other value gives the upper. In the 1080 example the upper
    // bottom is 1035 - 155 - 61 = 819, which leaves 819 to 880 for the lower row's cue.
    return row == 1 ? g.lowerBottom : g.lowerBottom - g.slotHeight - g.cueHeight;
}

std::string Position(const Geometry& g, int y) {
    // The anchor \an2 is the bottom centre, so y is where the text ends and taller text grows
    // upwards. The caller supplies the braces around the tags.
    return "\\an2\\pos(" + std::to_string(g.width / 2) + "," + std::to_string(y) + ")";
}

// The text is the last field, so commas in it do no harm. The zero margins leave those of the
// style in force.
std::string Dialogue(int64_t start, int64_t end, const char* style, const std::string& text) {
    return "Dialogue: 0," + AssTime(start) + "," + AssTime(end) + "," + style + ",,0,0,0,," + text + "\n";
}

std::string Fade(const LaidLine& laid) {
    if (laid.fadeIn == 0 && laid.fadeOut == 0) return "";
    // \fad takes milliseconds; the plan is in centiseconds.
    return "\\fad(" + std::to_string(laid.fadeIn * 10) + "," + std::to_string(laid.fadeOut * 10) + ")";
}

std::string Header(const Geometry& g, const ExportSettings& settings) {
    // The byte order mark must come first, so that readers take the text as UTF-8. WrapStyle 2
    // breaks rows only where the text says so, which keeps a long line from wrapping into space
    // the slot has not reserved.
    std::string header =
        "\xEF\xBB\xBF[Script Info]\n"
        "; Karaoke timed with Zarbel\n"
        "ScriptType: v4.00+\n"
        "WrapStyle: 2\n"
        "ScaledBorderAndShadow: yes\n";
    // An unknown size is left to the reader, whose canvas is then 384x288.
    if (g.sized) header += "PlayResX: " + std::to_string(g.width) + "\nPlayResY: " + std::to_string(g.height) + "\n";
    header +=
        "\n[V4+ Styles]\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
        "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
        "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n";
    const std::string outline = AssColour(settings.outlineColour);
    // The values follow the order of the Format line above, so a change to one needs the same
    // change in the other. In the bold field -1 means on and 0 off.
    auto style = [&](const char* name, int size, uint32_t primary, uint32_t secondary, int bold) {
        header += std::string("Style: ") + name + "," + settings.font + "," + std::to_string(size) + "," +
                  AssColour(primary) + "," + AssColour(secondary) + "," + outline + ",&H80000000," +
                  std::to_string(bold) + ",0,0,0,100,100,0,0,1," + std::to_string(g.outline) +
                  ",0,2,10,10,10,1\n";
    };
    // The fill (\kf) goes from the secondary colour, unsung, to the primary.
    for (int s = 0; s < 3; ++s)
        style(kSingerStyles[s], g.fontSize, settings.singers[s].sung, settings.singers[s].unsung, -1);
    // Both colours are the first singer's unsung one, as a translation has no fill.
    style("Translation", g.translationSize, settings.singers[0].unsung, settings.singers[0].unsung, 0);
    style("Cue", g.fontSize, settings.singers[0].sung, settings.singers[0].sung, -1);
    header +=
        "\n[Events]\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    return header;
}

}  // namespace

// The plan must hold one laid line for each song line, in the same order, as both are read with
// the same index.
void WriteAssSong(TextStream* out, const VideoTiming& video, const std::vector<SongLine>& song,
                  const LayoutPlan& plan, const ExportSettings& settings) {
    const Geometry g = Measure(video, settings, song, plan.rowsPerSlot);
    WriteText(out, Header(g, settings).c_str());
    // Events in time order, the cues among the lines, as editors list them.
    size_t cue = 0;
    // One turn more than there are lines: the last has no line and writes the cues still left,
    // which is also how a song without lines gets its cues.
    for (size_t i = 0; i <= song.size(); ++i) {
        int64_t until = i < song.size() ? plan.lines[i].show : INT64_MAX;
        // A cue that starts with the line goes before it: for a line shown at 500, a cue at 500 is
        // written now and one at 501 waits. The cues must be sorted by start, since the loop stops
        // at the first later one.
        for (; cue < plan.cues.size() && plan.cues[cue].start <= until; ++cue) {
            const LaidCue& c = plan.cues[cue];
            std::string text;
            if (c.kind == LaidCue::kInstrumental) {
                // The top of the lower slot, whatever the row, 880 in the 1080 example.
                int y = g.lowerBottom - g.slotHeight;
                text = "{" + Position(g, y) + "\\fad(300,300)\\fs" + std::to_string(g.fontSize * 3 / 2) + "}\xE2\x99\xAA";
            } else {
                std::string dots;
                for (int d = 0; d < c.dots; ++d) dots += d == 0 ? "\xE2\x97\x8F" : " \xE2\x97\x8F";
                // The top of the line's own slot, so the dots stand just above the text they count
                // in.
                int y = SlotBottom(g, c.row) - g.slotHeight;
                text = "{" + Position(g, y) + "\\fs" + std::to_string(g.cueHeight) + "}" + dots;
            }
            WriteText(out, Dialogue(c.start, c.end, "Cue", text).c_str());
        }
        if (i == song.size()) break;
        const SongLine& line = song[i];
        const LaidLine& laid = plan.lines[i];
        std::vector<AssPiece> pieces;
        for (const SongPiece& p : line.pieces) {
            AssPiece ass{p.kind, std::string(), p.start, p.end};
            AppendAssEscaped(&ass.text, p.text);
            pieces.push_back(ass);
        }
        int bottom = SlotBottom(g, laid.row);
        // The text is raised by the translation's height even when this line has none. The fill is
        // given the same show and hide as the event, because karaoke tags count from the event's
        // start.
        std::string text = "{" + Position(g, bottom - g.translationHeight) + Fade(laid) + "}" +
                           AssKaraokeText(pieces, laid.show, laid.hide);
        WriteText(out, Dialogue(laid.show, laid.hide, kSingerStyles[static_cast<int>(line.singer)], text).c_str());
        // A second event with the same times and fade, so that the translation comes and goes with
        // its line, at the bottom of the slot.
        if (!line.translation.empty()) {
            std::string shown;
            AppendAssEscaped(&shown, line.translation);
            std::string under = "{" + Position(g, bottom) + Fade(laid) + "}" + shown;
            WriteText(out, Dialogue(laid.show, laid.hide, "Translation", under).c_str());
        }
    }
}
