// The program's 8-bit text (Windows code page 1252) as UTF-8, for the
// terminal and for the subtitle exports.
#pragma once

#include <cstddef>
#include <string>

// Appends the count bytes of cp1252 text to out, as UTF-8.
void AppendCp1252AsUtf8(std::string* out, const char* bytes, size_t count);
std::string Cp1252ToUtf8(const char* text);
