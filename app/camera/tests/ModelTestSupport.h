// Shared pieces of the camera model tests: a simulated USB camera of one
// model declared on a port of its own, the settings database of the test's
// data folder, and the camera library's trace lines (what went to the
// camera's extension unit).
#pragma once

#include <QtTest>

#include <QDir>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

#include "camera/CameraFactory.h"
#include "camera/CameraMetaTypes.h"
#include "camera/NetCamera.h"
#include "camera/UvcCamera.h"
#include "foundation/SettingDB.h"
#include "ktcam.h"

namespace modeltest {

inline QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

inline QString databasePath()
{
    return dataFolder() + QStringLiteral("/setting.db");
}

// A fresh settings database with its camera table.
inline bool freshDatabase()
{
    SettingDB *db = SettingDB::instance();
    db->close();
    QDir().mkpath(dataFolder());
    for (const QString &suffix : {"", "-wal", "-shm"})
        QFile::remove(databasePath() + suffix);
    db->createDatabase(databasePath());
    return db->open() && db->createCameraTable();
}

// The newest camera row as the sqlite3 program prints it, columns joined
// by commas, pid first.
inline QString newestRowBySqlite3()
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {QStringLiteral("-separator"), QStringLiteral(","), databasePath(),
             QStringLiteral("SELECT pid,isnv12,decodeWay,exposureMode,exposureGain,exposureCompensation,"
                            "exposureTime,Zoom,whiteBalanceMode,whiteBalanceR,whiteBalanceG,whiteBalanceB,hueValue,"
                            "saturationValue,contrastValue,sharpnessValue,flip,mirror,focusMode,focusValue,HDRValue,"
                            "defogMode,frameMode,resolution,fps,bitrate,pictureResolution FROM camera "
                            "ORDER BY id DESC LIMIT 1")});
    if (!p.waitForFinished(60000))
        return QStringLiteral("(sqlite3 did not finish)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Trace lines of the camera library.
inline QMutex &traceMutex()
{
    static QMutex m;
    return m;
}
inline QStringList &traceLines()
{
    static QStringList lines;
    return lines;
}
inline void keepTrace(int, const char *text)
{
    QMutexLocker lock(&traceMutex());
    traceLines() << QString::fromUtf8(text);
}
inline QStringList takeTrace(const QString &containing)
{
    QMutexLocker lock(&traceMutex());
    // Takes the matching lines; the others stay for a later look.
    QStringList found, kept;
    for (const QString &line : traceLines())
        (line.contains(containing) ? found : kept) << line;
    traceLines() = kept;
    return found;
}

// Declares one simulated camera (no capture table of its own, so the
// model's table stands) and gives its device path. Each call takes a port
// of its own, so the library keeps no state of an earlier declaration.
inline QString declareCamera(const QString &pid, const QString &extra)
{
    static int port = 0;
    ++port;
    const QString json = QStringLiteral(R"({"cameras": [{"name": "Model %1", "vid": "3e51", "pid": "%1",
        "port": "7-%2", "capabilities": []%3}]})")
                             .arg(pid)
                             .arg(port)
                             .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra);
    const QString path = QDir(dataFolder()).filePath(QStringLiteral("simulated-cameras.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(json.toUtf8()) < 0)
        return QString();
    file.close();
    DeviceList list{};
    if (ktcam_enum_devices(&list) != KTCAM_OK || list.count != 1)
        return QString();
    return QString::fromUtf8(list.devices[0].path);
}

// The library pointed at the test's declaration file and started.
inline bool startLibrary()
{
    QDir().mkpath(dataFolder());
    const QString path = QDir(dataFolder()).filePath(QStringLiteral("simulated-cameras.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(R"({"cameras": []})") < 0)
        return false;
    file.close();
    qputenv("KTCAM_SIMULATED_CAMERAS", path.toUtf8());
    if (UvcCamera::initSdk() != KTCAM_OK)
        return false;
    ktcam_log_set_pattern("%v");
    ktcam_log_set_level(0);
    ktcam_log_set_callback(keepTrace);
    return true;
}

// Makes a fixture set (tests/fixtures/<name>.json) the simulated cameras
// and gives the device path of the one with product id pid.
inline QString fixtureCamera(const QString &fixture, const QString &pid)
{
    QFile source(QStringLiteral(ORVANT_CAMERA_FIXTURES "/%1.json").arg(fixture));
    QFile target(QDir(dataFolder()).filePath(QStringLiteral("simulated-cameras.json")));
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        target.write(source.readAll()) < 0)
        return QString();
    target.close();
    DeviceList list{};
    if (ktcam_enum_devices(&list) != KTCAM_OK)
        return QString();
    for (int i = 0; i < list.count; ++i) {
        const QString path = QString::fromUtf8(list.devices[i].path);
        if (path.contains(QStringLiteral("pid_") + pid))
            return path;
    }
    return QString();
}

// A model object from the factory, connected to the camera at path.
inline QSharedPointer<BaseCamera> openPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    QSharedPointer<BaseCamera> camera = createCamera(path, 0);
    CameraOpenParams params;
    params.usb.uniqueName = path;
    if (!camera || !camera->connectCamera(params))
        return {};
    return camera;
}

// A model object from the factory, connected to a simulated camera.
inline QSharedPointer<BaseCamera> openModel(const QString &pid, const QString &extra = QString())
{
    return openPath(declareCamera(pid, extra));
}

// A simulated camera opened and filled, its information handed back to it
// and the trace of the fill taken; null when any step fails.
inline QSharedPointer<BaseCamera> openFilled(const QString &pid, const QString &extra, CameraInfo &info)
{
    const QSharedPointer<BaseCamera> camera = openModel(pid, extra);
    if (!camera || !camera->fillCameraInfo(info))
        return {};
    camera->setCameraInfo(info);
    takeTrace(QString());
    return camera;
}

// The start of a USB model test program (initTestCase).
inline bool startUsbModelTests()
{
    registerCameraMetaTypes();
    return startLibrary();
}

// The end of a model test program (cleanupTestCase): the settings database
// closed, then the network SDK when the program started it, then the camera
// library when the program started it.
inline void stopModelTests(bool networkSdk, bool usbLibrary)
{
    SettingDB::instance()->close();
    if (networkSdk)
        NetCamera::stopNetworkSdk();
    if (usbLibrary)
        UvcCamera::destroySdk();
}

// The first columns of the tables of USB models: the product id as the key
// names it, the class the factory builds, the model key, the product id the
// fill reports, the default row (after the pid column), the capture table,
// the gates and the default stream, as the test's own texts give them.
inline void addModelColumns()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("modelKey");
    QTest::addColumn<int>("productId");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("gates");
    QTest::addColumn<QString>("defaultStream");
}

