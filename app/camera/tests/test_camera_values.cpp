// The camera value types and BaseCamera's region and capability helpers:
// defaults, bitrate choice, debug texts, comparisons and the rectangle maths.
#include <QtTest>

#include "camera/CameraInfo.h"
#include "camera/CameraMetaTypes.h"
#include "camera/IpInfo.h"
#include "camera/UvcCamera.h"

namespace {

// Opens BaseCamera's capability map to the test.
class MapCamera : public UvcCamera
{
public:
    using BaseCamera::m_resolutionMap;
};

QString debugText(const CaptureCapability &c)
{
    QString s;
    QDebug(&s).nospace() << c;
    return s;
}

QString debugText(const CameraControlRegion &r)
{
    QString s;
    QDebug(&s).nospace() << r;
    return s;
}

} // namespace

class CameraValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void selectBitrate_data();
    void selectBitrate();
    void capabilityConstructor();
    void debugTexts();
    void cameraInfoDefaults();
    void ipInfoIgnoresWiredMac();
    void uiScale();
    void metaTypesByName();
    void formatCodes_data();
    void formatCodes();
    void defaultFocusRegion_data();
    void defaultFocusRegion();
    void scaleRegion();
    void isSubRegion_data();
    void isSubRegion();
    void removeResolutionsBelow();
};

void CameraValuesTest::selectBitrate_data()
{
    QTest::addColumn<std::vector<int>>("list");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("chosen");
    const std::vector<int> list = {10000, 15000, 20000, 30000};
    QTest::newRow("between") << list << 25000 << 20000;
    QTest::newRow("below all") << list << 5000 << 10000;
    QTest::newRow("listed") << list << 30000 << 30000;
    QTest::newRow("above all") << list << 99000 << 30000;
    QTest::newRow("empty list keeps") << std::vector<int>() << 25000 << 1234;
}

void CameraValuesTest::selectBitrate()
{
    QFETCH(std::vector<int>, list);
    QFETCH(int, wanted);
    QFETCH(int, chosen);
    CaptureCapability c;
    c.bitrateList = list;
    c.curBitrate = 1234;
    c.selectBitrate(wanted);
    QCOMPARE(c.curBitrate, chosen);
}

void CameraValuesTest::capabilityConstructor()
{
    const CaptureCapability listed(2, CameraResolution(1280, 720), {10, 25, 30}, 25, {10000, 20000}, 15000);
    QCOMPARE(listed.curFps, 25);
    QCOMPARE(listed.curBitrate, 10000);
    QVERIFY(!listed.superResolution);
    const CaptureCapability unlisted(2, CameraResolution(1280, 720), {10, 25, 30}, 60, {10000, 20000}, 20000);
    QCOMPARE(unlisted.curFps, 30);
    QCOMPARE(unlisted.curBitrate, 20000);
}

void CameraValuesTest::debugTexts()
{
    QCOMPARE(debugText(CaptureCapability()),
             QString("CaptureCapability, format=0, resolution=\"1920x1080\", fpsList=[60] , curFps=60, "
                     "bitrateList=[86000] , curBitrate=86000"));
    CameraControlRegion r;
    r.check = true;
    r.x = 800;
    r.y = 800;
    r.width = 200;
    r.height = 200;
    QCOMPARE(debugText(r), QString("CameraControlRegion, enable=false, check=true, prevCheckStatus=false, "
                                   "displayRegion=false, sizeEditable=true, (800,800 200x200)"));
}

void CameraValuesTest::cameraInfoDefaults()
{
    const CameraInfo info;
    QCOMPARE(info.captureCapability.format, int(StreamFormatMjpeg));
    QCOMPARE(info.captureCapability.resolution, CameraResolution(1920, 1080));
    QCOMPARE(info.captureCapability.curFps, 60);
    QCOMPARE(info.captureCapability.curBitrate, 86000);
    QCOMPARE(info.snapResolution, CameraResolution(1920, 1080));
    QCOMPARE(info.focus.mode, 1);
    QCOMPARE(info.exposure.mode, 1);
    QCOMPARE(info.whiteBalance.mode, 1);
    QCOMPARE(info.focus.region.x.max, 16);
    QCOMPARE(info.focus.region.x.defaultValue, 8);
    QCOMPARE(info.focus.region.y.max, 14);
    QCOMPARE(info.focus.region.y.defaultValue, 7);
    QCOMPARE(info.focus.region.x.value, 0);
    QCOMPARE(info.led.lastLevel, 100);
    QCOMPARE(info.tofMinDistance, 0);
    QCOMPARE(info.tofMaxDistance, 1000);
    for (const CameraControlRegion *r : {&info.roiRegion, &info.exposure.region, &info.whiteBalance.region,
                                         &info.blackBalance.region, &info.focus.regionV2}) {
        QVERIFY(r->sizeEditable);
        QVERIFY(!r->enable && !r->check && !r->displayRegion);
        QCOMPARE(r->color, QColor(Qt::red));
    }
    QVERIFY(!info.ffcSupported && !info.rotateSupported && !info.sceneSupported && !info.tofSupported);

    // Copies are deep: a changed copy leaves the original alone.
    CameraInfo copy = info;
    copy.captureCapabilities[StreamFormatNv12].push_back(CaptureCapability());
    copy.gammaCurve.append(QPointF(1, 2));
    QVERIFY(info.captureCapabilities.empty());
    QVERIFY(info.gammaCurve.isEmpty());
}

