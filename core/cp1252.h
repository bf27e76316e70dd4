// cp1252, the 8-bit text of the program's files, names and messages, and
// the Unicode code points the wide-character platform functions take.
#pragma once

// The code point of a cp1252 byte.  The five bytes cp1252 leaves unassigned
// keep their own value, as Windows' conversion does, so every byte has one.
char16_t UnicodeOfCp1252(unsigned char byte);

// The cp1252 byte of a code point, or -1 when cp1252 has none: exact, never
// the nearest look-alike, so that a name is never turned into another one.
int Cp1252OfUnicode(char32_t code);
