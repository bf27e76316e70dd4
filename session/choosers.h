// The two file choosers the menu and the start-up use: the lyrics file and
// the click log to generate from.  Each asks the front end for a path and
// puts the pick to use; both tell the user when the chooser cannot be shown.
#pragma once

#include "seam/front_end.h"

// The lyrics chooser: puts the picked path in the lyrics path and reopens the
// lyrics stream on it; ends the program with exit code 1 when it cannot.
void ChooseLyricsFile(OwnerWindow owner);
// The chooser of "Générer à partir de...": the picked file, open for reading,
// takes the place of the click log.  False, after a message, when the chooser
// cannot be shown or the file cannot be opened; the log then stays.
bool ChooseGenerateSource(OwnerWindow owner);
