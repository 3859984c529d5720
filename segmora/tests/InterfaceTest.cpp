// Tests of the C interface: argument checks, every status code with its text,
// the per-thread last-error text, model loading and its failures, input size,
// image checks, mask ownership and cancellation.
#include "SegmoraTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace segmora_test;
namespace fs = std::filesystem;

namespace {

const int64_t kPair[2] = {0, 0};

// A minimum size of 1 keeps objects of a single pixel, so that even the smallest drawings in these
// tests come back as labels.
int32_t runEcho(Engine& e, const EchoImage& image, Mask& out)
{
    return cyto3PreprocessImage(e.handle, image.data(), image.width, image.height, 3,
                                image.stride, kPair, 35, 0.0f, 200, 0.4f, 1, &out.mask);
}

// A scratch folder below the test's private home.
fs::path scratch(const std::string& name)
{
    // Without the variable the system's temporary folder is used.
    const char* home = std::getenv("ORVANT_TEST_HOME");
    fs::path dir = fs::path(home ? home : fs::temp_directory_path().string()) / "segmora" / name;
    // Leftovers of an earlier run must go first: create_symlink, for one, fails when the name
    // already exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

// ---------------------------------------------------------------- loading by name

TEST(Cyto3Library, LoadsByFileNameAndResolvesTheEightFunctions)
{
    // As the program does: by path at run time; the runtime is found beside it.
    void* lib = dlopen(SEGMORA_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW binds all functions while loading, so an unresolved one shows up here and not at
    // some later call.
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* name : {"cyto3Create", "cyto3Destroy", "cyto3LoadModel",
                             "cyto3TerminatePreprocessing", "cyto3GetInputSize",
                             "cyto3PreprocessImage", "cyto3FreeMask", "cyto3GetLastError"})
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    // The name is the mangled form of the Cyto3Engine constructor. Finding it would mean that C++
    // internals are exported beside the C functions.
    EXPECT_EQ(dlsym(lib, "_ZN7segmora11Cyto3EngineC1Ev"), nullptr) << "internals stay hidden";
    dlclose(lib);
}

// ---------------------------------------------------------------- arguments

TEST(Cyto3Arguments, NullPointersGiveInvalidArgument)
{
    Engine e;
    ASSERT_NE(e.handle, nullptr);
    EchoImage image;
    Mask m;
    int w = 0, h = 0;
    // A model that exists, so that in the load rows the null argument is the only thing wrong.
    const std::string model = modelPath("echo.onnx");
    struct Case
    {
        const char* what;
        // The calls capture the locals above by reference and run inside this test, while those
        // are still alive.
        std::function<int32_t()> call;
        const char* text;
    };
    // Each row passes null for exactly one pointer and sound values for the others; the row length
    // of 168 is 56 pixels of 3 bytes. A status other than invalid argument therefore means that
    // the check for that one pointer is missing.
    const Case cases[] = {
        {"load: handle", [&] { return cyto3LoadModel(nullptr, model.c_str(), 1, "cpu"); },
         "Invalid cyto3LoadModel arguments"},
        {"load: path", [&] { return cyto3LoadModel(e.handle, nullptr, 1, "cpu"); },
         "Invalid cyto3LoadModel arguments"},
        {"load: device", [&] { return cyto3LoadModel(e.handle, model.c_str(), 1, nullptr); },
         "Invalid cyto3LoadModel arguments"},
        {"size: handle", [&] { return cyto3GetInputSize(nullptr, &w, &h); },
         "Invalid cyto3GetInputSize arguments"},
        {"size: width", [&] { return cyto3GetInputSize(e.handle, nullptr, &h); },
         "Invalid cyto3GetInputSize arguments"},
        {"size: height", [&] { return cyto3GetInputSize(e.handle, &w, nullptr); },
         "Invalid cyto3GetInputSize arguments"},
        {"run: handle",
         [&] { return cyto3PreprocessImage(nullptr, image.data(), 56, 40, 3, 168, kPair, 30, 0, 200, 0.4f, 15, &m.mask); },
         "Invalid cyto3PreprocessImage arguments"},
        {"run: image",
         [&] { return cyto3PreprocessImage(e.handle, nullptr, 56, 40, 3, 168, kPair, 30, 0, 200, 0.4f, 15, &m.mask); },
         "Invalid cyto3PreprocessImage arguments"},
        {"run: pair",
         [&] { return cyto3PreprocessImage(e.handle, image.data(), 56, 40, 3, 168, nullptr, 30, 0, 200, 0.4f, 15, &m.mask); },
         "Invalid cyto3PreprocessImage arguments"},
        {"run: mask",
         [&] { return cyto3PreprocessImage(e.handle, image.data(), 56, 40, 3, 168, kPair, 30, 0, 200, 0.4f, 15, nullptr); },
         "Invalid cyto3PreprocessImage arguments"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), CYTO3_STATUS_INVALID_ARGUMENT) << c.what;
        EXPECT_STREQ(cyto3GetLastError(), c.text) << c.what;
    }
    // Null arguments were refused before anything was touched.
    EXPECT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_INVALID_STATE);
}

