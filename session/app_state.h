// The one record of program state for the whole process.
#pragma once

#include <cstddef>
#include <cstdint>

#include "seam/limits.h"
#include "text/text_stream.h"
#include "formats/export_settings.h"
#include "timing/video_timing.h"

// Which input holds the press that the strip shows in red (held_press.cpp).
enum class PressInput : unsigned char { kNone, kMouse, kKey };

struct AppState {
    // The program directory, followed by at most one file name written at
    // appendPoint, so that the buffer holds one full path at a time.
    char directory[kPathSize];
    size_t appendPoint;

    char lyricsPath[kPathSize];
    char clickLogPath[kPathSize];
    char subtitlePath[kPathSize];

    TextStream* lyrics;
    TextStream* clickLog;

    // Lyrics reader: read-ahead text not yet made a segment, the segment on
    // the strip, and the byte position of the syllable the next click is for.
    bool hasPending;
    char pending[kLineSize];
    char segment[kLineSize];
    size_t cursor;
    // The cursor's steps since the lyrics' first segment: how far a take-back
    // re-reads from the start.
    long steps;

    // True while a generation reads the click log: clicks are then ignored,
    // since the generator reads the log twice and counts on it not changing.
    bool generating;

    // The press in progress and, per input, a press that was ignored, whose
    // release is ignored too (index 0 the mouse, 1 the key).
    PressInput heldBy;
    bool pressIgnored[2];
    // The user was told that the disk refused a record; not again until a
    // record goes in whole.
    bool refusedRecordTold;
    // The log ends with a press this program wrote, its release not yet.
    bool pressOpen;
    // A close asked for while a generation runs; done once it is over.
    bool shutDownPending;

    // The video open in the pane, so that no working file is put on it.
    char videoPath[kPathSize];

    // For the subtitle file's times: the open video, and the lag offset in
    // frames added to every press and release that the generator reads.
    VideoTiming video;
    int32_t lagOffset;
    // How the timed exports lay out the song, from Zarbel.ini's [export]
    // section or zarbel-gen's options.
    ExportSettings exportSettings;
    // The user's own reaction lags taken out, in milliseconds added to every
    // press and every release (negative: earlier), on top of lagOffset.
    int32_t pressOffsetMs;
    int32_t releaseOffsetMs;

    // The sound panel under the strip shows (Zarbel.ini [sound] panel).
    bool soundPanel;
    // It draws the sound's spectrum rather than its waveform ([sound] spectrum).
    bool soundSpectrum;
};

extern AppState app;

// Back to the state at program start; closes any open stream.  For tests.
void ResetAppState();

// Writes out every open stream and ends the process with the code.
[[noreturn]] void EndProgram(int code);
