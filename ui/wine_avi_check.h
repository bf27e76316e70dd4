// What the pane's Wine helpers read from an AVI file's headers: Wine's AVI
// player crashes on a file without a picture stream instead of refusing it,
// and its slow motion needs the frame rate.
#pragma once

// True for a RIFF AVI file whose headers hold no video stream.
bool IsAviWithoutPictures(const char* path);
// The time from one frame to the next, in microseconds, from the AVI main
// header; 0 when the file has none.
unsigned long AviMicrosecondsPerFrame(const char* path);
