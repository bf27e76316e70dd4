// Running the generator on two inputs given byte for byte, as the program
// holds them: both open for reading, the subtitle file beside them.
#pragma once

#include <cstdio>
#include <string>

#include "session/app_state.h"
#include "text/text_stream.h"
#include "session/generator.h"
#include "tests/unit/test_front_end.h"

struct GeneratedFile {
    bool written = false;
    std::string output;  // the subtitle file's bytes
};

// In a fresh scratch folder (the front end's record starts empty, so the
// messages shown are the generation's own).  The streams stay open in
// AppState until the test resets it.
inline GeneratedFile GenerateFromBytes(const std::string& lyrics, const std::string& clicks,
                                       OwnerWindow owner) {
    std::string dir = ResetTestFrontEnd();
    WriteFileBytes(dir + "Zarbel.in", lyrics);
    WriteFileBytes(dir + "Zarbel.frm", clicks);
    app.lyrics = OpenTextStream((dir + "Zarbel.in").c_str(), "r");
    app.clickLog = OpenTextStream((dir + "Zarbel.frm").c_str(), "r");
    std::snprintf(app.subtitlePath, sizeof app.subtitlePath, "%sZarbel.out", dir.c_str());
    GeneratedFile g;
    g.written = GenerateSubtitles(owner);
    g.output = ReadFileBytes(app.subtitlePath);
    return g;
}
