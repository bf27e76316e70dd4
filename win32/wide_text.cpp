// cp1252 text for the wide-character functions, and names from them.
#include "win32/wide_text.h"

#include <cstring>

#include "text/unicode_text.h"
#include "seam/messages.h"

static_assert(sizeof(wchar_t) == 2, "the wide-character functions take UTF-16");

std::wstring Widen(const char* text, size_t count) {
    std::wstring wide(count, L'\0');
    for (size_t i = 0; i < count; ++i)
        wide[i] = static_cast<wchar_t>(CodeOfCp1252(static_cast<unsigned char>(text[i])));
    return wide;
}

std::wstring Widen(const char* text) { return Widen(text, std::strlen(text)); }

NameCheck NameFromWide(const wchar_t* wide, char* name, size_t size) {
    size_t length = 0;
    while (wide[length] != L'\0') ++length;
    if (length >= size) return NameCheck::kTooLong;
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        uint32_t code = static_cast<char16_t>(wide[i]);
        // A surrogate pair is a character beyond the 16-bit range: none of cp1252's.
        int cp1252 = ExactCp1252Of(code);
        if (cp1252 < 0) return NameCheck::kNotCp1252;
        bytes[i] = static_cast<char>(cp1252);
    }
    std::memcpy(name, bytes.c_str(), length + 1);
    return NameCheck::kExact;
}

const char* RefusalText(NameCheck check) {
    return check == NameCheck::kTooLong ? kTextPathTooLong : kTextNameNotCp1252;
}

void ShowMessageBox(HWND owner, const char* text, const char* caption) {
    MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), MB_OK);
}
