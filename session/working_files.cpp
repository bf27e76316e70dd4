// Where a name for a working file would land among the others.
#include "session/working_files.h"

#include <cstring>

#include "session/app_state.h"
#include "seam/file_system.h"
#include "seam/messages.h"
#include "seam/path_names.h"

namespace {

// Relative names are relative to the current folder at the time of the
// check, as the open that follows it takes them.
std::string Folder() {
    char folder[4 * kPathSize] = "";
    if (!CurrentFolder(folder, sizeof folder)) folder[0] = '\0';
    return folder;
}

std::string Comparable(const char* path) {
    return ComparablePath(path, Folder().c_str(), kPlatformPathStyle);
}

bool IsNull(const char* path) { return IsNullDevice(path, Folder().c_str(), kPlatformPathStyle); }

bool Identify(const char* path, FileIdentity* identity) {
    // Looking at a device may open it, and a port may then hang.
    return !IsDeviceName(path, kPlatformPathStyle) && IdentifyPath(path, identity);
}

}  // namespace

bool SameFile(const char* a, const char* b) {
    if (a == nullptr || b == nullptr || a[0] == '\0' || b[0] == '\0') return false;
    if (IsNull(a) || IsNull(b)) return false;
    if (Comparable(a) == Comparable(b)) return true;
    FileIdentity first, second;
    return Identify(a, &first) && Identify(b, &second) && SameIdentity(first, second);
}

bool StreamIsFile(const TextStream* stream, const char* path) {
    if (stream == nullptr || path == nullptr || path[0] == '\0' || IsNull(path)) return false;
    FileIdentity open, named;
    return StreamIdentity(stream, &open) && Identify(path, &named) && SameIdentity(open, named);
}

Clash ClashForClickLog(const char* path) {
    if (SameFile(path, app.lyricsPath) || StreamIsFile(app.lyrics, path)) return Clash::kLyrics;
    if (SameFile(path, app.subtitlePath)) return Clash::kSubtitle;
    if (SameFile(path, app.videoPath)) return Clash::kVideo;
    return Clash::kNone;
}

Clash ClashForSubtitle(const char* path) {
    if (SameFile(path, app.lyricsPath) || StreamIsFile(app.lyrics, path)) return Clash::kLyrics;
    // The click-log stream may be a log chosen for "Générer à partir de...".
    if (SameFile(path, app.clickLogPath) || StreamIsFile(app.clickLog, path)) return Clash::kClickLog;
    if (SameFile(path, app.videoPath)) return Clash::kVideo;
    return Clash::kNone;
}

Clash ClashForLyrics(const char* path) {
    if (SameFile(path, app.clickLogPath)) return Clash::kClickLog;
    if (SameFile(path, app.subtitlePath)) return Clash::kSubtitle;
    return Clash::kNone;
}

const char* ClashText(Clash clash) {
    switch (clash) {
    case Clash::kLyrics:
        return kTextIsLyricsFile;
    case Clash::kClickLog:
        return kTextIsClickLog;
    case Clash::kSubtitle:
        return kTextIsSubtitleFile;
    case Clash::kVideo:
        return kTextIsVideo;
    case Clash::kNone:
        break;
    }
    return "";
}

bool RenameSubtitleFile(OwnerWindow owner, const char* newPath) {
    Clash clash = ClashForSubtitle(newPath);
    if (clash != Clash::kNone) {
        ShowMessage(owner, ClashText(clash), kCaptionError);
        return false;
    }
    // A port or a printer: the generation could never write there.
    if (IsDeviceName(newPath, kPlatformPathStyle)) {
        ShowMessage(owner, kTextSubtitleUnwritable, kCaptionError);
        return false;
    }
    std::memmove(app.subtitlePath, newPath, std::strlen(newPath) + 1);
    return true;
}

const char* StartUpClashText() {
    if (SameFile(app.lyricsPath, app.clickLogPath)) return kTextIniLyricsIsClickLog;
    if (SameFile(app.lyricsPath, app.subtitlePath)) return kTextIniLyricsIsSubtitle;
    if (SameFile(app.clickLogPath, app.subtitlePath)) return kTextIniClickLogIsSubtitle;
    return nullptr;
}
