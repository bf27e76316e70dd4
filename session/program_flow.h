// The menu commands' rules that no platform should write twice: the guard
// around a generation, the close kept until it is over, and restart.
#pragma once

#include "seam/front_end.h"

// Whether a menu command runs now.  During a generation only the close
// counts (and it waits for the end of the generation).
bool CommandRuns(bool isClose);
// Generates the subtitle file with clicks and commands shut out meanwhile:
// the generator reads the click log twice and its end-check message has no
// owner, so the window stays enabled.  True when a close asked for meanwhile
// is now due: the front end then closes, once the subtitle file is whole.
bool GenerateGuarded(OwnerWindow owner, bool (*generate)(OwnerWindow));
// The one way out: closes the click log (writing out what it holds) and
// saves the configuration, then true, for the front end to end its loop.
// During a generation it only asks for that to be done when it is over, and
// returns false.
bool ShutDownNow();
// Back to the first syllable with an empty click log; the video stays where
// it is.  A log that cannot be made again is said, or the next clicks would
// be lost without a word.
void RestartSong(OwnerWindow owner);
