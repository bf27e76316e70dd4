// Lyrics saved by today's editors: UTF-8 or UTF-16 text, told from the
// program's own 8-bit text (cp1252) and turned into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class TextEncoding { kCp1252, kUtf8, kUtf16Le, kUtf16Be };

// Looks at a file's bytes, fed in order in pieces of any size.  A UTF-8 or
// UTF-16 byte-order mark names its encoding; without one, bytes that are
// valid UTF-8 throughout and hold at least one multi-byte sequence are UTF-8;
// an even count of bytes in which many bytes at one parity are NUL, and
// hardly any at the other, is UTF-16 without a mark (no text in cp1252 or
// UTF-8 holds NUL bytes, and the ASCII of UTF-16 puts one in every unit).
// Everything else is cp1252, as the program has always read it.
struct EncodingDetector {
    unsigned char first[3];
    size_t seen;        // bytes fed so far, up to 3 kept in first
    int needed;         // continuation bytes the current UTF-8 sequence still needs
    unsigned char low;  // the range its next continuation byte must be in
    unsigned char high;
    bool valid;       // valid UTF-8 so far
    bool multiByte;   // at least one multi-byte sequence so far
    size_t nulAt[2];  // NUL bytes at even and at odd offsets
};

void StartDetection(EncodingDetector* detector);
void FeedDetection(EncodingDetector* detector, const unsigned char* bytes, size_t count);
// The encoding, and the length of its byte-order mark (0 without one).
TextEncoding FinishDetection(const EncodingDetector* detector, size_t* markLength);
// The same for bytes held whole.
TextEncoding DetectEncoding(const std::string& bytes, size_t* markLength);

// The cp1252 byte of a character, or '?' for one that cp1252 cannot hold.
unsigned char Cp1252Of(uint32_t code);
// The same, or -1 for such a character: exact, never a look-alike, for
// names, which must not become another file's.
int ExactCp1252Of(uint32_t code);
// The character of a cp1252 byte.
uint32_t CodeOfCp1252(unsigned char byte);

// UTF-16 text as cp1252, the one check of a name or a text that comes from
// the wide-character functions.  Each unit is one byte: ExactCp1252Of of the
// unit (a surrogate is none of cp1252's).
enum class Cp1252Fit {
    kExact,   // false at the first unit cp1252 has no byte for; out is then unspecified
    kMarked,  // such a unit becomes '?'
};
// Unit: wchar_t on Windows, char16_t elsewhere; units ends with a 0.
template <typename Unit>
bool Cp1252OfUtf16(const Unit* units, Cp1252Fit fit, std::string* out) {
    static_assert(sizeof(Unit) == 2, "UTF-16 units");
    out->clear();
    for (const Unit* p = units; *p != 0; ++p) {
        int cp1252 = ExactCp1252Of(static_cast<char16_t>(*p));
        if (cp1252 < 0 && fit == Cp1252Fit::kExact) return false;
        out->push_back(cp1252 < 0 ? '?' : static_cast<char>(cp1252));
    }
    return true;
}

// The next character of UTF-8 or UTF-16 text at bytes[0..count): the bytes
// it takes, its character in *code ('?' for an invalid sequence, or one the
// end of the text cuts when final is set).  0 when the bytes end inside it
// and more may come.  Each character is one cp1252 byte once decoded.
size_t DecodeCharacter(TextEncoding encoding, const unsigned char* bytes, size_t count, bool final,
                       uint32_t* code);

// UTF-8 for the terminal and the subtitle exports.
void AppendUtf8(std::string* out, uint32_t code);
void AppendCp1252AsUtf8(std::string* out, const char* bytes, size_t count);
std::string Cp1252ToUtf8(const char* text);

// Turns count bytes of the encoding into cp1252, in place, from the start of
// the buffer; returns the bytes made.  A sequence cut by the end of the bytes
// is left undecoded at their end, its length in *leftOver, unless final is
// set: then it becomes '?' as every invalid sequence does.
size_t DecodeToCp1252(TextEncoding encoding, unsigned char* bytes, size_t count, bool final,
                      size_t* leftOver);
// The same, and codes[i] is the character that the i-th byte made stands for
// (codes holds at least count entries), so that what cp1252 cannot hold is
// still known.
size_t DecodeToCp1252Keeping(TextEncoding encoding, unsigned char* bytes, size_t count, bool final,
                             size_t* leftOver, uint32_t* codes);