TEST(Cyto3Arguments, NullHandlesAndMasksAreIgnoredAndKeepTheText)
{
    Engine e;
    int w = 0, h = 0;
    // Leaves a known text behind, which the three calls below must neither replace nor empty.
    ASSERT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_INVALID_STATE);
    cyto3Destroy(nullptr);
    cyto3FreeMask(nullptr);
    cyto3TerminatePreprocessing(nullptr);
    EXPECT_STREQ(cyto3GetLastError(), "Cyto3 input size is invalid before model is loaded");
}

// ---------------------------------------------------------------- loading

TEST(Cyto3Load, FreshHandleHasNoInputSize)
{
    Engine e;
    // The text belongs to the thread and outlives single tests, so an earlier failure could still
    // show here if creation did not clear it.
    EXPECT_STREQ(cyto3GetLastError(), "") << "cyto3Create empties the text";
    // Values that no loaded model put there: without a shape the function returns before it writes
    // to either output, so both must survive.
    int w = 7, h = 9;
    EXPECT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_INVALID_STATE);
    EXPECT_STREQ(cyto3GetLastError(), "Cyto3 input size is invalid before model is loaded");
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 9);
}

TEST(Cyto3Load, SuccessReportsSizeAndEmptiesText)
{
    Engine e;
    int w = 0, h = 0;
    // Fails on purpose, so that there is a text for the successful load to empty.
    ASSERT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_INVALID_STATE);
    ASSERT_EQ(e.load("echo.onnx"), CYTO3_STATUS_OK);
    EXPECT_STREQ(cyto3GetLastError(), "");
    ASSERT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_OK);
    EXPECT_EQ(w, kEchoWidth);
    EXPECT_EQ(h, kEchoHeight);
    // Replacing the model takes the new size.
    ASSERT_EQ(e.load("check.onnx"), CYTO3_STATUS_OK);
    ASSERT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_OK);
    // The size must come from the second model, not from the echo model loaded before it.
    EXPECT_EQ(w, kCheckWidth);
    EXPECT_EQ(h, kCheckHeight);
}

TEST(Cyto3Load, MissingFileKeepsThePreviousModel)
{
    Engine e;
    ASSERT_EQ(e.load("echo.onnx"), CYTO3_STATUS_OK);
    const fs::path dir = scratch("missing");
    // Four ways to be absent: a missing file, a missing folder, an empty path and a name longer
    // than the system accepts. For all of them ModelPath::exists() answers false, which ends the
    // call before the engine is asked to load.
    for (const std::string& path : {(dir / "nothing.onnx").string(),
                                    (dir / "no-folder" / "model.onnx").string(),
                                    std::string(),
                                    std::string(5000, 'x')}) {
        EXPECT_EQ(cyto3LoadModel(e.handle, path.c_str(), 1, "cpu"), CYTO3_STATUS_MODEL_NOT_FOUND)
            << path.size();
        EXPECT_STREQ(cyto3GetLastError(), "Cyto3 model file does not exist");
    }
    // Both the size and a complete run are tried, since the old model must remain usable and not
    // merely remembered by its dimensions.
    int w = 0, h = 0;
    ASSERT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_OK);
    EXPECT_EQ(w, kEchoWidth);
    EchoImage image;
    image.draw({"11", "11"});
    Mask m;
    EXPECT_EQ(runEcho(e, image, m), CYTO3_STATUS_OK);
}

