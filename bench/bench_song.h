// The benchmarks' song: its lyrics made up to a syllable count, and a click
// made as the press and release handlers make it, without the drawing.
#pragma once

#include <cstdint>
#include <string>

#include "session/click_log.h"
#include "session/held_press.h"
#include "session/lyrics.h"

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

