// Taking back the last click: its record and its step of the cursor.
#pragma once

// Removes the last complete record from the click log and moves the cursor
// back to the syllable it was for; when the log ends with a press whose
// release went elsewhere, only that press goes, and the cursor stays.  Does nothing, and returns false, while a
// press is held (as the platform sees the two inputs now), during a
// generation, at the song's start, or when the log being recorded holds no
// complete record.
bool TakeBackLastClick(bool mouseDown, bool keyDown);
