// Hostile files at every entry point that reads one: the lyrics reader, the
// generator's two inputs and zarbel-gen's arguments.  Each must give the
// described behaviour or a clear message, never a crash or a hang.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/lyrics.h"
#include "generator/generator.h"
#include "tests/unit/run_command.h"
#include "tests/unit/test_front_end.h"

namespace {

struct HostileContent {
    const char* name;
    std::string bytes;
};

std::vector<HostileContent> HostileContents() {
    std::mt19937 random(1234);
    std::string binary(4096, '\0');
    for (char& c : binary) c = static_cast<char>(random() & 0xFF);
    std::string longLine(10 * 1024 * 1024, 'a');
    for (size_t i = 0; i < longLine.size(); i += 997) longLine[i] = '&';
    return {
        {"empty", ""},
        {"binary", binary},
        {"NUL bytes", std::string("&a\0&b\n\0\0\n&c\n", 11)},
        {"0x1A first", std::string("\x1A" "&a&b\n", 6)},
        {"CR only", "&a\r&b\r&c\r"},
        {"one 10 MB line", longLine},
        {"numbers beyond 32 bits", "99999999999 -99999999999\r\n-99999999999 99999999999\r\n"},
    };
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
        ResetAppState();
        WriteFileBytes(folder + "in.txt", lyrics);
        WriteFileBytes(folder + "log.frm", clicks);
        app.lyrics = OpenTextStream((folder + "in.txt").c_str(), "r");
        app.clickLog = OpenTextStream((folder + "log.frm").c_str(), "r");
        std::snprintf(app.subtitlePath, kPathSize, "%s", (folder + "out.sub").c_str());
        EXPECT_TRUE(GenerateSubtitles(kNoOwner));
        ResetAppState();
        return ReadFileBytes(folder + "out.sub");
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
            if (i == 2000) RestartLyrics();
            else AdvanceCursor();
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

// zarbel-gen's arguments.
CommandResult RunCli(const std::string& folder, const std::vector<std::string>& args) {
    std::string command = Quote(ZARBEL_GEN);
    for (const std::string& a : args) command += " " + Quote(a);
    return RunCommand(folder, command);
}

TEST_F(HostileFilesTest, CommandLinePaths) {
    const std::string lyrics = folder + "in.txt", clicks = folder + "log.frm";
    WriteFileBytes(lyrics, "&a\n");
    WriteFileBytes(clicks, "1 2\r\n");
    // A path of exactly n bytes, in folders that exist.
    auto pathOfLength = [&](size_t n) {
        std::string dir = folder + "deep";
        while (dir.size() + 1 + 50 < n) {
            dir += "/" + std::string(40, 'd');
        }
        std::string made = folder + "deep";
        mkdir(made.c_str(), 0755);
        for (size_t at = made.size(); at < dir.size();) {
            size_t next = dir.find('/', at + 1);
            made = dir.substr(0, next == std::string::npos ? dir.size() : next);
            mkdir(made.c_str(), 0755);
            at = made.size();
        }
        std::string path = dir + "/";
        path += std::string(n - path.size(), 'f');
        return path;
    };
    const struct {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string mentions;   // the message names this
    } cases[] = {
        {"a folder as the lyrics file", {folder, clicks, folder + "o.sub"}, 2, folder},
        {"a folder as the click log", {lyrics, folder, folder + "o.sub"}, 2, folder},
        {"a missing lyrics file", {folder + "absent.txt", clicks, folder + "o.sub"}, 2, "absent.txt"},
        {"a folder as the output", {lyrics, clicks, folder}, 1, folder},
        {"a missing folder for the output", {lyrics, clicks, folder + "no/such/o.sub"}, 1, "no/such/o.sub"},
        {"an output that refuses every write", {lyrics, clicks, "/dev/full"}, 1, "/dev/full"},
        {"an output path of 256 bytes", {lyrics, clicks, pathOfLength(256)}, 2, "255"},
        {"an output path of 300 bytes", {lyrics, clicks, pathOfLength(300)}, 2, "255"},
        {"an output path of 255 bytes", {lyrics, clicks, pathOfLength(255)}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommandResult run = RunCli(folder, c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        if (c.code != 0) {
            EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        }
    }
    EXPECT_EQ(ReadFileBytes(pathOfLength(255)), "{0}{32}a\r\n{1}{2}|\xFD\r\n");
}

}  // namespace
