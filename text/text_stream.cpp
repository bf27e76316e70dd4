// Buffered text streams with the Windows text-mode rules, over a binary file.
#include "text/text_stream.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "seam/file_system.h"
#include "seam/path_names.h"
#include "text/unicode_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr unsigned char kCtrlZ = 0x1A;

// The bytes that a text-mode read cannot copy as they are.
struct SpecialBytes {
    bool table[256] = {};
    constexpr SpecialBytes() {
        table[static_cast<unsigned char>('\n')] = true;
        table[static_cast<unsigned char>('\r')] = true;
        table[kCtrlZ] = true;
    }
    constexpr bool operator[](unsigned char c) const { return table[c]; }
};
constexpr SpecialBytes kSpecial;

// How many of the first count bytes come before the first special one.
inline size_t PlainBytes(const unsigned char* bytes, size_t count) {
    size_t plain = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: one bit per byte that equals one of the three.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i eof = _mm_set1_epi8(static_cast<char>(kCtrlZ));
    for (; plain + 16 <= count; plain += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + plain));
        __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr));
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, eof));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0) return plain + static_cast<size_t>(__builtin_ctz(mask));
    }
#endif
    while (plain < count && !kSpecial[bytes[plain]]) ++plain;
    return plain;
}

// memcpy for the few bytes of a usual line, without a call: two overlapping
// copies of a fixed size write exactly the count bytes.
inline void CopyBytes(char* to, const unsigned char* from, size_t count) {
    if (count >= 8 && count <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count > 16 && count <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + count - 16, from + count - 16, 16);
    } else {
        std::memcpy(to, from, count);
    }
}

enum class Direction { kNone, kReading, kWriting };

}  // namespace

struct TextStream {
    FILE* file;
    bool writable;
    bool atEnd;   // the end-of-file indicator
    bool failed;  // the error indicator: output the file refused, until a rewind
    Direction direction;
    long readOffset;  // file offset of inBuffer[0]
    size_t inStart, inEnd;
    unsigned char inBuffer[kBufferSize];
    size_t outLength;
    unsigned char outBuffer[kBufferSize];
    // A UTF-8 or UTF-16 file is read through a decoder into cp1252: inBuffer
    // holds decoded text, so readOffset counts decoded bytes.  Such a stream
    // is read only, and only ever moved to its start (just after the mark).
    TextEncoding encoding;
    long markLength;
    size_t carryLength;  // a sequence cut by the end of the last read
    unsigned char carry[4];
    // For a decoded stream, the character each byte of inBuffer stands for.
    uint32_t* inCodes;
};

