// Arbitrary bytes split into a lyrics file and a click log, through the whole
// generator: it must not crash, and every entry it writes must be two braced
// integers and a payload ending with a line break.
#include <cctype>
#include <cstdio>
#include <string>

#include "core/app_state.h"
#include "generator/generator.h"
#include "tests/fuzz/support.h"

namespace {

// "{int}{int}" at the start of an entry.
bool StartsWithSpan(const std::string& entry) {
    size_t i = 0;
    for (int braces = 0; braces < 2; ++braces) {
        if (i >= entry.size() || entry[i++] != '{') return false;
        if (i < entry.size() && entry[i] == '-') ++i;
        size_t digits = i;
        while (i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i]))) ++i;
        if (i == digits || i >= entry.size() || entry[i++] != '}') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const GeneratorFiles& files = WriteGeneratorInputs(data, size);
    const std::string &lyrics = files.lyrics, &clicks = files.clicks, &out = files.output;

    ResetAppState();
    app.lyrics = OpenTextStream(lyrics.c_str(), "r");
    app.clickLog = OpenTextStream(clicks.c_str(), "r");
    std::snprintf(app.subtitlePath, sizeof app.subtitlePath, "%s", out.c_str());
    Check(app.lyrics && app.clickLog, "cannot open the scratch files");
    Check(GenerateSubtitles(kNoOwner), "the subtitle file was not written");
    ResetAppState();

    static std::string text;
    ReadScratchFile(out, &text);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        Check(end != std::string::npos, "an entry without a line break");
        Check(StartsWithSpan(text.substr(start, end - start)), "an entry without its two frames");
        start = end + 2;
    }
    return 0;
}
