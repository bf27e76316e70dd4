// The presses and releases that time a syllable, in the order the user sees
// them: the strip's colours, the frame read, the record, the refusal.
#pragma once

#include <cstdint>

#include "seam/front_end.h"
#include "session/app_state.h"

// What the sequence asks of the view that shows the strip and the video.
class StripShow {
public:
    virtual ~StripShow() = default;
    // The segment at the cursor, the held syllable (if any) in red.
    virtual void ShowStrip() = 0;
    // The video's position now, in frames.
    virtual int32_t Frame() = 0;
    virtual OwnerWindow Owner() = 0;
};

// A press of this input (the other one down or not, as the platform sees
// it): when it counts, the syllable goes red first and the frame is read once
// the user can see it.  A press the disk refuses leaves no click: the
// syllable goes back to black, still the next one, its release will not
// count, and the user is told (once).
void TimePress(PressInput input, bool otherDown, StripShow& show);
// A release: its frame is read before any drawing, since the syllable ends
// when the input comes up.  A recorded click moves the cursor one syllable
// on; one the disk refused leaves the cursor on its syllable, so the next
// click times it again and the log stays in step.
void TimeRelease(PressInput input, bool otherDown, StripShow& show);
// Takes back the last click and shows the strip again; nothing while a
// press is held.  True when a click was taken back.
bool TakeBackShown(bool mouseDown, bool keyDown, StripShow& show);