void CameraValuesTest::ipInfoIgnoresWiredMac()
{
    IpInfo a;
    a.ip = "192.168.1.10";
    a.mac = "00:11:22:33:44:55";
    IpInfo b = a;
    b.mac = "66:77:88:99:aa:bb";
    QVERIFY(a == b);
    b.wirelessMac = "66:77:88:99:aa:bb";
    QVERIFY(a != b);
    b = a;
    b.ip = "192.168.1.11";
    QVERIFY(a != b);
}

void CameraValuesTest::uiScale()
{
    ControlRange r;
    r.value = 50;
    r.max = 200;
    r.step = 3;
    r.defaultValue = 101;
    r.mapToUiScale(100);
    QCOMPARE(r.uiValue, 25);
    QCOMPARE(r.uiStep, 2); // 1.5 rounds away from zero
    QCOMPARE(r.uiDefault, 51);
}

void CameraValuesTest::metaTypesByName()
{
    registerCameraMetaTypes();
    for (const char *name : {"CameraInfo", "CameraInfo&", "CameraResolution", "CameraControlRegion", "IpInfo",
                             "LedInfo", "FocusMode", "ExposureMode", "WbMode", "ExposureGainUnit", "GammaMode",
                             "DisplayMode", "UpgradeStatus", "CameraType", "CameraCloseReason", "HistogramChannel",
                             "HistogramDisplayMode", "QVector<QPointF>", "std::vector<HistogramBoundaryInfo>",
                             "std::vector<HistogramChannelInfo>", "VideoFrame"})
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
}

void CameraValuesTest::formatCodes_data()
{
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("capture");
    QTest::newRow("mjpeg") << 0 << 12;
    QTest::newRow("nv12") << 1 << 15;
    QTest::newRow("yuy2") << 2 << 10;
    QTest::newRow("h264") << 3 << 13;
}

void CameraValuesTest::formatCodes()
{
    QFETCH(int, stream);
    QFETCH(int, capture);
    QCOMPARE(UvcCamera::toStreamFormat(capture), stream);
    QCOMPARE(UvcCamera::toCaptureFormat(stream), capture);
    QCOMPARE(UvcCamera::toStreamFormat(14), -1);
    QCOMPARE(UvcCamera::toCaptureFormat(-1), -1);
}

void CameraValuesTest::defaultFocusRegion_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("1920x1080") << 1920 << 1080 << QRect(904, 504, 112, 72);
    QTest::newRow("640x480") << 640 << 480 << QRect(301, 224, 37, 32);
}

void CameraValuesTest::defaultFocusRegion()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QRect, expected);
    CameraControlRegion r;
    r.check = true;
    BaseCamera::defaultFocusRegion(CameraResolution(width, height), r);
    QCOMPARE(QRect(r.x, r.y, r.width, r.height), expected);
    QVERIFY(r.check); // switches untouched
}

void CameraValuesTest::scaleRegion()
{
    MapCamera cam;
    CameraControlRegion r;
    r.x = 800;
    r.y = 800;
    r.width = 200;
    r.height = 200;
    QVERIFY(cam.scaleRegion(CameraResolution(3840, 2160), CameraResolution(1920, 1080), r));
    QCOMPARE(QRect(r.x, r.y, r.width, r.height), QRect(400, 400, 100, 100));
    QVERIFY(!cam.scaleRegion(CameraResolution(0, 2160), CameraResolution(1920, 1080), r));
    QCOMPARE(QRect(r.x, r.y, r.width, r.height), QRect(400, 400, 100, 100));
}

void CameraValuesTest::isSubRegion_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("sub");
    QTest::newRow("whole frame") << QRect(0, 0, 1920, 1080) << false;
    QTest::newRow("one column less") << QRect(0, 0, 1919, 1080) << true;
    QTest::newRow("past the edge") << QRect(10, 10, 1920, 1080) << false;
    QTest::newRow("empty") << QRect(10, 10, 0, 5) << false;
}

void CameraValuesTest::isSubRegion()
{
    QFETCH(QRect, rect);
    QFETCH(bool, sub);
    MapCamera cam;
    CameraControlRegion r;
    r.x = rect.x();
    r.y = rect.y();
    r.width = rect.width();
    r.height = rect.height();
    QCOMPARE(cam.isSubRegion(r, CameraResolution(1920, 1080)), sub);
}

void CameraValuesTest::removeResolutionsBelow()
{
    MapCamera cam;
    const auto cap = [](int format, int w, int h) {
        return CaptureCapability(format, CameraResolution(w, h), {30}, 30, {86000}, 86000);
    };
    cam.m_resolutionMap[StreamFormatMjpeg] = {cap(0, 640, 480), cap(0, 1920, 1080), cap(0, 1024, 768),
                                              cap(0, 1280, 720)};
    cam.m_resolutionMap[StreamFormatYuy2] = {cap(2, 640, 480)};
    cam.removeResolutionsBelow(CameraResolution(1280, 720));
    QCOMPARE(int(cam.m_resolutionMap.size()), 1);
    const auto &kept = cam.m_resolutionMap.at(StreamFormatMjpeg);
    QCOMPARE(int(kept.size()), 2);
    QCOMPARE(kept[0].resolution, CameraResolution(1920, 1080));
    QCOMPARE(kept[1].resolution, CameraResolution(1280, 720));
}

QTEST_MAIN(CameraValuesTest)
#include "test_camera_values.moc"