namespace {

// Writes out the buffer; false when the file refused it.  What was refused
// is dropped, so that later output still has its chance (a disk that was full
// may have room again).
bool DrainOutput(TextStream* s) {
    if (s->outLength == 0) return true;
    // At the file's end as it is now, not where this stream left it: a file
    // that another program emptied meanwhile gets no hole of zero bytes.  A
    // pipe has no place to seek to: the bytes go down it as they come.
    bool placed = std::fseek(s->file, 0, SEEK_END) == 0 || errno == ESPIPE;
    bool ok = placed && fwrite(s->outBuffer, 1, s->outLength, s->file) == s->outLength;
    if (!ok) s->failed = true;
    s->outLength = 0;
    return ok;
}

// Switching between reading and writing needs a seek in between; reading goes
// on from where it stood, and writing always appends.
void StartReading(TextStream* s) {
    if (s->direction == Direction::kReading) return;
    if (s->encoding != TextEncoding::kCp1252) {
        // Never written, so this is the first read: from the start of the text.
        fseek(s->file, s->markLength, SEEK_SET);
        s->direction = Direction::kReading;
        return;
    }
    if (s->direction == Direction::kWriting) {
        DrainOutput(s);
        fflush(s->file);
    }
    fseek(s->file, s->readOffset + static_cast<long>(s->inStart), SEEK_SET);
    s->readOffset += static_cast<long>(s->inStart);
    s->inStart = s->inEnd = 0;
    s->direction = Direction::kReading;
}

void StartWriting(TextStream* s) {
    if (s->direction == Direction::kWriting) return;
    fseek(s->file, 0, SEEK_END);
    s->direction = Direction::kWriting;
}

// The next piece of text of a UTF-8 or UTF-16 file, made cp1252 in place.
bool RefillDecoded(TextStream* s) {
    for (;;) {
        size_t have = s->carryLength;
        std::memcpy(s->inBuffer, s->carry, have);
        size_t got = fread(s->inBuffer + have, 1, kBufferSize - have, s->file);
        if (have + got == 0) return false;
        size_t leftOver = 0;
        size_t made =
            DecodeToCp1252Keeping(s->encoding, s->inBuffer, have + got, got == 0, &leftOver, s->inCodes);
        std::memcpy(s->carry, s->inBuffer + have + got - leftOver, leftOver);
        s->carryLength = leftOver;
        if (made > 0) {
            s->inEnd = made;
            return true;
        }
    }
}

bool Refill(TextStream* s) {
    s->readOffset += static_cast<long>(s->inEnd);
    s->inStart = s->inEnd = 0;
    if (s->encoding != TextEncoding::kCp1252) return RefillDecoded(s);
    size_t got = fread(s->inBuffer, 1, kBufferSize, s->file);
    s->inEnd = got;
    return got > 0;
}

// The next byte as a text-mode read delivers it, or -1 at the end.
int NextByte(TextStream* s) {
    if (s->inStart == s->inEnd && !Refill(s)) return -1;
    unsigned char c = s->inBuffer[s->inStart];
    if (c == kCtrlZ) return -1;  // stays in place: the end lasts until a rewind
    s->inStart++;
    if (c != '\r') return c;
    // Look past the buffer for the LF of a CR LF pair; a CR at the very end
    // of the file is delivered as it is.
    if (s->inStart == s->inEnd && !Refill(s)) return '\r';
    if (s->inBuffer[s->inStart] == '\n') {
        s->inStart++;
        return '\n';
    }
    return '\r';
}

bool PutRaw(TextStream* s, unsigned char c) {
    if (s->outLength == kBufferSize && !DrainOutput(s)) return false;
    s->outBuffer[s->outLength++] = c;
    return true;
}

// Bytes without LF, as PutRaw would put them one by one: the buffer is
// drained only when it is full and another byte comes.
bool PutPlain(TextStream* s, const char* bytes, size_t count) {
    while (count > 0) {
        if (s->outLength == kBufferSize && !DrainOutput(s)) return false;
        size_t room = kBufferSize - s->outLength;
        size_t n = count < room ? count : room;
        std::memcpy(s->outBuffer + s->outLength, bytes, n);
        s->outLength += n;
        bytes += n;
        count -= n;
    }
    return true;
}

}  // namespace

TextStream* OpenTextStream(const char* path, const char* mode) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    const char* binaryMode = nullptr;
    if (std::strcmp(mode, "r") == 0)
        binaryMode = "rb";
    else if (std::strcmp(mode, "w+") == 0)
        binaryMode = "w+b";
    else if (std::strcmp(mode, "a+") == 0)
        binaryMode = "a+b";
    else if (std::strcmp(mode, "x+") != 0)
        return nullptr;
    bool update = mode[0] != 'r';
    // A port or a printer is no file: reading one waits for ever.
    if (IsDeviceName(path, kPlatformPathStyle)) return nullptr;
    FILE* f = binaryMode != nullptr ? OpenNamedFile(path, binaryMode) : CreateNamedFile(path);
    if (f == nullptr) return nullptr;
    // A folder is no file, although some systems let fopen open one.
    struct stat info;
    if (fstat(fileno(f), &info) == 0 && (info.st_mode & S_IFMT) == S_IFDIR) {
        std::fclose(f);
        return nullptr;
    }
    // The stream's own buffer is the only one for output: what the file
    // refuses is then refused at once and never kept for a later write.
    if (update) std::setvbuf(f, nullptr, _IONBF, 0);
    auto* s = new TextStream;
    s->file = f;
    s->writable = update;
    s->atEnd = false;
    s->failed = false;
    s->direction = Direction::kNone;
    s->readOffset = 0;
    s->inStart = s->inEnd = 0;
    s->outLength = 0;
    s->encoding = TextEncoding::kCp1252;
    s->markLength = 0;
    s->carryLength = 0;
    s->inCodes = nullptr;
    return s;
}

