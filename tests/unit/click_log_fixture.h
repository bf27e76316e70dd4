// A fresh scratch folder with an empty click log "Zarbel.frm" in it, for the
// click-log tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "session/app_state.h"
#include "session/click_log.h"
#include "tests/unit/test_front_end.h"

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
