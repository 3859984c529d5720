// Helpers of the control tests: one simulated camera of a chosen product id
// opened through the interface, its in-memory device model, and the
// library's log lines captured as plain messages.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DeviceBackend.h"
#include "SimulatedBackend.h"
#include "SimulatedCameraSupport.h"
#include "SimulatedDeviceModel.h"
#include "ktcam.h"

namespace ktest {

// Every library line, message text only ("%v"), from trace level up.
class LogLines
{
public:
    static LogLines &instance()
    {
        static LogLines lines;
        return lines;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }
    bool has(const std::string &line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &l : m_lines)
            if (l.second == line)
                return true;
        return false;
    }
    int levelOf(const std::string &line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &l : m_lines)
            if (l.second == line)
                return l.first;
        return -1;
    }

private:
    LogLines()
    {
        ktcam_log_set_level(0);
        ktcam_log_set_pattern("%v");
        ktcam_log_set_callback([](int level, const char *text) {
            LogLines &self = instance();
            std::lock_guard<std::mutex> lock(self.m_mutex);
            self.m_lines.emplace_back(level, text);
        });
    }
    std::mutex m_mutex;
    std::vector<std::pair<int, std::string>> m_lines;
};

using Bytes = std::vector<uint8_t>;

// One simulated camera with the product id given, opened for each test.
class SimulatedCameraTest : public testing::Test
{
protected:
    void openCamera(const std::string &pid)
    {
        LogLines::instance();
        static int serial = 0; // a file of its own: a fresh backend and device model per test
        useSimulatedCameras("controls_" + pid + "_" + std::to_string(++serial),
                            cameras(camera("Control Camera", "3e51", pid,
                                           R"({"format": "mjpeg", "width": 640, "height": 480, "fps": [30]})")));
        DeviceList list{};
        ASSERT_EQ(ktcam_enum_devices(&list), KTCAM_OK);
        m_path = list.devices[0].path;
        auto backend = std::dynamic_pointer_cast<kt::SimulatedBackend>(kt::DeviceBackend::current());
        ASSERT_TRUE(backend);
        model = backend->deviceModel(m_path);
        ASSERT_TRUE(model);
        ASSERT_EQ(ktcam_open(m_path.c_str(), &h), KTCAM_OK);
        model->clearLogs();
        LogLines::instance().clear();
    }
    // Reopens after the model's interfaces or contents changed.
    void reopen()
    {
        ktcam_close(h);
        h = nullptr;
        LogLines::instance().clear();
        ASSERT_EQ(ktcam_open(m_path.c_str(), &h), KTCAM_OK);
        model->clearLogs();
    }
    void TearDown() override
    {
        if (h)
            ktcam_close(h);
        if (model) {
            model->clearFaults();
            model->setInterfaces(true, true, true);
        }
    }
    Bytes lastWrite(int selector)
    {
        const auto writes = model->writesTo(selector);
        return writes.empty() ? Bytes() : writes.back();
    }
    static bool has(const std::string &line) { return LogLines::instance().has(line); }

    CameraHandle *h = nullptr;
    std::shared_ptr<kt::SimulatedDeviceModel> model;
    std::string m_path;
};

// A 60-byte block with the head given and zeros after it.
inline Bytes block60(std::initializer_list<uint8_t> head)
{
    Bytes b(head);
    b.resize(60, 0);
    return b;
}

} // namespace ktest
