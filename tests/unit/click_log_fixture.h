// A fresh scratch folder with an empty click log "Zarbel.frm" in it, for the
// click-log tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "session/app_state.h"
#include "session/click_log.h"
#include "session/held_press.h"
#include "session/lyrics.h"
#include "tests/unit/test_front_end.h"

// One click as the press and release handlers make it, without the drawing.
inline void TapClick(int32_t press, int32_t release) {
    ASSERT_TRUE(TakePress(PressInput::kKey, false));
    ASSERT_TRUE(RecordPress(press));
    ASSERT_TRUE(TakeRelease(PressInput::kKey, false));
    ASSERT_TRUE(RecordRelease(release));
    AdvanceCursor();
}

// The lyrics written in the folder and opened, and a new click log at logPath,
// the cursor on the first syllable.
inline void OpenSong(const std::string& folder, const std::string& lyrics, const std::string& logPath) {
    WriteFileBytes(folder + "lyrics.txt", lyrics);
    std::strcpy(app.lyricsPath, (folder + "lyrics.txt").c_str());
    app.lyrics = OpenLyricsFile(app.lyricsPath);
    ASSERT_NE(app.lyrics, nullptr);
    std::strcpy(app.clickLogPath, logPath.c_str());
    ASSERT_TRUE(ResetClickLog());
    NextSegment();
}

class ClickLogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ResetTestFrontEnd();
        logPath = folder + "Zarbel.frm";
        std::strcpy(app.clickLogPath, logPath.c_str());
        ASSERT_TRUE(ResetClickLog());
    }
    void TearDown() override { ResetAppState(); }
    std::string folder, logPath;
};
