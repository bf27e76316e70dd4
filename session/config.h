// The program directory and the configuration file "Zarbel.ini".
#pragma once

#include "seam/front_end.h"
#include "seam/path_names.h"

// Finds the program directory and reads the three working-file names (or
// their defaults).  Returns 0, or the exit code 1 after a message when the
// program directory cannot be used.  The program's path is read in the
// platform's own style of names (a POSIX path where the program runs natively).
int LoadConfiguration(PathStyle style = kPlatformPathStyle);
// Writes the three names back to "Zarbel.ini".
void SaveConfiguration();
// Writes the press and release offsets in milliseconds to "Zarbel.ini" at
// once, so that a value the user has just kept outlives a crash.
void SaveTimingOffsets();
// Writes whether the sound panel shows ([sound] panel=1 or 0; off when absent).
void SaveSoundPanelChoice();
// Writes whether the panel draws the spectrum ([sound] spectrum=1 or 0; the
// waveform when absent).
void SaveSoundSpectrumChoice();

// Finds the directory part (up to and including the last separator) of the
// program path at the start of a command line in double quotes.  Returns its
// length, or 0 when the command line has no such form.
size_t FindProgramDirectory(const char* commandLine, const char** start,
                            PathStyle style = kPlatformPathStyle);
