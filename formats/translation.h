// The optional translation file of the exports: one line of it for each
// lyrics line, shown smaller under that line.
#pragma once

#include <string>

#include "text/text_stream.h"

struct TranslationReader {
    TextStream* stream;  // nullptr: no file, every line has no translation
};

// True when path is "" (no translation) or its file opened; false, with the
// reader giving no lines, when the file cannot be read.
bool OpenTranslation(const char* path, TranslationReader* reader);
// The next line as UTF-8, without its line end: UTF-8 taken as it is (a
// byte order mark skipped), anything else read as cp1252; "" once the file
// has no more lines.
std::string NextTranslation(TranslationReader* reader);
void CloseTranslation(TranslationReader* reader);
