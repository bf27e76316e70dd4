// Buffered text streams with the Windows text-mode rules, over a binary file.
#include "core/text_stream.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr unsigned char kCtrlZ = 0x1A;

enum class Direction { kNone, kReading, kWriting };

}  // namespace

struct TextStream {
    FILE* file;
    bool writable;
    bool atEnd;        // the end-of-file indicator
    bool failed;       // a write the file refused
    Direction direction;
    long readOffset;   // file offset of inBuffer[0]
    size_t inStart, inEnd;
    unsigned char inBuffer[kBufferSize];
    size_t outLength;
    unsigned char outBuffer[kBufferSize];
};

namespace {

bool DrainOutput(TextStream* s) {
    if (s->outLength == 0) return !s->failed;
    if (fwrite(s->outBuffer, 1, s->outLength, s->file) != s->outLength) s->failed = true;
    s->outLength = 0;
    return !s->failed;
}

// Switching between reading and writing needs a seek in between; reading goes
// on from where it stood, and writing always appends.
void StartReading(TextStream* s) {
    if (s->direction == Direction::kReading) return;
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

bool Refill(TextStream* s) {
    s->readOffset += static_cast<long>(s->inEnd);
    s->inStart = s->inEnd = 0;
    size_t got = fread(s->inBuffer, 1, kBufferSize, s->file);
    s->inEnd = got;
    return got > 0;
}

// The next byte as a text-mode read delivers it, or -1 at the end.
int NextByte(TextStream* s) {
    if (s->inStart == s->inEnd && !Refill(s)) return -1;
    unsigned char c = s->inBuffer[s->inStart];
    if (c == kCtrlZ) return -1;   // stays in place: the end lasts until a rewind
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

}  // namespace

TextStream* OpenTextStream(const char* path, const char* mode) {
    if (path == nullptr || path[0] == '\0') return nullptr;
    const char* binaryMode = nullptr;
    if (std::strcmp(mode, "r") == 0) binaryMode = "rb";
    else if (std::strcmp(mode, "w+") == 0) binaryMode = "w+b";
    else if (std::strcmp(mode, "a+") == 0) binaryMode = "a+b";
    else return nullptr;
    bool update = mode[0] != 'r';
    // A folder is no file, although some systems let fopen open one.
    struct stat info;
    if (stat(path, &info) == 0 && (info.st_mode & S_IFMT) == S_IFDIR) return nullptr;
    FILE* f = std::fopen(path, binaryMode);
    if (f == nullptr) return nullptr;
    auto* s = new TextStream;
    s->file = f;
    s->writable = update;
    s->atEnd = false;
    s->failed = false;
    s->direction = Direction::kNone;
    s->readOffset = 0;
    s->inStart = s->inEnd = 0;
    s->outLength = 0;
    return s;
}

bool CloseTextStream(TextStream* s) {
    if (s == nullptr) return true;
    bool ok = DrainOutput(s);
    if (std::fclose(s->file) != 0) ok = false;
    delete s;
    return ok;
}

bool ReadLine(TextStream* s, char* buffer, int size) {
    if (size <= 0) return false;
    StartReading(s);
    int count = 0;
    int c = 0;
    // Read into place only once the first byte is known, so a read that finds
    // nothing leaves the buffer alone.
    while (count < size - 1) {
        c = NextByte(s);
        if (c < 0) {
            s->atEnd = true;
            break;
        }
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (count == 0 && size > 1) return false;
    buffer[count] = '\0';
    return true;
}

bool AtEndOfFile(const TextStream* s) { return s->atEnd; }

bool IsWritable(const TextStream* s) { return s->writable; }

void RewindStream(TextStream* s) {
    if (s->direction == Direction::kWriting) {
        DrainOutput(s);
        fflush(s->file);
    }
    std::fseek(s->file, 0, SEEK_SET);
    std::clearerr(s->file);
    s->direction = Direction::kReading;
    s->readOffset = 0;
    s->inStart = s->inEnd = 0;
    s->atEnd = false;
}

bool FlushStream(TextStream* s) {
    if (s->direction != Direction::kWriting) return !s->failed;
    bool ok = DrainOutput(s);
    if (std::fflush(s->file) != 0) {
        s->failed = true;
        ok = false;
    }
    return ok;
}

bool WriteBytes(TextStream* s, const char* bytes, size_t count) {
    if (!s->writable || s->failed) return false;
    StartWriting(s);
    for (size_t i = 0; i < count; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n' && !PutRaw(s, '\r')) return false;
        if (!PutRaw(s, c)) return false;
    }
    return true;
}

bool WriteText(TextStream* s, const char* text) { return WriteBytes(s, text, std::strlen(text)); }

bool WriteInt(TextStream* s, int32_t value) {
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
    return WriteBytes(s, digits, static_cast<size_t>(n));
}

int32_t ParseInt(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    const long long limit = negative ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) value = limit;   // saturate, never overflow
    }
    return static_cast<int32_t>(negative ? -value : value);
}
