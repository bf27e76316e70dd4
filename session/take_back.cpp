// Taking back the last click: its record and its step of the cursor.
#include "session/take_back.h"

#include "session/app_state.h"
#include "session/click_log.h"
#include "session/held_press.h"
#include "session/lyrics.h"

bool TakeBackLastClick(bool mouseDown, bool keyDown) {
    if (app.generating || PressHeld(mouseDown, keyDown)) return false;
    // A press whose release went elsewhere is the last click: it goes alone,
    // and the click before it stays.  The cursor never moved for it.
    if (RemoveOpenPress()) return true;
    if (app.steps == 0) return false;
    // The record first: when the file cannot be cut, the cursor stays with it.
    if (!RemoveLastRecord()) return false;
    StepBackCursor();
    return true;
}
