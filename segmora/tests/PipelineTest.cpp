// Tests of what the model is given and what becomes of its labels, through
// the C interface: the echo model turns hand-drawn label images into raw
// labels and flow errors, the check model verifies every input it receives.
#include "SegmoraTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>

using namespace segmora_test;

namespace {

const int64_t kPair[2] = {0, 0};

} // namespace

// ---------------------------------------------------------------- label rules

struct LabelCase
{
    // Also becomes part of the generated test name, so two cases must still differ once
    // punctuation is replaced.
    const char* name;
    std::vector<std::string> raw;
    std::map<int, int> flowErrors; // raw label -> hundredths; others 0
    // Smallest raw pixel count that survives; an object of exactly this size is kept.
    int minSize;
    // Its first row sets the compared width, so the rows must be equally long and there must be at
    // least one.
    std::vector<std::string> expected;
    // Goes into the argument that the input tests use for the diameter; here it sets how many
    // labels, counted from 1, have a flow error. The default of 35 covers everything a drawing can
    // express, '1' to 'z'.
    int scoreCount = 35;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LabelCase; failures then show the case name instead of a byte dump.
void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.name;
}

class Cyto3Labels : public ::testing::TestWithParam<LabelCase>
{
protected:
    // Runs once before the first case, so the model is loaded a single time and the cases share
    // the engine. ASSERT_EQ returns from the function on failure, which is why it must return
    // void.
    static void SetUpTestSuite()
    {
        s_engine = new Engine;
        ASSERT_EQ(s_engine->load("echo.onnx"), CYTO3_STATUS_OK);
    }
    static void TearDownTestSuite()
    {
        delete s_engine;
        s_engine = nullptr;
    }
    static inline Engine* s_engine = nullptr;
};

// Labels use the first two bytes of a pixel and flow errors the third, so both fit in one image
// without disturbing each other. With errors {2, 41}, label 2 has index 1 and its 41 lands in the
// third byte of pixel (1, 0).
TEST_P(Cyto3Labels, PostProcessingRules)
{
    const LabelCase& c = GetParam();
    EchoImage image;
    image.draw(c.raw);
    for (const auto& [label, hundredths] : c.flowErrors)
        image.setFlowError(label, hundredths);
    Mask m;
    // The 200 iterations make the echo model add 200 * 65536 to each pixel, which vanishes in the
    // 16-bit mask. The threshold 0.4 is the 40 hundredths that the first case sits on.
    ASSERT_EQ(cyto3PreprocessImage(s_engine->handle, image.data(), image.width, image.height, 3,
                                   image.stride, kPair, c.scoreCount, 0.0f, 200, 0.4f, c.minSize,
                                   &m.mask),
              CYTO3_STATUS_OK)
        << cyto3GetLastError();
    // The echo image is larger than any drawing here, so only the top-left corner is compared as
    // text; the loop below covers the remainder.
    const int width = int(c.expected[0].size());
    const int height = int(c.expected.size());
    EXPECT_EQ(maskRows(m, width, height), c.expected);
    // Nothing outside the drawing.
    for (int y = 0; y < m.mask.height; ++y)
        for (int x = 0; x < m.mask.width; ++x)
            if (x >= width || y >= height)
                ASSERT_EQ(m.at(x, y), 0) << x << "," << y;
}

