// The library's log interface: argument checks and level numbers.
#include <gtest/gtest.h>

#include "ktcam.h"

namespace {
void ignoreLine(int, const char *) {}
}

TEST(KtcamLog, RejectsNullArguments)
{
    EXPECT_EQ(ktcam_log_set_pattern(nullptr), KTCAM_FAILED);
    EXPECT_EQ(ktcam_log_set_callback(nullptr), KTCAM_FAILED);
    EXPECT_EQ(ktcam_log_set_pattern("[%n] %v"), KTCAM_OK);
    EXPECT_EQ(ktcam_log_set_callback(ignoreLine), KTCAM_OK);
}

TEST(KtcamLog, EveryLevelNumberIsAccepted)
{
    for (int level : {-1, 0, 1, 2, 3, 4, 5, 6, 7})
        EXPECT_EQ(ktcam_log_set_level(level), KTCAM_OK) << level;
}
