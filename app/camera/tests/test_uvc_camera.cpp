// Drives UvcCamera on a thread of its own against ktcam's simulated cameras,
// as the program does: control slots through queued calls answered by the
// send signals, stream operations called directly from the test thread in
// the capture thread's place. Frames are checked pixel by pixel against the
// simulated camera's known test pattern.
#include <QtTest>

#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <dlfcn.h>

#include <atomic>
#include <memory>

#include "camera/CameraMetaTypes.h"
#include "camera/UvcCamera.h"
#include "ktcam.h"
#include "frame/I420BufferInterface.h"
#include "frame/LibraryI420Buffer.h"
#include "testsupport/CameraThreadRig.h"
#include "testsupport/SimulatedCameras.h"

namespace {

// Test pattern of the simulated camera (frame counter c): luma at (x, y) is
// 32 + ((x + y + 4c) & 127), except a bar of 200 and, in the top two cell
// rows, 24 black (16) / white (235) cells carrying c, most significant first.
constexpr int kCounterBits = 24;
// Edge of one counter cell in pixels: half the picture width shared among the 24 cells, rounded
// down to a multiple of 8, with 4 as the floor. Width 640 gives 13, hence 8; width 1920 gives 40;
// width 320 gives 6, which rounds to 0 and becomes 4.
int patternCell(int width)
{
    // The mask clears the low three bits, so for small pictures it can yield 0; without max() the
    // divisions and steps based on the cell size would break.
    return std::max((width / 2 / kCounterBits) & ~7, 4);
}

// Atomic because the library's log callback increments them on whichever thread is logging while
// the test thread reads them. They are not reset between tests, so a test takes a snapshot first
// and compares differences.
std::atomic<int> g_exposureRegionWrites{0};
std::atomic<int> g_whiteBalanceRegionWrites{0};

// Log callback installed in initTestCase. It recognises a region write by the library function's
// name in the trace text, so the counts hold only while the log level lets those lines through.
void countLibraryLine(int, const char *text)
{
    // Copied into a QByteArray for contains(); a line without either name leaves both counters as
    // they are.
    const QByteArray line(text);
    if (line.contains("ktcam_set_auto_exposure_region_win"))
        ++g_exposureRegionWrites;
    if (line.contains("ktcam_set_auto_whitebalance_region_win"))
        ++g_whiteBalanceRegionWrites;
}

// Every ktcam_close of the program passes through here (the executable's
// definition comes first in symbol lookup) and is counted per handle before
// the library's own runs.
QMutex g_closeMutex;
// Close count by handle address, guarded by g_closeMutex. The pointer serves purely as a key, and
// since addresses can be handed out again, a test that relies on the counts has to clear the table
// first.
QHash<const CameraHandle *, int> g_closes;

// Uses value() rather than operator[], so a handle that was never closed reads as 0 without
// gaining an entry.
int closesOf(const CameraHandle *handle)
{
    QMutexLocker lock(&g_closeMutex);
    return g_closes.value(handle);
}

// Exposes the handle the camera holds.
class HandleCamera : public UvcCamera
{
public:
    // Lets a test remember the address before the camera gives the handle up. handleIsReleasedOnce
    // expects null from it once disconnectCamera has returned.
    CameraHandle *handle() const { return m_handle; }
};

// A USB model whose system or link check fails.
class CheckedCamera : public UvcCamera
{
public:
    // Both answers are fixed at construction, before the camera moves to its thread, so the
    // overrides can be called from another thread without locking.
    CheckedCamera(bool systemOk, bool linkOk)
        : m_systemOk(systemOk)
        , m_linkOk(linkOk)
    {
    }
    // The two overrides replace the real checks, so openStreamReasons can provoke the two distinct
    // close reasons without depending on the machine it runs on.
    bool isSystemSupported() override { return m_systemOk; }
    bool checkUsbConnection() override { return m_linkOk; }

private:
    bool m_systemOk;
    bool m_linkOk;
};

// The camera on its own thread; destroyed on that thread.
struct Rig : CameraOnThread<UvcCamera>
{
    // The rig takes over the camera passed in, which is why callers hand it a fresh object and do
    // not delete it themselves. A subclass such as CheckedCamera or HandleCamera can be passed;
    // without an argument a plain UvcCamera is made.
    explicit Rig(UvcCamera *camera = new UvcCamera)
        : CameraOnThread(camera)
    {
    }
};

// Fills just the USB part of the parameters and leaves the rest at its defaults. The format is the
// plain number of the stream format: the tests pass 0 for MJPEG, 1 for NV12 and 2 for YUY2.
CameraOpenParams usbParams(const QString &path, int format, int width, int height, int fps)
{
    CameraOpenParams p;
    p.usb.uniqueName = path;
    p.usb.format = format;
    p.usb.resolution = CameraResolution(width, height);
    p.usb.fps = fps;
    return p;
}

// Polls readFrame from the calling thread until a picture arrives. An empty frame means nothing
// new yet, so it is retried after 2 ms; after timeoutMs an empty frame is returned, and callers
// have to check for it.
VideoFrame nextFrame(UvcCamera *cam, int timeoutMs = 3000)
{
    QElapsedTimer t;
    t.start();
    // The limit is tested between reads, so a slow readFrame can stretch the wait beyond
    // timeoutMs.
    while (t.elapsed() < timeoutMs) {
        VideoFrame f = cam->readFrame();
        if (!f.isEmpty())
            return f;
        QThread::msleep(2);
    }
    return VideoFrame();
}

// Checks that frame is the rectangle (ox, oy, w, h) of the simulated picture,
// turned clockwise by rotate. The rectangle must start within the counter
// band's rows and at a whole cell, so the counter's low bits can be read.
QString checkPattern(const VideoFrame &frame, int rotate, int fullWidth, int ox, int oy, int w, int h)
{
    if (frame.isEmpty())
        return "empty frame";
    // The local buffer keeps the picture alive while yuv, a bare pointer into it, is used through
    // the rest of the function.
    const auto buffer = frame.videoFrameBuffer();
    const I420BufferInterface *yuv = buffer->GetI420();
    if (!yuv)
        return "not an I420 frame";
    // A quarter turn swaps the sides: a 320x240 rectangle turned by 90 must arrive as 240x320.
    const bool quarter = rotate == 90 || rotate == 270;
    if (frame.width() != (quarter ? h : w) || frame.height() != (quarter ? w : h))
        return QString("size %1x%2").arg(frame.width()).arg(frame.height());
    // Luma of the unrotated rectangle's point (sx, sy).
    const auto luma = [&](int sx, int sy) {
        // (dx, dy) is where the unrotated point ended up in the delivered picture; with rotate 0
        // the two are the same.
        int dx = sx, dy = sy;
        // Clockwise by 90 the top-left corner moves to the top right: with h = 240, point (0, 0)
        // is looked up at (239, 0).
        if (rotate == 90) {
            dx = h - 1 - sy;
            dy = sx;
        } else if (rotate == 180) {
            // A half turn mirrors both axes, so (0, 0) is found in the last column of the last
            // row.
            dx = w - 1 - sx;
            dy = h - 1 - sy;
        } else if (rotate == 270) {
            // Clockwise by 270 the top-left corner moves to the bottom left: with w = 320, point
            // (0, 0) is looked up at (0, 319).
            dx = sy;
            dy = w - 1 - sx;
        }
        // Rows are stepped by the stride, which may exceed the visible width; using the width
        // instead would shear the picture for padded buffers.
        return int(yuv->DataY()[dy * yuv->StrideY() + dx]);
    };
    // The cell size follows from the width of the camera's whole picture, not from the cut-out,
    // because the pattern was drawn before any cropping.
    const int cell = patternCell(fullWidth);
    // Cells left of the rectangle are cut away. With ox = 24 and a cell of 8, reading starts at
    // cell 3, so the three most significant bits stay 0 in counter.
    const int first = ox / cell;
    // Losing high bits does no harm: the pattern uses counter * 4 modulo 128, so the lowest five
    // bits decide the expected luma.
    quint32 counter = 0;
    for (int bit = first; bit < kCounterBits; ++bit) {
        // Samples the middle column of the cell, on the row one cell below the top of the picture,
        // inside the two-row band. For oy = 4 and a cell of 8 that is row 4 of the rectangle; an
        // oy above the cell size would give a negative row.
        const int v = luma((bit - first) * cell + cell / 2, cell - oy);
        // Black is 16 and white 235, so a value well between them means the sample missed the
        // counter cells, for example through a wrong offset or turn. Reporting it here is clearer
        // than a later pixel mismatch.
        if (v > 60 && v < 180)
            return QString("counter cell %1 reads %2").arg(bit).arg(v);
        // Cells run from the most significant bit down, so the value read so far shifts left
        // before the new bit is added.
        counter = (counter << 1) | (v >= 180 ? 1u : 0u);
    }
    int checked = 0;
    // Starts below the counter band, whose pixels do not follow the gradient: with a cell of 8 and
    // oy = 4 that is row 12. Steps of 7 rows and 5 columns keep the check quick while still
    // covering the whole rectangle.
    for (int sy = 2 * cell - oy; sy < h; sy += 7) {
        for (int sx = 0; sx < w; sx += 5) {
            const int v = luma(sx, sy);
            // The gradient spans 32 to 159, so 200 cannot be one of its values and identifies the
            // bar without knowing where it is.
            if (v == 200)
                continue; // the moving bar
            // Offsets are added back because the pattern is defined in whole-picture coordinates.
            // For sx = 0, sy = 12, ox = 24, oy = 4 and counter 10 the sum is 80, so luma 112 is
            // expected. The counter has at most 24 bits, so four times it fits an int.
            const int expected = 32 + ((sx + ox + sy + oy + int(counter) * 4) & 0x7f);
            if (v != expected)
                return QString("pixel (%1,%2) is %3, expected %4").arg(sx).arg(sy).arg(v).arg(expected);
            ++checked;
        }
    }
    // An empty string means success, which callers compare with QString() so that a failure prints
    // its message. The minimum count keeps a picture in which hardly a pixel was compared from
    // passing.
    return checked > 100 ? QString() : QString("too few pixels checked");
}

} // namespace

