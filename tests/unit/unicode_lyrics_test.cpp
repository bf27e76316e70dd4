// Lyrics in UTF-8 and UTF-16: which files are taken for them, and the cp1252
// text the reader, the strip and the generator then get.
#include <gtest/gtest.h>

#include <string>

#include "session/app_state.h"
#include "session/lyrics.h"
#include "text/text_stream.h"
#include "text/unicode_text.h"
#include "session/generator.h"
#include "tests/unit/test_front_end.h"

namespace {

// "Frère Œuvre Ω" and its line end in each form; cp1252 has no Ω.
const std::string kCp1252 = "Fr\xE8re \x8Cuvre ?\r\n";
// C3 A8 and C5 92 are the characters cp1252 writes as E8 and 8C; CE A9 is U+03A9, which ends as
// '?'.
const std::string kUtf8 = "Fr\xC3\xA8re \xC5\x92uvre \xCE\xA9\r\n";

// Makes the UTF-16 bytes of a UTF-8 text. The lead byte alone decides how many bytes are taken, so
// the input has to be well formed. No mark is added: callers put kBomLe or kBomBe in front.
std::string Utf16(const std::string& utf8, bool littleEndian) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t code = c;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Keeps the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3 more bytes. C3 A8
        // gives 3, then (3 << 6) | 0x28 = 0xE8.
        if (extra > 0) code = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
        i += extra + 1;
        auto unit = [&](uint32_t u) {
            char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
            out += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
        };
        if (code >= 0x10000) {
            // Beyond 16 bits a character takes two units, 10 bits in each: U+1F3A4 less 0x10000 is
            // 0xF3A4, which gives D83C and DFA4.
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return out;
}

// The three marks are U+FEFF in each encoding, so a detected mark is 3 bytes long in UTF-8 and 2
// in UTF-16.
const std::string kBom8 = "\xEF\xBB\xBF";
const std::string kBomLe = "\xFF\xFE";
const std::string kBomBe = "\xFE\xFF";

TEST(UnicodeLyricsTest, WhichFilesAreUnicode) {
    // One malformed sequence makes an unmarked file cp1252, even after valid UTF-8. C0 AF and E0
    // 80 AF are long spellings of '/', ED A0 80 is the surrogate U+D800, and F4 90 80 80 would be
    // U+110000. Rows with NUL bytes give their length, as a plain literal would end at the first
    // NUL.
    const struct {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        size_t mark;
    } cases[] = {
        {"cp1252 French", kCp1252, TextEncoding::kCp1252, 0},
        {"plain ASCII", "&Le &so&leil\r\n", TextEncoding::kCp1252, 0},
        {"empty", "", TextEncoding::kCp1252, 0},
        {"UTF-8 French", kUtf8, TextEncoding::kUtf8, 0},
        {"UTF-8 with its mark", kBom8 + kUtf8, TextEncoding::kUtf8, 3},
        {"UTF-8 mark on ASCII", kBom8 + "&a\r\n", TextEncoding::kUtf8, 3},
        {"UTF-8 mark only", kBom8, TextEncoding::kUtf8, 3},
        {"UTF-16 LE", kBomLe + Utf16(kUtf8, true), TextEncoding::kUtf16Le, 2},
        {"UTF-16 BE", kBomBe + Utf16(kUtf8, false), TextEncoding::kUtf16Be, 2},
        {"four-byte UTF-8", "\xF0\x9F\x8E\xA4 karaok\xC3\xA9", TextEncoding::kUtf8, 0},
        {"UTF-8 then one cp1252 byte", kUtf8 + "\xE8", TextEncoding::kCp1252, 0},
        {"cut at the end", "Fr\xC3\xA8re \xE2\x82", TextEncoding::kCp1252, 0},
        {"overlong slash",
         "a\xC0\xAF"
         "b \xC3\xA8",
         TextEncoding::kCp1252, 0},
        {"overlong three bytes", "\xE0\x80\xAF \xC3\xA8", TextEncoding::kCp1252, 0},
        {"surrogate in UTF-8", "\xED\xA0\x80 \xC3\xA8", TextEncoding::kCp1252, 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80 \xC3\xA8", TextEncoding::kCp1252, 0},
        {"a lone continuation", "\x80\xC3\xA8", TextEncoding::kCp1252, 0},
        {"cp1252 that looks like a mark", "\xEF\xBB", TextEncoding::kCp1252, 0},
        {"UTF-16 LE without its mark", Utf16(kUtf8, true), TextEncoding::kUtf16Le, 0},
        {"UTF-16 BE without its mark", Utf16(kUtf8, false), TextEncoding::kUtf16Be, 0},
        {"UTF-16 LE of a script without ASCII letters",
         Utf16("&\xCE\x9A\xCE\xB1 &\xCE\xBB\xCE\xB7\r\n", true), TextEncoding::kUtf16Le, 0},
        {"a few NUL bytes in cp1252", std::string("&a\0b &\0cd\r\n&e f g h ij\r\n", 24),
         TextEncoding::kCp1252, 0},
        {"NUL bytes on both sides", std::string("\0\0\0\0ab", 6), TextEncoding::kCp1252, 0},
        {"odd length", std::string("a\0b\0c", 5), TextEncoding::kCp1252, 0},
        {"cp1252 \xFF\xFE-free French",
         "\xFF"
         "a\xFE",
         TextEncoding::kCp1252, 0},
    };
    for (const auto& c : cases) {
        // A length no row expects, so a detector that leaves mark unset is noticed.
        size_t mark = 99;
        EXPECT_EQ(DetectEncoding(c.bytes, &mark), c.encoding) << c.name;
        EXPECT_EQ(mark, c.mark) << c.name;
        // Fed a byte at a time, the detector finds the same.
        EncodingDetector d;
        StartDetection(&d);
        // Each sequence and each UTF-16 unit is cut between two calls here, so the detector has to
        // carry its state across them. The empty row goes from start to finish with nothing fed.
        for (char b : c.bytes) FeedDetection(&d, reinterpret_cast<const unsigned char*>(&b), 1);
        EXPECT_EQ(FinishDetection(&d, &mark), c.encoding) << c.name << " (byte by byte)";
    }
}

TEST(UnicodeLyricsTest, CharactersCp1252CannotHoldBecomeQuestionMarks) {
    // 0x81 has no character of its own in cp1252 and stays itself. The codes 0x80 and 0x9F become
    // '?', because those bytes already stand for U+20AC and U+0178.
    const struct {
        uint32_t code;
        unsigned char byte;
    } cases[] = {
        {'A', 'A'},     {0xE8, 0xE8},   {0xFF, 0xFF},   {0xA0, 0xA0},  {0x20AC, 0x80},
        {0x0152, 0x8C}, {0x0178, 0x9F}, {0x2019, 0x92}, {0x81, 0x81},  {0x80, '?'},
        {0x9F, '?'},    {0x03A9, '?'},  {0x1F3A4, '?'}, {0x0100, '?'},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp1252Of(c.code), c.byte) << std::hex << c.code;
}

// The messages of zarbel-gen go out through the other direction: every byte
// comes back as itself.
TEST(UnicodeLyricsTest, EveryCp1252ByteHasACharacterThatGivesItBack) {
    // Bytes 0x80 to 0x9F are where cp1252 departs from Latin-1, hence two samples from there; 0xE9
    // is its own code.
    EXPECT_EQ(CodeOfCp1252(0x80), 0x20ACu);
    EXPECT_EQ(CodeOfCp1252(0x9C), 0x0153u);
    EXPECT_EQ(CodeOfCp1252(0xE9), 0xE9u);
    // An int counter, since an unsigned char would wrap from 255 to 0 and the loop would not end.
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(Cp1252Of(CodeOfCp1252(static_cast<unsigned char>(b))), b) << std::hex << b;
}

class UnicodeFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir = ResetTestFrontEnd(); }
    // The frame file test puts its own streams and paths into app, so the state is reset after a
    // test as well as before it.
    void TearDown() override { ResetAppState(); }
    // Every line of the file as the lyrics reader gets it, read twice.
    std::string ReadThrough(const std::string& bytes) {
        WriteFileBytes(dir + "lyrics", bytes);
        TextStream* s = OpenLyricsFile((dir + "lyrics").c_str());
        EXPECT_NE(s, nullptr);
        std::string all;
        // The second pass checks that a rewind brings the conversion back to its start: a
        // half-read sequence or a mark taken for text would make the two texts differ.
        for (int pass = 0; pass < 2; ++pass) {
            char line[kLineSize];
            std::string text;
            while (ReadLine(s, line, static_cast<int>(kLineSize))) text += line;
            if (pass == 1) {
                EXPECT_EQ(text, all) << "after a rewind";
            }
            all = text;
            RewindStream(s);
        }
        CloseTextStream(s);
        return all;
    }
    std::string dir;
};

