// What the Windows program's views keep between messages, beside the
// portable program state.
#pragma once

#include <windows.h>

#include <cstdint>

struct ViewState {
    int32_t stripY;  // where the strip's text is drawn, in client pixels
    HWND videoPane;  // the playback control's window
    // The review shows the syllable at the cursor in red, as while it was
    // held; no press is held then.
    bool reviewHeld;
};

extern ViewState view;
