// NetCamera against simulated network cameras on real sockets: discovery,
// log-in, the request channel's back-off (with a test clock), the live
// stream in both formats with region-of-interest and rotation cuts and
// stills at another size, network settings both ways and firmware upgrade.
#include "NetCameraTestSupport.h"

#include <QElapsedTimer>
#include <cstring>
#include <optional>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "camera/NetCameraPictureBuffer.h"
#include "foundation/SettingIni.h"
#include "testsupport/MessageCatcher.h"
#include "frame/I420Buffer.h"
#include "frame/NetDecoderPicture.h"
#include "frame/VideoFrameConversions.h"
#include "l_sdk.h"

using namespace nettest;

namespace {

// Reads frames as the capture thread does until one of the given width
// comes, for at most 20 s; the frame, or an empty one.
VideoFrame waitForFrame(NetCamera &camera, int width)
{
    // Every read passes through this loop, so frames of another width are dropped for good, not
    // handed back. That is what callers want after a change of size, crop or rotation, when a few
    // pictures with the old geometry may still come first.
    QElapsedTimer timer;
    timer.start();
    int empty = 0, other = 0;
    while (timer.elapsed() < 20000) {
        VideoFrame frame = camera.readFrame();
        if (frame.width() == width)
            return frame;
        // A width of 0 is a read that gave nothing; any other width is a picture of the wrong
        // size. Counting them apart lets the warning tell a silent stream from one that runs but
        // never took up the new size.
        ++(frame.width() == 0 ? empty : other);
        // The wait also runs the event loop, so queued signals and timers of this thread go on
        // between two reads.
        QTest::qWait(5);
    }
    // The empty frame returned after this has width 0, so the caller's width comparison fails as
    // well; this line only adds why.
    qWarning() << "no frame of width" << width << "- empty reads" << empty << ", other widths" << other;
    return VideoFrame();
}

// Differences between the visible pixels of two I420 pictures, plane by
// plane; empty when they are equal.
QString planeDifferences(const I420BufferInterface &a, const I420BufferInterface &b)
{
    // The sizes must agree before any pixel is read: the loops below take their limits from the
    // first picture alone and would run past the end of a smaller second one.
    if (a.width() != b.width() || a.height() != b.height())
        return QStringLiteral("size %1x%2 against %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    struct Plane
    {
        const std::uint8_t *a, *b;
        int strideA, strideB, width, height;
    };
    // The chroma sizes are asked of the buffer instead of being halved here, so pictures with odd
    // sides, such as the 101 x 77 rectangles below, are compared by the buffer's own rounding.
    const Plane planes[3] = {{a.DataY(), b.DataY(), a.StrideY(), b.StrideY(), a.width(), a.height()},
                             {a.DataU(), b.DataU(), a.StrideU(), b.StrideU(), a.ChromaWidth(), a.ChromaHeight()},
                             {a.DataV(), b.DataV(), a.StrideV(), b.StrideV(), a.ChromaWidth(), a.ChromaHeight()}};
    for (int i = 0; i < 3; ++i) {
        const Plane &p = planes[i];
        for (int y = 0; y < p.height; ++y) {
            // Each row starts at its own stride but only the visible width is compared. The two
            // pictures may have different strides, and the bytes between the width and the stride
            // are not part of the image.
            if (std::memcmp(p.a + y * p.strideA, p.b + y * p.strideB, static_cast<std::size_t>(p.width)) != 0)
                return QStringLiteral("plane %1 row %2 differs").arg(i).arg(y);
        }
    }
    return QString();
}

// Makes an independent copy of the pixels, as a reference that does not depend on the frame's own
// buffer. Gives null for a frame without a buffer or whose buffer has no I420 form; the users of
// the copies dereference them unchecked, so pass it frames known to hold a picture.
std::shared_ptr<I420Buffer> copyOf(const VideoFrame &frame)
{
    const I420BufferInterface *yuv = frame.videoFrameBuffer() ? frame.videoFrameBuffer()->GetI420() : nullptr;
    if (!yuv)
        return nullptr;
    return I420Buffer::Copy(yuv->width(), yuv->height(), yuv->DataY(), yuv->StrideY(), yuv->DataU(), yuv->StrideU(),
                            yuv->DataV(), yuv->StrideV());
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first,
// cleanupTestCase last and init before each test and each data row. The two simulated cameras live
// through the whole run, so a setting changed on one of them is seen by later tests unless the
// test puts it back or init clears it. A slot ending in _data supplies the rows for the slot of
// the same name.
class TestNetCameraSession : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: the meta types are needed before any signal spy stores frames or address
    // records as variants, and the SDK gets its test configuration before it starts. Both cameras
    // share the returned port and differ by loopback address; the callback edits a camera's
    // configuration, here to make the second one wireless.
    void initTestCase()
    {
        registerCameraMetaTypes();
        m_port = configureSdkForTests();
        NetCamera::startNetworkSdk();
        m_cam = startCamera("127.0.0.2", m_port);
        m_wifi = startCamera("127.0.0.3", m_port, [](auto &c) {
            c.model = "C674W_IPC";
            c.swVer = "1.8.1";
            c.wifi = true;
            c.modelSuffix = "W";
        });
    }

    // A camera that does not answer: each failed request is one line of the
    // channel's; reading the record does not add a line per reply it lacks.
    void unansweredRepliesAreLoggedOnce()
    {
        TestNetCamera cam; // never logged in: every request fails
        CameraInfo info;
        MessageCatcher catcher;
        cam.getNetCameraInfo(info);
        // The list must not be empty: without that check the loop would pass even if nothing at
        // all had been logged.
        const QStringList lines = catcher.take();
        QVERIFY(!lines.isEmpty());
        for (const QString &line : lines)
            QVERIFY2(!line.contains(QLatin1String("with null")), qPrintable(line));
    }

    void cleanupTestCase()
    {
        // The SDK is stopped before the kept frames are looked at, not after; with the order
        // turned round, the comparison below would say nothing about pictures that outlive the
        // SDK.
        NetCamera::stopNetworkSdk();
        // Frames kept from the live stream still read their pictures after
        // the SDK has ended, and give them back then.
        for (std::size_t i = 0; i < m_keptFrames.size(); ++i) {
            // Frame and copy are paired by index: both vectors are filled in the same step by
            // liveFramesShareTheDecodedPicture.
            const QString differences =
                planeDifferences(*m_keptFrames[i].videoFrameBuffer()->GetI420(), *m_keptCopies[i]);
            QVERIFY2(differences.isEmpty(), qPrintable(differences));
        }
        // Dropping the frames here releases their pictures while the SDK is already stopped, which
        // is the second half of what is tested.
        m_keptFrames.clear();
        m_cam.reset();
        m_wifi.reset();
    }

    void init()
    {
        // Runs before each data row too, so request counts and command lists in a test start from
        // nothing. Only the wired camera has its faults cleared here; the test that sets one on
        // the wireless camera clears it itself.
        m_cam->clearFaults();
        m_cam->clearRequests();
        m_wifi->clearRequests();
    }

    void discoveryListsTheCameras()
    {
        std::vector<DiscoveredCamera> found;
        // The search is repeated inside the polled expression, and the assignment keeps the latest
        // result, so the loop below sees the very list that had two entries. Cameras may answer
        // one after the other, so a single search could find just one.
        QTRY_VERIFY_WITH_TIMEOUT((found = NetCamera::searchAvailableCameras()).size() == 2, 10000);
        for (const DiscoveredCamera &d : found) {
            QVERIFY(d.texts[4].isEmpty() && d.texts[5].isEmpty());
            if (d.ip() == QLatin1String("127.0.0.2")) {
                QCOMPARE(d.model(), QStringLiteral("B548_IPC"));
                QCOMPARE(d.port(), QString::number(m_cam->port()));
                QCOMPARE(d.texts[2], QStringLiteral("1.7.2"));
            } else {
                QCOMPARE(d.ip(), QStringLiteral("127.0.0.3"));
                QCOMPARE(d.model(), QStringLiteral("C674W_IPC"));
            }
        }
        NetCamera::restartNetworkDiscovery();
        QTRY_VERIFY_WITH_TIMEOUT(NetCamera::searchAvailableCameras().size() == 2, 10000);
    }

    void logInChecksThePassword()
    {
        TestNetCamera camera;
        // Started before the first attempt, so the capture covers the refused log-in, the accepted
        // one and the log-out.
        LogCapture log;
        QVERIFY(!camera.connectCamera(openParams(*m_cam, QStringLiteral("wrong"))));
        QVERIFY(camera.getUniqueName().isEmpty());
        // The same object is used again after a refusal: a failed log-in must leave nothing behind
        // that blocks the next one.
        QVERIFY(camera.connectCamera(openParams(*m_cam)));
        QCOMPARE(camera.getUniqueName(), QStringLiteral("B548_IPC"));
        QCOMPARE(camera.getDeviceAddress(), QStringLiteral("127.0.0.2"));
        QVERIFY(camera.disconnectCamera());
        // There is no session left to end, so the second call reports false.
        QVERIFY(!camera.disconnectCamera());
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QString::fromUtf8(kPassword)), qPrintable(line));
        // Decoder ids are taken once per object, never reused.
        TestNetCamera second;
        // Holds only while no other camera object is created between the two; one built in between
        // would take the next id and this would be off by one.
        QCOMPARE(second.decoderId(), camera.decoderId() + 1);
    }