// C linkage gives this definition the same symbol name as the library's function, which is what
// lets it take that function's place.
extern "C" int ktcam_close(CameraHandle *handle)
{
    using Close = int (*)(CameraHandle *);
    // RTLD_NEXT looks past the executable for the next definition; a plain lookup of the name
    // could find this function again and recurse. The static is initialised once, even when
    // several threads close handles at the same time.
    static const Close libraryClose = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "ktcam_close"));
    {
        // The lock covers just the counting and is released before the library's close runs, so a
        // slow close does not hold up closesOf or another handle's close.
        QMutexLocker lock(&g_closeMutex);
        // operator[] creates the entry with 0 on the first close of an address. Counting before
        // the forwarded call records the attempt whatever the library returns.
        ++g_closes[handle];
    }
    return libraryClose(handle);
}

// Qt Test runs the private slots in the order declared here, with a _data slot supplying the rows
// of the test named like it. Tests of streams build their own Rig, while the control tests share
// m_control, so values and modes set by one of them are what the next one finds on the device.
class UvcCameraTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the tests; if it fails, Qt Test does not run them.
    void initTestCase();
    void cleanupTestCase();

    void openStreamReasons_data();
    void openStreamReasons();
    void closeStream();
    void frameOutlivesCamera_data();
    void frameOutlivesCamera();
    void handleIsReleasedOnce_data();
    void handleIsReleasedOnce();
    void capabilityImport();
    void offeredCapability_data();
    void offeredCapability();
    void streamChanges_data();
    void streamChanges();
    void roiAndRotation_data();
    void roiAndRotation();
    void stillPicture_data();
    void stillPicture();
    void stillPictureBeforeFirstFrame();
    void regionDebounce();
    void regionReadBack();
    void controls_data();
    void controls();
    void modeGuards();
    void monochrome();
    void unsupportedControls_data();
    void unsupportedControls();
    void lackedControlsLogTheirLines_data();
    void lackedControlsLogTheirLines();
    void answerFromAnotherThreadIsToldOnTheCamerasThread();
    void resetsReportDefaults();
    void cameraVanishesMidStream();

private:
    // An unknown name gives an empty path rather than an error.
    QString pathOf(const char *name) const { return m_paths.value(name); }

    // Holds cameras.json and removes it on destruction, so it lives as long as the test object.
    QTemporaryDir m_dir;
    // Camera name from the JSON description to the path used to connect to it.
    QMap<QString, QString> m_paths;
    std::unique_ptr<Rig> m_control; // one connected camera for the control tests
};

void UvcCameraTest::initTestCase()
{
    // Queued calls and signal spies carry camera types inside QVariant, so these have to be
    // registered before the first such call.
    registerCameraMetaTypes();
    QVERIFY(m_dir.isValid());
    // The description is in place before the library starts. Some entries are shaped for
    // particular tests: the MJPEG rates 5, 30, 10 are out of order to show that the import sorts
    // them, and height 484 is not a multiple of 8 to show the cut made for a quarter turn.
    QVERIFY(useSimulatedCameras(m_dir.filePath("cameras.json"), R"({"cameras": [
      {"name": "control", "vid": "3e51", "pid": "2001", "port": "1-1",
       "capabilities": [{"format": "nv12", "width": 320, "height": 240, "fps": [30]}]},
      {"name": "stream", "vid": "3e51", "pid": "2002", "port": "1-2", "unpaced": true,
       "capabilities": [
         {"format": "nv12", "width": 640, "height": 480, "fps": [30, 15]},
         {"format": "yuy2", "width": 640, "height": 484, "fps": [30]},
         {"format": "nv12", "width": 320, "height": 240, "fps": [30]},
         {"format": "mjpeg", "width": 1280, "height": 720, "fps": [5, 30, 10]},
         {"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]},
         {"format": "h264", "width": 1920, "height": 1080, "fps": [25]}]},
      {"name": "broken", "vid": "3e51", "pid": "2003", "port": "1-3",
       "capabilities": [{"format": "nv12", "width": 320, "height": 240, "fps": [30]}],
       "faults": {"failOpen": true}},
      {"name": "vanishing", "vid": "3e51", "pid": "2004", "port": "1-4", "unpaced": true,
       "capabilities": [{"format": "nv12", "width": 320, "height": 240, "fps": [30]}],
       "faults": {"disappearAfterFrames": 5}},
      {"name": "small", "vid": "3e51", "pid": "1471", "port": "1-5",
       "capabilities": [{"format": "yuy2", "width": 640, "height": 480, "fps": [30]}]}
    ]})"));
    QCOMPARE(UvcCamera::initSdk(), 0);
    // Region writes are counted from the library's own trace lines.
    ktcam_log_set_level(0);
    ktcam_log_set_callback(countLibraryLine);

    m_paths = simulatedCameraPaths();
    // One path for each camera in the description, "broken" included: it fails when its stream is
    // opened, not when cameras are listed.
    QCOMPARE(m_paths.size(), 5);

    // Connected but without a stream: the control tests need just the device handle. It is a
    // camera of its own, so the stream tests can connect and disconnect theirs freely.
    m_control = std::make_unique<Rig>();
    QVERIFY(m_control->cam->connectCamera(usbParams(pathOf("control"), 1, 320, 240, 30)));
}

void UvcCameraTest::cleanupTestCase()
{
    // Null when initTestCase stopped before creating it; the cleanup runs in that case too.
    if (m_control)
        m_control->cam->closeStream();
    // The camera has to be gone before the library is shut down below, since it still holds a
    // device handle.
    m_control.reset();
    UvcCamera::destroySdk();
}

void UvcCameraTest::openStreamReasons_data()
{
    QTest::addColumn<QString>("camera");
    QTest::addColumn<bool>("systemOk");
    QTest::addColumn<bool>("linkOk");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("opened");
    // -1 is the value the test starts with, so the successful row expects openStream to leave the
    // reason untouched.
    QTest::addColumn<int>("error");
    QTest::newRow("streams") << "stream" << true << true << 1 << 640 << true << -1;
    QTest::newRow("system not supported") << "stream" << false << true << 1 << 640 << false
                                          << int(CloseSystemNotSupported);
    QTest::newRow("usb link check fails") << "stream" << true << false << 1 << 640 << false
                                          << int(CloseUsbConnectionFailed);
    // The test derives the height from the width, so this row asks for 800x600, a size that
    // "stream" does not list.
    QTest::newRow("size not offered") << "stream" << true << true << 1 << 800 << false << int(CloseOpenFailed);
    QTest::newRow("unknown format") << "stream" << true << true << 7 << 640 << false << int(CloseOpenFailed);
    // Asks for a format and size this camera does offer, so the failure comes from its failOpen
    // fault and not from the parameters.
    QTest::newRow("device fails to stream") << "broken" << true << true << 1 << 320 << false
                                            << int(CloseOpenFailed);
}

void UvcCameraTest::openStreamReasons()
{
    QFETCH(QString, camera);
    QFETCH(bool, systemOk);
    QFETCH(bool, linkOk);
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(bool, opened);
    QFETCH(int, error);

    Rig rig(new CheckedCamera(systemOk, linkOk));
    // The height follows from the 4:3 ratio: 640 gives 480, 800 gives 600 and 320 gives 240.
    const CameraOpenParams p = usbParams(m_paths.value(camera), format, width, width * 3 / 4, 30);
    // Connecting is expected to succeed in each row, the failing ones included; the checks and
    // device faults show up in openStream.
    QVERIFY(rig.cam->connectCamera(p));
    // Created before openStream, because a spy records nothing that was emitted earlier.
    QSignalSpy resolution(rig.cam, &BaseCamera::previewReslutionChanged);
    int reason = -1;
    QCOMPARE(rig.cam->openStream(p, reason), opened);
    QCOMPARE(reason, error);
    QCOMPARE(resolution.count(), opened ? 1 : 0);
    if (opened) {
        QCOMPARE(resolution.first().first().toString(), QString("%1x%2").arg(width).arg(width * 3 / 4));
        QVERIFY(!nextFrame(rig.cam).isEmpty());
    }
    // Closing has to report success after a failed open as well.
    QVERIFY(rig.cam->closeStream());
}

