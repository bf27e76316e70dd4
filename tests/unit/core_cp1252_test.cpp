// cp1252 <-> Unicode: the table both ways, and the characters it has no byte for.
#include <gtest/gtest.h>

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

}  // namespace
