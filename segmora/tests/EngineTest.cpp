// Tests of the library's inner pieces that the C interface cannot reach on
// its own: device text parsing, hole filling, and cancellation while the
// labels are being built.
#include "DeviceChoice.h"
#include "HoleFiller.h"
#include "LabelMaskBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

using segmora::DeviceChoice;

// ---------------------------------------------------------------- devices

struct DeviceText
{
    const char* text;
    DeviceChoice::Kind kind;
    // Compared only for the Cuda kind; the 0 in the other rows is a filler.
    int device;
};

class DeviceParse : public ::testing::TestWithParam<DeviceText>
{
};

TEST_P(DeviceParse, ChoosesTheDevice)
{
    const DeviceText& c = GetParam();
    const DeviceChoice choice = DeviceChoice::parse(c.text);
    EXPECT_EQ(choice.kind(), c.kind);
    // The number is asked for only when a CUDA device is expected, as the other kinds have none to
    // compare.
    if (c.kind == DeviceChoice::Kind::Cuda)
        EXPECT_EQ(choice.cudaDevice(), c.device);
}

// The texts are matched exactly: other case or a trailing blank gives the runtime default instead
// of an error. After "cuda:" the number is read as stoi does it, skipping white space, taking a
// sign and stopping at the first character that is no digit, so "0x10" gives 0 and "7abc" gives 7.
// The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Texts, DeviceParse,
    ::testing::Values(DeviceText{"cpu", DeviceChoice::Kind::CpuWithoutArena, 0},
                      DeviceText{"CPU", DeviceChoice::Kind::RuntimeDefault, 0},
                      DeviceText{"cpu ", DeviceChoice::Kind::RuntimeDefault, 0},
                      DeviceText{"", DeviceChoice::Kind::RuntimeDefault, 0},
                      DeviceText{"CUDA:1", DeviceChoice::Kind::RuntimeDefault, 0},
                      DeviceText{"cuda:0", DeviceChoice::Kind::Cuda, 0},
                      DeviceText{"cuda:12", DeviceChoice::Kind::Cuda, 12},
                      DeviceText{"cuda: \t+3", DeviceChoice::Kind::Cuda, 3},
                      DeviceText{"cuda:-2", DeviceChoice::Kind::Cuda, -2},
                      DeviceText{"cuda:7abc", DeviceChoice::Kind::Cuda, 7},
                      DeviceText{"cuda:0x10", DeviceChoice::Kind::Cuda, 0},
                      DeviceText{"cuda:2147483647", DeviceChoice::Kind::Cuda, 2147483647},
                      DeviceText{"cuda:-2147483648", DeviceChoice::Kind::Cuda, -2147483647 - 1}));

TEST(DeviceParseErrors, NumberingErrorsCarryFixedTexts)
{
    // None of these has a digit where the number should start, after optional blanks and a sign.
    for (const char* text : {"cuda:", "cuda: ", "cuda:+", "cuda:x1", "cuda:-"}) {
        try {
            DeviceChoice::parse(text);
            // Reached only when parse() returns normally. The failure is recorded without leaving
            // the loop, so the remaining texts are still tried.
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "invalid stoi argument") << text;
        }
    }
    // The first two lie one step outside the int range on either side; the last is too long for 64
    // bits as well.
    for (const char* text : {"cuda:2147483648", "cuda:-2147483649", "cuda:99999999999999999999999"}) {
        try {
            DeviceChoice::parse(text);
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "stoi argument out of range") << text;
        }
    }
}

// ---------------------------------------------------------------- hole filling