// Takes one camera object through close without open, a failed connect, and two full rounds of
// connect, open, read and close, to show that no step leaves it unusable for the next.
void UvcCameraTest::closeStream()
{
    Rig rig;
    // Closing a camera that never opened is fine.
    QVERIFY(rig.cam->closeStream());
    const CameraOpenParams p = usbParams(pathOf("stream"), 1, 640, 480, 30);
    // A path that names no simulated camera. The failed attempt must not spoil the object, which
    // connects properly on the next line.
    QVERIFY(!rig.cam->connectCamera(usbParams("usb#vid_0000&pid_0000&mi_00#nowhere", 1, 640, 480, 30)));
    QVERIFY(rig.cam->connectCamera(p));
    int error = -1;
    QVERIFY(rig.cam->openStream(p, error));
    QVERIFY(!nextFrame(rig.cam).isEmpty());
    // Closed by the program itself: no frames afterwards, the device is free again.
    QVERIFY(rig.cam->closeStream());
    // A picture left over from the stream must not surface after the close; the read comes back
    // empty instead.
    QVERIFY(rig.cam->readFrame().isEmpty());
    // Connects again without a disconnectCamera in between, so connectCamera has to cope with
    // whatever the first connection left behind.
    QVERIFY(rig.cam->connectCamera(p));
    QVERIFY(rig.cam->openStream(p, error));
    QVERIFY(!nextFrame(rig.cam).isEmpty());
    QVERIFY(rig.cam->closeStream());
}

void UvcCameraTest::frameOutlivesCamera_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("fps");
    // Raw pictures are converted into a block of their own; H.264 pictures
    // are the decoder's own, shared with it while it keeps them as references.
    QTest::newRow("nv12 converted") << int(StreamFormatNv12) << 640 << 480 << 30;
    QTest::newRow("h264 decoder's picture") << int(StreamFormatH264) << 1920 << 1080 << 25;
}

// Keeps frames beyond the life of their camera and of the library session, then compares them byte
// by byte with copies taken while they were fresh. A buffer reused too early would show up as
// changed pixels.
void UvcCameraTest::frameOutlivesCamera()
{
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, fps);
    // Every visible byte of a frame's three planes.
    const auto pixels = [](const VideoFrame &frame) {
        QByteArray out;
        const I420BufferInterface *yuv = frame.videoFrameBuffer()->GetI420();
        // Copies row by row at the visible width, leaving out the padding up to the stride, whose
        // content says nothing about the picture.
        for (int y = 0; y < yuv->height(); ++y)
            out.append(reinterpret_cast<const char *>(yuv->DataY() + y * yuv->StrideY()), yuv->width());
        // The chroma planes have their own height, width and strides, so they are walked
        // separately from luma.
        for (int y = 0; y < yuv->ChromaHeight(); ++y) {
            out.append(reinterpret_cast<const char *>(yuv->DataU() + y * yuv->StrideU()), yuv->ChromaWidth());
            out.append(reinterpret_cast<const char *>(yuv->DataV() + y * yuv->StrideV()), yuv->ChromaWidth());
        }
        return out;
    };
    const CameraOpenParams p = usbParams(pathOf("stream"), format, width, height, fps);
    // Declared outside the block below so that both lists outlive the first camera.
    QList<VideoFrame> kept;
    QList<QByteArray> seen;
    {
        Rig rig;
        QVERIFY(rig.cam->connectCamera(p));
        int error = -1;
        QVERIFY(rig.cam->openStream(p, error));
        for (int i = 0; i < 4; ++i) {
            const VideoFrame frame = nextFrame(rig.cam);
            QVERIFY(!frame.isEmpty());
            // The library's picture is shared, not copied.
            QVERIFY(dynamic_cast<const LibraryI420Buffer *>(frame.videoFrameBuffer().get()));
            QCOMPARE(frame.width(), width);
            // Exact luma values are expected of the raw format alone. The H.264 row relies on the
            // before and after comparison further down.
            if (format == StreamFormatNv12)
                QCOMPARE(checkPattern(frame, 0, width, 0, 0, width, height), QString());
            // The list entry shares the picture with the library, while the bytes stored next to
            // it are an independent copy to compare with later.
            kept.append(frame);
            seen.append(pixels(frame));
        }
        QVERIFY(rig.cam->closeStream());
        QVERIFY(rig.cam->disconnectCamera());
    } // the camera is deleted on its thread here
    // The library shuts down and starts again, and another camera decodes
    // into the library's blocks meanwhile.
    UvcCamera::destroySdk();
    // The restart happens while kept still refers to pictures of the previous session, which is
    // the situation under test.
    QCOMPARE(UvcCamera::initSdk(), 0);
    {
        Rig rig;
        QVERIFY(rig.cam->connectCamera(p));
        int error = -1;
        QVERIFY(rig.cam->openStream(p, error));
        for (int i = 0; i < 10; ++i)
            QVERIFY(!nextFrame(rig.cam).isEmpty());
        // The kept frames are still whole; they give their blocks back to
        // the library when dropped, here on this thread while it streams.
        for (int i = 0; i < kept.size(); ++i)
            QVERIFY2(pixels(kept[i]) == seen[i], qPrintable(QString("frame %1 changed").arg(i)));
        // Checks the picture itself once more, which the comparison with seen alone would not do
        // if both had been wrong.
        if (format == StreamFormatNv12)
            QCOMPARE(checkPattern(kept.first(), 0, width, 0, 0, width, height), QString());
        // Drops the last references to the first camera's pictures, on the test thread and in the
        // middle of another camera's stream.
        kept.clear();
        // A further frame shows that the stream keeps running after the blocks came back.
        QVERIFY(!nextFrame(rig.cam).isEmpty());
        QVERIFY(rig.cam->closeStream());
    }
}

void UvcCameraTest::handleIsReleasedOnce_data()
{
    QTest::addColumn<bool>("streaming");
    // Steps taken before destruction: empty for none, "disconnect" for one disconnect, "disconnect
    // twice" for a second one after it, and "close" for closeStream followed by a disconnect.
    QTest::addColumn<QString>("before");
    QTest::newRow("connected, destroyed") << false << "";
    QTest::newRow("streaming, destroyed") << true << "";
    QTest::newRow("streaming, disconnected, destroyed") << true << "disconnect";
    QTest::newRow("connected, disconnected twice, destroyed") << false << "disconnect twice";
    QTest::newRow("streaming, closed, disconnected, destroyed") << true << "close";
}

// The handle must be closed exactly once whichever way the camera ends: by the destructor if it is
// still held, otherwise by disconnectCamera, with the destructor then leaving it alone.
void UvcCameraTest::handleIsReleasedOnce()
{
    QFETCH(bool, streaming);
    QFETCH(QString, before);
    {
        // Addresses of handles closed by earlier tests may come back.
        QMutexLocker lock(&g_closeMutex);
        g_closes.clear();
    }
    // Kept as a HandleCamera pointer because the test needs handle() as well. The rig owns the
    // object, so the pointer is valid just inside the block below.
    auto *camera = new HandleCamera;
    // Outlives the camera, but is used afterwards only as a key for closesOf and not dereferenced.
    const CameraHandle *handle = nullptr;
    {
        Rig rig(camera);
        const CameraOpenParams p = usbParams(pathOf("stream"), 1, 640, 480, 30);
        QVERIFY(rig.cam->connectCamera(p));
        if (streaming) {
            int error = -1;
            QVERIFY(rig.cam->openStream(p, error));
            QVERIFY(!nextFrame(rig.cam).isEmpty());
        }
        // Read after the stream has opened, so it is the handle in use at the moment teardown
        // begins.
        handle = camera->handle();
        QVERIFY(handle);
        // Neither connecting nor opening the stream may have closed this handle on the way.
        QCOMPARE(closesOf(handle), 0);
        if (before == "close")
            QVERIFY(rig.cam->closeStream());
        if (!before.isEmpty()) {
            QVERIFY(rig.cam->disconnectCamera());
            QCOMPARE(closesOf(handle), 1);
            // The camera has to forget the handle as it closes it; a pointer left behind would be
            // closed again by the destructor.
            QVERIFY(!camera->handle());
        }
        // The second disconnect has nothing to release but still has to report success; the final
        // count shows that it did not close again.
        if (before == "disconnect twice")
            QVERIFY(rig.cam->disconnectCamera());
    } // the rig destroys the camera on its thread
    // Read after the rig is gone, so the destructor's part is included.
    QCOMPARE(closesOf(handle), 1);
}

