// UTF-8 and UTF-16 told from cp1252, and turned into it.
#include "text/unicode_text.h"

#include <cstring>

namespace {

// cp1252's characters in 0x80 to 0x9F, by byte; 0 where cp1252 has none (the
// five unassigned bytes, which Windows maps to the C1 controls of their own
// number, are taken back the same way below).
constexpr uint16_t kHighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr unsigned char kUnknown = '?';

// The range of the first continuation byte after a lead byte, and how many
// follow it: the rules that keep out overlong forms, surrogates and values
// beyond U+10FFFF.  false for a byte that cannot lead.
bool LeadOf(unsigned char c, int* needed, unsigned char* low, unsigned char* high) {
    *low = 0x80;
    *high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        *needed = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        *needed = 2;
        if (c == 0xE0) *low = 0xA0;
        if (c == 0xED) *high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        *needed = 3;
        if (c == 0xF0) *low = 0x90;
        if (c == 0xF4) *high = 0x8F;
    } else {
        return false;
    }
    return true;
}

// One UTF-8 sequence at bytes[0..count): its length when whole and valid
// (its character in *code), 0 when it is invalid, -1 when it is cut short.
int Utf8Sequence(const unsigned char* bytes, size_t count, uint32_t* code) {
    unsigned char c = bytes[0];
    if (c < 0x80) {
        *code = c;
        return 1;
    }
    int needed;
    unsigned char low, high;
    if (!LeadOf(c, &needed, &low, &high)) return 0;
    uint32_t value = c & (0x3F >> needed);
    for (int i = 1; i <= needed; ++i) {
        if (static_cast<size_t>(i) >= count) return -1;
        unsigned char next = bytes[i];
        if (next < low || next > high) return 0;
        low = 0x80;
        high = 0xBF;
        value = (value << 6) | (next & 0x3F);
    }
    *code = value;
    return needed + 1;
}

uint32_t Unit(const unsigned char* bytes, TextEncoding encoding) {
    return encoding == TextEncoding::kUtf16Le ? bytes[0] | (bytes[1] << 8) : (bytes[0] << 8) | bytes[1];
}

// One UTF-16 character at bytes[0..count): as Utf8Sequence.  A lone surrogate
// is one invalid unit (2 bytes).
int Utf16Sequence(const unsigned char* bytes, size_t count, TextEncoding encoding, uint32_t* code) {
    if (count < 2) return -1;
    uint32_t unit = Unit(bytes, encoding);
    if (unit < 0xD800 || unit > 0xDFFF) {
        *code = unit;
        return 2;
    }
    if (unit >= 0xDC00) return 0;
    if (count < 4) return -1;
    uint32_t second = Unit(bytes + 2, encoding);
    if (second < 0xDC00 || second > 0xDFFF) return 0;
    *code = 0x10000 + ((unit - 0xD800) << 10) + (second - 0xDC00);
    return 4;
}

}  // namespace

void StartDetection(EncodingDetector* d) {
    std::memset(d, 0, sizeof *d);
    d->valid = true;
}

void FeedDetection(EncodingDetector* d, const unsigned char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        unsigned char c = bytes[i];
        if (d->seen < sizeof d->first) d->first[d->seen] = c;
        if (c == 0) d->nulAt[d->seen & 1]++;
        d->seen++;
        if (!d->valid) continue;  // still counting the first bytes
        if (d->needed > 0) {
            if (c < d->low || c > d->high) {
                d->valid = false;
                continue;
            }
            d->low = 0x80;
            d->high = 0xBF;
            if (--d->needed == 0) d->multiByte = true;
        } else if (c >= 0x80 && !LeadOf(c, &d->needed, &d->low, &d->high)) {
            d->valid = false;
        }
    }
}

