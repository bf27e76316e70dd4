// Folder cli/: zarbel-gen, the generator from the command line.
// The core's front end in zarbel-gen: message boxes become lines on standard
// error, in UTF-8; the rest of the seam is the null front end's, since it has
// nothing to do from a command line.
#include "cli/cli_front_end.h"

#include <cstdio>
#include <string>

#include "cli/console.h"
#include "seam/front_end.h"
#include "text/unicode_text.h"

void PrintError(const char* text) { WriteConsoleText(stderr, Cp1252ToUtf8(text) + "\n"); }

void PrintFileError(const char* text, const char* path) {
    WriteConsoleText(stderr, Cp1252ToUtf8(text) + " '" + ShownName(path) + "'\n");
}

// One line per message box: "caption: text".
void ShowMessage(OwnerWindow, const char* text, const char* caption) {
    WriteConsoleText(stderr, Cp1252ToUtf8(caption) + ": " + Cp1252ToUtf8(text) + "\n");
}
