/*
 * Passes when the test program links and ResetTestFrontEnd() returns a non-empty path.
 */
#include <gtest/gtest.h>
#include "tests/unit/test_front_end.h"
TEST(Smoke, Builds) { EXPECT_FALSE(ResetTestFrontEnd().empty()); }