namespace {

// Joins the rows without gaps, '#' as 1 and any other character as 0. All rows must be equally
// long, or pixels would shift against the width passed along.
std::vector<uint8_t> toPixels(const std::vector<std::string>& rows)
{
    std::vector<uint8_t> pixels;
    for (const std::string& row : rows)
        for (char c : row)
            pixels.push_back(c == '#');
    return pixels;
}

// The reverse of toPixels, so that a failed comparison prints pictures instead of bytes. The pixel
// count must be a multiple of w, as each round reads a full row.
std::vector<std::string> toRows(const std::vector<uint8_t>& pixels, int w)
{
    std::vector<std::string> rows;
    for (size_t i = 0; i < pixels.size(); i += size_t(w)) {
        std::string row;
        for (int x = 0; x < w; ++x)
            row += pixels[i + size_t(x)] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

} // namespace

struct FillCase
{
    const char* name;
    std::vector<std::string> in;
    std::vector<std::string> out;
    // Counts filled pixels, not separate holes: the nested rings give 16 for the band between the
    // rings and 1 for the centre, 17 in all.
    size_t holes;
};

class HoleFill : public ::testing::TestWithParam<FillCase>
{
};

TEST_P(HoleFill, FillsWhatTheBorderCannotReach)
{
    const FillCase& c = GetParam();
    std::vector<uint8_t> pixels = toPixels(c.in);
    // The width comes from the first row, so a case needs at least one row.
    const int w = int(c.in[0].size());
    segmora::HoleFiller filler;
    // fill() works in place, so its return value is checked here and the changed pixels after it.
    EXPECT_EQ(filler.fill(pixels.data(), w, int(c.in.size())), c.holes);
    EXPECT_EQ(toRows(pixels, w), c.out);
}

// Background that touches the edge of the picture stays, and so does whatever is connected to it.
// In the split-border case only the middle pixel is shut in, hence 1. The two pocket cases differ
// by a single gap in the bottom row: with it nothing is filled, without it the 4 + 7 background
// pixels are.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HoleFill,
    ::testing::Values(
        FillCase{"solid", {"##", "##"}, {"##", "##"}, 0},
        FillCase{"one pixel", {"#"}, {"#"}, 0},
        FillCase{"one row", {"#.#..#"}, {"#.#..#"}, 0},
        FillCase{"one column", {"#", ".", "#"}, {"#", ".", "#"}, 0},
        FillCase{"nested rings",
                 {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.###.#", "#.....#", "#######"},
                 {"#######", "#######", "#######", "#######", "#######", "#######", "#######"},
                 17},
        FillCase{"spiral reached from outside",
                 {"#######", "......#", "#####.#", "#...#.#", "#.#...#", "#.#####", "#......"},
                 {"#######", "......#", "#####.#", "#...#.#", "#.#...#", "#.#####", "#......"},
                 0},
        FillCase{"U shape open at the top",
                 {"#.#.#", "#.#.#", "#####"},
                 {"#.#.#", "#.#.#", "#####"},
                 0},
        FillCase{"border background split in runs",
                 {".#.#.", "#####", ".#.#.", "#####", ".#.#."},
                 {".#.#.", "#####", ".###.", "#####", ".#.#."},
                 1},
        FillCase{"pockets reached through one gap in the border",
                 {"#########", "#.#.#.#.#", "#.......#", "####.####"},
                 {"#########", "#.#.#.#.#", "#.......#", "####.####"},
                 0},
        FillCase{"pockets closed all round",
                 {"#########", "#.#.#.#.#", "#.......#", "#########"},
                 {"#########", "#########", "#########", "#########"},
                 11}));

TEST(HoleFillLarge, FillsALargeRingWithoutRecursion)
{
    // The hole is 1498 x 1498, that is 2,244,004 pixels in one piece; a fill that recursed once
    // per pixel would be likely to exhaust the stack.
    const int n = 1500;
    std::vector<uint8_t> pixels(size_t(n) * n, 0);
    for (int i = 0; i < n; ++i) {
        // Sets the top and bottom rows, the next statement the left and right columns, leaving a
        // closed frame one pixel thick.
        pixels[size_t(i)] = pixels[size_t(n - 1) * n + i] = 1;
        pixels[size_t(i) * n] = pixels[size_t(i) * n + n - 1] = 1;
    }
    segmora::HoleFiller filler;
    EXPECT_EQ(filler.fill(pixels.data(), n, n), size_t(n - 2) * size_t(n - 2));
    // A fatal assertion, so a broken fill reports one pixel and not millions.
    for (uint8_t v : pixels)
        ASSERT_EQ(v, 1);
}

// ---------------------------------------------------------------- label building

TEST(LabelMaskBuilding, CancellationDuringBuildingGivesNoMask)
{
    std::vector<uint16_t> labels = {1, 0, 2, 0, 3};
    const float scores[] = {0, 0, 0};
    // The builder keeps a reference to this flag, so changing it below reaches the same builder;
    // the flag must outlive it.
    std::atomic<bool> cancelled{true};
    segmora::LabelMaskBuilder builder(cancelled);
    // The flag is polled before the first object is handled, so the labels are still unchanged
    // here and can be used again for the second call.
    EXPECT_FALSE(builder.build(labels.data(), 5, 1, scores, 3, 0.4f, 1));
    cancelled = false;
    EXPECT_TRUE(builder.build(labels.data(), 5, 1, scores, 3, 0.4f, 1));
    // Three one-pixel objects pass the minimum size of 1, and 1, 2, 3 are renumbered to
    // themselves.
    EXPECT_EQ(labels, (std::vector<uint16_t>{1, 0, 2, 0, 3}));
}

TEST(LabelMaskBuilding, MoreFlowErrorsThanLabelValuesAreHarmless)
{
    std::vector<uint16_t> labels = {65535, 0, 4, 4};
    // More entries than a 16-bit label can address, so build() has to cap the label range at 65535
    // and ignore the rest.
    std::vector<float> scores(70000, 0.0f);
    scores[65534] = 0.5f; // label 65535 goes
    std::atomic<bool> cancelled{false};
    segmora::LabelMaskBuilder builder(cancelled);
    ASSERT_TRUE(builder.build(labels.data(), 4, 1, scores.data(), scores.size(), 0.4f, 1));
    // Label 65535 is cleared because 0.5 is above the threshold of 0.4. Label 4 is then the first
    // object kept and becomes 1.
    EXPECT_EQ(labels, (std::vector<uint16_t>{0, 0, 1, 1}));
}
