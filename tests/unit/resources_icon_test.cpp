// The program's icon file: three images in the layout the resources promise.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> ReadIcon() {
    std::ifstream in(std::string(ZARBEL_SOURCE_DIR) + "/resources/zarbel.ico", std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

uint32_t U16(const std::vector<unsigned char>& d, size_t at) { return d[at] | d[at + 1] << 8; }
uint32_t U32(const std::vector<unsigned char>& d, size_t at) { return U16(d, at) | U16(d, at + 2) << 16; }

size_t RowBytes(size_t pixels, size_t bits) { return (pixels * bits + 31) / 32 * 4; }

TEST(IconTest, ThreeImagesInTheirFormats) {
    const struct {
        unsigned size, bits, colours, bytes;
    } images[] = {{32, 4, 16, 744}, {32, 8, 256, 2216}, {16, 8, 256, 1384}};

    std::vector<unsigned char> d = ReadIcon();
    ASSERT_GE(d.size(), 6u + 16u * 3u);
    EXPECT_EQ(U16(d, 0), 0u);
    EXPECT_EQ(U16(d, 2), 1u);  // an icon, not a cursor
    ASSERT_EQ(U16(d, 4), 3u);

    size_t expectedOffset = 6 + 16 * 3;
    for (size_t i = 0; i < 3; ++i) {
        const auto& want = images[i];
        SCOPED_TRACE("image " + std::to_string(i + 1));
        size_t entry = 6 + 16 * i;
        EXPECT_EQ(d[entry], want.size);
        EXPECT_EQ(d[entry + 1], want.size);
        EXPECT_EQ(d[entry + 2], want.colours == 16 ? 16 : 0);  // 0 stands for 256
        EXPECT_EQ(U16(d, entry + 6), want.bits);
        ASSERT_EQ(U32(d, entry + 8), want.bytes);
        size_t at = U32(d, entry + 12);
        EXPECT_EQ(at, expectedOffset);  // the images follow one another
        ASSERT_LE(at + want.bytes, d.size());
        expectedOffset = at + want.bytes;

        // The bitmap header: 40 bytes, the height doubled for the mask.
        EXPECT_EQ(U32(d, at), 40u);
        EXPECT_EQ(U32(d, at + 4), want.size);
        EXPECT_EQ(U32(d, at + 8), 2 * want.size);
        EXPECT_EQ(U16(d, at + 12), 1u);
        EXPECT_EQ(U16(d, at + 14), want.bits);
        EXPECT_EQ(U32(d, at + 16), 0u);  // not compressed

        // Header, colour table, colour rows and one-bit mask rows, padded to
        // four bytes, add up to the size stored.
        size_t table = 4 * want.colours;
        size_t colourBits = RowBytes(want.size, want.bits) * want.size;
        size_t maskBits = RowBytes(want.size, 1) * want.size;
        EXPECT_EQ(40 + table + colourBits + maskBits, want.bytes);

        // A picture: some pixels show through, others are drawn in more than
        // one colour.
        size_t maskAt = at + 40 + table + colourBits;
        size_t clear = 0;
        for (unsigned y = 0; y < want.size; ++y) {
            for (unsigned x = 0; x < want.size; ++x) {
                unsigned char byte = d[maskAt + y * RowBytes(want.size, 1) + x / 8];
                if (byte & (0x80 >> (x % 8))) ++clear;
            }
        }
        EXPECT_GT(clear, 0u);
        EXPECT_LT(clear, want.size * want.size);
        std::set<unsigned> used;
        size_t bitsAt = at + 40 + table;
        for (size_t b = 0; b < colourBits; ++b) {
            if (want.bits == 4) {
                used.insert(d[bitsAt + b] >> 4);
                used.insert(d[bitsAt + b] & 15);
            } else {
                used.insert(d[bitsAt + b]);
            }
        }
        EXPECT_GE(used.size(), 4u);
    }
    EXPECT_EQ(expectedOffset, d.size());
}

}  // namespace