    void openFailureSaysWhy_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("portShift");
        QTest::addColumn<int>("failure");
        QTest::newRow("accepted") << QString::fromUtf8(kPassword) << 0 << int(NetCamera::OpenFailure::None);
        QTest::newRow("log-in refused") << "wrong" << 0 << int(NetCamera::OpenFailure::LoginRefused);
        // Nothing listens one port further: no answer.
        QTest::newRow("no answer") << QString::fromUtf8(kPassword) << 1 << int(NetCamera::OpenFailure::NoAnswer);
    }

    void openFailureSaysWhy()
    {
        QFETCH(QString, password);
        QFETCH(int, portShift);
        QFETCH(int, failure);
        // The shift is added to the simulator's real port, so a row with 0 reaches the camera and
        // the row with 1 asks a port beside it. The password comes from the row, so each row
        // spoils at most one of the two.
        CameraOpenParams params = openParams(*m_cam, password);
        params.port = QString::number(m_cam->port() + portShift);
        // The probe without a camera object and the opening itself agree.
        QCOMPARE(int(NetCamera::probeLogin(params)), failure);
        TestNetCamera camera;
        // One expected value drives every check: connecting succeeds exactly for None, and the
        // text id of the reason is empty exactly then.
        QCOMPARE(camera.connectCamera(params), failure == int(NetCamera::OpenFailure::None));
        QCOMPARE(int(camera.openFailure()), failure);
        QCOMPARE(NetCamera::openFailureTextId(camera.openFailure()).isEmpty(),
                 failure == int(NetCamera::OpenFailure::None));
        // Only the accepted row has a session to end; after a failure the log-out would return
        // false.
        if (failure == int(NetCamera::OpenFailure::None))
            QVERIFY(camera.disconnectCamera());
    }

    void openRecordOfASearchedCamera()
    {
        // Discovery's port is the log-in port; none reported means port 80.
        const CameraOpenParams found = NetCamera::openParamsFor("127.0.0.5", "B548_IPC", 40123, 182);
        QVERIFY(found.isNetwork);
        QCOMPARE(found.ip, QStringLiteral("127.0.0.5"));
        QCOMPARE(found.model, QStringLiteral("B548_IPC"));
        QCOMPARE(found.port, QStringLiteral("40123"));
        QCOMPARE(found.username, QStringLiteral("admin"));
        // Left empty on purpose of the interface: an empty password makes connectCamera fall back
        // on the default password setting, as the next test shows.
        QVERIFY(found.password.isEmpty());
        QCOMPARE(found.protocolVersion, 182);
        QCOMPARE(NetCamera::openParamsFor("127.0.0.5", "B548_IPC", 0, 0).port, QStringLiteral("80"));
    }

    void emptyPasswordTakesTheDefaultPasswordSetting()
    {
        {
            // The inner scope is needed: QSettings writes pending changes at the latest when it is
            // destroyed, so the value is in the file before the camera logs in.
            QSettings config(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
            config.setValue(QStringLiteral("access/NetworkCameraDefaultPassword"), QString::fromUtf8(kPassword));
        }
        TestNetCamera camera;
        LogCapture log;
        QVERIFY(camera.connectCamera(openParams(*m_cam, QString())));
        QVERIFY(camera.getOpenParams().password.isEmpty()); // the setting is not copied into the parameters
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QString::fromUtf8(kPassword)), qPrintable(line));
        {
            // Takes the entry out again so that later tests do not find it, and sets up the last
            // check: with no setting, the same empty password is refused, so the value is not
            // remembered from the first log-in.
            QSettings config(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
            config.remove(QStringLiteral("access/NetworkCameraDefaultPassword"));
        }
        QVERIFY(!camera.connectCamera(openParams(*m_cam, QString())));
    }

    void backOffRefusesAfterTwoUnansweredRequests()
    {
        ShortRequestTimeout shortTimeout; // dropped replies end by the time-out
        TestNetCamera camera;
        // Test time in milliseconds. The clock captures it by reference, so assigning to it moves
        // the camera's back-off time at once and the test need not wait ten seconds.
        qint64 now = 0;
        camera.setFailureClock([&now] { return now; });
        QVERIFY(camera.connectCamera(openParams(*m_cam)));
        // Removes the log-in from the record, so that the sizes checked below count only the
        // img_drc requests.
        m_cam->clearRequests();
        const json query = {{"cmd", "img_drc"}, {"img_drc", {{"chnn", 0}}}};

        // The last number is how many replies are hit: the next two are dropped and the third goes
        // through.
        m_cam->setFault("img_drc", {netsim::FaultKind::Drop, 0, 2});
        QVERIFY(camera.getRequest(query).is_null());
        QCOMPARE(camera.failureCount(), 1);
        // Reads and writes feed the same counter: the failed get made it 1, this failed set makes
        // it 2, and from there on requests are held back.
        QVERIFY(!camera.setRequest(query));
        QCOMPARE(camera.failureCount(), 2);
        // Both requests reached the camera; only the replies were lost. This is the base against
        // which the refusals below are counted.
        QCOMPARE(m_cam->requests().size(), size_t(2));

        // Both failures happened at time 0. At 5000 and still at 10000 a request is refused, at
        // 10001 it is sent, so the pause covers the full 10000 ms including its last one.
        now = 5000;
        QVERIFY(camera.getRequest(query).is_null());
        now = 10000;
        QVERIFY(!camera.setRequest(query));
        QCOMPARE(m_cam->requests().size(), size_t(2)); // refused without sending
        now = 10001;
        QVERIFY(!camera.getRequest(query).is_null());
        // One answered request takes the count from 2 straight to 0, not down by one.
        QCOMPARE(camera.failureCount(), 0);
        QCOMPARE(m_cam->requests().size(), size_t(3));

        // 2, 0, 2: one failure counted, nothing refused.
        m_cam->setFault("img_drc", {netsim::FaultKind::Drop, 0, 1});
        // The first request loses its reply and counts 1, the second is answered and resets to 0,
        // the third loses its reply and counts 1 again. Two failures with a success between them
        // never add up to 2, so the last request is still sent.
        camera.getRequest(query);
        camera.getRequest(query);
        m_cam->setFault("img_drc", {netsim::FaultKind::Drop, 0, 1});
        camera.getRequest(query);
        QCOMPARE(camera.failureCount(), 1);
        QVERIFY(!camera.getRequest(query).is_null());
    }

    void failedRepliesGiveTheFailureResults_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("counted"); // failures that count toward the back-off
        // A reply that arrives, however useless, shows that the camera is there and does not count
        // toward the back-off. Only the rows where no usable answer arrives in time, a cut
        // connection or a late reply, count both of their failures.
        QTest::newRow("wrong code") << int(netsim::FaultKind::WrongCode) << 0;
        QTest::newRow("malformed") << int(netsim::FaultKind::MalformedJson) << 0;
        QTest::newRow("disconnect") << int(netsim::FaultKind::Disconnect) << 2;
        QTest::newRow("delay") << int(netsim::FaultKind::Delay) << 2;
    }

    void failedRepliesGiveTheFailureResults()
    {
        QFETCH(int, kind);
        QFETCH(int, counted);
        // A delayed reply fails only past the time-out: a short one here.
        std::optional<ShortRequestTimeout> shortTimeout;
        // The time-out of 300 ms is shorter than the 800 ms delay set below, so the reply is late.
        // It is an optional so that the other rows keep the normal time-out and this row can give
        // it up before the end of the test.
        if (kind == int(netsim::FaultKind::Delay))
            shortTimeout.emplace(300);
        TestNetCamera camera;
        qint64 now = 0;
        camera.setFailureClock([&now] { return now; });
        QVERIFY(camera.connectCamera(openParams(*m_cam)));
        // Two faulty replies, one for the get and one for the set that follow. The 800 is the
        // delay and matters in the delay row.
        m_cam->setFault("img_drc", {static_cast<netsim::FaultKind>(kind), 800, 2});
        // A failed read gives 0, which is why the recovery check further down uses 3: that value
        // can only come from a real answer.
        QCOMPARE(camera.getDRCValue(), 0);
        QVERIFY(!camera.setRequest({{"cmd", "img_drc"}, {"img_drc", {{"chnn", 0}}}}));
        QCOMPARE(camera.failureCount(), counted);
        // The camera answers again afterwards (past any back-off; a slow camera
        // may still be busy with the delayed requests).
        m_cam->setState("drc", {{"drc", 3}});
        // The normal time-out comes back first; with the short one a camera still working off its
        // delayed replies could miss the limit again.
        shortTimeout.reset();
        // The comma expression moves the test clock on by 20000 ms at every try, more than the
        // 10000 ms pause, so even a try that follows two fresh failures is sent and not refused.
        QTRY_VERIFY_WITH_TIMEOUT((now += 20000, camera.getDRCValue() == 3), 10000);
    }

    void unserialisableRequestFailsWithALogLine()
    {
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*m_cam)));
        m_cam->clearRequests();
        LogCapture log;
        // The two bytes are not valid UTF-8, and the JSON library throws when asked to write such
        // a string out. Both request methods must turn that into their normal failure result
        // before anything goes to the camera.
        json bad = {{"cmd", "set_img_mode"}, {"set_img_mode", {{"chnn", 0}, {"text", std::string("\xff\xfe")}}}};
        QVERIFY(!camera.setRequest(bad));
        QVERIFY(camera.getRequest(bad).is_null());
        QVERIFY(m_cam->requests().empty());
        QVERIFY(log.contains(QStringLiteral("cannot be serialised")));
    }

    void streamsInBothFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<int>("bitrateSent");
        // The same bit rate goes into both rows: 86000 is sent unchanged for MJPEG, while for
        // H.264 the request carries 30000.
        QTest::newRow("mjpeg") << int(StreamFormatMjpeg) << 86000 << 86000;
        QTest::newRow("h264 capped") << int(StreamFormatH264) << 86000 << 30000;
    }

    void streamsInBothFormats()
    {
        QFETCH(int, format);
        QFETCH(int, bitrate);
        QFETCH(int, bitrateSent);
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*m_cam)));
        // Drops the log-in from the record so the command list below holds just what opening the
        // stream sends.
        m_cam->clearRequests();
        CameraOpenParams p = openParams(*m_cam);
        p.format = format;
        p.resolution = CameraResolution(640, 480);
        p.bitrate = bitrate;
        QSignalSpy preview(&camera, &BaseCamera::previewReslutionChanged);
        int error = -1;
        QVERIFY(camera.openStream(p, error));
        // The error code is written only on failure, so after a success it still has the value set
        // before the call.
        QCOMPARE(error, -1);
        QCOMPARE(preview.count(), 1);
        // The order is part of the check: the camera is told the format and size before the stream
        // is started.
        QCOMPARE(commands(*m_cam), (QStringList{"set_stream", "open_stream"}));
        const json set = lastRequest(*m_cam, "set_stream")["set_stream"];
        QCOMPARE(set["fmt"], format == StreamFormatH264 ? "h264" : "mjpeg");
        QCOMPARE(set["wh"], "640*480");
        QCOMPARE(set["bitrate"].get<int>(), bitrateSent);
        QCOMPARE(set["frame_rate"], 30);
        QCOMPARE(set["i_interval"], 90);
        QCOMPARE(set["rc_mode"], "cbr");
        QCOMPARE(set["quality"], "high");
        // The capability record keeps the value asked for, not the one sent: in the H.264 row it
        // is 86000 although the request said 30000.
        QCOMPARE(camera.getCameraInfo().captureCapability.curBitrate, bitrate);

        VideoFrame frame;
        frame = waitForFrame(camera, 640);
        QCOMPARE(frame.width(), 640);
        QCOMPARE(frame.height(), 480);
        QVERIFY(frame.timestampUs() > 0);

        // Region-of-interest crop and a quarter turn.
        camera.setRoi(true, 64, 32, 320, 200);
        // The crop is taken first and the result is turned: 320 x 200 cut from 640 x 480 becomes
        // 200 x 320. Waiting for width 200 therefore finds only a frame that went through both
        // steps.
        camera.setRotate(90);
        frame = waitForFrame(camera, 200);
        QCOMPARE(frame.width(), 200);
        QCOMPARE(frame.width(), 200);
        QCOMPARE(frame.height(), 320);

        // Changing only the resolution switches the ROI crop off and keeps the decoder.
        m_cam->clearRequests();
        p.resolution = CameraResolution(320, 240);
        QVERIFY(camera.changeStream(p, error));
        // A single set_stream and no open_stream: the running stream is altered, not started
        // again.
        QCOMPARE(commands(*m_cam), QStringList{"set_stream"});
        QCOMPARE(preview.count(), 2);
        QVERIFY(!camera.getCameraInfo().roiRegion.check);
        // The rotation is not reset by the change of size. With the quarter turn still on, 320 x
        // 240 would come out 240 wide and the wait for 320 would find nothing.
        camera.setRotate(0);
        frame = waitForFrame(camera, 320);
        QCOMPARE(frame.width(), 320);

        QVERIFY(camera.closeStream());
        // After closing, a read gives an empty frame at once instead of the last picture.
        QVERIFY(camera.readFrame().width() == 0);
    }

    void formatChangeReopensTheDecoder()
    {
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*m_cam)));
        CameraOpenParams p = openParams(*m_cam);
        p.resolution = CameraResolution(640, 480);
        int error = -1;
        QVERIFY(camera.openStream(p, error));
        // Attached after the stream is open, so the signal of the first opening is not among the
        // two counted below.
        QSignalSpy preview(&camera, &BaseCamera::previewReslutionChanged);
        LogCapture log;
        p.format = StreamFormatH264;
        p.resolution = CameraResolution(320, 240);
        QVERIFY(camera.changeStream(p, error));
        QVERIFY(log.contains(QStringLiteral("Stream format changed!")));
        QCOMPARE(preview.count(), 2); // once by the reopen, once for the new size
        VideoFrame frame;
        frame = waitForFrame(camera, 320);
        QCOMPARE(frame.width(), 320);
        camera.closeStream();
    }

    void openStreamFailuresUndoWhatWasDone()
    {
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*m_cam)));
        CameraOpenParams p = openParams(*m_cam);
        // One refused set_stream only. The fault is used up by the first opening, so the second
        // attempt further down meets a camera that accepts.
        m_cam->setFault("set_stream", {netsim::FaultKind::WrongCode, 0, 1});
        int error = -1;
        LogCapture log;
        QVERIFY(!camera.openStream(p, error));
        QCOMPARE(error, int(CloseOpenFailed));
        QCOMPARE(int(camera.openFailure()), int(NetCamera::OpenFailure::StreamRefused));
        QVERIFY(log.contains(QStringLiteral("Set stream failed!")));
        // The decoder was closed again: it can be opened anew.
        QVERIFY(camera.openStream(p, error));
        camera.closeStream();
    }

    void stillAtAnotherSizeSwitchesTheStreamAndBack()
    {
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*m_cam)));
        CameraOpenParams p = openParams(*m_cam);
        p.resolution = CameraResolution(640, 480);
        int error = 0;
        QVERIFY(camera.openStream(p, error));
        // A picture must have come through before the first still is asked for, since the test
        // then expects one single read to answer it.
        QCOMPARE(waitForFrame(camera, 640).width(), 640);

        QSignalSpy photo(&camera, &BaseCamera::sendVideoFrameForTakingPhoto);
        m_cam->clearRequests();
        // The request only notes the wanted size; the next readFrame does the work and sends the
        // answer. That is why each request here is followed by exactly one read.
        camera.onGetVideoFrameForTakingPhoto(CameraResolution(640, 480));
        camera.readFrame();
        QCOMPARE(photo.count(), 1);
        QVERIFY(m_cam->requests().empty()); // same size: no request
        // Taking the entry out empties the spy, so the count of 1 after the next still is again
        // that one answer alone.
        QCOMPARE(photo.takeFirst().at(0).value<VideoFrame>().width(), 640);

        camera.onGetVideoFrameForTakingPhoto(CameraResolution(320, 240));
        // The whole detour happens inside this one read: the stream is set to 320 x 240, a picture
        // of that size is awaited and sent, and the stream is set back.
        camera.readFrame();
        QCOMPARE(photo.count(), 1);
        QCOMPARE(photo.at(0).at(0).value<VideoFrame>().width(), 320);
        const auto reqs = m_cam->requests();
        QCOMPARE(reqs.size(), size_t(2));
        // The switch runs at 25 frames a second and the way back at the stream's own 30, so the
        // second request restores the rate along with the size.
        QCOMPARE(reqs[0]["set_stream"]["wh"], "320*240");
        QCOMPARE(reqs[0]["set_stream"]["frame_rate"], 25);
        QCOMPARE(reqs[1]["set_stream"]["wh"], "640*480");
        QCOMPARE(reqs[1]["set_stream"]["frame_rate"], 30);

        // No picture of the asked size: an empty answer and the stream restored.
        m_cam->setStreamFault(netsim::StreamFault::Stall);
        photo.clear();
        m_cam->clearRequests();
        // The stalled stream never delivers 160 x 120, so the wait inside readFrame must end by
        // itself. The asker still gets exactly one answer, an empty frame, so it is not left
        // waiting.
        camera.onGetVideoFrameForTakingPhoto(CameraResolution(160, 120));
        camera.readFrame();
        QCOMPARE(photo.count(), 1);
        QCOMPARE(photo.at(0).at(0).value<VideoFrame>().width(), 0);
        // Looks at the last request only: whatever was sent to try for the still, the stream's own
        // size must come after it.
        QCOMPARE(m_cam->requests().back()["set_stream"]["wh"], "640*480");
        m_cam->setStreamFault(netsim::StreamFault::None);
        camera.closeStream();
    }

    void stillAtStreamSizeWaitsForTheFirstFrame()
    {
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*m_cam)));
        CameraOpenParams p = openParams(*m_cam);
        p.resolution = CameraResolution(640, 480);
        int error = 0;
        QVERIFY(camera.openStream(p, error));
        // Asked for before any frame, at the stream's size and without a
        // size: both answers are the stream's picture.
        QSignalSpy photo(&camera, &BaseCamera::sendVideoFrameForTakingPhoto);
        // Two requests are made before one read, so neither may replace the other; the size 0 x 0
        // stands for whatever the stream delivers.
        camera.onGetVideoFrameForTakingPhoto(CameraResolution(640, 480));
        camera.onGetVideoFrameForTakingPhoto(CameraResolution(0, 0));
        QElapsedTimer clock;
        clock.start();
        // Reads that come back empty must keep both requests open. The sleep does not run the
        // event loop, so the answers have to come out of readFrame itself; the limit of 10 s ends
        // the loop if they never do.
        while (photo.count() < 2 && clock.elapsed() < 10000) {
            camera.readFrame();
            QThread::msleep(5);
        }
        QCOMPARE(photo.count(), 2);
        for (const QList<QVariant> &answer : qAsConst(photo))
            QCOMPARE(answer.at(0).value<VideoFrame>().width(), 640);
        camera.closeStream();
    }

    void networkSettingsBothWays()
    {
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*m_wifi)));
        CameraInfo info;
        // Must come before the address request: it is this call that learns whether the camera has
        // a wireless part, and without it the wireless records would not be asked for.
        camera.getNetSoftwareVer(info);
        QVERIFY(camera.ipInfo().hasWireless);
        // Reached over the wired address.
        json wired = m_wifi->state("ipv4");
        wired["ip"] = m_wifi->ip();
        m_wifi->setState("ipv4", wired);
        m_wifi->clearRequests();
        QSignalSpy ip(&camera, &BaseCamera::sendIpInfo);
        LogCapture log;
        camera.onGetIpInfo();
        QCOMPARE(ip.count(), 1);
        IpInfo got = ip.at(0).at(0).value<IpInfo>();
        QCOMPARE(got.ip, QStringLiteral("127.0.0.3"));
        QCOMPARE(got.mac, QStringLiteral("02:00:00:00:00:01"));
        QCOMPARE(got.wirelessIp, QStringLiteral("192.168.2.10"));
        QCOMPARE(got.wirelessType, QStringLiteral("AP"));
        QCOMPARE(got.wirelessApSsid, QStringLiteral("Camera-AP"));
        QCOMPARE(got.wirelessApPasswd, QStringLiteral("ap-secret"));
        // In access point mode the network name is reported in the access point members; the plain
        // name stays empty.
        QVERIFY(got.wirelessSsid.isEmpty());
        QCOMPARE(commands(*m_wifi), (QStringList{"ipv4", "wireless_ipv4", "wireless"}));

        // Only Wi-Fi members change: wireless address, Wi-Fi, wired address.
        m_wifi->clearRequests();
        IpInfo edited = got;
        edited.wirelessApPasswd = QStringLiteral("new-ap-secret");
        camera.onSetIp(edited);
        // The current wireless address is read before it is set. The wired address, over which
        // this session runs, is the last one to be written.
        QCOMPARE(commands(*m_wifi), (QStringList{"wireless_ipv4", "set_wireless_ipv4", "set_wireless", "set_ipv4"}));
        const json wireless = lastRequest(*m_wifi, "set_wireless")["set_wireless"];
        QCOMPARE(wireless["type"], "ap");
        QCOMPARE(wireless["ap_passwd"], "new-ap-secret");
        QCOMPARE(m_wifi->state("wireless")["ap_passwd"], "new-ap-secret");

        // The same record again sends nothing.
        m_wifi->clearRequests();
        // The camera object compares with what it last sent, so an unchanged record costs no
        // request, not even the read of the wireless address.
        camera.onSetIp(edited);
        QVERIFY(m_wifi->requests().empty());

        // A failed set carrying a password is logged masked too.
        m_wifi->setFault("set_wireless", {netsim::FaultKind::WrongCode, 0, 1});
        // The one refused set takes the error path, which logs the request; the loop below then
        // checks that path along with the successful ones.
        QVERIFY(!camera.setWireless("sta", "2.4G", "home", "home-secret", "wpa2"));
        // The capture began before the first read, so replies that carry the password are covered
        // as well as requests. Searching for ap-secret also finds new-ap-secret, since the old
        // password is the end of the new one.
        for (const QString &line : log.lines()) {
            QVERIFY2(!line.contains(QStringLiteral("ap-secret")) && !line.contains(QStringLiteral("home-secret")),
                     qPrintable(line));
        }
        m_wifi->clearFaults();
    }

    void wirelessAnswers_data()
    {
        QTest::addColumn<QByteArray>("wireless");
        QTest::addColumn<bool>("emitted");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("apSsid");

        QTest::newRow("one network")
            << QByteArray(R"({"type":"sta","net":"2.4G","ssid":"Home","passwd":"s","enc":"wpa2"})") << true << "Home"
            << "";
        // Both name and password pairs are present but no plain one, so the plain name stays empty
        // and each pair goes to its own members, whatever the type says.
        QTest::newRow("both pairs, none current")
            << QByteArray(R"({"type":"sta","net":"5G","ap_ssid":"Camera-AP","ap_passwd":"a","sta_ssid":"Home",)"
                          R"("sta_passwd":"s","enc":"wpa2"})")
            << true << "" << "Camera-AP";
        // An incomplete answer is dropped as a whole: no signal is sent, not even with the wired
        // part.
        QTest::newRow("without encryption")
            << QByteArray(R"({"type":"sta","net":"2.4G","ssid":"Home","passwd":"s"})") << false << "" << "";
        // An access point pair without the station pair counts as incomplete as well and gives no
        // signal.
        QTest::newRow("half a pair")
            << QByteArray(R"({"type":"ap","net":"2.4G","ap_ssid":"Camera-AP","ap_passwd":"a","enc":"wpa2"})")
            << false << "" << "";
    }

    void wirelessAnswers()
    {
        QFETCH(QByteArray, wireless);
        QFETCH(bool, emitted);
        QFETCH(QString, ssid);
        QFETCH(QString, apSsid);

        // The simulator is shared, so its normal record is kept and put back below, right after
        // the answer and before the checks, because a failed check or the early return would skip
        // anything placed later.
        const json saved = m_wifi->state("wireless");
        m_wifi->setState("wireless", json::parse(wireless.toStdString()));
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*m_wifi)));
        CameraInfo info;
        camera.getNetSoftwareVer(info);
        QSignalSpy ip(&camera, &BaseCamera::sendIpInfo);
        camera.onGetIpInfo();
        m_wifi->setState("wireless", saved);
        QCOMPARE(ip.count(), emitted ? 1 : 0);
        if (!emitted)
            return;
        const IpInfo got = ip.at(0).at(0).value<IpInfo>();
        QCOMPARE(got.wirelessSsid, ssid);
        // The password follows its name: it is expected only in the row where the plain network
        // name was given.
        QCOMPARE(got.wirelessPasswd, ssid.isEmpty() ? QString() : QStringLiteral("s"));
        QCOMPARE(got.wirelessApSsid, apSsid);
        QCOMPARE(got.wirelessStaSsid, apSsid.isEmpty() ? QString() : QStringLiteral("Home"));
        QCOMPARE(got.wirelessEnc, QStringLiteral("wpa2"));
    }

    void networkSettingsOfAWiredCamera()
    {
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*m_cam)));
        CameraInfo info;
        camera.getNetSoftwareVer(info);
        m_cam->clearRequests();
        QSignalSpy ip(&camera, &BaseCamera::sendIpInfo);
        camera.onGetIpInfo();
        QCOMPARE(ip.count(), 1);
        // Without a wireless part only the wired record is read, and below only the wired record
        // is written.
        QCOMPARE(commands(*m_cam), QStringList{"ipv4"});
        IpInfo edited = ip.at(0).at(0).value<IpInfo>();
        edited.ip = QStringLiteral("192.168.1.77");
        m_cam->clearRequests();
        camera.onSetIp(edited);
        QCOMPARE(commands(*m_cam), QStringList{"set_ipv4"});
        QCOMPARE(m_cam->state("ipv4")["ip"], "192.168.1.77");
    }

    void upgradeFileNames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("accepted");
        // The name has to hold the model's prefix and the update word and end in an allowed
        // extension, in any case. For V878_IPC the prefix is v878, and this row fails by its
        // extension alone.
        QTest::newRow("lpk-only model refuses .update") << "V878_IPC" << "" << "v878_update.update" << false;
        QTest::newRow("lpk-only model, upper case") << "V878_IPC" << "" << "V878_UPDATE.LPK" << true;
        QTest::newRow("prefix in any case") << "E548_IPC" << "" << "x_E548_update.lpk" << true;
        QTest::newRow("other model's file") << "E548_IPC" << "" << "e545_update.lpk" << false;
        QTest::newRow("model outside the table") << "Q123_IPC" << "" << "q123_update.lpk" << false;
        // The suffix is added to the model's own prefix: C674W and W give c674ww, with both
        // letters.
        QTest::newRow("suffix joins the prefix") << "C674W_IPC" << "W" << "c674ww_update.lpk" << true;
        QTest::newRow("no update word") << "E548_IPC" << "" << "e548_fw.lpk" << false;
    }

    void upgradeFileNames()
    {
        QFETCH(QString, model);
        QFETCH(QString, suffix);
        QFETCH(QString, file);
        QFETCH(bool, accepted);
        // Each row gets a camera of its own, with its own address and a free port, because model
        // and suffix are fixed when it starts. The other two cameras stay as they are.
        auto cam = startCamera("127.0.0.6", freeUdpPort(), [&](auto &c) {
            c.model = model.toStdString();
            c.modelSuffix = suffix.toStdString();
        });
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*cam)));
        // The name check works on the stored camera record, so the model and the suffix must be
        // filled in first.
        camera.fillCameraInfo(camera.state());
        QCOMPARE(camera.checkUpgradeFileName(file), accepted);
    }

    void upgradeDeliversTheFileAndReportsEveryStatus_data()
    {
        QTest::addColumn<int>("verdict");
        QTest::addColumn<int>("fullBefore"); // "upgrading" replies at 100 % before the verdict
        QTest::addColumn<int>("status");
        QTest::newRow("done") << int(netsim::UpgradeVerdict::Success) << 0 << int(UpgradeFinished);
        QTest::newRow("model") << int(netsim::UpgradeVerdict::ModelError) << 0 << int(UpgradeModelMismatch);
        QTest::newRow("version") << int(netsim::UpgradeVerdict::VersionError) << 0 << int(UpgradeVersionMismatch);
        QTest::newRow("crc") << int(netsim::UpgradeVerdict::CrcError) << 0 << int(UpgradeCrcError);
        QTest::newRow("file") << int(netsim::UpgradeVerdict::FileError) << 0 << int(UpgradeInvalidFile);
        QTest::newRow("failed") << int(netsim::UpgradeVerdict::Failed) << 0 << int(UpgradeFailed);
        // 100 % is not a verdict: the checksum error that follows is read.
        QTest::newRow("crc after 100 %") << int(netsim::UpgradeVerdict::CrcError) << 3 << int(UpgradeCrcError);
        QTest::newRow("done after 100 %") << int(netsim::UpgradeVerdict::Success) << 2 << int(UpgradeFinished);
    }

    void upgradeDeliversTheFileAndReportsEveryStatus()
    {
        QFETCH(int, verdict);
        QFETCH(int, fullBefore);
        QFETCH(int, status);
        // Verdict and reply count stay on the shared camera until changed, which is why the end of
        // this test sets them back to success and 0.
        m_cam->setUpgradeVerdict(static_cast<netsim::UpgradeVerdict>(verdict));
        m_cam->setFullPercentRepliesBeforeVerdict(fullBefore);
        QTemporaryDir dir;
        // Quotes, a backslash and a path far beyond 255 characters reach the SDK intact.
        const QString folder = dir.path() + QStringLiteral("/a\"b\\c_") + QString(200, QLatin1Char('d'));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/b548_update.lpk");
        QByteArray firmware;
        // The shifted part keeps the pattern from repeating every 256 bytes: byte 0 is 0, byte 256
        // is 0 xor 8, that is 8. A lost, doubled or swapped block therefore shows in the final
        // comparison.
        for (int i = 0; i < 200000; ++i)
            firmware.append(char((i * 7) ^ (i >> 5)));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(firmware);
        // Closing writes out what is still buffered; the upgrade opens the file by its path and
        // would otherwise see a shorter one.
        f.close();

        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*m_cam)));
        QSignalSpy spy(&camera, &BaseCamera::sendUpgradeStatus);
        camera.onUpgrade(path);
        // An accepted start is silent. Reports come only from the status polls below, so one here
        // would mean that onUpgrade had judged the upgrade itself.
        QCOMPARE(spy.count(), 0);
        // Kept outside the polled expression, which runs many times: a poll that sends no report
        // leaves the last known status in place. The start value -1 means that no report has come
        // yet.
        int last = -1;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                camera.onGetUpgradeStatus();
                if (!spy.isEmpty())
                    last = spy.last().at(0).toInt();
                return last != -1 && last != UpgradeInProgress;
            }(),
            10000);
        QCOMPARE(last, status);
        // The first report that is not progress is the camera's verdict;
        // 100 % before it is progress, as often as the camera said so.
        int fullProgress = 0;
        int i = 0;
        // Walks over the leading progress reports and counts those at 100 %. With three such
        // replies set, the loop must count 3 and stop at the checksum error.
        for (; i < spy.count() && spy.at(i).at(0).toInt() == int(UpgradeInProgress); ++i)
            fullProgress += spy.at(i).at(1).toInt() == 100 ? 1 : 0;
        // Guards the access below: if all reports were progress, the index would be one past the
        // last.
        QVERIFY(i < spy.count());
        QCOMPARE(spy.at(i).at(0).toInt(), status);
        QCOMPARE(fullProgress, fullBefore);
        QCOMPARE(QByteArray::fromStdString(m_cam->receivedFirmware()), firmware);
        m_cam->setUpgradeVerdict(netsim::UpgradeVerdict::Success);
        m_cam->setFullPercentRepliesBeforeVerdict(0);
    }

    // The status each reply maps to: only an error word, a failure or the
    // camera's success word ends an upgrade; 100 % alone is progress.
    void upgradeStatusWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("percentage");
        QTest::addColumn<int>("status");
        QTest::newRow("crc at 40") << "crc_error" << 40 << int(UpgradeCrcError);
        // When a reply holds two error words the model error wins, so the order in which the words
        // are tested matters.
        QTest::newRow("model before crc") << "model_error crc_error" << 100 << int(UpgradeModelMismatch);
        QTest::newRow("written, not checked") << "upgrading" << 100 << int(UpgradeInProgress);
        QTest::newRow("no word at 100") << "" << 100 << int(UpgradeInProgress);
        QTest::newRow("success") << "success" << 100 << int(UpgradeFinished);
        // A negative percentage is a failure even though the word still says upgrading.
        QTest::newRow("negative") << "upgrading" << -1 << int(UpgradeFailed);
        QTest::newRow("failed word") << "failed" << 100 << int(UpgradeFailed);
        QTest::newRow("start") << "upgrading" << 0 << int(UpgradeInProgress);
    }

    void upgradeStatusWords()
    {
        QFETCH(QString, text);
        QFETCH(int, percentage);
        QFETCH(int, status);
        // Overrides the one method that fetches the reply, so onGetUpgradeStatus can be fed any
        // text without a log-in or a running upgrade.
        struct Replying : TestNetCamera
        {
            Json reply;
            Json getUpgradeStatusJson() override { return reply; }
        } camera;
        camera.reply = {{"status_upgrade", {{"code", 0}, {"status", text.toStdString()}, {"percentage", percentage}}}};
        QSignalSpy spy(&camera, &BaseCamera::sendUpgradeStatus);
        camera.onGetUpgradeStatus();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), status);
        // The percentage is passed on as received, also when the status is a failure: the row with
        // -1 reports -1.
        QCOMPARE(spy.at(0).at(1).toInt(), percentage);
    }

    void refusedUpgradeReportsOnce()
    {
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*m_cam)));
        QSignalSpy spy(&camera, &BaseCamera::sendUpgradeStatus);
        // The file does not exist, so the failure is reported from within this call, with -1 as
        // the percentage and without a poll.
        camera.onUpgrade(QStringLiteral("/no/such/b548_update.lpk"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), int(UpgradeFailed));
        QCOMPARE(spy.at(0).at(1).toInt(), -1);
        // A status poll without an upgrade logs and emits nothing.
        TestNetCamera other;
        // Logged in on purpose of the check: the silence below is then due to the missing upgrade
        // and not to a missing session.
        QVERIFY(other.connectCamera(openParams(*m_wifi)));
        QSignalSpy none(&other, &BaseCamera::sendUpgradeStatus);
        other.onGetUpgradeStatus();
        QCOMPARE(none.count(), 0);
    }

    // A frame shares the decoder's picture: a rectangle of it reads what the
    // copying crop reads, and the picture goes back to the SDK exactly once,
    // with the last frame that shares it.
    void sharedPictureRectangles_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("shared");
        QTest::newRow("whole") << QRect(0, 0, 640, 480) << true;
        QTest::newRow("even corner") << QRect(64, 32, 320, 200) << true;
        QTest::newRow("odd corner and sides") << QRect(63, 33, 101, 77) << true;
        // Ends exactly on the border: 539 + 101 is 640 and 379 + 101 is 480, the largest rectangle
        // still allowed from that corner.
        QTest::newRow("to the far corner") << QRect(539, 379, 101, 101) << true;
        // One pixel too far: 600 + 41 is 641 on a picture 640 wide. Such a rectangle is refused,
        // not trimmed.
        QTest::newRow("past the right edge") << QRect(600, 0, 41, 10) << false;
        QTest::newRow("no width") << QRect(0, 0, 0, 10) << false;
    }

    void sharedPictureRectangles()
    {
        QFETCH(QRect, rect);
        QFETCH(bool, shared);
        // The SDK is called directly here, without a camera object, because the test needs the raw
        // picture and must know who has to give it back.
        const json login = {{"cmd", "login"}, {"ip", m_cam->ip()}, {"port", m_cam->port()},
                            {"login", {{"username", "admin"}, {"passwd", kPassword}}}};
        int session = 0;
        QCOMPARE(l_sdk_login(&session, login.dump().c_str()), 0);
        const int decoder = 9001; // far from the ids the camera objects take
        // The decoder is opened and bound to the session before the stream starts, so it is in
        // place for the first picture.
        QCOMPARE(l_sdk_dec_open(decoder, R"({"md_fmt": "MJPEG", "pix_fmt": "YUV420P_SEPARATE"})"), 0);
        QCOMPARE(l_sdk_dec_bind(decoder, session, 0, 0, 0), 0);
        const json setStream = {{"cmd", "set_stream"},
                                {"set_stream", {{"chnn", 0}, {"idx", 0}, {"fmt", "mjpeg"}, {"wh", "640*480"},
                                                {"frame_rate", 30}, {"bitrate", 8000}, {"i_interval", 30}}}};
        for (const std::string &request :
             {setStream.dump(), json{{"cmd", "open_stream"}, {"open_stream", {{"chnn", 0}, {"idx", 0}}}}.dump()}) {
            // The SDK allocates each reply and the caller frees it, so every round starts with a
            // null pointer and ends with the free.
            char *reply = nullptr;
            QCOMPARE(l_sdk_request(session, request.c_str(), &reply), 0);
            l_sdk_free(reply);
        }
        l_sdk_md_data *picture = nullptr;
        QElapsedTimer timer;
        timer.start();
        while (!picture && timer.elapsed() < 20000) {
            // A picture of another width is given back at once and the pointer cleared; otherwise
            // the loop would end with the wrong picture, or the picture would never be returned.
            if (l_sdk_dec_get_md_data(decoder, &picture) == 0 && picture && picture->w != 640) {
                l_sdk_dec_free_md_data(picture);
                picture = nullptr;
            }
            if (!picture)
                QTest::qWait(5);
        }
        QVERIFY(picture);
        // The copy is taken while the picture still belongs to the test. Wrap may take it over,
        // and the decoder is closed before the comparison. In the refused rows the copy is not
        // used.
        const VideoFrame copied = makeVideoFrameFromDecoderData(reinterpret_cast<const NetDecoderPicture *>(picture),
                                                                rect.x(), rect.y(), rect.width(), rect.height());
        std::shared_ptr<NetCameraPictureBuffer> buffer =
            NetCameraPictureBuffer::Wrap(picture, rect.x(), rect.y(), rect.width(), rect.height());
        // A null result means that the rectangle was refused and that ownership did not pass; the
        // two branches below follow from this.
        QCOMPARE(bool(buffer), shared);
        if (shared) {
            // The decoder and the session end first; the picture stays readable.
            l_sdk_dec_unbind(decoder);
            l_sdk_dec_close(decoder);
            l_sdk_logout(session);
            QCOMPARE(buffer->width(), rect.width());
            QCOMPARE(buffer->height(), rect.height());
            const QString differences = planeDifferences(*buffer, *copied.videoFrameBuffer()->GetI420());
            QVERIFY2(differences.isEmpty(), qPrintable(differences));
            // A second owner of the same buffer: the picture may go back only when this one is
            // gone too, not with the first reset.
            std::shared_ptr<NetCameraPictureBuffer> second = buffer;
            buffer.reset();
            second.reset();
            // The SDK no longer knows the picture, so the buffer did return it; a result of OK
            // here would mean that it had been left to the caller.
            QCOMPARE(l_sdk_dec_free_md_data(picture), int(L_SDK_E_NO_SUCH)); // already given back
        } else {
            QCOMPARE(l_sdk_dec_free_md_data(picture), int(L_SDK_OK)); // still the caller's
            l_sdk_dec_unbind(decoder);
            l_sdk_dec_close(decoder);
            l_sdk_logout(session);
        }
    }

    // readFrame hands out the decoder's picture itself (whole or its region
    // of interest), and such frames outlive the stream and the camera; they
    // are checked once more after the SDK has ended (cleanupTestCase).
    void liveFramesShareTheDecodedPicture()
    {
        for (const int format : {int(StreamFormatMjpeg), int(StreamFormatH264)}) {
            // Held by pointer so that the camera can be destroyed in the middle of the round,
            // while the frames taken from it live on.
            auto camera = std::make_unique<TestNetCamera>();
            QVERIFY(camera->connectCamera(openParams(*m_cam)));
            CameraOpenParams p = openParams(*m_cam);
            p.format = format;
            p.resolution = CameraResolution(640, 480);
            int error = -1;
            QVERIFY(camera->openStream(p, error));
            const VideoFrame whole = waitForFrame(*camera, 640);
            // An odd corner and odd sides, the hardest case for sharing, since the chroma planes
            // have half the resolution. The width 101 also tells the cut frame from the whole one.
            camera->setRoi(true, 63, 33, 101, 77);
            const VideoFrame part = waitForFrame(*camera, 101);
            for (const VideoFrame &frame : {whole, part}) {
                // The comparison with the copies would also pass for a frame that owns copied
                // pixels, so the buffer's type is checked to prove that the picture is shared.
                QVERIFY(dynamic_cast<const NetCameraPictureBuffer *>(frame.videoFrameBuffer().get()));
                m_keptFrames.push_back(frame);
                m_keptCopies.push_back(copyOf(frame));
            }
            QCOMPARE(part.height(), 77);
            QVERIFY(camera->closeStream());
            camera.reset();
            // Looks at the two frames added in this round, hence the start at size minus 2: 0 and
            // 1 for the first format, 2 and 3 for the second.
            for (std::size_t i = m_keptFrames.size() - 2; i < m_keptFrames.size(); ++i) {
                const QString differences =
                    planeDifferences(*m_keptFrames[i].videoFrameBuffer()->GetI420(), *m_keptCopies[i]);
                QVERIFY2(differences.isEmpty(), qPrintable(differences));
            }
        }
    }

private:
    int m_port = 0;
    std::unique_ptr<netsim::SimNetCamera> m_cam;
    std::unique_ptr<netsim::SimNetCamera> m_wifi;
    // These frames hold pictures of the SDK beyond the test that took them. cleanupTestCase needs
    // them after the SDK has stopped, so no other test may clear or reorder them.
    std::vector<VideoFrame> m_keptFrames;
    // Entry i holds the pixels of kept frame i as they were when it was read; the two vectors must
    // grow together.
    std::vector<std::shared_ptr<I420Buffer>> m_keptCopies;
};

// Supplies main, which creates the application object and runs the slots. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestNetCameraSession)
#include "test_net_camera.moc"