void UvcCameraTest::capabilityImport()
{
    Rig rig;
    QVERIFY(rig.cam->connectCamera(usbParams(pathOf("stream"), 0, 1920, 1080, 30)));
    // A signal spy records on the thread that emits, here the camera's. That is why spies are read
    // after sync(), which waits until the queued calls have been handled.
    QSignalSpy all(rig.cam, &BaseCamera::sendAllInfo);
    rig.call("onGetAllInfo");
    rig.sync();
    // first() needs at least one recorded signal, so the answer must have arrived by now.
    const CameraInfo info = all.first().first().value<CameraInfo>();

    // 640x480 and 640x484 are below the 1280x720 minimum; YUY2 and NV12 vanish.
    QCOMPARE(int(info.captureCapabilities.size()), 2);
    const auto &mjpeg = info.captureCapabilities.at(StreamFormatMjpeg);
    QCOMPARE(int(mjpeg.size()), 2);
    QCOMPARE(mjpeg[0].resolution, CameraResolution(1280, 720));
    // The description lists these rates as 5, 30, 10; the import sorts them, and the next check
    // expects the top rate as the current one.
    QCOMPARE(mjpeg[0].fpsList, std::vector<int>({5, 10, 30}));
    QCOMPARE(mjpeg[0].curFps, 30);
    QCOMPARE(mjpeg[0].curBitrate, 86000);
    QCOMPARE(mjpeg[1].resolution, CameraResolution(1920, 1080));
    QCOMPARE(info.captureCapabilities.at(StreamFormatH264).front().fpsList, std::vector<int>({25}));
    // The default stream (MJPEG 1920x1080 at 60) becomes the offered one at its top rate.
    QCOMPARE(info.captureCapability.resolution, CameraResolution(1920, 1080));
    QCOMPARE(info.captureCapability.curFps, 30);
    QCOMPARE(info.snapResolution, CameraResolution(1920, 1080));
    // The record does not carry the device's own product id, which is 2002 in the description.
    QCOMPARE(info.pid, 0xFFFF);
    QVERIFY(info.resolutionSelectable && info.formatSelectable && info.fpsSelectable);
    QVERIFY(info.rotateSupported && info.nosepieceSupported);

    // Nothing left after the size filter: the only capability kept is one
    // the device offers (its YUY2 640x480), not the record's MJPEG 1920x1080,
    // so that the stream can open.
    Rig small;
    QVERIFY(small.cam->connectCamera(usbParams(pathOf("small"), 2, 640, 480, 30)));
    QSignalSpy smallInfo(small.cam, &BaseCamera::sendAllInfo);
    // Has to be registered before the call that logs. It also makes the message required: the test
    // fails if the warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, "uvc captureCapabilities is empty!");
    small.call("onGetAllInfo");
    small.sync();
    const CameraInfo only = smallInfo.first().first().value<CameraInfo>();
    QCOMPARE(int(only.captureCapabilities.size()), 1);
    QCOMPARE(only.captureCapabilities.at(StreamFormatYuy2).front().resolution, CameraResolution(640, 480));
    QCOMPARE(only.captureCapability.format, int(StreamFormatYuy2));
    QCOMPARE(only.captureCapability.resolution, CameraResolution(640, 480));
    QCOMPARE(only.captureCapability.curFps, 30);
    QCOMPARE(only.snapResolution, CameraResolution(640, 480));
    // pid 0x1471 is not the camera's: the fill reports 0xFFFF, so no Y-family presets.
    QVERIFY(!only.sceneSupported);
}

namespace {
// The rates are taken by value and moved in, so rows can pass brace lists without a second copy.
CaptureCapability capability(int format, int width, int height, std::vector<int> rates, int current)
{
    CaptureCapability c;
    c.format = format;
    c.resolution = CameraResolution(width, height);
    c.fpsList = std::move(rates);
    c.curFps = current;
    return c;
}
} // namespace

void UvcCameraTest::offeredCapability_data()
{
    QTest::addColumn<CaptureCapability>("wanted");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("fps");
    // The device: MJPEG 640x480 (30, 15) and 800x600 (20), YUY2 320x240 (10).
    QTest::newRow("offered, its rate kept") << capability(0, 640, 480, {15}, 15) << 0 << 640 << 15;
    // 60 is not among the device's rates for this size, so the current rate becomes the highest
    // one it has, 30.
    QTest::newRow("offered, rate not offered") << capability(0, 640, 480, {60}, 60) << 0 << 640 << 30;
    QTest::newRow("size not offered: largest of the format") << capability(0, 1920, 1080, {30}, 30) << 0 << 800 << 20;
    // Format 3 is missing from the device, so the choice falls back to its first format, MJPEG,
    // and there to 800x600, which is larger than 640x480.
    QTest::newRow("format not offered: first format's largest") << capability(3, 1920, 1080, {30}, 30) << 0 << 800
                                                                << 20;
    // YUY2 is offered, so the format is kept even though its one size is far below the size
    // wanted: staying in the format comes before matching the size.
    QTest::newRow("other format offered") << capability(2, 1920, 1080, {30}, 30) << 2 << 320 << 10;
}

// Calls the static function directly on a hand-made capability map, so neither a camera nor a
// thread is involved.
void UvcCameraTest::offeredCapability()
{
    QFETCH(CaptureCapability, wanted);
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, fps);
    CaptureCapabilityMap device;
    device[StreamFormatMjpeg] = {capability(0, 640, 480, {15, 30}, 30), capability(0, 800, 600, {20}, 20)};
    device[StreamFormatYuy2] = {capability(2, 320, 240, {10}, 10)};
    const CaptureCapability kept = UvcCamera::offeredCapability(device, wanted);
    QCOMPARE(kept.format, format);
    QCOMPARE(kept.resolution.width, width);
    QCOMPARE(kept.curFps, fps);
    // A device that offers nothing leaves the wish as it is.
    QCOMPARE(UvcCamera::offeredCapability({}, wanted).resolution, wanted.resolution);
}

void UvcCameraTest::streamChanges_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("fps");
    QTest::addColumn<bool>("resolutionChanged");
    QTest::newRow("same size, other frame rate") << 1 << 640 << 480 << 15 << false;
    QTest::newRow("other size") << 1 << 320 << 240 << 30 << true;
    QTest::newRow("other format and size") << 2 << 640 << 484 << 30 << true;
}

void UvcCameraTest::streamChanges()
{
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, fps);
    QFETCH(bool, resolutionChanged);

    Rig rig;
    // Atomic because the test thread sets the time while the camera's thread reads it through the
    // clock function.
    std::atomic<qint64> now{0};
    // Replaces the clock behind the region periods, so the test decides when one ends and need not
    // sleep.
    rig.cam->setRegionClock([&now] { return now.load(); });
    const CameraOpenParams p = usbParams(pathOf("stream"), 1, 640, 480, 30);
    QVERIFY(rig.cam->connectCamera(p));
    int error = -1;
    QVERIFY(rig.cam->openStream(p, error));
    // A region of interest and exposure region in force before the change.
    CameraInfo info = rig.cam->getCameraInfo();
    info.roiRegion.check = true;
    info.roiRegion.x = 16;
    info.roiRegion.y = 0;
    info.roiRegion.width = 200;
    info.roiRegion.height = 100;
    info.exposure.region.enable = true;
    // Direct call from the test thread; the sync() after it lets the camera's thread finish
    // anything this queued there.
    rig.cam->setCameraInfo(info);
    rig.sync();
    // Shows that the region of interest is really in force before the change; otherwise the checks
    // after it would prove little.
    QCOMPARE(nextFrame(rig.cam).width(), 200);

    QSignalSpy resolution(rig.cam, &BaseCamera::previewReslutionChanged);
    // Snapshot taken before the change, so a region write made during changeStream itself would be
    // counted as well.
    const int writesBefore = g_exposureRegionWrites;
    QVERIFY(rig.cam->changeStream(usbParams(pathOf("stream"), format, width, height, fps), error));
    QCOMPARE(resolution.count(), resolutionChanged ? 1 : 0);
    const CameraInfo after = rig.cam->getCameraInfo();
    QCOMPARE(after.captureCapability.format, format);
    QCOMPARE(after.captureCapability.curFps, fps);
    // The region of interest is given in pixels of the old picture, so it survives a change of
    // rate but is switched off when the size changes.
    QCOMPARE(after.roiRegion.check, !resolutionChanged);
    const VideoFrame frame = nextFrame(rig.cam);
    if (resolutionChanged) {
        QCOMPARE(resolution.first().first().toString(), QString("%1x%2").arg(width).arg(height));
        // The picture has to be the whole frame at the new size, with no trace of the 200x100
        // cut-out.
        QCOMPARE(QString(checkPattern(frame, 0, width, 0, 0, width, height)), QString());
        // The switched-off exposure region becomes the whole new frame on the camera.
        rig.sync();
        // The write waits for its period to end, and the period started at 0 on the test clock, so
        // 300 is the first moment it may go out.
        now = 300; // the region's period is over
        rig.call("pollRegions");
        rig.sync();
        // Exactly one write: the size change leads to a single update of the exposure region.
        QCOMPARE(int(g_exposureRegionWrites), writesBefore + 1);
        const CameraControlRegion r = rig.cam->getCameraInfo().exposure.region;
        QCOMPARE(QRect(r.x, r.y, r.width, r.height), QRect(0, 0, width, height));
    } else {
        // With the size unchanged, the cut-out stays in force across the restart.
        QCOMPARE(frame.width(), 200);
        rig.sync();
        now = 300;
        rig.call("pollRegions");
        rig.sync();
        // Even after a full period nothing was sent, since the exposure region is still right for
        // the same frame size.
        QCOMPARE(int(g_exposureRegionWrites), writesBefore);
    }
    QVERIFY(rig.cam->closeStream());
}

