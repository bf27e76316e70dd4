// The start-up in its order: the steps that need no window, then the window's.
#pragma once

#include "seam/front_end.h"

// Empties the click log, opens the lyrics file (asking for another one when
// it cannot be opened) and makes the first segment current.  Returns 0, or
// the exit code 1 after a message.
int OpenWorkingFiles();

// The window steps of the start-up, as the platform makes them.
class StartUpWindow {
public:
    virtual ~StartUpWindow() = default;
    virtual bool MakeClass() = 0;
    virtual bool MakeWindow() = 0;
    virtual bool MakePane() = 0;
    virtual void DropWindow() = 0;
    // The user picks the video, which opens in the pane, the window sized
    // around it and shown; false when no video was opened.
    virtual bool PickVideo() = 0;
    // The window the messages belong to once it is made; kNoOwner before.
    virtual OwnerWindow Owner() = 0;
    // The first segment on the strip.
    virtual void ShowStrip() = 0;
};

// The whole start-up, in its order: the configuration, the working files,
// the window, the pane, the video, the first segment.  True when the program
// goes on to its message loop; false with the exit code in *code otherwise
// (1 after the configuration's or the working files' message; 0 once the
// window steps have begun, as a cancelled video does).
bool StartProgram(StartUpWindow& window, int* code);
