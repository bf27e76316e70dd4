// zarbel-gen's output: UTF-8 text to standard output or standard error.
#pragma once

#include <cstdio>
#include <string>

// Writes the text as it is, except to a Windows console, which is given wide
// characters: its own code page would show the accents wrong.
void WriteText(std::FILE* stream, const std::string& utf8);