TEST(Cyto3Load, UnloadableEntriesFailAndDropTheModel)
{
    const fs::path dir = scratch("unloadable");
    const fs::path garbage = dir / "garbage.onnx";
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // the load.
    std::ofstream(garbage) << "this is not a model";
    const fs::path empty = dir / "empty.onnx";
    // The braces matter: with parentheses this would declare a new stream named empty instead of
    // creating the file.
    std::ofstream{empty};
    // A folder counts as existing, so like the two files it gets past the path test and fails only
    // in the engine.
    for (const fs::path& path : {dir, garbage, empty}) {
        // A new engine with a working model for every entry; only then does the missing size
        // further down show that the failed load dropped that model.
        Engine e;
        ASSERT_EQ(e.load("echo.onnx"), CYTO3_STATUS_OK);
        EXPECT_EQ(cyto3LoadModel(e.handle, path.c_str(), 1, "cpu"), CYTO3_STATUS_MODEL_LOAD_FAILED)
            << path;
        EXPECT_STREQ(cyto3GetLastError(), "Cyto3 engine failed to load model");
        int w = 0, h = 0;
        EXPECT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_INVALID_STATE) << path;
    }
}

TEST(Cyto3Load, PathErrorsGiveExceptionStatus)
{
    Engine e;
    ASSERT_EQ(e.load("echo.onnx"), CYTO3_STATUS_OK);

    // Not UTF-8: the path cannot be converted.
    EXPECT_EQ(cyto3LoadModel(e.handle, "model-\xff\xfe.onnx", 1, "cpu"), CYTO3_STATUS_EXCEPTION);
    // The byte 0xFF matches no lead-byte pattern, so fromUtf8() throws before the engine is
    // involved. Only the presence of a text is checked, because its wording comes from the
    // standard library.
    EXPECT_STRNE(cyto3GetLastError(), "");
    int w = 0, h = 0;
    EXPECT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_OK) << "model untouched";

    // A symbolic-link loop is neither there nor missing: the test itself fails.
    const fs::path dir = scratch("loop");
    // Two links that point at each other: stat() gives up with ELOOP, which exists() does not
    // count as missing but throws as a filesystem_error.
    fs::create_symlink(dir / "b", dir / "a");
    fs::create_symlink(dir / "a", dir / "b");
    const std::string loop = (dir / "a").string();
    EXPECT_EQ(cyto3LoadModel(e.handle, loop.c_str(), 1, "cpu"), CYTO3_STATUS_EXCEPTION);
    // Copied, because the pointer is good only until this thread's next change of the text.
    const std::string text = cyto3GetLastError();
    // The text is that of the filesystem_error, of which the operation name and the path are the
    // parts relied on here.
    EXPECT_NE(text.find("exists"), std::string::npos) << text;
    EXPECT_NE(text.find(loop), std::string::npos) << text;
    EXPECT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_OK) << "model untouched";
}

struct DeviceCase
{
    const char* device;
    int32_t status;
    // The expected last-error text; empty for rows that succeed, since a good load clears it.
    const char* text;
};

class Cyto3Device : public ::testing::TestWithParam<DeviceCase>
{
};

TEST_P(Cyto3Device, AnswersAsTheDeviceTextAsks)
{
    const DeviceCase& c = GetParam();
    Engine e;
    // Another model with its own size goes first. After a success the echo size must have replaced
    // it, and after a failure not even the old size may be left.
    ASSERT_EQ(e.load("check.onnx"), CYTO3_STATUS_OK);
    DebugCapture debug;
    EXPECT_EQ(e.load("echo.onnx", c.device), c.status);
    EXPECT_STREQ(cyto3GetLastError(), c.text);
    int w = 0, h = 0;
    if (c.status == CYTO3_STATUS_OK) {
        ASSERT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_OK);
        EXPECT_EQ(w, kEchoWidth);
        EchoImage image;
        image.draw({"1"});
        Mask m;
        EXPECT_EQ(runEcho(e, image, m), CYTO3_STATUS_OK);
    } else {
        // This covers the exception rows as well: a device text that cannot be parsed costs the
        // current model, whereas a bad path leaves it in place.
        EXPECT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_INVALID_STATE)
            << "no model after a failed load";
    }
    if (c.status == CYTO3_STATUS_MODEL_LOAD_FAILED) {
        // The runtime's own complaint goes to the debug log, not into the text.
        const auto messages = debug.messages();
        // Fatal, because front() on an empty list would be undefined.
        ASSERT_FALSE(messages.empty());
        // rfind() with position 0 can match only at the very start, so this tests the prefix.
        EXPECT_EQ(messages.front().rfind("segmora:", 0), 0u) << messages.front();
    }
}

