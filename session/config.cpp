// The program directory and the configuration file.
#include "session/config.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "session/app_state.h"
#include "session/review_rules.h"
#include "seam/messages.h"
#include "seam/path_names.h"
#include "timing/offsets.h"

namespace {

constexpr const char* kIniName = "Zarbel.ini";
constexpr const char* kSubtitleName = "Zarbel.out";
constexpr const char* kClickLogName = "Zarbel.frm";
constexpr const char* kLyricsName = "Zarbel.in";

constexpr const char* kKey = "filename";
constexpr const char* kLyricsSection = "input";
constexpr const char* kSubtitleSection = "output";
// One section for both reading and writing the click log's name, so that a
// name given in the dialog is read back at the next start.
constexpr const char* kClickLogSection = "frames";
// The lag offset in frames, for every click the generator reads.  Choice: it
// is never written back; the profile functions leave the key as it was.
constexpr const char* kExportSection = "export";
constexpr const char* kOffsetKey = "offset";
// The reaction lags taken out, in milliseconds: written by the offsets dialog
// and the calibration when the user keeps them.
constexpr const char* kTimingSection = "timing";
constexpr const char* kPressOffsetKey = "press_offset_ms";
constexpr const char* kReleaseOffsetKey = "release_offset_ms";
constexpr const char* kSoundSection = "sound";
constexpr const char* kPanelKey = "panel";
constexpr const char* kSpectrumKey = "spectrum";

// Puts a file name after the program directory; the buffer then holds that
// file's full path.
const char* PathInProgramDirectory(const char* name) {
    std::strcpy(app.directory + app.appendPoint, name);
    return app.directory;
}

void ReadPath(const char* section, const char* defaultName, char* dest, const char* iniPath) {
    bool exact = ReadIniString(section, kKey, PathInProgramDirectory(defaultName), dest, kPathSize, iniPath);
    dest[kPathSize - 1] = '\0';
    if (!exact) {
        // Not a look-alike of the name, which could be another file: the
        // default, and the user is told which file that is.
        char text[kPathSize * 2];
        std::snprintf(text, sizeof text, "%s%s", kTextIniNameRefused, dest);
        ShowMessage(kNoOwner, text, kCaptionErrorBang);
    }
}

// An offset read with the command line's own parser.  Choice: a missing key
// or an empty value is no offset; anything else that is not a whole number in
// range is told (key and value) and taken as 0, never as a part of it.
int32_t ReadOffset(const char* section, const char* key, const char* iniPath) {
    char value[64];
    bool exact = ReadIniString(section, key, "", value, sizeof value, iniPath);
    value[sizeof value - 1] = '\0';
    int32_t offset = 0;
    if (exact && value[0] == '\0') return 0;
    if (exact && ParseOffset(value, &offset)) return offset;
    const std::string text = std::string("Zarbel.ini, section [") + section + "] : " + key + "=" +
                             (exact ? value : "?") + kTextIniOffsetRefused;
    ShowMessage(kNoOwner, text.c_str(), kCaptionErrorBang);
    return 0;
}

// The layout and look of the timed exports, each key as zarbel-gen's option
// of the same name; a value that cannot be taken is told and left out.
void ReadExportSettings(const char* iniPath) {
    app.exportSettings = DefaultExportSettings();
    for (size_t i = 0; ExportSettingName(i) != nullptr; ++i) {
        const char* name = ExportSettingName(i);
        char value[kPathSize * 2];
        ReadIniString(kExportSection, name, "", value, sizeof value, iniPath);
        value[sizeof value - 1] = '\0';
        if (value[0] == '\0') continue;
        std::string why;
        if (SetExportSetting(&app.exportSettings, name, value, &why)) continue;
        std::string text = std::string(kTextIniExportSettingRefused) + name + "=" + value + " (" + why + ")";
        ShowMessage(kNoOwner, text.c_str(), kCaptionErrorBang);
    }
}

// "[timing] preroll", in ms: how long a retake plays before the syllable it
// starts from.  A missing key gives the default; no digits give 0.
void ReadRetakePreroll(const char* iniPath) {
    char fallback[16], value[32];
    std::snprintf(fallback, sizeof fallback, "%d", kDefaultPrerollMs);
    ReadIniString(kTimingSection, "preroll", fallback, value, sizeof value, iniPath);
    value[sizeof value - 1] = '\0';
    SetRetakePreroll(ParseInt(value));
}

// The length of the folder part of [begin, end) as the platform reads names:
// up to its last part.
size_t FolderLength(const char* begin, const char* end, PathStyle style) {
    const std::string name(begin, end);
    return static_cast<size_t>(LastPart(name.c_str(), style) - name.c_str());
}

// A switch: on with a number other than 0, off without the key or with
// anything else.
bool ReadSwitch(const char* section, const char* key, const char* iniPath) {
    char value[8];
    ReadIniString(section, key, "0", value, sizeof value, iniPath);
    value[sizeof value - 1] = '\0';
    return ParseInt(value) != 0;
}

}  // namespace

