// What zarbel-gen's front end offers its main besides the core's seam.
#pragma once

#include <string>

// The program's texts are cp1252 bytes; the terminal wants UTF-8.
std::string Cp1252ToUtf8(const char* text);
// One line on standard error, converted.
void PrintError(const char* text);
// One line on standard error: the text, converted, then the path in quotes as
// the command line gave it.
void PrintFileError(const char* text, const char* path);