TextEncoding UseDetectedEncoding(TextStream* s) {
    if (s->writable || s->direction != Direction::kNone) return s->encoding;
    EncodingDetector detector;
    StartDetection(&detector);
    for (size_t got; (got = fread(s->inBuffer, 1, kBufferSize, s->file)) > 0;)
        FeedDetection(&detector, s->inBuffer, got);
    size_t mark = 0;
    s->encoding = FinishDetection(&detector, &mark);
    s->markLength = static_cast<long>(mark);
    if (s->encoding != TextEncoding::kCp1252) s->inCodes = new uint32_t[kBufferSize];
    std::fseek(s->file, 0, SEEK_SET);
    std::clearerr(s->file);
    return s->encoding;
}

bool CloseTextStream(TextStream* s) {
    if (s == nullptr) return true;
    bool ok = DrainOutput(s) && !s->failed;
    // Flushed apart from the close: Wine's C library reports a write the
    // disk refused at the flush, and its close then says nothing of it.
    if (std::fflush(s->file) != 0 || std::ferror(s->file)) ok = false;
    if (std::fclose(s->file) != 0) ok = false;
    delete[] s->inCodes;
    delete s;
    return ok;
}

bool ReadLine(TextStream* s, char* buffer, int size) { return ReadLineCharacters(s, buffer, nullptr, size); }

bool ReadLineCharacters(TextStream* s, char* buffer, uint32_t* codes, int size) {
    if (size <= 0) return false;
    StartReading(s);
    int count = 0;
    // Bytes go into place only once they are read, so a read that finds
    // nothing leaves the buffer alone.
    while (count < size - 1) {
        if (s->inStart == s->inEnd && !Refill(s)) {
            s->atEnd = true;
            break;
        }
        // Fast path: the plain bytes that the buffer holds, up to the first
        // byte that needs a rule (LF, CR, 0x1A), are copied at once.
        const unsigned char* from = s->inBuffer + s->inStart;
        size_t room = static_cast<size_t>(size - 1 - count);
        size_t available = s->inEnd - s->inStart;
        size_t limit = available < room ? available : room;
        size_t plain = PlainBytes(from, limit);
        CopyBytes(buffer + count, from, plain);
        if (codes != nullptr) {
            if (s->inCodes != nullptr) {
                std::memcpy(codes + count, s->inCodes + s->inStart, plain * sizeof *codes);
            } else {
                for (size_t i = 0; i < plain; ++i) codes[count + static_cast<int>(i)] = CodeOfCp1252(from[i]);
            }
        }
        count += static_cast<int>(plain);
        s->inStart += plain;
        if (plain == limit) continue;
        // A CR LF pair inside the buffer reads as LF, as NextByte reads it.
        if (from[plain] == '\r' && plain + 1 < available && from[plain + 1] == '\n') {
            s->inStart += 2;
            if (codes != nullptr) codes[count] = '\n';
            buffer[count++] = '\n';
            break;
        }
        // The byte that needs a rule, one at a time.
        int c = NextByte(s);
        if (c < 0) {
            s->atEnd = true;
            break;
        }
        // Only CR and LF get here, each its own character.
        if (codes != nullptr) codes[count] = static_cast<uint32_t>(c);
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (count == 0 && size > 1) return false;
    buffer[count] = '\0';
    return true;
}

bool AtEndOfFile(const TextStream* s) { return s->atEnd; }

bool IsWritable(const TextStream* s) { return s->writable; }

bool StreamIdentity(const TextStream* s, FileIdentity* identity) {
    return IdentifyOpenFile(s->file, identity);
}

void RewindStream(TextStream* s) {
    if (s->direction == Direction::kWriting) {
        DrainOutput(s);
        fflush(s->file);
    }
    std::fseek(s->file, s->markLength, SEEK_SET);
    std::clearerr(s->file);
    s->carryLength = 0;
    s->failed = false;
    s->direction = Direction::kReading;
    s->readOffset = 0;
    s->inStart = s->inEnd = 0;
    s->atEnd = false;
}

bool FlushStream(TextStream* s) {
    if (s->direction != Direction::kWriting) return true;
    bool ok = DrainOutput(s);
    if (std::fflush(s->file) != 0) {
        s->failed = true;
        ok = false;
    }
    return ok;
}

bool SyncStream(TextStream* s) {
    bool ok = FlushStream(s) && SyncOpenFile(s->file);
    if (!ok) s->failed = true;
    return ok;
}

bool WriteBytes(TextStream* s, const char* bytes, size_t count) {
    if (!s->writable) return false;
    StartWriting(s);
    while (count > 0) {
        // The bytes up to the next LF go in whole; the LF goes as CR LF.
        const void* lf = std::memchr(bytes, '\n', count);
        size_t plain = count;
        if (lf != nullptr) plain = static_cast<size_t>(static_cast<const char*>(lf) - bytes);
        if (!PutPlain(s, bytes, plain)) return false;
        if (lf == nullptr) break;
        if (!PutRaw(s, '\r') || !PutRaw(s, '\n')) return false;
        bytes += plain + 1;
        count -= plain + 1;
    }
    return true;
}

bool WriteLine(TextStream* s, const char* bytes, size_t count) {
    if (!s->writable) return false;
    StartWriting(s);
    return PutPlain(s, bytes, count) && PutPlain(s, "\r\n", 2);
}

bool WriteUnchanged(TextStream* s, const char* bytes, size_t count) {
    if (!s->writable) return false;
    StartWriting(s);
    return PutPlain(s, bytes, count);
}

bool WriteText(TextStream* s, const char* text) { return WriteBytes(s, text, std::strlen(text)); }

bool WriteInt(TextStream* s, int32_t value) {
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
    return WriteBytes(s, digits, static_cast<size_t>(n));
}

namespace {

inline bool IsDigit(unsigned char c) { return static_cast<unsigned char>(c - '0') < 10; }

}  // namespace

int32_t ParseIntEnd(const char* text, const char** end) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    const long long limit = negative ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
    // Nine digits stay below 10^9, inside the range: no need to saturate yet.
    for (int digits = 0; digits < 9 && IsDigit(*p); ++digits, ++p) value = value * 10 + (*p - '0');
    for (; IsDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) value = limit;  // saturate, never overflow
    }
    *end = reinterpret_cast<const char*>(p);
    return static_cast<int32_t>(negative ? -value : value);
}