TextEncoding FinishDetection(const EncodingDetector* d, size_t* markLength) {
    const unsigned char* f = d->first;
    *markLength = 0;
    if (d->seen >= 3 && f[0] == 0xEF && f[1] == 0xBB && f[2] == 0xBF) {
        *markLength = 3;
        return TextEncoding::kUtf8;
    }
    if (d->seen >= 2 && f[0] == 0xFF && f[1] == 0xFE) {
        *markLength = 2;
        return TextEncoding::kUtf16Le;
    }
    if (d->seen >= 2 && f[0] == 0xFE && f[1] == 0xFF) {
        *markLength = 2;
        return TextEncoding::kUtf16Be;
    }
    // Choice: UTF-16 without a mark when a quarter of its units or more hold
    // a NUL on one side and at most a quarter as many on the other: lyrics
    // have their marks, spaces and line breaks in ASCII, whatever the script.
    size_t units = d->seen / 2;
    size_t odd = d->nulAt[1], even = d->nulAt[0];
    size_t most = odd > even ? odd : even, least = odd > even ? even : odd;
    if (d->seen % 2 == 0 && most > 0 && 4 * most >= units && 4 * least <= most)
        return odd > even ? TextEncoding::kUtf16Le : TextEncoding::kUtf16Be;
    // A sequence cut by the end of the file is no valid UTF-8.
    if (d->valid && d->needed == 0 && d->multiByte) return TextEncoding::kUtf8;
    return TextEncoding::kCp1252;
}

TextEncoding DetectEncoding(const std::string& bytes, size_t* markLength) {
    EncodingDetector d;
    StartDetection(&d);
    FeedDetection(&d, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return FinishDetection(&d, markLength);
}

int ExactCp1252Of(uint32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    for (int i = 0; i < 32; ++i) {
        if (kHighBlock[i] == code) return 0x80 + i;
    }
    return -1;
}

unsigned char Cp1252Of(uint32_t code) {
    int byte = ExactCp1252Of(code);
    return byte < 0 ? kUnknown : static_cast<unsigned char>(byte);
}

uint32_t CodeOfCp1252(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighBlock[byte - 0x80] : byte;
}

size_t DecodeCharacter(TextEncoding encoding, const unsigned char* bytes, size_t count, bool final,
                       uint32_t* code) {
    if (count == 0) return 0;
    int length = encoding == TextEncoding::kUtf8 ? Utf8Sequence(bytes, count, code)
                                                 : Utf16Sequence(bytes, count, encoding, code);
    if (length < 0 && !final) return 0;
    if (length <= 0) {
        // An invalid sequence, or one the end of the file cut: one '?' for
        // its first byte (UTF-8) or unit (UTF-16), then on from there.
        *code = kUnknown;
        return encoding == TextEncoding::kUtf8 ? 1 : (count >= 2 ? 2 : 1);
    }
    return static_cast<size_t>(length);
}

size_t DecodeToCp1252(TextEncoding encoding, unsigned char* bytes, size_t count, bool final,
                      size_t* leftOver) {
    return DecodeToCp1252Keeping(encoding, bytes, count, final, leftOver, nullptr);
}

size_t DecodeToCp1252Keeping(TextEncoding encoding, unsigned char* bytes, size_t count, bool final,
                             size_t* leftOver, uint32_t* codes) {
    *leftOver = 0;
    if (encoding == TextEncoding::kCp1252) return count;
    size_t in = 0, out = 0;
    while (in < count) {
        uint32_t code = 0;
        size_t length = DecodeCharacter(encoding, bytes + in, count - in, final, &code);
        if (length == 0) {
            *leftOver = count - in;
            break;
        }
        if (codes != nullptr) codes[out] = code;
        bytes[out++] = Cp1252Of(code);
        in += length;
    }
    return out;
}

void AppendUtf8(std::string* out, uint32_t code) {
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (code >> 6)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (code >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (code >> 18)));
        out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void AppendCp1252AsUtf8(std::string* out, const char* bytes, size_t count) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i) AppendUtf8(out, CodeOfCp1252(p[i]));
}

std::string Cp1252ToUtf8(const char* text) {
    std::string out;
    AppendCp1252AsUtf8(&out, text, std::strlen(text));
    return out;
}