TEST_F(UnicodeFileTest, TheReaderGetsCp1252Lines) {
    const std::string lines = "Fr\xE8re \x8Cuvre ?\n&b\xE9\n";
    const std::string utf8 = "Fr\xC3\xA8re \xC5\x92uvre \xCE\xA9\r\n&b\xC3\xA9\r\n";
    // The lone surrogate row holds the units 'a', D800 and 'z', then half a unit: the surrogate
    // and the odd byte each give one '?'. After a UTF-8 mark the file stays UTF-8, so a stray E8
    // becomes '?' and does not turn the whole file into cp1252. 0x1A ends the text, so "b" is not
    // read.
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"cp1252, byte for byte", kCp1252 + "&b\xE9\r\n", lines},
        {"UTF-8", utf8, lines},
        {"UTF-8 with its mark", kBom8 + utf8, lines},
        {"UTF-16 LE", kBomLe + Utf16(utf8, true), lines},
        {"UTF-16 BE", kBomBe + Utf16(utf8, false), lines},
        {"UTF-16 with 0x1A, the end",
         kBomLe + Utf16("a\r\n\x1A"
                        "b\r\n",
                        true),
         "a\n"},
        {"UTF-16 lone surrogate and odd byte", kBomLe + std::string("a\0\x00\xD8z\0", 6) + "q", "a?z?"},
        {"UTF-8 mark, then an invalid byte",
         kBom8 + "a\xE8"
                 "b",
         "a?b"},
        {"every byte above 0x7F, cp1252", std::string("\x80\x81\xFE\xFF"), "\x80\x81\xFE\xFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadThrough(c.bytes), c.text) << c.name;
}

