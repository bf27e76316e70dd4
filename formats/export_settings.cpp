// The export settings: their defaults and one parser for the INI file and
// the command line alike.
#include "formats/export_settings.h"

#include <cstring>

namespace {

// Choice: times in seconds with up to three decimals ("2", "1.5", "0.25"),
// from 0 to a minute; anything else is taken for a typing error.
constexpr int64_t kMaxSettingMs = 60000;

bool ParseSeconds(const char* text, int32_t* ms) {
    int64_t value = 0;
    int digits = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
        value = value * 10 + (*p - '0');
        if (value > kMaxSettingMs) return false;
    }
    value *= 1000;
    if (*p == '.') {
        ++p;
        int64_t unit = 100;
        for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
            if (unit == 0) return false;  // finer than a millisecond
            value += (*p - '0') * unit;
            unit /= 10;
        }
    }
    if (digits == 0 || *p != '\0' || value > kMaxSettingMs) return false;
    *ms = static_cast<int32_t>(value);
    return true;
}

bool ParseWhole(const char* text, int32_t low, int32_t high, int32_t* result) {
    int64_t value = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > high) return false;
    }
    if (p == text || *p != '\0' || value < low) return false;
    *result = static_cast<int32_t>(value);
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "RRGGBB", as web pages and colour pickers give them.
bool ParseColour(const char* text, uint32_t* colour) {
    if (*text == '#') ++text;
    if (std::strlen(text) != 6) return false;
    uint32_t value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        int d = HexDigit(*p);
        if (d < 0) return false;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    *colour = value;
    return true;
}

template <size_t N>
bool CopyText(const char* text, char (&field)[N]) {
    size_t n = std::strlen(text);
    if (n >= N) return false;
    std::memcpy(field, text, n + 1);
    return true;
}

enum class Kind { kLayout, kSeconds, kFontSize, kOutline, kColour, kFont, kPath, kName };

struct Setting {
    const char* name;
    Kind kind;
    const char* form;  // what a good value looks like, for the message
};

const Setting kSettings[] = {
    {"layout", Kind::kLayout, "singer or single"},
    {"lead", Kind::kSeconds, "seconds, like 2 or 1.5"},
    {"hold", Kind::kSeconds, "seconds, like 1 or 0.5"},
    {"countin-gap", Kind::kSeconds, "seconds, like 5"},
    {"countin", Kind::kSeconds, "seconds, like 3"},
    {"instrumental-gap", Kind::kSeconds, "seconds, like 10"},
    {"fade-in", Kind::kSeconds, "seconds, like 0.2"},
    {"fade-out", Kind::kSeconds, "seconds, like 0.3"},
    {"font", Kind::kFont, "a font name of at most 63 bytes"},
    {"size", Kind::kFontSize, "a font size in pixels from 4 to 1000, or 0"},
    {"outline", Kind::kOutline, "an outline width in pixels from 0 to 100"},
    {"outline-colour", Kind::kColour, "a colour like #000000"},
    {"sung", Kind::kColour, "a colour like #FF0000"},
    {"unsung", Kind::kColour, "a colour like #FFFFFF"},
    {"sung2", Kind::kColour, "a colour like #1E64FF"},
    {"unsung2", Kind::kColour, "a colour like #A0E8FF"},
    {"sung-both", Kind::kColour, "a colour like #C040FF"},
    {"unsung-both", Kind::kColour, "a colour like #FFF0A0"},
    {"translation", Kind::kPath, "a file name of at most 255 bytes"},
    {"title", Kind::kName, "a title of at most 127 bytes"},
    {"artist", Kind::kName, "a name of at most 127 bytes"},
};

int32_t* SecondsField(ExportSettings* s, const char* name) {
    if (std::strcmp(name, "lead") == 0) return &s->leadMs;
    if (std::strcmp(name, "hold") == 0) return &s->holdMs;
    if (std::strcmp(name, "countin-gap") == 0) return &s->countInGapMs;
    if (std::strcmp(name, "countin") == 0) return &s->countInMs;
    if (std::strcmp(name, "instrumental-gap") == 0) return &s->instrumentalGapMs;
    if (std::strcmp(name, "fade-in") == 0) return &s->fadeInMs;
    return &s->fadeOutMs;
}

