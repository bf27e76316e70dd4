// The program's dialogs: the open-file dialog the choosers show, the about
// box, the file-name dialog.  (The choosers are the front end's AskLyricsFile
// and AskGenerateSource.)
#pragma once

#include <windows.h>

#include <cstddef>

enum class Pick { kPicked, kCancelled, kRefused, kBroken };
// One showing of the platform's open-file dialog for an existing file, with
// the filter pairs and its buffer of kPathSize characters (its contents are
// the name first offered, and it receives the pick).  kPicked puts the pick
// in path as a program name; kRefused is a pick that cannot be one (too
// long, or a character outside cp1252), already told to the user; kBroken
// a dialog that could not be shown.
Pick ShowOpenFileDialog(HWND owner, const char* filter, wchar_t* buffer, char* path, size_t size);

// The about box (template 102), with its hidden screen (template 106).
void ShowAboutBox(HWND owner);

enum class FileNameTarget { kSubtitleFile, kClickLog };
// The file-name dialog (template 103) for one of the two targets; IDOK or IDCANCEL.
INT_PTR FileNameDialog(HWND owner, FileNameTarget target);

// The offsets dialog (template 107): the press and release offsets in
// milliseconds, kept in Zarbel.ini on OK; IDOK or IDCANCEL.
INT_PTR OffsetsDialog(HWND owner);
