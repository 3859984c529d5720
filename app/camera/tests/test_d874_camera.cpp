// The D874 USB camera on a simulated camera: the class the factory builds
// for its product id, its model data and default row (read back with the
// sqlite3 program), its camera information, its own slots as written to
// the camera library, and the frames it hides after a mirror or flip change,
// on a clock the test drives.
#include <QtTest>

#include "ModelTestSupport.h"
#include "camera/CameraMetaTypes.h"
#include "camera/models/D874Camera.h"

using namespace modeltest;

namespace {

// Real-time limit in milliseconds for the polling loops. They measure with QElapsedTimer, so the
// clock a test installs with setFrameClock neither shortens nor stretches it.
constexpr int kWaitMs = 30000;

// A simulated D874 that streams small YUY2 frames, at firmware version.
QString declareStreamingCamera(int firmware)
{
    // Raised before use, so successive declarations name ports 9-1, 9-2 and so on, and no two
    // declared cameras share a port.
    static int port = 0;
    ++port;
    const QString json = QStringLiteral(R"({"cameras": [{"name": "D874", "vid": "04b4", "pid": "00f9",
        "port": "9-%1", "firmwareVersion": %2,
        "capabilities": [{"format": "yuy2", "width": 320, "height": 240, "fps": [30]}]}]})")
                             .arg(port)
                             .arg(firmware);
    // Truncating replaces the earlier declaration, so the file lists one camera, which the count
    // check after the enumeration needs.
    QFile file(QDir(dataFolder()).filePath(QStringLiteral("simulated-cameras.json")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(json.toUtf8()) < 0)
        return QString();
    // Closing flushes the buffered text, so the enumeration that follows can read the complete
    // declaration.
    file.close();
    DeviceList list{};
    if (ktcam_enum_devices(&list) != KTCAM_OK || list.count != 1)
        return QString();
    return QString::fromUtf8(list.devices[0].path);
}

// Polls until a frame comes or 30 seconds pass, and returns an empty frame on timeout, so callers
// check isEmpty. Each poll is a readFrame call and uses up a hidden read while frames are
// suppressed, so loops that count hidden reads call readFrame directly.
VideoFrame nextFrame(BaseCamera &camera)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < kWaitMs) {
        const VideoFrame f = camera.readFrame();
        if (!f.isEmpty())
            return f;
        QThread::msleep(2);
    }
    return VideoFrame();
}

} // namespace

class TestD874Camera : public QObject
{
    Q_OBJECT

private slots:
    // A failure here or in init makes Qt Test skip the tests that depend on it, so they can assume
    // a running simulation and an empty settings history.
    void initTestCase() { QVERIFY(startUsbModelTests()); }
    void init() { QVERIFY(freshDatabase()); }
    void cleanupTestCase() { stopModelTests(false, true); }

    void modelData();
    void fillReportsTheModel();
    void exposureModeWrites();
    void gammaAndWhiteBalance();
    void flipHidesFiftyReads();
    void secondFlipRestartsTheCount();
    void timeLimitEndsTheSuppression();
    void waitingSnapGetsAFrameOfAfterTheChange();

private:
    // The camera streaming, its state filled, the trace cleared.
    QSharedPointer<D874Camera> streaming(int firmware = 102)
    {
        // The order matters: the camera is declared before it is created, connected before its
        // stream opens, and filled before a test relies on the cached exposure mode. A failed
        // connect or open gives a null pointer, which callers check first.
        const QString path = declareStreamingCamera(firmware);
        QSharedPointer<BaseCamera> camera = createCamera(path, 0);
        CameraOpenParams p;
        p.usb.uniqueName = path;
        p.usb.format = StreamFormatYuy2;
        p.usb.resolution = CameraResolution(320, 240);
        p.usb.fps = 30;
        int error = 0;
        if (!camera->connectCamera(p) || !camera->openStream(p, error))
            return {};
        CameraInfo info;
        camera->fillCameraInfo(info);
        // Drops the calls made by connecting, opening and filling, so a later takeTrace shows what
        // the test's own slots sent.
        takeTrace(QString());
        return camera.objectCast<D874Camera>();
    }
};

