// cp1252 <-> Unicode: the table both ways, and the characters it has no byte for.
#include <gtest/gtest.h>

#include <string>

#include "text/unicode_text.h"

namespace {

TEST(Cp1252Test, EveryByteGoesThereAndBack) {
    for (int byte = 0; byte < 256; ++byte) {
        uint32_t code = CodeOfCp1252(static_cast<unsigned char>(byte));
        EXPECT_EQ(ExactCp1252Of(code), byte) << "byte " << byte;
    }
}

TEST(Cp1252Test, KnownCharacters) {
    const struct {
        unsigned char byte;
        char16_t code;
    } cases[] = {
        {'A', u'A'},       {0xE8, u'è'},      {0xE9, u'é'},   {0x80, u'€'}, {0x9C, u'œ'}, {0x85, u'…'},
        {0x92, u'\u2019'}, {0xA0, u'\u00A0'}, {0x81, 0x0081}, {0x9F, u'Ÿ'}, {0xFF, u'ÿ'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeOfCp1252(c.byte), c.code) << int(c.byte);
        EXPECT_EQ(ExactCp1252Of(c.code), c.byte) << int(c.byte);
    }
}

// What cp1252 cannot hold has no byte, not a look-alike ("Ω" is not "O").
TEST(Cp1252Test, CharactersOutsideHaveNone) {
    const char32_t outside[] = {U'Ω', U'й', U'日', 0x0080, 0x0098, 0x0100, 0xF03F, 0xFFFF, 0x1F600};
    for (char32_t code : outside) EXPECT_EQ(ExactCp1252Of(code), -1) << unsigned(code);
}

// Names and texts from the wide-character functions: exact, or marked.
TEST(Cp1252Test, Utf16TextAsCp1252) {
    const struct {
        std::u16string units;
        bool exact;          // whether every unit has its byte
        std::string marked;  // what kMarked makes of it
    } cases[] = {
        {u"", true, ""},
        {u"C:\\Chansons\\\u00E9t\u00E9.txt", true, "C:\\Chansons\\\xE9t\xE9.txt"},
        {u"\u20AC \u0153 \u2019 \u0178", true, "\x80 \x9C \x92 \x9F"},
        {u"\u041Ca\u043C\u0430", false, "?a??"},
        {u"x\U0001F600y", false, "x??y"},  // a surrogate pair: two units cp1252 has no byte for
        {u"\u0081\u008D", true, "\x81\x8D"},
    };
    for (const auto& c : cases) {
        std::string out = "old";
        EXPECT_EQ(Cp1252OfUtf16(c.units.c_str(), Cp1252Fit::kExact, &out), c.exact) << c.marked;
        if (c.exact) {
            EXPECT_EQ(out, c.marked);
        }
        EXPECT_TRUE(Cp1252OfUtf16(c.units.c_str(), Cp1252Fit::kMarked, &out));
        EXPECT_EQ(out, c.marked);
    }
}

}  // namespace