void UvcCameraTest::roiAndRotation_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("streamHeight");
    QTest::addColumn<bool>("roi");
    QTest::addColumn<int>("rotate");
    QTest::addColumn<QRect>("expectedSource"); // part of the camera picture delivered
    // Chosen to suit checkPattern at width 640, where a cell is 8: x = 24 lies on a cell boundary
    // and y = 4 still leaves the sampled counter row inside.
    const QRect roi(24, 4, 320, 240);
    QTest::newRow("whole frame") << 1 << 480 << false << 0 << QRect(0, 0, 640, 480);
    QTest::newRow("roi") << 1 << 480 << true << 0 << roi;
    QTest::newRow("roi turned 90") << 1 << 480 << true << 90 << roi;
    QTest::newRow("roi turned 180") << 1 << 480 << true << 180 << roi;
    QTest::newRow("roi turned 270") << 1 << 480 << true << 270 << roi;
    // Turned by 90 the height becomes the width, which is cut to a multiple of 8: 484 becomes 480.
    // The next row shows that a half turn, which keeps the height as it is, cuts nothing.
    QTest::newRow("turned 90, height cut to 8") << 2 << 484 << false << 90 << QRect(0, 0, 640, 480);
    QTest::newRow("turned 180, height kept") << 2 << 484 << false << 180 << QRect(0, 0, 640, 484);
}

void UvcCameraTest::roiAndRotation()
{
    QFETCH(int, format);
    QFETCH(int, streamHeight);
    QFETCH(bool, roi);
    QFETCH(int, rotate);
    QFETCH(QRect, expectedSource);

    Rig rig;
    const CameraOpenParams p = usbParams(pathOf("stream"), format, 640, streamHeight, 30);
    QVERIFY(rig.cam->connectCamera(p));
    int error = -1;
    QVERIFY(rig.cam->openStream(p, error));
    if (roi) {
        // The region is set before the rotation, so it is given in coordinates of the unrotated
        // picture, as checkPattern expects.
        CameraControlRegion wanted;
        wanted.check = true;
        wanted.x = expectedSource.x();
        wanted.y = expectedSource.y();
        wanted.width = expectedSource.width();
        wanted.height = expectedSource.height();
        QSignalSpy result(rig.cam, &BaseCamera::sendRoiSettingResult);
        // The same rectangle goes into both arguments.
        rig.call("onSetRoiRegion", Q_ARG(CameraControlRegion, wanted), Q_ARG(CameraControlRegion, wanted));
        rig.sync();
        QCOMPARE(result.first().first().toBool(), true);
    }
    rig.call("onSetVideoRotate", Q_ARG(int, rotate));
    rig.sync();
    nextFrame(rig.cam); // may predate the change
    const VideoFrame frame = nextFrame(rig.cam);
    // The width passed is that of the whole stream, 640, even when the frame is a cut-out, since
    // the counter cells are sized by it.
    QCOMPARE(checkPattern(frame, rotate, 640, expectedSource.x(), expectedSource.y(), expectedSource.width(),
                          expectedSource.height()),
             QString());
    QVERIFY(rig.cam->closeStream());
}

void UvcCameraTest::stillPicture_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rotate");
    QTest::newRow("stream size") << 640 << 480 << 0;
    QTest::newRow("other size") << 320 << 240 << 0;
    QTest::newRow("other size turned") << 320 << 240 << 90;
}

void UvcCameraTest::stillPicture()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, rotate);

    Rig rig;
    const CameraOpenParams p = usbParams(pathOf("stream"), 1, 640, 480, 30);
    QVERIFY(rig.cam->connectCamera(p));
    int error = -1;
    QVERIFY(rig.cam->openStream(p, error));
    rig.call("onSetVideoRotate", Q_ARG(int, rotate));
    rig.sync();
    QVERIFY(!nextFrame(rig.cam).isEmpty());

    QSignalSpy photo(rig.cam, &BaseCamera::sendVideoFrameForTakingPhoto);
    // Both requests are queued before any frame is read, and sync() makes sure both have been
    // taken in. The answers then come out of readFrame, one per call and in the order asked.
    rig.call("onGetVideoFrameForTakingPhoto", Q_ARG(CameraResolution, CameraResolution(0, 0)));
    rig.call("onGetVideoFrameForTakingPhoto", Q_ARG(CameraResolution, CameraResolution(width, height)));
    rig.sync();
    // A request without a size is answered with the stream's picture.
    rig.cam->readFrame();
    QCOMPARE(photo.count(), 1);
    const VideoFrame own = photo.first().first().value<VideoFrame>();
    // The rows use 0 and 90 only, so testing for 90 is enough here.
    const bool quarter = rotate == 90;
    // The unsized request gets the stream's own picture with the rotation applied, so its sides
    // are swapped when turned.
    QCOMPARE(own.width(), quarter ? 480 : 640);
    QCOMPARE(own.height(), quarter ? 640 : 480);
    rig.cam->readFrame();
    QCOMPARE(photo.count(), 2);
    const VideoFrame still = photo.last().first().value<VideoFrame>();
    // Checked as a camera picture of the requested size. At 320x240 the counter cells are 4 pixels
    // wide instead of 8 and the gradient has its own positions, so a scaled-down 640x480 frame
    // would not pass.
    QCOMPARE(checkPattern(still, rotate, width, 0, 0, width, height), QString());
    // The stream is back at its own size.
    nextFrame(rig.cam);
    const VideoFrame next = nextFrame(rig.cam);
    // The size-changing request must not leave the stream at the still picture's size.
    QCOMPARE(next.width(), quarter ? 480 : 640);
    QCOMPARE(next.height(), quarter ? 640 : 480);
    QVERIFY(rig.cam->closeStream());
}

void UvcCameraTest::stillPictureBeforeFirstFrame()
{
    Rig rig;
    const CameraOpenParams p = usbParams(pathOf("stream"), 1, 640, 480, 30);
    QVERIFY(rig.cam->connectCamera(p));
    int error = -1;
    QVERIFY(rig.cam->openStream(p, error));
    // Asked for at the stream's size before any frame was read: the answer
    // is the first frame, never an empty picture.
    QSignalSpy photo(rig.cam, &BaseCamera::sendVideoFrameForTakingPhoto);
    rig.call("onGetVideoFrameForTakingPhoto", Q_ARG(CameraResolution, CameraResolution(640, 480)));
    rig.sync();
    QElapsedTimer t;
    t.start();
    // Reads until an answer arrives or 10 seconds have passed. Frames are dropped here, because
    // what counts is the picture carried by the signal.
    while (photo.isEmpty() && t.elapsed() < 10000) {
        rig.cam->readFrame();
        QThread::msleep(2);
    }
    // One request gives one answer; a second signal or none at all fails here.
    QCOMPARE(photo.count(), 1);
    const VideoFrame still = photo.first().first().value<VideoFrame>();
    QCOMPARE(still.width(), 640);
    QCOMPARE(still.height(), 480);
    QVERIFY(rig.cam->closeStream());
}

void UvcCameraTest::regionDebounce()
{
    Rig rig;
    // The debounce runs on a test clock: periods end when the test says so.
    std::atomic<qint64> now{0};
    rig.cam->setRegionClock([&now] { return now.load(); });
    // Sets the test clock, then has the camera's thread look at its regions and waits for it, so
    // the counters can be read as soon as this returns.
    auto advanceTo = [&](qint64 ms) {
        now = ms;
        rig.call("pollRegions");
        rig.sync();
    };
    const CameraOpenParams p = usbParams(pathOf("stream"), 1, 640, 480, 30);
    QVERIFY(rig.cam->connectCamera(p));
    int error = -1;
    QVERIFY(rig.cam->openStream(p, error));
    CameraInfo info = rig.cam->getCameraInfo();
    // Both regions are enabled in the record first, so that the rectangles set below have an
    // effect.
    info.exposure.region.enable = true;
    info.whiteBalance.region.enable = true;
    rig.cam->setCameraInfo(info);
    rig.sync();

    const int exposureBefore = g_exposureRegionWrites, wbBefore = g_whiteBalanceRegionWrites;
    // Rectangles are set at 0, 50, 100, 150 and 200 on the test clock, and the loop ends at 250.
    // The last one is (50, 100), which is the one the device has to hold later.
    for (int i = 1; i <= 5; ++i) {
        rig.call("onSetExpRegion", Q_ARG(bool, true), Q_ARG(bool, true), Q_ARG(int, 10 * i), Q_ARG(int, 20 * i),
                 Q_ARG(int, 100), Q_ARG(int, 80));
        rig.sync();
        advanceTo(50 * i); // moves within the period do not start a new one
    }
    // The clock stands at 250 here, so the white-balance period runs to 550, independently of the
    // exposure period that ends at 300.
    rig.call("onSetWBRegion", Q_ARG(bool, true), Q_ARG(bool, false), Q_ARG(int, 5), Q_ARG(int, 6), Q_ARG(int, 70),
             Q_ARG(int, 60));
    rig.sync();
    // One tick before the end of the period, nothing may have been written yet.
    advanceTo(299);
    QCOMPARE(int(g_exposureRegionWrites), exposureBefore);
    advanceTo(300); // the exposure period (started at 0) is over
    // Five moves, one write: the intermediate rectangles do not reach the device.
    QCOMPARE(int(g_exposureRegionWrites), exposureBefore + 1);
    QCOMPARE(int(g_whiteBalanceRegionWrites), wbBefore);
    advanceTo(549); // the white-balance period started at 250
    QCOMPARE(int(g_whiteBalanceRegionWrites), wbBefore);
    advanceTo(550);
    QCOMPARE(int(g_whiteBalanceRegionWrites), wbBefore + 1);
    // Far beyond both periods: a finished period must not repeat its write.
    advanceTo(5000); // nothing is left to send
    QCOMPARE(int(g_exposureRegionWrites), exposureBefore + 1);
    QCOMPARE(int(g_whiteBalanceRegionWrites), wbBefore + 1);

    // The device holds the fifth rectangle.
    QSignalSpy exposure(rig.cam, &BaseCamera::sendExpRegion);
    QSignalSpy wb(rig.cam, &BaseCamera::sendWBRegion);
    rig.call("onGetExpRegion");
    rig.call("onGetWBRegion");
    rig.sync();
    QCOMPARE(exposure.count(), 1);
    // The values are the switched-on state, then x, y, width and height; 50 and 100 come from the
    // fifth pass of the loop.
    QCOMPARE(exposure.first(), QVariantList({true, 50, 100, 100, 80}));
    QCOMPARE(wb.first(), QVariantList({true, 5, 6, 70, 60}));

    // The same region again changes nothing on the device.
    rig.call("onSetExpRegion", Q_ARG(bool, true), Q_ARG(bool, true), Q_ARG(int, 50), Q_ARG(int, 100),
             Q_ARG(int, 100), Q_ARG(int, 80));
    rig.sync();
    advanceTo(10000);
    QCOMPARE(int(g_exposureRegionWrites), exposureBefore + 1);

    // Drawn on a picture turned by 90: the camera gets the rectangle turned back.
    rig.call("onSetVideoRotate", Q_ARG(int, 90));
    rig.call("onSetExpRegion", Q_ARG(bool, true), Q_ARG(bool, true), Q_ARG(int, 40), Q_ARG(int, 30),
             Q_ARG(int, 100), Q_ARG(int, 50));
    rig.sync();
    // The clock stood at 10000 when this rectangle was set, so its period ends at 10300.
    advanceTo(10300);
    QCOMPARE(int(g_exposureRegionWrites), exposureBefore + 2);
    // Cleared so that first() below is the new answer and not the one from before the rotation.
    exposure.clear();
    rig.call("onGetExpRegion");
    rig.sync();
    // (x, y) -> (y, 480 - x) on the 480-wide turned frame: corners span x 30..80, y 340..440.
    QCOMPARE(exposure.first(), QVariantList({true, 30, 340, 50, 100}));
    QVERIFY(rig.cam->closeStream());
}