void TestD874Camera::modelData()
{
    // The identifier text alone selects the class. Nothing is declared or connected here, so the
    // values below come from the model and not from a camera.
    const QSharedPointer<BaseCamera> camera = createCamera(QStringLiteral("usb#vid_04b4&pid_00f9&mi_00"), 0);
    QVERIFY(qobject_cast<D874Camera *>(camera.data()));
    QCOMPARE(camera->modelKey(), QStringLiteral("d874"));
    QCOMPARE(camera->versionGates().range, 0);
    QCOMPARE(camera->versionGates().upgrade, BaseCamera::kNoVersionGate);
    const CaptureCapabilityMap table = camera->modelCapabilities();
    QCOMPARE(int(table.size()), 1);
    QStringList records;
    for (const CaptureCapability &c : table.at(StreamFormatYuy2))
        records << QStringLiteral("%1@%2 %3").arg(c.resolution.text).arg(c.curFps).arg(c.curBitrate);
    // Each record is resolution, frame rate and bitrate. Comparing whole lists also fixes the
    // order of the table.
    QCOMPARE(records, (QStringList{"1536x1024@90 86000", "1920x1080@90 86000", "3072x2048@30 86000"}));
    const CameraInfo d = camera->modelDefaults();
    QCOMPARE(d.captureCapability.format, int(StreamFormatYuy2));
    QCOMPARE(d.captureCapability.resolution, CameraResolution(3072, 2048));
    QCOMPARE(d.snapResolution, CameraResolution(3072, 2048));
    QVERIFY(!d.focus.value.supported);
    QCOMPARE(d.exposure.brightness.defaultValue, 50);
    QCOMPARE(d.exposure.time.defaultValue, -5);
    QCOMPARE(d.sharpness.defaultValue, 128);
    QCOMPARE(d.gamma.defaultValue, 31);
    QVERIFY(d.flipMirrorSupported && d.powerlineFrequencySupported);
}

void TestD874Camera::fillReportsTheModel()
{
    // 65638 is 0x10066: only the low 16 bits, 102, count.
    const QSharedPointer<BaseCamera> camera = openPath(declareStreamingCamera(65638));
    QVERIFY(camera);
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    const QString key = SettingDB::cameraKey(camera->getUniqueName());
    // The row holds the model's default 3072x2048 although this camera offers 320x240; the filled
    // information is checked for the smaller size further down.
    QCOMPARE(newestRowBySqlite3(),
             key + QStringLiteral(",0,2,1,0,50,-5,0,0,1,1,1,50,128,50,128,0,0,1,0,31,0,0,3072x2048,10,2,3072x2048"));
    // The model's own number, not the USB product id 00f9 the camera was declared with.
    QCOMPARE(info.pid, 0xD874);
    QCOMPARE(info.firmwareVersion, 102);
    // The first part spells the firmware number digit by digit: 102 becomes 1.0.2.
    QCOMPARE(info.versionText, QStringLiteral("1.0.2 5.6.1"));
    QVERIFY(!info.focus.value.supported && !info.focus.manualSupported && !info.focus.onceSupported);
    QVERIFY(!info.liveFusionSupported && !info.liveStitchingSupported);
    QVERIFY(info.whiteBalance.supported && info.whiteBalance.settingsHidden);
    QVERIFY(info.gamma.supported && info.powerlineFrequencySupported);
    QCOMPARE(QStringLiteral("%1..%2 %3").arg(info.exposure.time.min).arg(info.exposure.time.max).arg(
                 info.exposure.time.defaultValue),
             QStringLiteral("-10..0 -5"));
    // The stored bitrate 2 of a YUY2 row reads back as 10000.
    CameraInfo stored;
    QVERIFY(camera->getCameraInfoFromDb(stored));
    QCOMPARE(stored.captureCapability.curBitrate, 10000);
    // This camera offers 320x240 only: the stream keeps what it offers.
    QCOMPARE(info.captureCapability.resolution, CameraResolution(320, 240));
    // The cached state is unknown, so the panel's first settings go out.
    const CameraInfo state = camera->getCameraInfo();
    // A first gamma value differs from -1 and is therefore sent. The exposure mode is already
    // known, which is why exposureModeWrites expects no call for Auto.
    QCOMPARE(state.gamma.value, -1);
    QCOMPARE(state.exposure.mode, int(ExposureModeAuto));
}

