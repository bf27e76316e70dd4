// The lyrics file's own characters, for the exports of lyrics saved as UTF-8
// or UTF-16: the lyrics stream holds them as cp1252 ('?' for those it cannot
// hold); this reads the same file in step with it, piece by piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "text/unicode_text.h"

struct LyricsCharacters {
    FILE* file;
    TextEncoding encoding;
    unsigned char bytes[4096];
    size_t start;
    size_t end;
    bool fileEnd;   // nothing more to read from the file
    bool ended;     // 0x1A: the end until the file is read again
    bool hasAhead;  // a character read after a CR that was no LF
    uint32_t ahead;
};

// False, with nothing open, for a cp1252 file (its bytes are its characters)
// or one that cannot be opened.
bool OpenLyricsCharacters(const char* path, LyricsCharacters* reader);
void CloseLyricsCharacters(LyricsCharacters* reader);
// The characters of the piece that the lyrics stream's next read of a line
// into a buffer of limit + 1 bytes gives, by the same rules (CR LF as LF, a
// lone CR kept, 0x1A ends the text); their count.
size_t ReadLyricsCharacters(LyricsCharacters* reader, uint32_t* codes, size_t limit);