void UvcCameraTest::regionReadBack()
{
    Rig rig;
    std::atomic<qint64> now{0};
    rig.cam->setRegionClock([&now] { return now.load(); });
    const CameraOpenParams p = usbParams(pathOf("stream"), 1, 640, 480, 30);
    QVERIFY(rig.cam->connectCamera(p));
    int error = -1;
    QVERIFY(rig.cam->openStream(p, error));
    CameraInfo info = rig.cam->getCameraInfo();
    info.exposure.region.enable = true;
    rig.cam->setCameraInfo(info);
    // A rectangle reaching the frame's right edge counts as switched off.
    rig.call("onSetExpRegion", Q_ARG(bool, true), Q_ARG(bool, true), Q_ARG(int, 540), Q_ARG(int, 10),
             Q_ARG(int, 100), Q_ARG(int, 50));
    rig.sync();
    // The switched-off rectangle takes the same delayed path as a normal one, so its period must
    // end before the read-back means anything.
    now = 300; // the period is over
    rig.call("pollRegions");
    rig.sync();
    QSignalSpy exposure(rig.cam, &BaseCamera::sendExpRegion);
    rig.call("onGetExpRegion");
    rig.sync();
    // x 540 plus width 100 is 640, the full frame width. The answer therefore says off and carries
    // a fixed rectangle in place of the one that was set.
    QCOMPARE(exposure.first(), QVariantList({false, 800, 800, 200, 200}));
    // The camera's own record has to agree with the answer, not just the signal.
    QVERIFY(!rig.cam->getCameraInfo().exposure.region.check);
    QVERIFY(rig.cam->closeStream());
}

void UvcCameraTest::controls_data()
{
    // Slots and signals are given by name, so one test body can drive them all. Each value has to
    // differ from what the device holds at that point, which controls() verifies. Signals need
    // their parameter list, because the spy looks them up by signature.
    QTest::addColumn<QByteArray>("setter");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("getter");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<int>("exposureMode"); // switched to first, 0: left alone
    QTest::addColumn<int>("wbMode");
    QTest::newRow("hue") << QByteArray("onSetHueValue") << QVariant(25) << QByteArray("onGetHueValue")
                         << QByteArray("sendHueValue(int)") << 0 << 0;
    QTest::newRow("saturation") << QByteArray("onSetSaturationValue") << QVariant(100)
                                << QByteArray("onGetSaturationValue") << QByteArray("sendSaturationValue(int)") << 0
                                << 0;
    QTest::newRow("contrast") << QByteArray("onSetContrastValue") << QVariant(70) << QByteArray("onGetContrastValue")
                              << QByteArray("sendContrastValue(int)") << 0 << 0;
    QTest::newRow("sharpness") << QByteArray("onSetSharpnessValue") << QVariant(7)
                               << QByteArray("onGetSharpnessValue") << QByteArray("sendSharpnessValue(int)") << 0 << 0;
    QTest::newRow("gamma") << QByteArray("onSetGammaValue") << QVariant(220) << QByteArray("onGetGammaValue")
                           << QByteArray("sendGammaValue(int)") << 0 << 0;
    // Compensation has an effect in automatic exposure only, as modeGuards shows, so this row asks
    // for an exposure mode first; gain and exposure time ask for the other one.
    QTest::newRow("exposure compensation") << QByteArray("onSetExpCompValue") << QVariant(12)
                                           << QByteArray("onGetExpCompValue") << QByteArray("sendExpCompValue(int)")
                                           << 1 << 0;
    QTest::newRow("gain") << QByteArray("onSetExpGainValue") << QVariant(40) << QByteArray("onGetExpGainValue")
                          << QByteArray("sendExpGainValue(int)") << 2 << 0;
    QTest::newRow("exposure time") << QByteArray("onSetExpTime") << QVariant(500) << QByteArray("onGetExpTime")
                                   << QByteArray("sendExpTime(int)") << 2 << 0;
    QTest::newRow("wb red") << QByteArray("onSetWbRedValue") << QVariant(300) << QByteArray("onGetWbRedValue")
                            << QByteArray("sendWbRedValue(int)") << 0 << 2;
    QTest::newRow("wb green") << QByteArray("onSetWbGreenValue") << QVariant(310) << QByteArray("onGetWbGreenValue")
                              << QByteArray("sendWbGreenValue(int)") << 0 << 2;
    QTest::newRow("wb blue") << QByteArray("onSetWbBlueValue") << QVariant(320) << QByteArray("onGetWbBlueValue")
                             << QByteArray("sendWbBlueValue(int)") << 0 << 2;
    QTest::newRow("wb temperature") << QByteArray("onSetWBTemperatureValue") << QVariant(5000)
                                    << QByteArray("onGetWBTemperatureValue")
                                    << QByteArray("sendWBTemperatureValue(int)") << 0 << 2;
    QTest::newRow("drc") << QByteArray("onSetDRCValue") << QVariant(3) << QByteArray("onGetDRCValue")
                         << QByteArray("sendDRCValue(int)") << 0 << 0;
    QTest::newRow("mirror") << QByteArray("onSetMirrorStatus") << QVariant(true) << QByteArray("onGetMirrorStatus")
                            << QByteArray("sendMirrorStatus(bool)") << 0 << 0;
    QTest::newRow("flip") << QByteArray("onSetFlipStatus") << QVariant(true) << QByteArray("onGetFlipStatus")
                          << QByteArray("sendFlipStatus(bool)") << 0 << 0;
    QTest::newRow("flicker") << QByteArray("onSetFilckStatus") << QVariant(false) << QByteArray("onGetFlickStatus")
                             << QByteArray("sendFlickStatus(bool)") << 0 << 0;
    QTest::newRow("cac") << QByteArray("onSetCACStatus") << QVariant(true) << QByteArray("onGetCACStatus")
                         << QByteArray("sendCACStatus(bool)") << 0 << 0;
    QTest::newRow("ldci") << QByteArray("onSetLDCIStatus") << QVariant(true) << QByteArray("onGetLDCIStatus")
                          << QByteArray("sendLDCIStatus(bool)") << 0 << 0;
}