TEST_F(UnicodeFileTest, SequencesAcrossTheReadBuffer) {
    // More than one 64 KB read of "é", so that sequences and units are cut
    // at every possible place by the buffer's end.
    std::string utf8, cp1252;
    // Each step adds a 2-byte and a 3-byte sequence, and each fiftieth a line end: 29400 * 5 + 600
    // * 2 = 148200 bytes, so the buffer is filled more than twice. A line comes to 98 cp1252
    // bytes.
    for (int i = 0; i < 30000; ++i) {
        utf8 += (i % 50 == 49) ? "\r\n" : "\xC3\xA9\xE2\x82\xAC";
        cp1252 += (i % 50 == 49) ? "\n" : "\xE9\x80";
    }
    utf8 += "\r\n";
    cp1252 += "\n";
    EXPECT_EQ(ReadThrough(utf8), cp1252);
    // The added character is a surrogate pair in UTF-16 and must give one '?', not two.
    EXPECT_EQ(ReadThrough(kBomBe + Utf16(utf8 + "\xF0\x9F\x8E\xA4\r\n", false)), cp1252 + "?\n");
    EXPECT_EQ(ReadThrough("x" + kBomLe), "x\xFF\xFE");  // not at the start: no mark
}

TEST_F(UnicodeFileTest, TheFrameFileIsThatOfTheCp1252Lyrics) {
    const std::string cp1252 = "&Fr\xE8&re &\x8C&uvre\r\n&\xE9t\xE9 ?\r\n";
    const std::string utf8 = "&Fr\xC3\xA8&re &\xC5\x92&uvre\r\n&\xC3\xA9t\xC3\xA9 \xCE\xA9\r\n";
    const std::string clicks = "10 20\r\n30 40\r\n50 60\r\n70 80\r\n90 100\r\n";
    std::string expected;
    for (const std::string& lyrics : {cp1252, utf8, kBomLe + Utf16(utf8, true), kBom8 + utf8}) {
        ResetAppState();
        WriteFileBytes(dir + "in.txt", lyrics);
        WriteFileBytes(dir + "clicks.frm", clicks);
        app.lyrics = OpenLyricsFile((dir + "in.txt").c_str());
        app.clickLog = OpenTextStream((dir + "clicks.frm").c_str(), "r");
        std::snprintf(app.subtitlePath, kPathSize, "%s", (dir + "out.sub").c_str());
        ASSERT_TRUE(GenerateSubtitles(kNoOwner));
        std::string out = ReadFileBytes(dir + "out.sub");
        // The cp1252 lyrics come first and set the expected bytes; the three Unicode forms are
        // held against them.
        if (expected.empty()) expected = out;
        EXPECT_EQ(out, expected);
    }
    const std::string lines = "{0}{81}Fr\xE8re \x8Cuvre\r\n{81}{130}\xE9t\xE9 ?\r\n";
    // Checks the start against fixed text too, since four outputs wrong in the same way would
    // still agree with each other.
    EXPECT_EQ(expected.substr(0, lines.size()), lines);
    EXPECT_TRUE(frontEnd.messages.empty());
}

}  // namespace
