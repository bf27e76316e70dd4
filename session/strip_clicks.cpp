// The press and release sequence shared by the mouse button and the space bar.
#include "session/strip_clicks.h"

#include "session/click_log.h"
#include "session/held_press.h"
#include "session/lyrics.h"
#include "session/take_back.h"

// Puts each press or release through the held-press rules first, so that one they turn down
// records nothing and redraws nothing. A press the log refuses is dropped and the strip redrawn
// before the message appears.
void TimePress(PressInput input, bool otherDown, StripShow& show) {
    if (!TakePress(input, otherDown)) return;
    show.ShowStrip();
    if (RecordPress(show.Frame())) return;
    DropPress();
    show.ShowStrip();
    ReportRefusedRecord(show.Owner());
}

void TimeRelease(PressInput input, bool otherDown, StripShow& show) {
    if (!TakeRelease(input, otherDown)) return;
    bool recorded = RecordRelease(show.Frame());
    // A refused release leaves the cursor on the same syllable.
    if (recorded) AdvanceCursor();
    show.ShowStrip();
    if (!recorded) ReportRefusedRecord(show.Owner());
}

bool TakeBackShown(bool mouseDown, bool keyDown, StripShow& show) {
    if (!TakeBackLastClick(mouseDown, keyDown)) return false;
    show.ShowStrip();
    return true;
}