void UvcCameraTest::controls()
{
    QFETCH(QByteArray, setter);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, getter);
    QFETCH(QByteArray, signal);
    QFETCH(int, exposureMode);
    QFETCH(int, wbMode);

    // The shared camera, taken by reference: whatever a row leaves on the device is what the next
    // row finds.
    Rig &rig = *m_control;
    // The leading "2" is what Qt's SIGNAL() macro puts before a signature; it is added by hand
    // because the signature is known only at run time.
    QSignalSpy answers(rig.cam, QByteArray("2" + signal).constData());
    // A misspelt signal makes the spy invalid; without this check it would show up as a missing
    // answer.
    QVERIFY(answers.isValid());
    if (exposureMode)
        rig.call("onSetExpMode", Q_ARG(ExposureMode, ExposureMode(exposureMode)), Q_ARG(bool, false));
    if (wbMode)
        rig.call("onSetWbMode", Q_ARG(WbMode, WbMode(wbMode)), Q_ARG(bool, false));
    rig.sync();
    // Switching a mode can itself emit the signal being watched, so what was recorded so far is
    // dropped before answers are counted.
    answers.clear();

    // The device's own value first, so the test sees a real change.
    rig.call(getter.constData());
    rig.sync();
    QCOMPARE(answers.count(), 1);
    // If the value were already there, the read-back further down would pass even if the setter
    // did nothing.
    QVERIFY2(answers.first().first() != value, "the device already holds the value");

    // The argument type has to match the slot's parameter exactly for a call by name, so bool and
    // int values take separate calls.
    const bool isBool = value.type() == QVariant::Bool;
    const bool b = value.toBool();
    const int i = value.toInt();
    if (isBool)
        rig.call(setter.constData(), Q_ARG(bool, b));
    else
        rig.call(setter.constData(), Q_ARG(int, i));
    // Queued after the setter on the same thread, so it is handled after it and reads the new
    // value.
    rig.call(getter.constData());
    rig.sync();
    QCOMPARE(answers.last().first(), value);

    // The same control through the one entry: the device's own value back,
    // answered by the named signal and by controlChanged.
    const CameraControlRow *row = cameraControlByMember(getter.constData());
    QVERIFY(row);
    // The first answer, read before the setter ran. Writing it back tests the general entry and
    // also returns the control to its starting value for later tests.
    const QVariant original = answers.first().first();
    QSignalSpy changed(rig.cam, &BaseCamera::controlChanged);
    rig.call("applyControl", Q_ARG(CameraControl, row->id), Q_ARG(QVariant, original));
    rig.call("queryControl", Q_ARG(CameraControl, row->id));
    rig.sync();
    QCOMPARE(answers.last().first(), original);
    QVERIFY(!changed.isEmpty());
    // Looks at the last change reported; earlier ones may be recorded as well.
    QCOMPARE(changed.last().at(0).value<CameraControl>(), row->id);
    QCOMPARE(changed.last().at(1).value<QVariant>(), original);
}

void UvcCameraTest::modeGuards()
{
    Rig &rig = *m_control;
    QSignalSpy mode(rig.cam, &BaseCamera::sendExpMode);
    QSignalSpy comp(rig.cam, &BaseCamera::sendExpCompValue);
    rig.call("onSetExpMode", Q_ARG(ExposureMode, ExposureModeManual), Q_ARG(bool, true));
    rig.call("onGetExpMode");
    rig.sync();
    QCOMPARE(mode.last().first().value<ExposureMode>(), ExposureModeManual); // the library says 0

    rig.call("onGetExpCompValue");
    rig.sync();
    // The test works relative to the current value, so it does not depend on what controls() left
    // behind.
    const int before = comp.last().first().toInt();
    // Compensation only counts in automatic exposure.
    rig.call("onSetExpCompValue", Q_ARG(int, before + 5));
    rig.call("onGetExpCompValue");
    rig.sync();
    // The setter called in manual mode must leave the value alone rather than store it for later.
    QCOMPARE(comp.last().first().toInt(), before);

    comp.clear();
    rig.call("onSetExpMode", Q_ARG(ExposureMode, ExposureModeAuto), Q_ARG(bool, true));
    // The mode has to be in force before compensation is set again, or the guard would reject the
    // value as it did above.
    rig.sync();
    rig.call("onSetExpCompValue", Q_ARG(int, before + 5));
    rig.call("onGetExpCompValue");
    rig.sync();
    QCOMPARE(comp.last().first().toInt(), before + 5);
    rig.call("onGetExpMode");
    rig.sync();
    QCOMPARE(mode.last().first().value<ExposureMode>(), ExposureModeAuto);

    // Manual white balance reports the gains it starts from.
    QSignalSpy red(rig.cam, &BaseCamera::sendWbRedValue);
    QSignalSpy wbMode(rig.cam, &BaseCamera::sendWbMode);
    // Going to automatic first makes the switch to manual a real change, whatever mode an earlier
    // test left.
    rig.call("onSetWbMode", Q_ARG(WbMode, WbModeAuto), Q_ARG(bool, true));
    rig.call("onSetWbMode", Q_ARG(WbMode, WbModeManual), Q_ARG(bool, true));
    rig.sync();
    rig.call("onGetWbMode");
    rig.sync();
    QCOMPARE(wbMode.last().first().value<WbMode>(), WbModeManual);
}

void UvcCameraTest::monochrome()
{
    Rig &rig = *m_control;
    QSignalSpy saturation(rig.cam, &BaseCamera::sendSaturationValue);
    QSignalSpy mono(rig.cam, &BaseCamera::sendMonoChromeStatus);
    // Two non-zero values in a row, so the value restored later shows that the most recent one is
    // remembered and not the first.
    rig.call("onSetSaturationValue", Q_ARG(int, 64));
    rig.call("onSetSaturationValue", Q_ARG(int, 90));
    rig.call("onSetMonoChromeStatus", Q_ARG(bool, true));
    rig.sync();
    // Monochrome is done through saturation, and the camera announces the 0 by itself, with no
    // getter called.
    QCOMPARE(saturation.last().first().toInt(), 0);
    rig.call("onGetMonoChromeStatus");
    rig.sync();
    QCOMPARE(mono.last().first().toBool(), true);

    rig.call("onSetMonoChromeStatus", Q_ARG(bool, false));
    rig.sync();
    // Switching back to colour announces the remembered 90; the query after it confirms that the
    // device holds it too.
    QCOMPARE(saturation.last().first().toInt(), 90);
    rig.call("onGetSaturationValue");
    rig.sync();
    QCOMPARE(saturation.last().first().toInt(), 90);

    // Saturation 0 set directly, then colour again: the last non-zero value returns.
    rig.call("onSetSaturationValue", Q_ARG(int, 0));
    // Monochrome was not switched on in this round: the zero came from the saturation setter, and
    // switching monochrome off still has to bring 90 back.
    rig.call("onSetMonoChromeStatus", Q_ARG(bool, false));
    rig.sync();
    QCOMPARE(saturation.last().first().toInt(), 90);
    rig.call("onGetMonoChromeStatus");
    rig.sync();
    QCOMPARE(mono.last().first().toBool(), false);
}

void UvcCameraTest::unsupportedControls_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("focus") << QByteArray("onGetFocusValue") << QByteArray("sendFocusValue(int)")
                           << "Current camera not support focus";
    QTest::newRow("zoom") << QByteArray("onGetZoomValue") << QByteArray("sendZoomValue(int)")
                          << "Current camera does not support zoom";
    QTest::newRow("led") << QByteArray("onGetLedInfo") << QByteArray("sendLedInfo(LedInfo)")
                         << "Current camera not support get led info!";
    QTest::newRow("ip") << QByteArray("onGetIpInfo") << QByteArray("sendIpInfo(IpInfo)")
                        << "Uvc camera does not support to get ip info!";
    QTest::newRow("gamma mode") << QByteArray("onGetGammaMode") << QByteArray("sendGammaMode(GammaMode)")
                                << "Current camera not support get gamma mode info!";
}

// A getter for something the camera lacks logs its line and sends no signal, so a caller waiting
// for an answer would not get one.
void UvcCameraTest::unsupportedControls()
{
    QFETCH(QByteArray, slot);
    QFETCH(QByteArray, signal);
    QFETCH(QString, logLine);
    Rig &rig = *m_control;
    QSignalSpy answers(rig.cam, QByteArray("2" + signal).constData());
    QVERIFY(answers.isValid());
    // The text has to match exactly, and the test fails if the line is not logged.
    QTest::ignoreMessage(QtDebugMsg, logLine.toUtf8().constData());
    rig.call(slot.constData());
    rig.sync();
    QCOMPARE(answers.count(), 0);
}

