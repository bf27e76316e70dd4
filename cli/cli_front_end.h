// What zarbel-gen's front end offers its main besides the core's seam.
#pragma once

#include "text/unicode_text.h"

// One line on standard error, converted.
void PrintError(const char* text);
// One line on standard error: the text, converted, then the path in quotes as
// the command line gave it.
void PrintFileError(const char* text, const char* path);