// The model the factory builds for the row's pid with no device, checked
// against the row's class and model key.
inline void makeBareModel(QSharedPointer<BaseCamera> &bare)
{
    QFETCH(QString, pid);
    QFETCH(QString, className);
    QFETCH(QString, modelKey);
    bare = createCamera(QStringLiteral("usb#vid_3e51&pid_") + pid, 0);
    QVERIFY(bare);
    QCOMPARE(QString::fromLatin1(bare->metaObject()->className()), className);
    QCOMPARE(bare->modelKey(), modelKey);
}

// First sight of a camera: the fill gives the row's product id, and the
// database holds the row's default row keyed by the device path.
inline void checkFirstFill(BaseCamera *camera, CameraInfo &info)
{
    QFETCH(int, productId);
    QFETCH(QString, row);
    QVERIFY(camera);
    QVERIFY(camera->fillCameraInfo(info));
    QCOMPARE(info.pid, productId);
    const QString key = SettingDB::cameraKey(camera->getUniqueName());
    QVERIFY(key.startsWith(QLatin1String("usb#")));
    QCOMPARE(newestRowBySqlite3(), key + ',' + row);
}

// Default white balance: "red,green,blue".
inline QString wbText(const CameraInfo &d)
{
    return QStringLiteral("%1,%2,%3")
        .arg(d.whiteBalance.red.defaultValue)
        .arg(d.whiteBalance.green.defaultValue)
        .arg(d.whiteBalance.blue.defaultValue);
}

// Capture tables as text, format by format.
// USB records with one rate and the bitrate list {86000}:
// "0:1920x1080@60 ..."; "bad record" for any other record.
inline QString usbTableText(const CaptureCapabilityMap &table)
{
    QStringList parts;
    for (const auto &entry : table)
        for (const CaptureCapability &c : entry.second) {
            const bool plain = c.fpsList.size() == 1 && c.fpsList.front() == c.curFps &&
                               c.bitrateList == std::vector<int>{86000} && c.curBitrate == 86000 &&
                               !c.superResolution && c.format == entry.first;
            parts << (plain ? QStringLiteral("%1:%2@%3").arg(c.format).arg(c.resolution.text).arg(c.curFps)
                            : QStringLiteral("bad record"));
        }
    return parts.join(' ');
}

// Records with the bitrate list {86000} and any rates: "0:1920x1080@30[3]"
// (current rate, number of rates); "bad bitrate" for any other record.
inline QString ratesTableText(const CaptureCapabilityMap &table)
{
    QStringList parts;
    for (const auto &entry : table)
        for (const CaptureCapability &c : entry.second)
            parts << (c.bitrateList == std::vector<int>{86000} && c.curBitrate == 86000 && c.format == entry.first
                          ? QStringLiteral("%1:%2@%3[%4]")
                                .arg(c.format)
                                .arg(c.resolution.text)
                                .arg(c.curFps)
                                .arg(c.fpsList.size())
                          : QStringLiteral("bad bitrate"));
    return parts.join(' ');
}

// Network records: "1:1920x1080 5..30@30/30000" (first and last rate,
// current rate and bitrate; "none" for an empty rate list).
inline QString netTableText(const CaptureCapabilityMap &table)
{
    QStringList parts;
    for (const auto &entry : table)
        for (const CaptureCapability &c : entry.second)
            parts << QStringLiteral("%1:%2 %3..%4@%5/%6")
                         .arg(c.format)
                         .arg(c.resolution.text)
                         .arg(c.fpsList.empty() ? QStringLiteral("none") : QString::number(c.fpsList.front()))
                         .arg(c.fpsList.empty() ? QStringLiteral("none") : QString::number(c.fpsList.back()))
                         .arg(c.curFps)
                         .arg(c.curBitrate);
    return parts.join(' ');
}

// A firmware gate as text: "N" for a feature never offered.
inline QString gate(int version)
{
    return version == BaseCamera::kNoVersionGate ? QStringLiteral("N") : QString::number(version);
}

} // namespace modeltest