void UvcCameraTest::lackedControlsLogTheirLines_data()
{
    QTest::addColumn<CameraControl>("id");
    QTest::addColumn<QString>("setLine");
    QTest::addColumn<QString>("getLine");
    QTest::addColumn<bool>("baseOnly"); // a control the USB camera drives: the base's own line
    // Keeps the table below readable; baseOnly is false unless a row sets it, which the rows from
    // "base hue" on do.
    const auto row = [](const char *name, CameraControl id, const char *set, const char *get, bool baseOnly = false) {
        QTest::newRow(name) << id << QString::fromLatin1(set) << QString::fromLatin1(get) << baseOnly;
    };
    using C = CameraControl;
    row("focus mode", C::FocusMode, "Current camera not support focus", "Current camera not support focus");
    row("focus value", C::FocusValue, "Current camera not support focus", "Current camera not support focus");
    row("gain unit", C::ExposureGainUnit, "Current camera does not support to set exp gain unit!",
        "Current camera does not support to get exp gain unit!");
    row("long time", C::LongExposureTime, "Current camera does not support to set long exp time!",
        "Current camera does not support to get long exp time!");
    row("digital zoom", C::DigitalZoom, "Current camera does not support to adjust digit zoom",
        "Current camera does not support digit zoom");
    row("zoom", C::Zoom, "Current camera does not support to adjust zoom", "Current camera does not support zoom");
    row("defog", C::Defog, "Current camera not support defog", "Current camera not support defog");
    row("scene", C::SceneMode, "Current camera not support set display mode",
        "Current camera not support to get display mode!");
    row("zoom speed", C::ZoomSpeed, "Current camera not support set zoom speed!",
        "Current camera not support get zoom speed!");
    row("gamma mode", C::GammaMode, "Current camera not support set Gamma mode!",
        "Current camera not support get gamma mode info!");
    row("sharpness enhancement", C::SharpnessEnhancement,
        "Current camera not support set Sharpness Enhancement Status!",
        "Current camera not support get Sharpness Enhancement Status!");
    row("contrast enhancement", C::ContrastEnhancement, "Current camera not support set contrast enhancement value!",
        "Current camera not support get contrast enhancement value!");
    row("high performance", C::HighPerformance, "Current camera not support set high performance mode!",
        "Current camera not support get high performance mode!");
    row("focus speed", C::FocusSpeed, "Current camera not support set focus speed!",
        "Current camera not support get focus speed!");
    row("cac level", C::CacLevel, "Current camera not support set cac level!",
        "Current camera not support get cac level!");
    // The base's lines of controls every transport drives, made from the name.
    row("base hue", C::Hue, "Current camera does not support to set hue!",
        "Current camera does not support to get hue!", true);
    row("base exposure mode", C::ExposureMode, "Current camera does not support to set exposure mode!",
        "Current camera does not support to get exposure mode!", true);
    row("base temperature", C::WhiteBalanceTemperature,
        "Current camera does not support to set white balance temperature!",
        "Current camera does not support to get white balance temperature!", true);
    row("base drc", C::Drc, "Current camera does not support to set drc!", "Current camera does not support to get drc!",
        true);
    row("base gain", C::ExposureGain, "Current camera does not support to set exp gain!",
        "Current camera does not support to get exp gain!", true);
}

void UvcCameraTest::lackedControlsLogTheirLines()
{
    QFETCH(CameraControl, id);
    QFETCH(QString, setLine);
    QFETCH(QString, getLine);
    QFETCH(bool, baseOnly);
    // Lives on the test's own thread and is called directly, so the lines are logged before the
    // calls return and no sync is needed.
    UvcCamera camera; // no device
    QSignalSpy changed(&camera, &BaseCamera::controlChanged);
    // Each ignoreMessage covers one message. Where the set and get lines are the same, as for
    // focus, the text is registered twice and has to appear twice.
    QTest::ignoreMessage(QtDebugMsg, setLine.toUtf8().constData());
    QTest::ignoreMessage(QtDebugMsg, getLine.toUtf8().constData());
    if (baseOnly) {
        // The qualified name bypasses the virtual call and reaches the base's own implementation,
        // which UvcCamera replaces for the controls it drives.
        camera.BaseCamera::applyControl(id, QVariant(1), ControlApply::Send);
        camera.BaseCamera::queryControl(id);
    } else {
        camera.applyControl(id, QVariant(1), ControlApply::Send);
        camera.queryControl(id);
    }
    // An unsupported control must not announce a change, neither on setting nor on asking.
    QCOMPARE(changed.count(), 0);
}

void UvcCameraTest::answerFromAnotherThreadIsToldOnTheCamerasThread()
{
    // The capture thread may announce a value: controlChanged still comes
    // from the camera's own thread, after the named answer.
    QThread thread;
    // Deleted by the scope guard below, on the camera's thread.
    auto *camera = new UvcCamera;
    camera->moveToThread(&thread);
    thread.start();
    // Runs on each way out, including the early return of a failed check. The order matters: the
    // camera is deleted by a call its thread still has to process, so the thread may quit only
    // afterwards, and wait() lets it finish before the QThread object goes.
    const auto stop = qScopeGuard([&] {
        QMetaObject::invokeMethod(camera, [camera] { delete camera; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    });
    std::atomic<QThread *> toldOn{nullptr};
    std::atomic<int> told{0};
    // Connected directly so that the lambda runs on whichever thread emits controlChanged; a
    // queued connection would run it on the camera's thread in any case and prove nothing.
    QObject::connect(camera, &BaseCamera::controlChanged, camera,
                     [&](CameraControl id, const QVariant &value) {
                         if (id == CameraControl::Sharpness && value == QVariant(7)) {
                             // Stored before told is raised, so once the test thread sees told at
                             // 1, the thread pointer is there too.
                             toldOn = QThread::currentThread();
                             ++told;
                         }
                     },
                     Qt::DirectConnection);
    // Emitted from the test thread, which stands for a thread other than the camera's own.
    emit camera->sendSharpnessValue(7);
    // Retries for a while because the announcement has to travel through the camera's event loop
    // first.
    QTRY_COMPARE(told.load(), 1);
    QCOMPARE(toldOn.load(), &thread);
}

// Sets known defaults in the record, runs onReset and checks what is announced and what reaches
// the device. It is the last test to use m_control, so the altered record does not disturb the
// others.
void UvcCameraTest::resetsReportDefaults()
{
    Rig &rig = *m_control;
    CameraInfo info = rig.cam->getCameraInfo();
    info.hue.defaultValue = 11;
    info.whiteBalance.red.defaultValue = 260;
    info.whiteBalance.green.defaultValue = 270;
    info.whiteBalance.blue.defaultValue = 280;
    info.whiteBalance.red.value = 260; // equal to the default: still written
    info.led.level.defaultValue = 42;
    info.led.parts = {LedPart{0, 5, 0}, LedPart{1, 6, 0}};
    // Changes the camera's record; the device gets the values when the reset writes them.
    rig.cam->setCameraInfo(info);

    QSignalSpy hue(rig.cam, &BaseCamera::sendHueValue);
    QSignalSpy red(rig.cam, &BaseCamera::sendWbRedValue);
    QSignalSpy led(rig.cam, &BaseCamera::sendLedInfo);
    QSignalSpy black(rig.cam, &BaseCamera::sendBlackBalanceRedValue);
    QSignalSpy ffc(rig.cam, &BaseCamera::sendFFCStatus);
    rig.call("onReset");
    rig.sync();
    // A count of exactly one shows that the reset does not announce the hue twice.
    QCOMPARE(hue.count(), 1);
    QCOMPARE(hue.first().first().toInt(), 11);
    QCOMPARE(red.last().first().toInt(), 260);
    QCOMPARE(black.count(), 1);
    QCOMPARE(black.first().first().toInt(), 0);
    QCOMPARE(ffc.count(), 1);
    QCOMPARE(led.count(), 1);
    const LedInfo leds = led.first().first().value<LedInfo>();
    QCOMPARE(int(leds.parts.size()), 2);
    // Both parts have to come back switched on and at the default level, whatever state they had
    // before.
    for (const LedPart &part : leds.parts) {
        QCOMPARE(part.checked, 1);
        QCOMPARE(part.level, 42);
    }
    // The white-balance reset wrote the defaults to the device. The spy
    // exists before the queued call it is to catch.
    QSignalSpy blue(rig.cam, &BaseCamera::sendWbBlueValue);
    rig.call("onGetWbRedValue");
    rig.call("onGetWbBlueValue");
    rig.sync();
    QCOMPARE(blue.count(), 1);
    // This time the value was asked for with a getter after the reset, unlike the announcement
    // checked above.
    QCOMPARE(red.last().first().toInt(), 260);
    QCOMPARE(blue.last().first().toInt(), 280);
}

// The simulated camera disappears after 5 frames. Reading, controls, restarting and closing are
// then tried in turn on the dead device.
void UvcCameraTest::cameraVanishesMidStream()
{
    Rig rig;
    const CameraOpenParams p = usbParams(pathOf("vanishing"), 1, 320, 240, 30);
    QVERIFY(rig.cam->connectCamera(p));
    int error = -1;
    QVERIFY(rig.cam->openStream(p, error));
    int frames = 0;
    QElapsedTimer t;
    t.start();
    // A second and a half of reads, longer while a slow start has not yet
    // delivered the first frame.
    while (t.elapsed() < 1500 || (frames == 0 && t.elapsed() < 10000)) {
        // Reading goes on after the camera has gone; such reads have to return empty frames
        // instead of blocking.
        if (!rig.cam->readFrame().isEmpty())
            ++frames;
        QThread::msleep(2);
    }
    QVERIFY(frames >= 1);
    // The upper limit is the disappearAfterFrames value of this camera in the description.
    QVERIFY(frames <= 5);
    // Controls on a vanished camera neither crash nor hang.
    QSignalSpy hue(rig.cam, &BaseCamera::sendHueValue);
    rig.call("onSetHueValue", Q_ARG(int, 30));
    rig.call("onGetHueValue");
    // That this returns at all shows that the two calls before it did not hang the camera's
    // thread. Whether hue answers is left open.
    rig.sync();
    // Restarting the stream fails with the open failure; closing still returns.
    QVERIFY(!rig.cam->changeStream(p, error));
    QCOMPARE(error, int(CloseOpenFailed));
    t.restart();
    // The result is not checked, as the device is gone; what counts is that the call returns
    // within 3 seconds.
    rig.cam->closeStream();
    QVERIFY(t.elapsed() < 3000);
}

// Supplies main(), which creates the application object and runs the slots. The .moc include after
// it is needed because a class with Q_OBJECT is defined in this source file instead of a header.
QTEST_MAIN(UvcCameraTest)
#include "test_uvc_camera.moc"
