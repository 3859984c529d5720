// Firmware upload to the simulated camera of product id 0x1276: the CRC, the
// messages and packets on the wire, progress reports, and every way out
// (refusals before the transfer, camera-reported failure, lost
// communication and a camera that never finishes).
#include <cstdio>
#include <fstream>

#include "ControlTestSupport.h"
#include "FirmwareUpgrade.h"

namespace {

using ktest::Bytes;
using Op = kt::SimulatedDeviceModel::Op;

// Values stay in call order, so a test can check the last report, the one before it, or that there
// was none.
struct Progress
{
    std::vector<int> values;
};

// ktcam_upgrade hands its fourth argument back as user, so that argument must point to a Progress
// whenever this callback is passed.
void onProgress(int progress, void *user)
{
    static_cast<Progress *>(user)->values.push_back(progress);
}

class KtcamUpgrade : public ktest::SimulatedCameraTest
{
protected:
    void SetUp() override
    {
        kt::FirmwareUpgrade::setTiming({std::chrono::milliseconds(1), std::chrono::milliseconds(200)});
        openCamera("1276");
    }
    void TearDown() override
    {
        // The timing is static and outlives the fixture. Without this reset, later tests in the
        // same process would keep the 200 ms limit.
        kt::FirmwareUpgrade::setTiming({});
        SimulatedCameraTest::TearDown();
    }
    // Byte i is i * 7 + 3 modulo 256: 3, 10, 17 and so on, repeating every 256 bytes. 507 is no
    // multiple of 256, so neighbouring packets differ and a repeated or swapped one shows up. The
    // stream is flushed and closed on return, before the caller uses the path.
    std::string firmware(size_t size)
    {
        const std::string path = testing::TempDir() + "ktcam_fw_" + std::to_string(size) + ".bin";
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < size; ++i)
            out.put(static_cast<char>(i * 7 + 3));
        return path;
    }
    // The size filter drops the 5-byte checksum and length messages, which go to the same selector
    // 1.
    std::vector<Bytes> packets()
    {
        std::vector<Bytes> out;
        for (const Bytes &w : model->writesTo(1))
            if (w.size() == 512)
                out.push_back(w);
        return out;
    }
    Progress progress;
};

TEST(KtcamUpgradeCrc, CameraChecksum)
{
    const std::string abc = "abc";
    // This is the CRC-32 polynomial started from zero with no final inversion; the common CRC-32
    // of "abc" is 0x352441C2.
    EXPECT_EQ(kt::FirmwareUpgrade::crc32(reinterpret_cast<const uint8_t *>(abc.data()), 3), 0xCA6598D0u);
    EXPECT_EQ(kt::FirmwareUpgrade::crc32(nullptr, 0), 0u);
}

TEST_F(KtcamUpgrade, SendsAnnouncementsAndPacketsThenReportsSuccess)
{
    const std::string path = firmware(1015);
    ASSERT_EQ(ktcam_upgrade(h, path.c_str(), onProgress, &progress), KTCAM_OK);
    EXPECT_EQ(lastWrite(5), (Bytes{0x01, 0x06}));
    const auto writes = model->writesTo(1);
    ASSERT_GE(writes.size(), 2u);
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint32_t crc = kt::FirmwareUpgrade::crc32(file.data(), file.size());
    // The checksum follows its tag byte with the lowest byte first, and it must arrive before the
    // length message.
    EXPECT_EQ(writes[0], (Bytes{0x03, uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)}));
    // 1015 is 0x03F7, sent lowest byte first after the tag 0x01.
    EXPECT_EQ(writes[1], (Bytes{0x01, 0xF7, 0x03, 0x00, 0x00}));

    const auto p = packets();
    // Each packet is 1 tag byte, a 4-byte number and 507 bytes of payload, 512 in all.
    ASSERT_EQ(p.size(), 3u) << "1015 bytes: 507 + 507 + 1";
    for (uint8_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i][0], 0x02);
        // Packet numbers start at 1, not 0, and are also lowest byte first.
        EXPECT_EQ(Bytes(p[i].begin() + 1, p[i].begin() + 5), (Bytes{uint8_t(i + 1), 0, 0, 0}));
    }
    EXPECT_EQ(p[2][5], file[1014]);
    EXPECT_EQ(Bytes(p[2].begin() + 6, p[2].end()), Bytes(506, 0)) << "zero padding";
    EXPECT_EQ(model->receivedFirmware(), file);
    ASSERT_FALSE(progress.values.empty());
    EXPECT_EQ(progress.values.back(), 100);
    EXPECT_TRUE(has("XU update successful!"));
}

