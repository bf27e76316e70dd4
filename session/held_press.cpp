// The two inputs that time a syllable and which one holds the press.
#include "session/held_press.h"

namespace {

int Index(PressInput input) { return input == PressInput::kKey ? 1 : 0; }

PressInput Other(PressInput input) {
    return input == PressInput::kKey ? PressInput::kMouse : PressInput::kKey;
}

// An input that is up holds nothing and has no ignored press left: its
// release went elsewhere (over the video pane, to a dialog, to another
// program).  The record of a press let go that way stays as a lost
// release leaves it.
void LetGoIfUp(PressInput input, bool down) {
    if (down) return;
    if (app.heldBy == input) app.heldBy = PressInput::kNone;
    app.pressIgnored[Index(input)] = false;
}

}  // namespace

bool TakePress(PressInput input, bool otherDown) {
    PressInput other = Other(input);
    LetGoIfUp(other, otherDown);
    if (app.generating || app.heldBy == other || otherDown) {
        app.pressIgnored[Index(input)] = true;
        return false;
    }
    // A second press of the same input, whose first release was lost, is a
    // press as before: the record gets a second press number.  (The key's
    // auto-repeat never comes here: the front end drops it.)
    app.heldBy = input;
    app.pressIgnored[Index(input)] = false;
    return true;
}

bool TakeRelease(PressInput input, bool otherDown) {
    PressInput other = Other(input);
    LetGoIfUp(other, otherDown);
    if (app.heldBy == input) {
        app.heldBy = PressInput::kNone;
        return !app.generating;
    }
    if (app.pressIgnored[Index(input)]) {
        app.pressIgnored[Index(input)] = false;
        return false;
    }
    // A release alone: the mouse's is recorded, as when the button went down
    // outside the window; the key has no such case.
    return input == PressInput::kMouse && !app.generating && !otherDown;
}

void RefusePress(PressInput input) {
    if (app.heldBy == input) return;  // the key's own press, held from before
    app.pressIgnored[Index(input)] = true;
}

void DropPress() {
    if (app.heldBy == PressInput::kNone) return;
    app.pressIgnored[Index(app.heldBy)] = true;
    app.heldBy = PressInput::kNone;
}

bool PressHeld(bool mouseDown, bool keyDown) {
    LetGoIfUp(PressInput::kMouse, mouseDown);
    LetGoIfUp(PressInput::kKey, keyDown);
    return app.heldBy != PressInput::kNone;
}