// The rows fall into three groups. Texts that do not ask for CUDA load normally, even unknown ones
// such as "gpu". A readable device number gets as far as the runtime and fails there, and "cuda:
// +1x" belongs here because it reads as 1. A missing or too large number throws during parsing and
// is reported with the exception's own text.
INSTANTIATE_TEST_SUITE_P(
    Devices, Cyto3Device,
    ::testing::Values(
        DeviceCase{"cpu", CYTO3_STATUS_OK, ""},
        DeviceCase{"CPU", CYTO3_STATUS_OK, ""},
        DeviceCase{"", CYTO3_STATUS_OK, ""},
        DeviceCase{"gpu", CYTO3_STATUS_OK, ""},
        // This runtime has no CUDA: a well-formed request fails in the runtime.
        DeviceCase{"cuda:0", CYTO3_STATUS_MODEL_LOAD_FAILED, "Cyto3 engine failed to load model"},
        DeviceCase{"cuda: +1x", CYTO3_STATUS_MODEL_LOAD_FAILED, "Cyto3 engine failed to load model"},
        DeviceCase{"cuda:", CYTO3_STATUS_EXCEPTION, "invalid stoi argument"},
        DeviceCase{"cuda:gpu", CYTO3_STATUS_EXCEPTION, "invalid stoi argument"},
        DeviceCase{"cuda:-", CYTO3_STATUS_EXCEPTION, "invalid stoi argument"},
        DeviceCase{"cuda:2147483648", CYTO3_STATUS_EXCEPTION, "stoi argument out of range"},
        DeviceCase{"cuda:-99999999999999999999", CYTO3_STATUS_EXCEPTION,
                   "stoi argument out of range"}));

struct OpenCase
{
    // The numbers after the model name are what the call must write to its outputs; -1 stands for
    // a dimension the model leaves open.
    const char* model;
    int width;
    int height;
};

class Cyto3OpenSize : public ::testing::TestWithParam<OpenCase>
{
};

TEST_P(Cyto3OpenSize, OpenDimensionsReadMinusOne)
{
    const OpenCase& c = GetParam();
    Engine e;
    ASSERT_EQ(e.load(c.model), CYTO3_STATUS_OK);
    // Starting from 0 shows that the outputs were really written: unlike the case without a model,
    // the sizes are stored first and rejected afterwards.
    int w = 0, h = 0;
    EXPECT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_INVALID_STATE);
    EXPECT_STREQ(cyto3GetLastError(), "Cyto3 input size is invalid before model is loaded");
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    // No image can match an open size.
    Image image(32, 24);
    Mask m;
    EXPECT_EQ(cyto3PreprocessImage(e.handle, image.data(), 32, 24, 3, image.stride, kPair, 30,
                                   0.0f, 200, 0.4f, 15, &m.mask),
              CYTO3_STATUS_EMPTY_RESULT);
}

// One open dimension is enough for the invalid state, as both must be above 0; the fixed one, such
// as 32 or 24, is still handed out.
INSTANTIATE_TEST_SUITE_P(Models, Cyto3OpenSize,
                         ::testing::Values(OpenCase{"open_height.onnx", 32, -1},
                                           OpenCase{"open_width.onnx", -1, 24},
                                           OpenCase{"open_both.onnx", -1, -1}));

// ---------------------------------------------------------------- images

