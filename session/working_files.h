// The three working files (lyrics, click log, subtitle file) and the open
// video must be four different files: otherwise writing one empties or
// overwrites another.  These checks say where a name would land.
#pragma once

#include "seam/front_end.h"
#include "text/text_stream.h"

// Whether the two names reach one file: the same path however it is spelt,
// or one file through a link.  The null device keeps nothing, so it is never
// one file with anything.
bool SameFile(const char* a, const char* b);
// Whether the open stream is on the file that the name reaches now (false
// when an editor has put another file in its place, or the name is gone).
bool StreamIsFile(const TextStream* stream, const char* path);

// The working file that a name would land on.
enum class Clash { kNone, kLyrics, kClickLog, kSubtitle, kVideo };

// A new name for the click log, the subtitle file or the lyrics, against the
// other working files (their names and the files their streams are open on)
// and the open video.
Clash ClashForClickLog(const char* path);
Clash ClashForSubtitle(const char* path);
Clash ClashForLyrics(const char* path);
// The message that tells the user which file the name is already.
const char* ClashText(Clash clash);
// A new name for the subtitle file, taken at the next generation.  A name
// that is already another working file or the video, or a device, is refused
// with a message over the owner, and the old name kept: false then.
bool RenameSubtitleFile(OwnerWindow owner, const char* newPath);
// The names read at start-up, before anything is opened: nullptr when they
// are three files, else the message that says which two are one.
const char* StartUpClashText();
