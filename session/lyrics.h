// The lyrics reader: segments of the lyrics file and the syllable cursor.
//
// A line is cut into segments at each '|'; '&' marks the start of a syllable.
// The reader works on the lyrics stream and the reader fields of AppState.
#pragma once

#include <cstddef>

#include "text/text_stream.h"

// Makes the next segment current, with the cursor at its start.
void NextSegment();
// Moves the cursor past one click's worth of text: to the next mark, or on to
// the next segment when this one is used up.
void AdvanceCursor();
// Back to the first segment of the lyrics file.  When the file now at the
// lyrics path is no longer the one open (an editor saved through a new file
// and renamed it over the old), that file is opened in its place.
void RestartLyrics();
// Back one step of AdvanceCursor, to the syllable (and the segment) the last
// click was for, as the lyrics file reads now.  False at the song's start.
bool StepBackCursor();
// The cursor as it stands after that many clicks from the song's start.
void MoveCursorToStep(long step);
// The clicks that the cursor takes through the whole lyrics file; the
// cursor stays where it is.
size_t ClicksInSong();
// Opens a lyrics file for reading, UTF-8 and UTF-16 text turned into cp1252
// (text/unicode_text.h); nullptr when it cannot be opened.
TextStream* OpenLyricsFile(const char* path);
