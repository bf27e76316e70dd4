// A UTF-8 or UTF-16 lyrics file read as characters, piece by piece, as the
// lyrics stream reads its cp1252 form: one character is one byte there.
#include "formats/lyrics_characters.h"

#include <cstring>
#include <string>

#include "seam/file_system.h"

namespace {

constexpr uint32_t kCtrlZ = 0x1A;
// The longest UTF-8 or UTF-16 character, in bytes.
constexpr size_t kLongest = 4;

// Takes the held-back character first, then decodes from the buffer; false means DecodeCharacter
// used no bytes.
bool NextCharacter(LyricsCharacters* r, uint32_t* code) {
    if (r->hasAhead) {
        r->hasAhead = false;
        *code = r->ahead;
        return true;
    }
    // Refills while a whole character may be missing, so one split between two reads is joined:
    // with start 4094 and end 4096, the 2 bytes left move to the front and up to 4094 are read
    // behind them.
    if (r->end - r->start < kLongest && !r->fileEnd) {
        size_t left = r->end - r->start;
        std::memmove(r->bytes, r->bytes + r->start, left);
        size_t got = std::fread(r->bytes + left, 1, sizeof r->bytes - left, r->file);
        if (got == 0) r->fileEnd = true;
        r->start = 0;
        r->end = left + got;
    }
    size_t used = DecodeCharacter(r->encoding, r->bytes + r->start, r->end - r->start, r->fileEnd, code);
    if (used == 0) return false;
    r->start += used;
    return true;
}

}  // namespace

bool OpenLyricsCharacters(const char* path, LyricsCharacters* r) {
    std::memset(r, 0, sizeof *r);
    r->file = path[0] != '\0' ? OpenNamedFile(path, "rb") : nullptr;
    if (r->file == nullptr) return false;
    EncodingDetector detector;
    StartDetection(&detector);
    // Detection reads the whole file through the same buffer but leaves start and end at 0, so the
    // first NextCharacter refills it from the place sought below.
    for (size_t got; (got = std::fread(r->bytes, 1, sizeof r->bytes, r->file)) > 0;)
        FeedDetection(&detector, r->bytes, got);
    size_t mark = 0;
    r->encoding = FinishDetection(&detector, &mark);
    if (r->encoding == TextEncoding::kCp1252 || std::fseek(r->file, static_cast<long>(mark), SEEK_SET) != 0) {
        CloseLyricsCharacters(r);
        return false;
    }
    return true;
}

void CloseLyricsCharacters(LyricsCharacters* r) {
    if (r->file != nullptr) std::fclose(r->file);
    r->file = nullptr;
}

size_t ReadLyricsCharacters(LyricsCharacters* r, uint32_t* codes, size_t limit) {
    size_t count = 0;
    while (count < limit && !r->ended) {
        uint32_t c = 0;
        if (!NextCharacter(r, &c)) break;
        if (c == kCtrlZ) {
            // Kept in the reader, so later calls return 0 too.
            r->ended = true;
            break;
        }
        if (c == '\r') {
            uint32_t next = 0;
            if (NextCharacter(r, &next)) {
                if (next == '\n') {
                    c = '\n';
                } else {
                    // One place is enough: the read of next has just emptied it. For CR CR LF the
                    // second CR waits here and is then joined with the LF, giving CR, LF.
                    r->hasAhead = true;
                    r->ahead = next;
                }
            }
        }
        codes[count++] = c;
        if (c == '\n') break;
    }
    return count;
}