void TestD874Camera::exposureModeWrites()
{
    const QSharedPointer<D874Camera> camera = streaming();
    QVERIFY(camera);
    // Automatic is cached after the fill: nothing goes out for it.
    camera->onSetExpMode(ExposureModeAuto, true);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_exposure")).isEmpty());
    camera->onSetExpMode(ExposureModeManual, true);
    const QStringList manual = takeTrace(QStringLiteral("ktcam_set_exposure"));
    // Checked before the entries are indexed. The order counts too: the mode goes out first, then
    // gain and time.
    QCOMPARE(manual.size(), 3);
    QVERIFY(manual[0].startsWith(QLatin1String("ktcam_set_exposure_mode_win, mode=0")));
    QVERIFY(manual[1].startsWith(QLatin1String("ktcam_set_exposure_gain_win")));
    QVERIFY(manual[2].startsWith(QLatin1String("ktcam_set_exposure_time_win")));
    // Manual is cached by now, so repeating it sends nothing. This also shows that takeTrace
    // removed the three calls it returned.
    camera->onSetExpMode(ExposureModeManual, true);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_exposure")).isEmpty());
    camera->onSetExpMode(ExposureModeAuto, false);
    const QStringList automatic = takeTrace(QStringLiteral("ktcam_set_exposure"));
    // Going back to automatic sends the mode and the compensation, but neither gain nor time.
    QCOMPARE(automatic.size(), 2);
    QVERIFY(automatic[0].startsWith(QLatin1String("ktcam_set_exposure_mode_win, mode=1")));
    QVERIFY(automatic[1].startsWith(QLatin1String("ktcam_set_exposure_compensation_win")));
    QCOMPARE(camera->getCameraInfo().exposure.mode, int(ExposureModeAuto));
}

void TestD874Camera::gammaAndWhiteBalance()
{
    const QSharedPointer<D874Camera> camera = streaming();
    QVERIFY(camera);
    camera->onSetGammaValue(20);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_gamma_win")), QStringList{"ktcam_set_gamma_win, value=20"});
    // The first 20 was cached when it was sent, so the second finds no difference.
    camera->onSetGammaValue(20);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_gamma_win")).isEmpty());

    // Both white balance slots just signal a mode, Auto for the first and Manual for the second.
    // No white balance call is traced, and the cached mode stays what it was before.
    QSignalSpy modes(camera.data(), &BaseCamera::sendWbMode);
    const CameraInfo before = camera->getCameraInfo();
    camera->onSetWhiteBalanceOnce();
    camera->onResetWB();
    QCOMPARE(modes.count(), 2);
    QCOMPARE(modes.at(0).at(0).value<WbMode>(), WbModeAuto);
    QCOMPARE(modes.at(1).at(0).value<WbMode>(), WbModeManual);
    QVERIFY(takeTrace(QStringLiteral("white_balance")).isEmpty());
    QCOMPARE(camera->getCameraInfo().whiteBalance.mode, before.whiteBalance.mode);
}

void TestD874Camera::flipHidesFiftyReads()
{
    const QSharedPointer<D874Camera> camera = streaming();
    QVERIFY(camera);
    // The clock stands still at 0, so the time limit cannot end the suppression and the count of
    // reads alone decides.
    qint64 now = 0;
    camera->setFrameClock([&now] { return now; });
    // Shows that the stream delivers before the flip, so the empty reads below are due to the
    // suppression.
    QVERIFY(!nextFrame(*camera).isEmpty());
    camera->onSetFlipStatus(true);
    QCOMPARE(takeTrace(QStringLiteral("ktcam_set_flip_win")), QStringList{"ktcam_set_flip_win, enable=1"});
    for (int i = 0; i < 50; ++i)
        QVERIFY2(camera->readFrame().isEmpty(), qPrintable(QString::number(i)));
    // The fiftieth empty read ends the suppression itself; no further read is needed to clear the
    // state.
    QVERIFY(!camera->isSuppressingFrames());
    QVERIFY(!nextFrame(*camera).isEmpty());
    // The same value again still hides frames, and sends nothing.
    camera->onSetFlipStatus(true);
    QVERIFY(takeTrace(QStringLiteral("ktcam_set_flip_win")).isEmpty());
    QVERIFY(camera->isSuppressingFrames());
}

