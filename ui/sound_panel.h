// The sound panel under the strip: the song's waveform around the current
// frame, the playhead a third from the left, second ticks, and the timed
// syllables as spans with their text.  Shown when Zarbel.ini says so
// ([sound] panel=1), switched from the Configuration menu.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "session/click_records.h"

// The panel's height and the room it takes under the strip; 0 when it is off.
constexpr LONG kSoundPanelHeight = 120;
LONG SoundPanelRoom();

// The review's operations that the panel's edits go through, handed in by
// the window that owns both (the review draws on the video pane, which
// places the panel, so the panel cannot call it by name).
struct SoundPanelEdits {
    bool (*inReview)();
    // Ends may be moved now: in review, no retake, the video not playing.
    bool (*mayMoveEnds)();
    // The selected record (the record count when none).
    size_t (*selection)();
    void (*select)(HWND mainWindow, size_t index);
    void (*seek)(HWND mainWindow, int32_t frame);
    // The nudge edit: false when it cannot be made.
    bool (*moveEnd)(HWND mainWindow, size_t index, ClickEdge edge, int delta);
};

// Creates the panel, hidden, inside the main window.
bool CreateSoundPanel(HWND mainWindow, HINSTANCE instance, const SoundPanelEdits& edits);
// Starts reading the video's sound peaks in the background.
void StartSoundPeaks(const char* videoPath);
// Puts the panel at top (client pixels) across width, shown when it is on.
void PlaceSoundPanel(LONG top, LONG width);
// The main window's client area is now width wide: so is the panel.
void FitSoundPanelWidth(LONG width);
// The click log may have changed: the spans are read again.
void RefreshSoundPanel();
// Switches the panel on or off, keeps the choice and ticks the menu entry;
// the window is then laid out again.
void ToggleSoundPanel();
// Switches between the waveform and the spectrum, keeps the choice and
// ticks the menu entry; the spectrum is computed the first time it is asked for.
void ToggleSoundSpectrum();
// Stops the background reading.
void StopSoundPeaks();
