// Hostile files at every entry point that reads one: the lyrics reader and
// the generator's two inputs (zarbel-gen's arguments are in cli_test.cpp).  Each must give the
// described behaviour or a clear message, never a crash or a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "session/app_state.h"
#include "session/lyrics.h"
#include "session/generator.h"
#include "tests/unit/generate_from_bytes.h"
#include "tests/unit/test_front_end.h"

namespace {

struct HostileContent {
    std::string name;
    std::string bytes;
};

// The fuzz corpus of the lyrics reader, which holds the small hostile files
// (NUL bytes, 0x1A, lone CRs, numbers beyond 32 bits...), and two inputs too
// big to keep as files.
std::vector<HostileContent> HostileContents() {
    std::vector<HostileContent> contents;
    const std::filesystem::path corpus =
        std::filesystem::path(ZARBEL_SOURCE_DIR) / "tests/fuzz/corpus/fuzz_lyrics";
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        contents.push_back({entry.path().filename().string(), ReadFileBytes(entry.path().string())});
    }
    std::sort(contents.begin(), contents.end(),
              [](const HostileContent& a, const HostileContent& b) { return a.name < b.name; });
    std::mt19937 random(1234);
    std::string binary(4096, '\0');
    for (char& c : binary) c = static_cast<char>(random() & 0xFF);
    std::string longLine(10 * 1024 * 1024, 'a');
    for (size_t i = 0; i < longLine.size(); i += 997) longLine[i] = '&';
    contents.push_back({"binary", binary});
    contents.push_back({"one 10 MB line", longLine});
    return contents;
}

// Every entry is "{int}{int}" and a payload, and ends with CR LF.
void ExpectWellFormed(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "an entry without a line break at byte " << start;
        std::string entry = text.substr(start, end - start);
        int a = 0, b = 0;
        ASSERT_EQ(std::sscanf(entry.c_str(), "{%d}{%d}", &a, &b), 2) << entry.substr(0, 60);
        start = end + 2;
    }
}

class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override { folder = ResetTestFrontEnd(); }
    void TearDown() override { ResetAppState(); }

    // Generates from the two files; returns the subtitle file's bytes.
    std::string Generate(const std::string& lyrics, const std::string& clicks) {
        GeneratedFile file = GenerateFromBytes(lyrics, clicks, kNoOwner);
        EXPECT_TRUE(file.written);
        ResetAppState();
        return file.output;
    }
    std::string folder;
};

TEST_F(HostileFilesTest, LyricsReaderSteppingThroughAnything) {
    for (const HostileContent& c : HostileContents()) {
        SCOPED_TRACE(c.name);
        ResetAppState();
        WriteFileBytes(folder + "in.txt", c.bytes);
        app.lyrics = OpenTextStream((folder + "in.txt").c_str(), "r");
        ASSERT_NE(app.lyrics, nullptr);
        NextSegment();
        for (int i = 0; i < 3000; ++i) {
            if (i == 2000)
                RestartLyrics();
            else
                AdvanceCursor();
            size_t length = std::strlen(app.segment);
            ASSERT_LE(app.cursor, length);
            ASSERT_TRUE(app.cursor == 0 || app.segment[app.cursor] == '&');
        }
    }
}

TEST_F(HostileFilesTest, GeneratorWithHostileLyricsOrClickLog) {
    const std::string lyrics = "&a &b\n&c|&d\n";
    const std::string clicks = "10 20\r\n30 40\r\n50 60\r\n70 80\r\n";
    for (const HostileContent& c : HostileContents()) {
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("as the lyrics file");
            ExpectWellFormed(Generate(c.bytes, clicks));
        }
        {
            SCOPED_TRACE("as the click log");
            ExpectWellFormed(Generate(lyrics, c.bytes));
        }
    }
}

// Frame numbers beyond 32 bits are held at the bounds of the range, and the
// arithmetic on them cannot overflow.
TEST_F(HostileFilesTest, NumbersBeyond32BitsSaturate) {
    std::string out = Generate("&a\n", "99999999999 -99999999999\r\n");
    // Line: S = max - 100; E = min, then the gap to N = max is huge: E + 30.
    // Syllable: press max, release min, no further record.
    EXPECT_EQ(out,
              "{2147483547}{-2147483618}a\r\n"
              "{2147483647}{-2147483648}|\xFD\r\n");
}

}  // namespace
