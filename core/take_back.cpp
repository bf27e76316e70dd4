// Taking back the last click: its record and its step of the cursor.
#include "core/take_back.h"

#include "core/app_state.h"
#include "core/click_log.h"
#include "core/held_press.h"
#include "core/lyrics.h"

bool TakeBackLastClick(bool mouseDown, bool keyDown) {
    if (app.generating || PressHeld(mouseDown, keyDown)) return false;
    if (app.steps == 0) return false;
    // The record first: when the file cannot be cut, the cursor stays with it.
    if (!RemoveLastRecord()) return false;
    StepBackCursor();
    return true;
}