TEST(Cyto3Image, ChannelCountIsCheckedBeforeTheImage)
{
    Engine e;
    ASSERT_EQ(e.load("echo.onnx"), CYTO3_STATUS_OK);
    const uint8_t byte = 0; // far too small: must not be read
    // The row length passed below is right for three channels, so the channel count alone is at
    // fault.
    for (int channels : {0, 1, 2, 4}) {
        Mask m;
        EXPECT_EQ(cyto3PreprocessImage(e.handle, &byte, kEchoWidth, kEchoHeight, channels,
                                       kEchoWidth * 3, kPair, 30, 0, 200, 0.4f, 15, &m.mask),
                  CYTO3_STATUS_INVALID_IMAGE)
            << channels;
        EXPECT_STREQ(cyto3GetLastError(), "Cyto3 only supports 3-channel images");
        // The call returns before it touches the mask record, so there is nothing to free.
        EXPECT_EQ(m.mask.data, nullptr);
    }
}

TEST(Cyto3Image, RowsShorterThanThePixelsAreRefused)
{
    Engine e;
    ASSERT_EQ(e.load("echo.onnx"), CYTO3_STATUS_OK);
    EchoImage image;
    // One byte too short, all rows on top of each other, and rows running backwards. A length of
    // exactly 3 bytes per pixel would pass.
    for (int stride : {kEchoWidth * 3 - 1, 0, -kEchoWidth * 3}) {
        Mask m;
        EXPECT_EQ(cyto3PreprocessImage(e.handle, image.data(), kEchoWidth, kEchoHeight, 3, stride,
                                       kPair, 30, 0, 200, 0.4f, 15, &m.mask),
                  CYTO3_STATUS_INVALID_IMAGE)
            << stride;
        EXPECT_EQ(m.mask.data, nullptr);
    }
}

TEST(Cyto3Image, SizeOtherThanTheModelsGivesEmptyResult)
{
    Engine e;
    ASSERT_EQ(e.load("echo.onnx"), CYTO3_STATUS_OK);
    // Larger by one in both directions, so that its row length also suffices for the widened case.
    // That case would otherwise stop at the row check and never reach the comparison with the
    // model's size.
    Image big(kEchoWidth + 1, kEchoHeight + 1);
    // The last two pairs skip the row check, which applies only to positive sizes, and so rely on
    // the engine to turn them down.
    const std::pair<int, int> sizes[] = {{kEchoHeight, kEchoWidth}, // swapped
                                         {kEchoWidth + 1, kEchoHeight},
                                         {kEchoWidth, kEchoHeight + 1},
                                         {0, 0},
                                         {-kEchoWidth, kEchoHeight}};
    for (const auto& [w, h] : sizes) {
        Mask m;
        m.mask.width = 1234; // failures leave the record alone
        EXPECT_EQ(cyto3PreprocessImage(e.handle, big.data(), w, h, 3, big.stride, kPair, 30, 0,
                                       200, 0.4f, 15, &m.mask),
                  CYTO3_STATUS_EMPTY_RESULT)
            << w << "x" << h;
        EXPECT_STREQ(cyto3GetLastError(), "Cyto3 returned an empty mask");
        // The fields are filled in only once there are labels to hand over, so the earlier value
        // has to be intact.
        EXPECT_EQ(m.mask.width, 1234);
        EXPECT_EQ(m.mask.data, nullptr);
    }
}

TEST(Cyto3Image, WithoutModelNothingIsProduced)
{
    Engine e;
    EchoImage image;
    Mask m;
    // Only success is ruled out; whether the run ends as an empty result or as an exception is
    // left open.
    EXPECT_NE(runEcho(e, image, m), CYTO3_STATUS_OK);
    EXPECT_EQ(m.mask.data, nullptr);
}

TEST(Cyto3Image, ModelBreakingTheContractGivesEmptyResult)
{
    Engine e;
    // The load itself succeeds, so a fault in what the model delivers can come to light only
    // during a run.
    ASSERT_EQ(e.load("float_labels.onnx"), CYTO3_STATUS_OK);
    DebugCapture debug;
    Image image(16, 16);
    Mask m;
    EXPECT_EQ(cyto3PreprocessImage(e.handle, image.data(), 16, 16, 3, image.stride, kPair, 30, 0,
                                   200, 0.4f, 15, &m.mask),
              CYTO3_STATUS_EMPTY_RESULT);
    // The caller learns no more than that the mask is empty; the reason must appear in the debug
    // messages.
    EXPECT_FALSE(debug.messages().empty());
}