int32_t ParseInt(const char* text) {
    const char* end = nullptr;
    return ParseIntEnd(text, &end);
}

long long StreamSize(TextStream* s) {
    if (!FlushStream(s)) return -1;
    if (std::fseek(s->file, 0, SEEK_END) != 0) return -1;
    long end = std::ftell(s->file);
    s->direction = Direction::kNone;  // the next read seeks back to where it stood
    return end;
}

long long LineStartBefore(TextStream* s, long long end) {
    if (!FlushStream(s)) return -1;
    // Backwards through the file, a block at a time, for the LF before end.
    unsigned char block[512];
    long long to = end;
    while (to > 0) {
        long long from =
            to > static_cast<long long>(sizeof block) ? to - static_cast<long long>(sizeof block) : 0;
        size_t count = static_cast<size_t>(to - from);
        if (std::fseek(s->file, static_cast<long>(from), SEEK_SET) != 0 ||
            std::fread(block, 1, count, s->file) != count) {
            s->direction = Direction::kNone;
            return -1;
        }
        for (size_t i = count; i > 0; --i) {
            if (block[i - 1] == '\n') {
                s->direction = Direction::kNone;
                return from + static_cast<long long>(i);
            }
        }
        to = from;
    }
    s->direction = Direction::kNone;
    return 0;
}

bool TruncateStream(TextStream* s, long long length) {
    if (!s->writable || length < 0) return false;
    long long size = StreamSize(s);
    if (size < 0) return false;
    if (length >= size) return true;  // never longer, never a hole
#if defined(_WIN32)
    bool ok = _chsize(_fileno(s->file), static_cast<long>(length)) == 0;
#else
    bool ok = ftruncate(fileno(s->file), static_cast<off_t>(length)) == 0;
#endif
    s->direction = Direction::kNone;  // what was read ahead is read again, or is gone
    return ok;
}
