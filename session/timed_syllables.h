// The syllables timed so far, for the sound panel: each complete click of
// the log with the text of the syllable it times, read from the files on
// disk so that whatever changed the log (a tap, a take-back) shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TimedSyllable {
    int32_t press;
    int32_t release;
    std::string text;  // cp1252, without its mark; "" when the lyrics ran out
};

struct TimedLog {
    std::vector<TimedSyllable> done;  // the complete records, in order
    bool held;                        // a press without its release ends the log
    int32_t heldPress;
    std::string next;  // the syllable the held press, or the next one, times
};

// Reads the log's complete "press release" records in order, each with the
// lyrics' syllable of the same rank.  Empty when the log cannot be read.
TimedLog ReadTimedSyllables(const char* lyricsPath, const char* clickLogPath);