TEST(Cyto3Image, UnallocatableInputGivesOutOfMemory)
{
    Engine e;
    // Loading works here too: the allocation that fails belongs to the run. It has to come back as
    // its own status and not as the general one for exceptions.
    ASSERT_EQ(e.load("huge_batch.onnx"), CYTO3_STATUS_OK);
    Image image(16, 16);
    Mask m;
    EXPECT_EQ(cyto3PreprocessImage(e.handle, image.data(), 16, 16, 3, image.stride, kPair, 30, 0,
                                   200, 0.4f, 15, &m.mask),
              CYTO3_STATUS_OOM);
    EXPECT_STREQ(cyto3GetLastError(), "Out of memory while preparing Cyto3 mask output");
    EXPECT_EQ(m.mask.data, nullptr);
}

// ---------------------------------------------------------------- masks

TEST(Cyto3Mask, HasTheModelSizeAndOutlivesItsHandle)
{
    // Declared outside the block below, so that it is read after the engine has gone. The labels
    // were released to the caller and do not depend on the handle any more.
    Cyto3Mask mask{};
    {
        Engine e;
        ASSERT_EQ(e.load("echo.onnx"), CYTO3_STATUS_OK);
        EchoImage image;
        // The drawing has one object with raw number 2 and none with 1, so the mask must show it
        // renumbered as 1.
        image.draw({"..2", ".22"});
        ASSERT_EQ(cyto3PreprocessImage(e.handle, image.data(), image.width, image.height, 3,
                                       image.stride, kPair, 35, 0, 200, 0.4f, 1, &mask),
                  CYTO3_STATUS_OK);
        EXPECT_STREQ(cyto3GetLastError(), "");
    }
    ASSERT_NE(mask.data, nullptr);
    EXPECT_EQ(mask.width, kEchoWidth);
    EXPECT_EQ(mask.height, kEchoHeight);
    EXPECT_EQ(mask.bytesPerRow, 2 * kEchoWidth);
    EXPECT_EQ(mask.data[2], 1);
    // Rows follow each other without gaps, so pixel (x, y) is at y * width + x; this one is x = 1
    // in the second row.
    EXPECT_EQ(mask.data[kEchoWidth + 1], 1);
    cyto3FreeMask(&mask);
    EXPECT_EQ(mask.data, nullptr);
    EXPECT_EQ(mask.width, 0);
    EXPECT_EQ(mask.height, 0);
    EXPECT_EQ(mask.bytesPerRow, 0);
    cyto3FreeMask(&mask); // frees nothing the second time
    // A record with sizes but no block: nothing is freed, yet the sizes must be reset all the
    // same.
    Cyto3Mask empty{nullptr, 3, 4, 6};
    cyto3FreeMask(&empty);
    EXPECT_EQ(empty.width, 0);
}

// ---------------------------------------------------------------- last error

TEST(Cyto3LastError, EachThreadSeesItsOwnText)
{
    Engine e;
    int w = 0, h = 0;
    ASSERT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_INVALID_STATE);
    // Kept as a copy to compare with after the other threads have run.
    const std::string mine = cyto3GetLastError();
    ASSERT_FALSE(mine.empty());

    std::string otherBefore, otherAfter;
    // Only compared with null later. It points into the other thread's storage, which is gone
    // after the join, so it must not be read there.
    const char* otherPointer = nullptr;
    std::thread other([&] {
        // Read before this thread has made any other call: a new thread starts with an empty text,
        // not with that of its creator.
        otherBefore = cyto3GetLastError();
        cyto3LoadModel(nullptr, "x", 1, "cpu");
        otherAfter = cyto3GetLastError();
        otherPointer = cyto3GetLastError();
    });
    // The strings are written by the other thread, so they may be read only after this.
    other.join();
    EXPECT_EQ(otherBefore, "");
    EXPECT_EQ(otherAfter, "Invalid cyto3LoadModel arguments");
    EXPECT_NE(otherPointer, nullptr);
    EXPECT_EQ(std::string(cyto3GetLastError()), mine) << "the other thread's failure is not ours";

    // A success on another thread does not empty ours either.
    std::thread succeeding([&] {
        int ow = 0, oh = 0;
        Engine local;
        // A fatal assertion in here leaves just the lambda; the test goes on after the join, with
        // the failure recorded.
        ASSERT_EQ(local.load("echo.onnx"), CYTO3_STATUS_OK);
        ASSERT_EQ(cyto3GetInputSize(local.handle, &ow, &oh), CYTO3_STATUS_OK);
    });
    succeeding.join();
    EXPECT_EQ(std::string(cyto3GetLastError()), mine);
}

