// The simulated camera declaration's extension-unit answers: firmware
// version, model suffix, support list and raw selector values reach the
// C interface; malformed values refuse the whole declaration.
#include <cstring>
#include <string>

#include "SimulatedCameraFile.h"
#include "SimulatedCameraSupport.h"

using namespace ktest;

namespace {

// Every declaration below shares this one valid capability, so the tests differ in the camera's
// name and the extra JSON passed as the last argument to camera().
const std::string kMjpeg = R"({"format": "mjpeg", "width": 640, "height": 480, "fps": [30]})";

TEST(KtcamSimulatedDeclaration, ExtensionUnitAnswersReachTheInterface)
{
    // The answers sit beside the capability in the same camera object; modelSuffix and the support
    // bytes are declared at top level, raw selector values under extensionUnit.
    useSimulatedCameras("declared_xu",
                        cameras(camera("Y471 Camera", "3e51", "1471", kMjpeg,
                                       R"("firmwareVersion": 161, "modelSuffix": "m", "support": [7, 0, 129],
                                          "extensionUnit": {"plain": {"13": 1},
                                                            "words": [{"type": 10, "sub": 0, "value": 3}],
                                                            "blocks": {"4": [1]}})")));
    CameraHandle *h = openFirst();
    ASSERT_NE(h, nullptr);
    int version = 0;
    ASSERT_EQ(ktcam_get_version(h, &version), KTCAM_OK);
    EXPECT_EQ(version, 161);
    char suffix[4] = {};
    ASSERT_EQ(ktcam_get_model_suffix(h, suffix), KTCAM_OK);
    EXPECT_EQ(suffix[0], 'm');
    int count = 0;
    unsigned char bytes[64] = {};
    ASSERT_EQ(ktcam_get_support(h, &count, bytes), KTCAM_OK);
    // The declared list has a 0 in the middle, so a count of 3 shows that a zero byte is data and
    // does not end the list.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(bytes[0], 7);
    // 129 is above 127, so this holds only because the buffer is unsigned char; a signed one would
    // read back -127.
    EXPECT_EQ(bytes[2], 129);
    int flicker = 0;
    ASSERT_EQ(ktcam_get_power_line_frequency(h, &flicker), KTCAM_OK);
    EXPECT_EQ(flicker, 1);
    int performance = 0;
    ASSERT_EQ(ktcam_get_high_performance_mode(h, &performance), KTCAM_OK);
    EXPECT_EQ(performance, 1);
    ktcam_close(h);
}

TEST(KtcamSimulatedDeclaration, UndeclaredAnswersStayTheCameraDefaults)
{
    useSimulatedCameras("plain_xu", cameras(camera("Plain", "3e51", "1471", kMjpeg)));
    CameraHandle *h = openFirst();
    ASSERT_NE(h, nullptr);
    char suffix[4] = {};
    ASSERT_EQ(ktcam_get_model_suffix(h, suffix), KTCAM_OK);
    // With no modelSuffix declared the call still succeeds and answers 'C', so callers get a
    // letter, not an error.
    EXPECT_EQ(suffix[0], 'C');
    ktcam_close(h);
}

TEST(KtcamSimulatedDeclaration, MalformedAnswersRefuseTheDeclaration)
{
    // Each entry carries a single fault. 256 and -1 fall just outside the byte range 0 to 255, the
    // suffix has two letters, "x" is no selector number, and the version is a string. The type 14,
    // sub 2 word is refused although its fields are numbers, as in the accepted word above.
    const char *bad[] = {
        R"("support": [256])",
        R"("support": [-1])",
        R"("modelSuffix": "mm")",
        R"("extensionUnit": {"plain": {"x": 1}})",
        R"("extensionUnit": {"words": [{"type": 14, "sub": 2, "value": 1}]})",
        R"("firmwareVersion": "161")",
    };
    for (const char *extra : bad) {
        // Created anew on each pass, so a message left by an earlier entry cannot satisfy the
        // check below.
        std::string error;
        const auto list = kt::SimulatedCameraFile::parse(cameras(camera("Bad", "3e51", "1471", kMjpeg, extra)), &error);
        EXPECT_TRUE(list.empty()) << extra;
        EXPECT_FALSE(error.empty()) << extra;
    }
}

} // namespace