size_t FindProgramDirectory(const char* commandLine, const char** start, PathStyle style) {
    if (commandLine == nullptr || commandLine[0] != '"') return 0;
    const char* path = commandLine + 1;
    const char* close = std::strchr(path, '"');
    if (close == nullptr) return 0;
    *start = path;
    return FolderLength(path, close, style);
}

int LoadConfiguration(PathStyle style) {
    const char* start = nullptr;
    size_t length = FindProgramDirectory(ProcessCommandLine(), &start, style);
    char modulePath[kPathSize * 2];
    if (length == 0) {
        // No program path in double quotes: ask the system for it instead.
        if (ProgramFilePath(modulePath, sizeof modulePath)) {
            modulePath[sizeof modulePath - 1] = '\0';
            start = modulePath;
            length = FolderLength(modulePath, modulePath + std::strlen(modulePath), style);
        }
        if (length == 0) {
            ShowMessage(kNoOwner, kTextNoProgramPath, kCaptionErrorBang);
            return 1;
        }
    }
    // The front end gives '?' for what the 8-bit text cannot hold: another
    // folder's name, so nothing is read or written there.
    if (std::memchr(start, '?', length) != nullptr) {
        ShowMessage(kNoOwner, kTextDirectoryNotCp1252, kCaptionErrorBang);
        return 1;
    }
    if (length > kMaxDirectoryLength) {
        ShowMessage(kNoOwner, kTextDirectoryTooLong, kCaptionErrorBang);
        return 1;
    }
    std::memcpy(app.directory, start, length);
    app.directory[length] = '\0';
    app.appendPoint = length;

    // The buffer is reused for the defaults, so the reads need a copy.
    char iniPath[kPathSize];
    std::strcpy(iniPath, PathInProgramDirectory(kIniName));
    ReadPath(kSubtitleSection, kSubtitleName, app.subtitlePath, iniPath);
    ReadPath(kClickLogSection, kClickLogName, app.clickLogPath, iniPath);
    ReadPath(kLyricsSection, kLyricsName, app.lyricsPath, iniPath);
    app.lagOffset = ReadOffset(kExportSection, kOffsetKey, iniPath);
    app.pressOffsetMs = ReadOffset(kTimingSection, kPressOffsetKey, iniPath);
    app.releaseOffsetMs = ReadOffset(kTimingSection, kReleaseOffsetKey, iniPath);
    ReadExportSettings(iniPath);
    app.soundPanel = ReadSwitch(kSoundSection, kPanelKey, iniPath);
    app.soundSpectrum = ReadSwitch(kSoundSection, kSpectrumKey, iniPath);
    ReadRetakePreroll(iniPath);
    return 0;
}

void SaveSoundPanelChoice() {
    // Written when the user changes it only, so that a Zarbel.ini of a user
    // who never did keeps its three names and nothing else.
    WriteIniString(kSoundSection, kPanelKey, app.soundPanel ? "1" : "0", PathInProgramDirectory(kIniName));
}

void SaveSoundSpectrumChoice() {
    WriteIniString(kSoundSection, kSpectrumKey, app.soundSpectrum ? "1" : "0", PathInProgramDirectory(kIniName));
}

void SaveConfiguration() {
    const char* iniPath = PathInProgramDirectory(kIniName);
    WriteIniString(kLyricsSection, kKey, app.lyricsPath, iniPath);
    WriteIniString(kClickLogSection, kKey, app.clickLogPath, iniPath);
    WriteIniString(kSubtitleSection, kKey, app.subtitlePath, iniPath);
}

void SaveTimingOffsets() {
    const char* iniPath = PathInProgramDirectory(kIniName);
    char value[16];
    std::snprintf(value, sizeof value, "%d", static_cast<int>(app.pressOffsetMs));
    WriteIniString(kTimingSection, kPressOffsetKey, value, iniPath);
    std::snprintf(value, sizeof value, "%d", static_cast<int>(app.releaseOffsetMs));
    WriteIniString(kTimingSection, kReleaseOffsetKey, value, iniPath);
}
