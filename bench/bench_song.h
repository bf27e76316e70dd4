// The benchmarks' song: its lyrics made up to a syllable count, and a click
// made as the press and release handlers make it, without the drawing; and
// their figures: the median of the runs, with the slowest beside it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "session/app_state.h"
#include "session/click_log.h"
#include "session/held_press.h"
#include "session/lyrics.h"

using Clock = std::chrono::steady_clock;

struct Figures {
    double median, slowest;
};

inline Figures Summarise(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

// Lines of 4 to 12 syllables, a '|' after the sixth; about 5 bytes a syllable.
inline std::string SongLyrics(int syllables) {
    static const char* const kWords[] = {"la",  "mer",   "sou",  "vent", "ciel", "bleu",
                                         "mon", "coeur", "chan", "te",   "nuit", "é"};
    std::string text;
    int made = 0, line = 0;
    while (made < syllables) {
        int count = 4 + (line++ * 7) % 9;
        for (int i = 0; i < count && made < syllables; ++i, ++made) {
            if (i == 6) text += '|';
            text += '&';
            text += kWords[(made * 5) % 12];
            if (i + 1 < count) text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

// One click as the press and release handlers make it, without the drawing.
inline void Click(int32_t frame) {
    TakePress(PressInput::kKey, false);
    RecordPress(frame);
    TakeRelease(PressInput::kKey, false);
    RecordRelease(frame + 7);
    AdvanceCursor();
}

// The song's lyrics written at lyricsPath and opened, and every syllable
// clicked into a new click log at logPath, ten frames apart.
inline bool TapSongInto(int syllables, const std::string& lyricsPath, const std::string& logPath,
                        std::string* lyrics) {
    *lyrics = SongLyrics(syllables);
    FILE* f = std::fopen(lyricsPath.c_str(), "wb");
    bool written = f != nullptr && std::fwrite(lyrics->data(), 1, lyrics->size(), f) == lyrics->size();
    if (f != nullptr) std::fclose(f);
    if (!written) return false;
    std::snprintf(app.clickLogPath, sizeof app.clickLogPath, "%s", logPath.c_str());
    std::snprintf(app.lyricsPath, sizeof app.lyricsPath, "%s", lyricsPath.c_str());
    app.lyrics = OpenLyricsFile(lyricsPath.c_str());
    if (app.lyrics == nullptr || !ResetClickLog()) return false;
    NextSegment();
    for (int i = 0; i < syllables; ++i) Click(100 + 10 * i);
    return true;
}

