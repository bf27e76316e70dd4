// The key frames read from an AVI file's index, on files built here chunk by
// chunk: the normal shape, the video as a second stream, padding, and the
// files that must give no answer (foreign, cut, without index or video).
#include "media/avi_key_frames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/unit/riff_bytes.h"

namespace {

std::string StreamList(const char* type) {
    return List("strl", Chunk("strh", std::string(type) + std::string(52, '\0')) +
                            Chunk("strf", std::string(40, '\0')));
}

// An index entry: chunk id and flags (0x10 for a key frame).
std::string Entry(const char* id, uint32_t flags) {
    return std::string(id) + Le32(flags) + Le32(0) + Le32(0);
}

std::string Riff(const std::string& body) {
    return "RIFF" + Le32(static_cast<uint32_t>(body.size() + 4)) + "AVI " + body;
}

const std::string kHeader =
    List("hdrl", Chunk("avih", std::string(56, '\0')) + StreamList("vids") + StreamList("auds"));
const std::string kIndex =
    Chunk("idx1", Entry("00dc", 0x10) + Entry("01wb", 0x10) + Entry("00dc", 0) + Entry("00dc", 0) +
                      Entry("00pc", 0) + Entry("00db", 0x10) + Entry("00dc", 0) + Entry("01wb", 0x10));
const std::string kNormal = Riff(kHeader + List("movi", "") + kIndex);

struct KeyCase {
    const char* what;
    std::string bytes;
    bool read;
    std::vector<int32_t> keys;
};

std::vector<KeyCase> Cases() {
    std::string audioFirst =
        List("hdrl", Chunk("avih", std::string(56, '\0')) + StreamList("auds") + StreamList("vids"));
    return {
        {"frames 0 and 3 are key frames; sound and palette entries are no frames", kNormal, true, {0, 3}},
        {"the video as the second stream",
         Riff(audioFirst + Chunk("idx1", Entry("00wb", 0x10) + Entry("01dc", 0x10) + Entry("01dc", 0) +
                                             Entry("01dc", 0x10))),
         true,
         {0, 2}},
        {"odd-sized chunks are padded",
         Riff(kHeader + Chunk("JUNK", "abc") + List("movi", "x") + kIndex),
         true,
         {0, 3}},
        {"no key frame flagged",
         Riff(kHeader + Chunk("idx1", Entry("00dc", 0) + Entry("00dc", 0))),
         true,
         {}},
        {"not an AVI", "RIFF" + Le32(4) + "WAVE", false, {}},
        {"not RIFF at all", "just some text that is long enough", false, {}},
        {"empty file", "", false, {}},
        {"cut inside the index", kNormal.substr(0, kNormal.size() - 20), false, {}},
        {"cut inside the header list", kNormal.substr(0, 40), false, {}},
        {"no index", Riff(kHeader + List("movi", "")), false, {}},
        {"no video stream", Riff(List("hdrl", StreamList("auds")) + kIndex), false, {}},
        {"an index without the video's entries",
         Riff(kHeader + Chunk("idx1", Entry("01wb", 0x10))),
         false,
         {}},
        {"an index before the header list", Riff(kIndex + kHeader), false, {}},
        {"a chunk size beyond the file",
         Riff(kHeader + "idx1" + Le32(0xFFFFFFF0u) + Entry("00dc", 0x10)),
         false,
         {}},
    };
}

TEST(AviKeyFrames, ReadFromTheIndex) {
    for (const KeyCase& c : Cases()) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
        std::vector<int32_t> keys = {99};
        EXPECT_EQ(ReadAviKeyFrames(file, &keys), c.read) << c.what;
        EXPECT_EQ(keys, c.keys) << c.what;
        std::fclose(file);
    }
}

// Files made by ffmpeg (10 frames, a key frame at least 4 apart; the second
// with sound interleaved), kept in the fuzz corpus.  ffprobe gives the same.
TEST(AviKeyFrames, FilesMadeByFfmpeg) {
    const struct {
        const char* name;
        std::vector<int32_t> keys;
    } files[] = {{"ffmpeg_msvideo1", {0, 5}}, {"ffmpeg_with_sound", {0}}};
    for (const auto& f : files) {
        std::string path =
            std::string(ZARBEL_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_avi_key_frames/" + f.name;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr) << path;
        std::vector<int32_t> keys;
        EXPECT_TRUE(ReadAviKeyFrames(file, &keys)) << f.name;
        EXPECT_EQ(keys, f.keys) << f.name;
        std::fclose(file);
    }
}

TEST(AviKeyFrames, KeyFrameAtOrBefore) {
    const std::vector<int32_t> keys = {0, 26, 52};
    const struct {
        std::vector<int32_t> keys;
        int32_t frame;
        int32_t key;
    } cases[] = {
        {keys, 0, 0},   {keys, 25, 0},  {keys, 26, 26},
        {keys, 27, 26}, {keys, 60, 52}, {{}, 17, 17},  // nothing known: the frame itself
        {{5, 9}, 3, 3},                                // before the first key frame
    };
    for (const auto& c : cases) EXPECT_EQ(KeyFrameAtOrBefore(c.keys, c.frame), c.key) << c.frame;
}

}  // namespace
