// zarbel-gen's dealings with the system's text: UTF-8 text to standard
// output or standard error, and file names from its command line.
#pragma once

#include <cstdio>
#include <string>

// Writes the text as it is, except to a Windows console, which is given wide
// characters: its own code page would show the accents wrong.
void WriteConsoleText(std::FILE* stream, const std::string& utf8);

// Every name the core opens is cp1252 text.  On Windows the arguments are
// taken again from the wide command line as cp1252, whatever the system's
// code page; false when one holds a character cp1252 cannot, which names no
// file the program can open.  Elsewhere they stay as given.
bool UseCp1252Arguments(int argc, char** argv, std::string* refused);
// A name from the command line as UTF-8 for a message: on Windows the
// arguments are cp1252 (above), elsewhere they are the terminal's bytes
// already, to be shown as they are, never encoded twice.
std::string ShownName(const char* name);