// Worked numbers: in the size case the minimum is 15, object 1 has 15 pixels and stays, object 2
// has 14 and goes, and ring 3 also goes because its outline has 14 pixels, although filled it
// would cover 20. In the order case raw 3, 5 and 7 become 1, 2 and 3. In the enclosed case raw 2
// is numbered 1 and raw 5 is numbered 2; filling 5 then overwrites the inner object, leaving only
// 2s. The last two cases lower scoreCount, which leaves raw numbers unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rules, Cyto3Labels,
    ::testing::Values(
        LabelCase{"flow error at the threshold stays, above it goes",
                  {"111.222.333",
                   "111.222.333"},
                  {{1, 40}, {2, 41}, {3, 0}}, 1,
                  {"111.....222",
                   "111.....222"}},
        LabelCase{"minimum size counted before hole filling",
                  {"11111.2222222.3333",
                   "11111.2222222.3..3",
                   "11111.........3..3",
                   "..............3..3",
                   "..............3333"},
                  {}, 15,
                  {"11111.............",
                   "11111.............",
                   "11111.............",
                   "..................",
                   ".................."}},
        LabelCase{"numbers follow raw order and skip absent labels",
                  {"7.3.5",
                   "7...."},
                  {}, 1,
                  {"3.1.2",
                   "3...."}},
        LabelCase{"ring becomes a disc",
                  {".....",
                   ".111.",
                   ".1.1.",
                   ".111."},
                  {}, 1,
                  {".....",
                   ".111.",
                   ".111.",
                   ".111."}},
        LabelCase{"background meeting the outside only diagonally is a hole",
                  {".111.",
                   "1...1",
                   "1...1",
                   ".111."},
                  {}, 1,
                  {".111.",
                   "11111",
                   "11111",
                   ".111."}},
        LabelCase{"a gap along a side is no hole",
                  {"11.11",
                   "1...1",
                   "11111"},
                  {}, 1,
                  {"11.11",
                   "1...1",
                   "11111"}},
        LabelCase{"an enclosed object numbered first is absorbed and its number lost",
                  {"55555",
                   "5...5",
                   "5.2.5",
                   "5...5",
                   "55555"},
                  {}, 1,
                  {"22222",
                   "22222",
                   "22222",
                   "22222",
                   "22222"}},
        LabelCase{"an enclosed object numbered later is absorbed",
                  {"22222",
                   "2.5.2",
                   "22222"},
                  {}, 1,
                  {"11111",
                   "11111",
                   "11111"}},
        LabelCase{"ring next to a removed object",
                  {"111.44",
                   "1.1.44",
                   "111..."},
                  {{4, 99}}, 1,
                  {"111...",
                   "111...",
                   "111..."}},
        LabelCase{"labels without a flow error entry stay as they are",
                  {"3.1.9"},
                  {}, 1,
                  {"3.1.9"},
                  2},
        LabelCase{"no flow errors: raw labels untouched",
                  {"2.2.1"},
                  {}, 100,
                  {"2.2.1"},
                  0}),
    [](const ::testing::TestParamInfo<LabelCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "ring becomes a disc"
        // turns into "ring_becomes_a_disc". The cast matters because isalnum is undefined for
        // negative char values.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(Cyto3LabelValues, RawLabelsKeepTheirLow16Bits)
{
    Engine e;
    ASSERT_EQ(e.load("echo.onnx"), CYTO3_STATUS_OK);
    EchoImage image;
    // Both labels need the high byte: 300 is stored as 44 and 1, 256 as 0 and 1. A library that
    // read only the low byte would see 256 as background.
    image.setLabel(0, 0, 300);
    image.setLabel(2, 0, 256);
    image.setLabel(4, 0, 65535 & 0xFFFF); // beyond the flow errors drawn: stays raw
    // The echo model adds 65536 * iterations to every pixel, background included.
    for (int iterations : {0, 1, 7}) {
        // Declared inside the loop so that each result is freed before the next call.
        Mask m;
        // The 1000 flow error entries cover 256 and 300 but not 65535. With 7 iterations, raw 300
        // arrives as 459052, whose low 16 bits are 300 again.
        ASSERT_EQ(cyto3PreprocessImage(e.handle, image.data(), image.width, image.height, 3,
                                       image.stride, kPair, 1000, 0.0f, iterations, 0.4f, 1,
                                       &m.mask),
                  CYTO3_STATUS_OK);
        // Renumbering follows raw order, not position: 256 comes first and gets 1, 300 gets 2.
        EXPECT_EQ(m.at(0, 0), 2) << iterations;
        EXPECT_EQ(m.at(2, 0), 1) << iterations;
        EXPECT_EQ(m.at(4, 0), 65535) << iterations;
        EXPECT_EQ(m.at(1, 0), 0) << iterations;
    }
}

// ---------------------------------------------------------------- strides

class Cyto3Stride : public ::testing::TestWithParam<int>
{
};

TEST_P(Cyto3Stride, RowsAreReadThroughTheStride)
{
    Engine e;
    ASSERT_EQ(e.load("check.onnx"), CYTO3_STATUS_OK);
    // Any bytes beyond the 96 used per row hold the padding value 0xEE, so a reader that ignored
    // the stride would hand the model wrong pixels.
    const Image image = checkImage(GetParam());
    Mask m;
    ASSERT_EQ(cyto3PreprocessImage(e.handle, image.data(), image.width, image.height, 3,
                                   image.stride, kCheckChannels, kCheckDiameter, kCheckCellProb,
                                   kCheckIterations, 0.4f, 1, &m.mask),
              CYTO3_STATUS_OK);
    // The model answers with one object over the whole image only when every
    // pixel arrived where it expects it.
    EXPECT_EQ(m.at(0, 0), 1);
    // The opposite corner shows that the object reaches the last row and column.
    EXPECT_EQ(m.at(kCheckWidth - 1, kCheckHeight - 1), 1);
}

// The strides are 96, 97, 128 and 596 bytes: tightly packed, one odd padding byte that breaks any
// alignment assumption, the width of a four-byte pixel row, and a large gap.
INSTANTIATE_TEST_SUITE_P(Strides, Cyto3Stride,
                         ::testing::Values(kCheckWidth * 3, kCheckWidth * 3 + 1,
                                           kCheckWidth * 4, kCheckWidth * 3 + 500));

// ---------------------------------------------------------------- model inputs

struct InputCase
{
    const char* name;
    // Edits the otherwise correct inputs in place, just before the call.
    std::function<void(Image&, int64_t* pair, int& diameter, float& cellProb, int& iterations)> change;
    // Whether the check model should still recognise the inputs after the change.
    bool accepted;
};

void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

class Cyto3Inputs : public ::testing::TestWithParam<InputCase>
{
};

TEST_P(Cyto3Inputs, ModelReceivesExactlyWhatWasPassed)
{
    const InputCase& c = GetParam();
    Engine e;
    ASSERT_EQ(e.load("check.onnx"), CYTO3_STATUS_OK);
    Image image = checkImage();
    // A writable copy, since the expected pair is a constant and the cases may alter it.
    int64_t pair[2] = {kCheckChannels[0], kCheckChannels[1]};
    int diameter = kCheckDiameter;
    float cellProb = kCheckCellProb;
    int iterations = kCheckIterations;
    c.change(image, pair, diameter, cellProb, iterations);
    Mask m;
    // The call must succeed even for altered inputs; a mismatch shows up as an empty mask, not as
    // an error status.
    ASSERT_EQ(cyto3PreprocessImage(e.handle, image.data(), image.width, image.height, 3,
                                   image.stride, pair, diameter, cellProb, iterations, 0.4f, 1,
                                   &m.mask),
              CYTO3_STATUS_OK);
    // The flow threshold and minimum size stay in the library: a minimum size
    // of 1 keeps the whole-image object whenever the model produced it.
    EXPECT_EQ(m.at(5, 5), c.accepted ? 1 : 0);
}

// Apart from the unchanged control case, each entry disturbs one input and must be noticed. The
// single-byte case flips the lowest bit of the last byte of the picture, from 128 to 129, so even
// the smallest change at the far end counts.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Cyto3Inputs,
    ::testing::Values(
        InputCase{"as built", [](Image&, int64_t*, int&, float&, int&) {}, true},
        InputCase{"pair swapped", [](Image&, int64_t* p, int&, float&, int&) { std::swap(p[0], p[1]); }, false},
        InputCase{"pair zero", [](Image&, int64_t* p, int&, float&, int&) { p[0] = p[1] = 0; }, false},
        InputCase{"diameter", [](Image&, int64_t*, int& d, float&, int&) { d += 1; }, false},
        InputCase{"cell probability", [](Image&, int64_t*, int&, float& f, int&) { f = 0.5f; }, false},
        InputCase{"iterations", [](Image&, int64_t*, int&, float&, int& i) { i = 200; }, false},
        InputCase{"one byte", [](Image& im, int64_t*, int&, float&, int&) { im.pixel(31, 23)[2] ^= 1; }, false},
        InputCase{"red and blue swapped",
                  [](Image& im, int64_t*, int&, float&, int&) {
                      // Catches a mix-up of channel order: at pixel (0, 0) the first and third
                      // bytes are 0 and 100, so the swap is visible at once.
                      for (int y = 0; y < im.height; ++y)
                          for (int x = 0; x < im.width; ++x)
                              std::swap(im.pixel(x, y)[0], im.pixel(x, y)[2]);
                  },
                  false}),
    [](const ::testing::TestParamInfo<InputCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });
