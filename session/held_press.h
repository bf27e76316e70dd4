// The two inputs that time a syllable, the left mouse button and the space
// bar, and which one holds the press.
//
// Either makes a press and its release; while one is down the other is
// ignored until both are up, so each record stays one press and one release.
// The front end says whether the other input is down, as the platform sees it
// at this message: a release that went to another window leaves the press
// held here, and that is how it is let go.
#pragma once

#include "session/app_state.h"

// True when this press is to run the press handler.
bool TakePress(PressInput input, bool otherDown);
// True when this release is to run the release handler.  A mouse release
// whose press never reached the window is taken, as it always was.
bool TakeRelease(PressInput input, bool otherDown);
// A press that must not count (one made while a menu is open): it is
// ignored, and so is its release.
void RefusePress(PressInput input);
// The press in progress ends without its release (its record was refused);
// the release, when it comes, is ignored.
void DropPress();
// Whether a press is held, after letting go those whose input is up.
bool PressHeld(bool mouseDown, bool keyDown);