// ---------------------------------------------------------------- cancellation

TEST(Cyto3Cancel, RequestWhileIdleCancelsTheNextRunOnly)
{
    Engine e;
    ASSERT_EQ(e.load("echo.onnx"), CYTO3_STATUS_OK);
    EchoImage image;
    image.draw({"11"});
    // Must follow the load, because a load would use the request up, as the next test shows.
    cyto3TerminatePreprocessing(e.handle);
    cyto3TerminatePreprocessing(e.handle); // requests do not add up
    Mask first, second;
    // The first run takes the request with it, however often it was made, and the run after it
    // must be normal again.
    EXPECT_EQ(runEcho(e, image, first), CYTO3_STATUS_EMPTY_RESULT);
    EXPECT_STREQ(cyto3GetLastError(), "Cyto3 returned an empty mask");
    EXPECT_EQ(runEcho(e, image, second), CYTO3_STATUS_OK);
    EXPECT_EQ(second.at(1, 0), 1);
}

TEST(Cyto3Cancel, RequestWhileIdleFailsTheNextLoadButKeepsItsModel)
{
    Engine e;
    cyto3TerminatePreprocessing(e.handle);
    // The status is that of a failed load, but in contrast to an unreadable file the new model
    // stays in place, as the size query and the run below confirm.
    EXPECT_EQ(e.load("echo.onnx"), CYTO3_STATUS_MODEL_LOAD_FAILED);
    EXPECT_STREQ(cyto3GetLastError(), "Cyto3 engine failed to load model");
    int w = 0, h = 0;
    ASSERT_EQ(cyto3GetInputSize(e.handle, &w, &h), CYTO3_STATUS_OK);
    EXPECT_EQ(w, kEchoWidth);
    EchoImage image;
    image.draw({"1"});
    Mask m;
    EXPECT_EQ(runEcho(e, image, m), CYTO3_STATUS_OK) << "the load consumed the request";
}

TEST(Cyto3Cancel, RequestFromAnotherThreadStopsARunningModel)
{
    // slow.onnx needs about 5 s on one thread (400 chained 1024 x 1024 products).
    Engine e;
    // Held to one thread so that the run lasts long enough to be interrupted on faster machines
    // too.
    ASSERT_EQ(e.load("slow.onnx", "cpu", 1), CYTO3_STATUS_OK);
    Image image(16, 16);
    Mask m;
    // Keeps the canceller from starting its wait before the main thread is ready to run the model.
    std::atomic<bool> started{false};
    std::thread canceller([&] {
        while (!started.load())
            std::this_thread::yield();
        // Gives the run time to get going, so that the request meets a model at work and not an
        // idle engine.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        cyto3TerminatePreprocessing(e.handle);
    });
    const auto begin = std::chrono::steady_clock::now();
    // Set just before the call, since the call blocks this thread until the run ends.
    started = true;
    const int32_t status = cyto3PreprocessImage(e.handle, image.data(), 16, 16, 3, image.stride,
                                                kPair, 30, 0, 200, 0.4f, 15, &m.mask);
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    // Joined before the checks: leaving the test with the thread still joinable would terminate
    // the program, and the thread uses the engine's handle.
    canceller.join();
    EXPECT_EQ(status, CYTO3_STATUS_EMPTY_RESULT);
    EXPECT_STREQ(cyto3GetLastError(), "Cyto3 returned an empty mask");
    // Far above the 150 ms wait and far below the full run time, so only a run that was really cut
    // short stays under it.
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
    EXPECT_EQ(m.mask.data, nullptr);

    // The terminate request is withdrawn for the next run.
    ASSERT_EQ(e.load("echo.onnx"), CYTO3_STATUS_OK);
    EchoImage echo;
    echo.draw({"1"});
    Mask after;
    // Succeeds only if nothing of the earlier request is left over, neither in the engine nor in
    // its runtime options.
    EXPECT_EQ(runEcho(e, echo, after), CYTO3_STATUS_OK);
}
