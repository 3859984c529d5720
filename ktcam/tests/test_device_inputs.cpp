// FFmpeg's device inputs are not part of the loaded library: libavdevice is
// mapped only once a capture asks for the video4linux2 input, which is then
// registered, once. FFmpeg's containers too are mapped on their first call.
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <fstream>
#include <string>

#include "DeviceInputs.h"
#include "ktcam.h"

namespace {

bool mapped(const std::string &name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/" + name) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(KtcamDeviceInputs, OpenedOnFirstUseOnly)
{
    ASSERT_EQ(ktcam_api_init(), KTCAM_OK);
    EXPECT_TRUE(mapped("libstdc++.so")); // the maps are read
    EXPECT_FALSE(mapped("libavformat.so"));
    EXPECT_FALSE(mapped("libavdevice.so"));
    EXPECT_FALSE(mapped("libavfilter.so"));
    EXPECT_EQ(av_find_input_format("video4linux2"), nullptr);
    EXPECT_TRUE(mapped("libavformat.so"));
    EXPECT_FALSE(mapped("libavdevice.so"));

    ASSERT_TRUE(kt::registerDeviceInputs());
    EXPECT_TRUE(mapped("libavdevice.so"));
    EXPECT_NE(av_find_input_format("video4linux2"), nullptr);
    EXPECT_TRUE(kt::registerDeviceInputs()); // once, and stays registered
}
