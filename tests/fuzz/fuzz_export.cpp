// Arbitrary bytes as a lyrics file (in any encoding) and a click log, through
// a timed export: it must not crash, the file must be UTF-8, and every line
// must be one the format has (no line break of the lyrics may get into it).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "session/app_state.h"
#include "session/lyrics.h"
#include "session/generator.h"
#include "tests/fuzz/support.h"

namespace {

bool IsUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Two or more digits at s[*at], then the separators and two-digit fields of
// form ("::," for "00:00:00,000"), the last field as long as width; moves *at.
bool TimeAt(const std::string& s, size_t* at, const char* separators, size_t lastWidth) {
    size_t i = *at, digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (digits < 2) return false;
    for (const char* sep = separators; *sep != '\0'; ++sep) {
        if (i >= s.size() || s[i++] != *sep) return false;
        size_t width = sep[1] == '\0' ? lastWidth : 2;
        for (size_t k = 0; k < width; ++k, ++i) {
            if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        }
    }
    *at = i;
    return true;
}

// One line of the file, by the format's own forms.
bool LineFits(SubtitleFormat format, const std::string& line, int* srtPart) {
    switch (format) {
    case SubtitleFormat::kAss:
        // After the header, events only: no text of the lyrics starts a line.
        return StartsWith(line, "Dialogue: 0,") || StartsWith(line, "[") || line.empty() ||
               StartsWith(line, "\xEF\xBB\xBF[") || StartsWith(line, ";") || StartsWith(line, "Format: ") ||
               StartsWith(line, "Style: ") || line.find(": ") != std::string::npos;
    case SubtitleFormat::kLrc: {
        size_t at = 1;
        return StartsWith(line, "[") && TimeAt(line, &at, ":.", 2) && at < line.size() && line[at] == ']';
    }
    case SubtitleFormat::kSrt:
        // Number, times, rows (never empty), then an empty line.
        if (*srtPart == 0) {
            *srtPart = 1;
            return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
        }
        if (*srtPart == 1) {
            *srtPart = 2;
            size_t at = 0;
            if (!TimeAt(line, &at, "::,", 3) || line.compare(at, 5, " --> ") != 0) return false;
            at += 5;
            return TimeAt(line, &at, "::,", 3) && at == line.size();
        }
        if (line.empty()) *srtPart = 0;
        return true;
    case SubtitleFormat::kUltraStar: {
        // Tags, notes "F START LENGTH 0 TEXT", breaks "- BEAT", parts, the end.
        if (StartsWith(line, "#") || line == "P1" || line == "P2" || line == "E") return true;
        unsigned start = 0, length = 0;
        int used = 0;
        if (StartsWith(line, "F ") && std::sscanf(line.c_str(), "F %u %u 0 %n", &start, &length, &used) == 2)
            return used > 0;
        return StartsWith(line, "- ") && line.find_first_not_of("0123456789", 2) == std::string::npos;
    }
    case SubtitleFormat::kWebVtt:  // not among the fuzzed formats
    case SubtitleFormat::kFrames:
        break;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the format and the offset; the rest is split as
    // for the generator's target.
    if (size < 1) return 0;
    const SubtitleFormat formats[] = {SubtitleFormat::kAss, SubtitleFormat::kSrt, SubtitleFormat::kLrc,
                                      SubtitleFormat::kUltraStar};
    SubtitleFormat format = formats[data[0] % 4];
    int32_t offset = static_cast<int32_t>(data[0] / 4) - 32;
    const GeneratorFiles& files = WriteGeneratorInputs(data + 1, size - 1);
    const std::string &lyrics = files.lyrics, &clicks = files.clicks, &out = files.output;

    ResetAppState();
    std::snprintf(app.lyricsPath, sizeof app.lyricsPath, "%s", lyrics.c_str());
    app.lyrics = OpenLyricsFile(lyrics.c_str());
    app.clickLog = OpenTextStream(clicks.c_str(), "r");
    std::snprintf(app.subtitlePath, sizeof app.subtitlePath, "%s", out.c_str());
    app.video = {30000, 1001, 640, 480};
    app.lagOffset = offset;
    Check(app.lyrics && app.clickLog, "cannot open the scratch files");
    Check(GenerateSubtitlesAs(kNoOwner, format), "the subtitle file was not written");
    ResetAppState();

    static std::string text;
    ReadScratchFile(out, &text);
    Check(IsUtf8(text), "the export is not UTF-8");
    int srtPart = 0;
    // LRC and UltraStar end their lines with LF, as their readers want.
    const bool lf = format == SubtitleFormat::kLrc || format == SubtitleFormat::kUltraStar;
    const char* lineEnd = lf ? "\n" : "\r\n";
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(lineEnd, start);
        Check(end != std::string::npos, "a line without its line end");
        std::string line = text.substr(start, end - start);
        Check(line.find_first_of("\r\n") == std::string::npos, "a line break inside a line");
        Check(LineFits(format, line, &srtPart), "a line that is not of the format");
        start = end + std::strlen(lineEnd);
    }
    return 0;
}
