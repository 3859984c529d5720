// Helpers shared by segmora's tests: the generated models, handles and masks
// that clean up after themselves, the images the echo and check models read,
// and capture of the library's debug messages.
#pragma once

#include "segmora.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace segmora_test {

inline std::string modelPath(const std::string& name)
{
    return std::string(SEGMORA_TEST_MODELS) + "/" + name;
}

// Values the check model was built to expect (tools/make_models.py).
constexpr int kCheckWidth = 32;
constexpr int kCheckHeight = 24;
constexpr int64_t kCheckChannels[2] = {2, -3};
constexpr int kCheckDiameter = 17;
constexpr float kCheckCellProb = 0.25f;
constexpr int kCheckIterations = 123;
constexpr int kEchoWidth = 56;
constexpr int kEchoHeight = 40;

struct Engine
{
    Cyto3Handle handle = cyto3Create();
    ~Engine() { cyto3Destroy(handle); }
    int32_t load(const std::string& model, const char* device = "cpu", uint32_t threads = 1)
    {
        return cyto3LoadModel(handle, modelPath(model).c_str(), threads, device);
    }
};

struct Mask
{
    Cyto3Mask mask{};
    ~Mask() { cyto3FreeMask(&mask); }
    uint16_t at(int x, int y) const { return mask.data[size_t(y) * size_t(mask.width) + size_t(x)]; }
};

// An 8-bit RGB image with a row stride and padding bytes that must never be read.
class Image
{
public:
    Image(int width, int height, int bytesPerRow = 0, uint8_t padding = 0xEE)
        : width(width)
        , height(height)
        , stride(bytesPerRow ? bytesPerRow : width * 3)
        , bytes(size_t(stride) * size_t(height), padding)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * 3; ++x)
                bytes[size_t(y) * stride + x] = 0;
    }
    uint8_t* pixel(int x, int y) { return &bytes[size_t(y) * stride + size_t(x) * 3]; }
    const uint8_t* data() const { return bytes.data(); }

    int width;
    int height;
    int stride;
    std::vector<uint8_t> bytes;
};

// The echo model takes its raw labels from channels 0 and 1 and the flow
// error of raw label i + 1 from byte i of plane 2, in hundredths.
class EchoImage : public Image
{
public:
    explicit EchoImage(int bytesPerRow = 0)
        : Image(kEchoWidth, kEchoHeight, bytesPerRow)
    {
    }
    void setLabel(int x, int y, int label)
    {
        pixel(x, y)[0] = uint8_t(label & 0xFF);
        pixel(x, y)[1] = uint8_t(label >> 8);
    }
    void setFlowError(int label, int hundredths)
    {
        const int i = label - 1;
        pixel(i % width, i / width)[2] = uint8_t(hundredths);
    }
    // '.' is background, '1'..'9' and 'a'..'z' are labels 1..35.
    void draw(const std::vector<std::string>& rows)
    {
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                setLabel(int(x), int(y), labelOf(rows[y][x]));
    }
    static int labelOf(char c)
    {
        if (c >= '1' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 10;
        return 0;
    }
};

// The check model's image: byte values that differ per channel, row and column.
inline Image checkImage(int bytesPerRow = 0)
{
    Image image(kCheckWidth, kCheckHeight, bytesPerRow);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = uint8_t((x * 5 + y) % 256);
            p[1] = uint8_t((y * 7 + x * 2) % 256);
            p[2] = uint8_t((x + y * 11 + 100) % 256);
        }
    return image;
}

// The mask's top-left corner as rows of characters, the way EchoImage::draw takes them.
inline std::vector<std::string> maskRows(const Mask& m, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const int v = m.at(x, y);
            row += v == 0 ? '.' : v < 10 ? char('0' + v) : v < 36 ? char('a' + v - 10) : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

// Collects qDebug output of the library (which shares the process's Qt Core).
class DebugCapture
{
public:
    DebugCapture()
    {
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_messages.clear();
        }
        s_previous = qInstallMessageHandler(&DebugCapture::handle);
    }
    ~DebugCapture() { qInstallMessageHandler(s_previous); }
    std::vector<std::string> messages() const
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_messages;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_messages.push_back(text.toStdString());
    }
    static inline std::mutex s_mutex;
    static inline std::vector<std::string> s_messages;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace segmora_test
