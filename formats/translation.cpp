// The translation file, read a line at a time beside the lyrics.
#include "formats/translation.h"

#include <cstring>

#include "seam/limits.h"
#include "text/unicode_text.h"

namespace {

// Every byte sequence is well-formed UTF-8 or not; a cp1252 text with an
// accent almost never is.
bool IsUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (more < 0) return false;
        for (int k = 1; k <= more; ++k) {
            size_t at = i + static_cast<size_t>(k);
            if (at >= text.size() || (static_cast<unsigned char>(text[at]) >> 6) != 2) return false;
        }
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

}  // namespace

bool OpenTranslation(const char* path, TranslationReader* reader) {
    reader->stream = nullptr;
    if (path == nullptr || path[0] == '\0') return true;
    reader->stream = OpenTextStream(path, "r");
    return reader->stream != nullptr;
}

std::string NextTranslation(TranslationReader* reader) {
    if (reader->stream == nullptr) return "";
    std::string line;
    char buffer[kLineSize];
    // A line longer than the buffer comes in pieces, joined here.
    while (ReadLine(reader->stream, buffer, sizeof buffer)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') break;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    static const char kBom[] = "\xEF\xBB\xBF";
    if (line.compare(0, 3, kBom) == 0) line.erase(0, 3);
    if (IsUtf8(line)) return line;
    return Cp1252ToUtf8(line.c_str());
}

void CloseTranslation(TranslationReader* reader) {
    CloseTextStream(reader->stream);
    reader->stream = nullptr;
}
