// How the timed exports lay out a song: the layout, its times, the font and
// colours, the duet's colours, the translation and the song's names.  The
// same names are read from Zarbel.ini's [export] section and given to
// zarbel-gen as options.
#pragma once

#include <cstdint>
#include <string>

#include "seam/limits.h"

enum class ExportLayout { kSinger, kSingle };

// Colours are 0xRRGGBB.
struct SingerColours {
    uint32_t sung;
    uint32_t unsung;
};

// A plain record (the program state is cleared with memset), so its texts
// are arrays; DefaultExportSettings gives its values at start.
struct ExportSettings {
    ExportLayout layout;
    // In milliseconds.
    int32_t leadMs;             // a line shows at least this long before its first syllable
    int32_t holdMs;             // and stays this long after its last one
    int32_t countInGapMs;       // a line after a pause this long gets a count-in
    int32_t countInMs;          // which runs this long, out at the first syllable
    int32_t instrumentalGapMs;  // a pause this long shows the instrumental cue
    int32_t fadeInMs;
    int32_t fadeOutMs;
    char font[64];
    int32_t fontSize;  // 0: a 14th of the picture's height
    int32_t outline;   // -1: an eighth of the font size
    uint32_t outlineColour;
    // Singer 1 (and every line without a singer), singer 2, both together.
    SingerColours singers[3];
    char translationPath[kPathSize];  // "" for none
    char title[128];
    char artist[128];
};

ExportSettings DefaultExportSettings();

// One setting by its name ("layout", "lead", "hold", "countin-gap",
// "countin", "instrumental-gap", "fade-in", "fade-out", "font", "size",
// "outline", "outline-colour", "sung", "unsung", "sung2", "unsung2",
// "sung-both", "unsung-both", "translation", "title", "artist"); false, the
// settings left alone and why set to what the value should look like, for
// an unknown name or a value out of range.
bool SetExportSetting(ExportSettings* settings, const char* name, const char* value, std::string* why);
// The names SetExportSetting knows, in order; nullptr after the last.
const char* ExportSettingName(size_t index);
