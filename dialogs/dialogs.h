// The program's dialogs: the open-file dialog the choosers show, the about
// box, the file-name dialog.  (The choosers are the front end's AskLyricsFile
// and AskGenerateSource.)
#pragma once

#include <windows.h>

#include <cstddef>

// One showing of the platform's open-file dialog for an existing file, with
// the filter pairs and the file-name buffer (its contents are the name first
// offered, and it receives the pick); false after a cancel or a failure.
bool ShowOpenFileDialog(HWND owner, const char* filter, char* buffer, DWORD size);

// The about box (template 102), with its hidden screen (template 106).
void ShowAboutBox(HWND owner);

enum class FileNameTarget { kSubtitleFile, kClickLog };
// The file-name dialog (template 103) for one of the two targets; IDOK or IDCANCEL.
INT_PTR FileNameDialog(HWND owner, FileNameTarget target);