TEST_F(KtcamUpgrade, PacketCountsAndTransferProgress)
{
    struct Case { size_t size; size_t packets; };
    // An empty file sends no packet but still ends at 100. 1014 is exactly 2 * 507, so no empty
    // third packet may follow, and 253500 is 500 * 507.
    for (Case c : {Case{0, 0}, Case{1014, 2}, Case{253500, 500}}) {
        model->clearLogs();
        progress.values.clear();
        ASSERT_EQ(ktcam_upgrade(h, firmware(c.size).c_str(), onProgress, &progress), KTCAM_OK) << c.size;
        EXPECT_EQ(packets().size(), c.packets) << c.size;
        EXPECT_EQ(model->announcedLength(), c.size);
        EXPECT_EQ(progress.values.back(), 100) << c.size;
    }
    EXPECT_TRUE(has("XU transfer progress : 100")) << "one report after packet 500";
}

TEST_F(KtcamUpgrade, FailuresBeforeTheEndOfTransferReturnFailureWithoutCallback)
{
    const std::string path = firmware(2000);
    struct Case { const char *line; kt::SimulatedDeviceModel::Fault fault; int readyState; };
    // A fault's fourth number is how many matching transfers pass first: 0 hits the checksum
    // message, 1 the length message, 2 the third of the four packets that 2000 bytes need. The
    // last entry's fault names selector 99, so there the ready state 0 causes the refusal.
    const Case cases[] = {
        {"XU 5 set failed!", {Op::Set, 5, 2}, 1},
        {"XU 1 set start failed!", {Op::Set, 1, 5, 0, 1}, 1},
        {"XU 1 set fileLen failed!", {Op::Set, 1, 5, 1, 1}, 1},
        {"XU get upgrade status failed!", {Op::Get, 1, 512, 0, 1}, 1},
        {"XU trans data failed!", {Op::Set, 1, 512, 2, 1}, 1},
        {"Device not in update mode", {Op::Get, 99}, 0},
    };
    for (const Case &c : cases) {
        model->clearFaults();
        model->addFault(c.fault);
        model->setUpgradeScript({c.readyState, 2, 2, 0});
        progress.values.clear();
        EXPECT_EQ(ktcam_upgrade(h, path.c_str(), onProgress, &progress), KTCAM_FAILED) << c.line;
        EXPECT_TRUE(has(c.line)) << c.line;
        EXPECT_TRUE(progress.values.empty()) << c.line;
    }
    EXPECT_EQ(ktcam_upgrade(h, "/nonexistent/fw.bin", onProgress, &progress), KTCAM_FAILED);
    EXPECT_TRUE(has("Open file failed!"));
    EXPECT_EQ(ktcam_upgrade(h, nullptr, onProgress, &progress), KTCAM_FAILED);
}

TEST_F(KtcamUpgrade, OutcomesAfterTheTransferGoThroughTheCallback)
{
    const std::string path = firmware(600);
    model->setUpgradeScript({1, 1, 3, 7});
    // The return value covers the transfer alone. The camera's later failure, code 7 here, reaches
    // the caller as a final -1.
    ASSERT_EQ(ktcam_upgrade(h, path.c_str(), onProgress, &progress), KTCAM_OK);
    EXPECT_TRUE(has("XU update failed! return : 7"));
    ASSERT_GE(progress.values.size(), 2u);
    EXPECT_EQ(progress.values.back(), -1);
    EXPECT_EQ(progress.values[progress.values.size() - 2], 10) << "the progress byte of the failure reply";

    progress.values.clear();
    model->setUpgradeScript({1, 2, 2, 0});
    model->addFault({Op::Get, 1, 512, 1, 1}); // the first poll, after the ready check
    ASSERT_EQ(ktcam_upgrade(h, path.c_str(), onProgress, &progress), KTCAM_OK);
    EXPECT_TRUE(has("XU update failed! communication error"));
    // 600 bytes make two packets, too few for a transfer report, so -1 stands alone.
    EXPECT_EQ(progress.values, std::vector<int>({-1}));

    // A camera that keeps writing: polling gives up after the time limit.
    progress.values.clear();
    model->clearFaults();
    model->setUpgradeScript({1, -1, 2, 0});
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(ktcam_upgrade(h, path.c_str(), onProgress, &progress), KTCAM_OK);
    // Five seconds is far above the 200 ms limit, so a slow machine passes while endless polling
    // is still caught.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(has("XU update failed! no final state after 200 ms"));
    EXPECT_EQ(progress.values.back(), -1);

    // Without a callback the upgrade still runs.
    model->setUpgradeScript({});
    EXPECT_EQ(ktcam_upgrade(h, path.c_str(), nullptr, nullptr), KTCAM_OK);
}

TEST_F(KtcamUpgrade, OtherProductsAreRefusedWithoutTransfer)
{
    // SetUp has already opened product 1276, so it is closed by hand first. The framework calls
    // TearDown again for the second camera.
    TearDown();
    openCamera("1448");
    EXPECT_EQ(ktcam_upgrade(h, firmware(10).c_str(), onProgress, &progress), KTCAM_FAILED);
    EXPECT_TRUE(model->transfers().empty());
}

} // namespace
