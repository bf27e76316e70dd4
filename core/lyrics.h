// The lyrics reader: segments of the lyrics file and the syllable cursor.
//
// A line is cut into segments at each '|'; '&' marks the start of a syllable.
// The reader works on the lyrics stream and the reader fields of AppState.
#pragma once

// Makes the next segment current, with the cursor at its start.
void NextSegment();
// Moves the cursor past one click's worth of text: to the next mark, or on to
// the next segment when this one is used up.
void AdvanceCursor();
// Back to the first segment of the lyrics file.
void RestartLyrics();
// Back one step of AdvanceCursor, to the syllable (and the segment) the last
// click was for, as the lyrics file reads now.  False at the song's start.
bool StepBackCursor();