void TestD874Camera::secondFlipRestartsTheCount()
{
    const QSharedPointer<D874Camera> camera = streaming();
    QVERIFY(camera);
    qint64 now = 0;
    camera->setFrameClock([&now] { return now; });
    camera->onSetMirrorStatus(true);
    int empty = 0;
    for (int i = 0; i < 20; ++i)
        empty += camera->readFrame().isEmpty() ? 1 : 0;
    camera->onSetFlipStatus(true);
    // The bound of 200 ends the loop if the suppression never does; the comparison below then
    // fails instead of the test hanging.
    while (camera->isSuppressingFrames() && empty < 200)
        empty += camera->readFrame().isEmpty() ? 1 : 0;
    // 20 reads after the mirror change plus a full 50 after the flip. Carrying on with the first
    // count would give 50, and adding both counts would give 100.
    QCOMPARE(empty, 70);
}

void TestD874Camera::timeLimitEndsTheSuppression()
{
    const QSharedPointer<D874Camera> camera = streaming();
    QVERIFY(camera);
    // Starting at 1000 rather than 0 shows that the limit runs from the change: measured from
    // zero, it would already be over at the check one millisecond before the limit.
    qint64 now = 1000;
    camera->setFrameClock([&now] { return now; });
    QVERIFY(!nextFrame(*camera).isEmpty());
    camera->onSetMirrorStatus(true);
    // Ten reads, and one more below, stay far under 50, so only the clock can end the suppression
    // in this test.
    for (int i = 0; i < 10; ++i)
        QVERIFY(camera->readFrame().isEmpty());
    now += D874Camera::kSuppressMaxMs - 1;
    QVERIFY(camera->readFrame().isEmpty());
    // The elapsed time now equals kSuppressMaxMs exactly, and that is enough to end the
    // suppression.
    now += 1;
    // A slowly reading capture thread (a recording) waits no longer: the
    // camera's frames come through at once.
    QVERIFY(!nextFrame(*camera).isEmpty());
    QVERIFY(!camera->isSuppressingFrames());
}

void TestD874Camera::waitingSnapGetsAFrameOfAfterTheChange()
{
    const QSharedPointer<D874Camera> camera = streaming();
    QVERIFY(camera);
    qint64 now = 0;
    camera->setFrameClock([&now] { return now; });
    const VideoFrame before = nextFrame(*camera);
    QVERIFY(!before.isEmpty());
    QSignalSpy photos(camera.data(), &BaseCamera::sendVideoFrameForTakingPhoto);
    camera->onSetFlipStatus(true);
    // The request arrives while frames are hidden, so it has to stay pending through the 50 empty
    // reads that follow.
    camera->onGetVideoFrameForTakingPhoto(CameraResolution(0, 0));
    for (int i = 0; i < 50; ++i)
        camera->readFrame();
    // No frame of before the change answers the snap; the next camera frame
    // does.
    QCOMPARE(photos.count(), 0);
    QElapsedTimer t;
    t.start();
    // No event loop runs here. The loop keeps reading frames until the spy has recorded the answer
    // or the limit passes.
    while (photos.isEmpty() && t.elapsed() < kWaitMs) {
        camera->readFrame();
        QThread::msleep(2);
    }
    QCOMPARE(photos.count(), 1);
    const VideoFrame snap = photos.first().first().value<VideoFrame>();
    QVERIFY(!snap.isEmpty());
    // The timestamp tells the two frames apart: the snap must not be the frame read before the
    // flip.
    QVERIFY(snap.timestampUs() != before.timestampUs());
}

QTEST_GUILESS_MAIN(TestD874Camera)
#include "test_d874_camera.moc"
