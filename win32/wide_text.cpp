// cp1252 text for the wide-character functions, and names from them.
#include "win32/wide_text.h"

#include <cstring>

#include "text/unicode_text.h"
#include "seam/messages.h"

// Widening turns each byte into one UTF-16 unit; the way back can refuse a name, and RefusalText
// words the reason.
static_assert(sizeof(wchar_t) == 2, "the wide-character functions take UTF-16");

std::wstring Widen(const char* text, size_t count) {
    std::wstring wide(count, L'\0');
    // Without the unsigned cast, bytes from 0x80 up could reach the lookup as negative values.
    for (size_t i = 0; i < count; ++i)
        wide[i] = static_cast<wchar_t>(CodeOfCp1252(static_cast<unsigned char>(text[i])));
    return wide;
}

std::wstring Widen(const char* text) { return Widen(text, std::strlen(text)); }

NameCheck NameFromWide(const wchar_t* wide, char* name, size_t size) {
    size_t length = 0;
    while (wide[length] != L'\0') ++length;
    // The terminator needs a byte too: size 4 takes "abc" but not "abcd".
    if (length >= size) return NameCheck::kTooLong;
    std::string bytes;
    if (!Cp1252OfUtf16(wide, Cp1252Fit::kExact, &bytes)) return NameCheck::kNotCp1252;
    // One byte per unit, so length + 1 also copies the terminator.
    std::memcpy(name, bytes.c_str(), length + 1);
    return NameCheck::kExact;
}

// Ask only after a refusal: kExact would also give the cp1252 message.
const char* RefusalText(NameCheck check) {
    return check == NameCheck::kTooLong ? kTextPathTooLong : kTextNameNotCp1252;
}

void ShowMessageBox(HWND owner, const char* text, const char* caption) {
    MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), MB_OK);
}
