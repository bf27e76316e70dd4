// Names of files as text: full comparable paths and device names.
#include "seam/path_names.h"

#include <cstring>
#include <vector>

namespace {

bool IsSeparator(char c, PathStyle style) { return c == '/' || (style == PathStyle::kWindows && c == '\\'); }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// cp1252 letters to capitals, as a Windows file system compares them: ASCII,
// the accented letters of Latin-1, and the four of the 0x80 block.
char Capital(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
    switch (u) {
    case 0x9A:
        return '\x8A';  // š
    case 0x9C:
        return '\x8C';  // œ
    case 0x9E:
        return '\x8E';  // ž
    case 0xFF:
        return '\x9F';  // ÿ
    default:
        return c;
    }
}

// The device a Windows name reaches, whatever its folder: its last part up
// to the first dot or colon ("COM1:", "COM1:x" and "COM1.txt:x" are the
// port too), the spaces before it dropped, in capitals.
std::string DeviceStem(const char* path) {
    std::string stem;
    for (const char* p = LastPart(path, PathStyle::kWindows); *p != '\0' && *p != '.' && *p != ':'; ++p)
        stem.push_back(Capital(*p));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    return stem;
}

}  // namespace

const char* LastPart(const char* path, PathStyle style) {
    const char* last = path;
    if (style == PathStyle::kWindows && IsLetter(path[0]) && path[1] == ':') last = path + 2;
    for (const char* p = last; *p != '\0'; ++p) {
        if (IsSeparator(*p, style)) last = p + 1;
    }
    return last;
}

std::string ComparablePath(const char* path, const char* currentFolder, PathStyle style) {
    const char separator = style == PathStyle::kWindows ? '\\' : '/';
    std::string whole;
    std::string root;  // what stays in front of the parts: "/", "C:\", "\\server\"
    if (style == PathStyle::kPosix) {
        if (path[0] == '/')
            whole = path;
        else
            whole = std::string(currentFolder) + "/" + path;
        root = "/";
    } else {
        std::string here(currentFolder);
        std::string drive = here.size() >= 2 && here[1] == ':' ? here.substr(0, 2) : "";
        bool lettered = IsLetter(path[0]) && path[1] == ':';
        if (IsSeparator(path[0], style) && IsSeparator(path[1], style)) {
            whole = path;  // \\server\share\...: taken as it stands
        } else if (lettered && IsSeparator(path[2], style)) {
            whole = path;
        } else if (lettered) {
            // "D:name" is relative to the current folder of drive D; only
            // that of the current drive is known.
            bool hereDrive = !drive.empty() && Capital(drive[0]) == Capital(path[0]);
            whole = hereDrive ? here + "\\" + (path + 2) : std::string(path, 2) + "\\" + (path + 2);
        } else if (IsSeparator(path[0], style)) {
            whole = drive + path;
        } else {
            whole = here + "\\" + path;
        }
        for (char& c : whole) c = c == '/' ? '\\' : Capital(c);
        if (whole.size() >= 2 && whole[0] == '\\' && whole[1] == '\\') {
            root = "\\\\";
        } else if (whole.size() >= 2 && whole[1] == ':') {
            root = whole.substr(0, 2) + "\\";
        } else {
            root = "\\";
        }
    }

    std::vector<std::string> parts;
    std::string part;
    auto take = [&]() {
        if (style == PathStyle::kWindows && part != "." && part != "..") {
            // The system drops the dots and spaces that end a part.
            while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
        }
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(part);
        }
        part.clear();
    };
    size_t start = root.size();
    if (root.size() == 3 && root[1] == ':') start = 2;  // "C:" then the parts
    for (size_t i = start; i < whole.size(); ++i) {
        if (IsSeparator(whole[i], style))
            take();
        else
            part.push_back(whole[i]);
    }
    take();

    std::string result = root;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result.push_back(separator);
        result += parts[i];
    }
    return result;
}

bool IsDeviceName(const char* path, PathStyle style) {
    if (style != PathStyle::kWindows) return false;
    // \\.\ opens the system's device space: pipes, ports, whole disks.
    if (IsSeparator(path[0], style) && IsSeparator(path[1], style) && path[2] == '.' &&
        IsSeparator(path[3], style))
        return true;
    std::string stem = DeviceStem(path);
    if (stem == "AUX" || stem == "PRN") return true;
    if (stem.size() != 4) return false;
    std::string kind = stem.substr(0, 3);
    if (kind != "COM" && kind != "LPT") return false;
    char digit = stem[3];
    // The system takes the superscript digits ¹ ² ³ as port numbers too.
    return (digit >= '1' && digit <= '9') || digit == '\xB9' || digit == '\xB2' || digit == '\xB3';
}

bool IsNullDevice(const char* path, const char* currentFolder, PathStyle style) {
    if (style == PathStyle::kWindows) return DeviceStem(path) == "NUL";
    return ComparablePath(path, currentFolder, style) == "/dev/null";
}