uint32_t* ColourField(ExportSettings* s, const char* name) {
    if (std::strcmp(name, "outline-colour") == 0) return &s->outlineColour;
    if (std::strcmp(name, "sung") == 0) return &s->singers[0].sung;
    if (std::strcmp(name, "unsung") == 0) return &s->singers[0].unsung;
    if (std::strcmp(name, "sung2") == 0) return &s->singers[1].sung;
    if (std::strcmp(name, "unsung2") == 0) return &s->singers[1].unsung;
    if (std::strcmp(name, "sung-both") == 0) return &s->singers[2].sung;
    return &s->singers[2].unsung;
}

bool Apply(ExportSettings* s, const Setting& setting, const char* value) {
    switch (setting.kind) {
    case Kind::kLayout:
        if (std::strcmp(value, "singer") == 0) {
            s->layout = ExportLayout::kSinger;
            return true;
        }
        if (std::strcmp(value, "single") == 0) {
            s->layout = ExportLayout::kSingle;
            return true;
        }
        return false;
    case Kind::kSeconds:
        return ParseSeconds(value, SecondsField(s, setting.name));
    case Kind::kFontSize:
        // 0 is the size made from the picture's height, as by default.
        if (std::strcmp(value, "0") == 0) {
            s->fontSize = 0;
            return true;
        }
        return ParseWhole(value, 4, 1000, &s->fontSize);
    case Kind::kOutline:
        return ParseWhole(value, 0, 100, &s->outline);
    case Kind::kColour:
        return ParseColour(value, ColourField(s, setting.name));
    case Kind::kFont:
        // A comma would end the style's field in the ASS header.
        return value[0] != '\0' && std::strchr(value, ',') == nullptr && CopyText(value, s->font);
    case Kind::kPath:
        return CopyText(value, s->translationPath);
    case Kind::kName:
        return std::strcmp(setting.name, "title") == 0 ? CopyText(value, s->title) : CopyText(value, s->artist);
    }
    return false;
}

}  // namespace

ExportSettings DefaultExportSettings() {
    ExportSettings s;
    std::memset(&s, 0, sizeof s);
    // Choice: the singer's layout, the one karaoke people sing to; single is
    // the file of earlier versions, one line at a time.
    s.layout = ExportLayout::kSinger;
    // Choice: 2 s of reading ahead, a 1 s hold, a count-in over the last 3 s
    // after a 5 s pause and the instrumental cue from 10 s, as karaoke
    // players and peer tools show them; quick fades that never hide a sung
    // syllable.
    s.leadMs = 2000;
    s.holdMs = 1000;
    s.countInGapMs = 5000;
    s.countInMs = 3000;
    s.instrumentalGapMs = 10000;
    s.fadeInMs = 200;
    s.fadeOutMs = 300;
    std::strcpy(s.font, "Arial");
    s.fontSize = 0;
    s.outline = -1;
    s.outlineColour = 0x000000;
    // Singer 1 as the program's own strip: white, sung in red.  Singer 2 in
    // blues and both together in yellow and violet, told apart at a glance.
    s.singers[0] = {0xFF0000, 0xFFFFFF};
    s.singers[1] = {0x1E64FF, 0xA0E8FF};
    s.singers[2] = {0xC040FF, 0xFFF0A0};
    return s;
}

bool SetExportSetting(ExportSettings* settings, const char* name, const char* value, std::string* why) {
    for (const Setting& setting : kSettings) {
        if (std::strcmp(setting.name, name) != 0) continue;
        ExportSettings changed = *settings;
        if (!Apply(&changed, setting, value)) {
            *why = setting.form;
            return false;
        }
        *settings = changed;
        return true;
    }
    *why = "an unknown setting";
    return false;
}

const char* ExportSettingName(size_t index) {
    return index < sizeof kSettings / sizeof kSettings[0] ? kSettings[index].name : nullptr;
}
