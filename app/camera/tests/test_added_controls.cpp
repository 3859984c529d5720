// A control added after the camera table's layout (a kept control with a
// column of its own, DEFAULT -1), followed through every transport with the
// camera on its own thread and a real "setting.db": the simulated USB
// camera has it (the library answers its bounds), both generations of
// simulated network camera lack it. Whether a camera offers it is its fill's
// answer alone: a saved value neither offers it to a camera without it nor
// survives that camera's save, and a camera with it gets its saved value
// back on the next open.
#include <QtTest>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "NetCameraTestSupport.h"
#include "camera/CameraMetaTypes.h"
#include "camera/GenericCamera.h"
#include "camera/NewNetCamera.h"
#include "camera/UvcCamera.h"
#include "camera/control/ControlSupport.h"
#include "foundation/SettingDB.h"
#include "ktcam.h"
#include "testsupport/CameraThreadRig.h"
#include "testsupport/SimulatedCameras.h"

namespace {

const char kColumn[] = "addedTestValue";
const char kFirstModel[] = "ADDED1_IPC";
const char kSecondModel[] = "ADDED2_IPC";

// The test's control: the next id after the table's, its bounds in the
// record's map, an added column and no network facts. At the USB camera it
// travels through the library's sharpness calls.
CameraControl g_added = CameraControl::FocusMode;

ControlFacts addedRow()
{
    ControlFacts f{};
    f.id = g_added;
    f.range = [](CameraInfo &c) -> ControlRange * { return &c.controlRanges[g_added]; };
    f.kept = true;
    f.column = DbColumn{kColumn, ColumnRead::Plain, 0, -1};
    return f;
}

ControlSupport added(const CameraInfo &info)
{
    return controlSupport(info, g_added);
}

// The camera's whole state as the panel gets it when the camera opens, and
// handed back to the camera as the panel does.
template <class Camera>
CameraInfo openedInfo(Camera *camera)
{
    QSignalSpy spy(camera, &BaseCamera::sendAllInfo);
    QMetaObject::invokeMethod(camera, "onGetAllInfo", Qt::QueuedConnection);
    if (!spy.wait(20000) && spy.isEmpty())
        return CameraInfo();
    const CameraInfo info = spy.takeFirst().at(0).value<CameraInfo>();
    camera->setCameraInfo(info);
    QMetaObject::invokeMethod(camera, [] {}, Qt::BlockingQueuedConnection);
    return info;
}

// A USB camera whose fill reads the configuration and the database first, as
// every model's does.
class AddedUsbCamera : public UvcCamera
{
public:
    // The unknown model's default row: it names none of the added columns.
    AddedUsbCamera() { m_defaultRowSql = GenericCamera::defaultRowSql(); }
    bool fillCameraInfo(CameraInfo &info) override
    {
        getCameraConfig(info);
        getCameraInfoFromDb(info);
        return UvcCamera::fillCameraInfo(info);
    }
    // The fill with the database's values, before the device is read back.
    CameraInfo filled() { return readAllInfo(); }
    CameraHandle *handle() const { return m_handle; }
    void setDeviceValue(int value) { ktcam_set_sharpness(m_handle, value); }
    void setRecordValue(int value)
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.controlRanges[g_added].value = value;
    }
};

template <class Base>
class AddedNetCamera : public Base
{
public:
    AddedNetCamera() { this->m_defaultRowSql = GenericCamera::defaultRowSql(); }
};

QVariant savedValue(const QString &uniqueName)
{
    SettingDB::Result r = SettingDB::instance()->exec(
        QStringLiteral("SELECT \"%1\" FROM camera WHERE pid = ?").arg(QLatin1String(kColumn)),
        {SettingDB::cameraKey(uniqueName)});
    const QVariant v = r.query.next() ? r.query.value(0) : QVariant();
    r.query.finish();
    return v;
}

bool setSavedValue(const QString &uniqueName, int value)
{
    return SettingDB::instance()
        ->exec(QStringLiteral("UPDATE camera SET \"%1\" = ? WHERE pid = ?").arg(QLatin1String(kColumn)),
               {value, SettingDB::cameraKey(uniqueName)})
        .ok;
}

} // namespace

class TestAddedControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void usbCameraOffersItAndKeepsItsValue();
    void networkCamerasWithoutItNeverOfferIt_data();
    void networkCamerasWithoutItNeverOfferIt();

private:
    // Where the cameras open the database once their row is made.
    static QString databasePath()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/setting.db");
    }

    QTemporaryDir m_home;
    QString m_usbPath;
    std::unique_ptr<netsim::SimNetCamera> m_first, m_second;
};

void TestAddedControls::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The program's data folder is the test's own: no other run's rows.
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    registerCameraMetaTypes();
    g_added = static_cast<CameraControl>(controlFactsCount());
    QVERIFY(addControlFacts(addedRow()));
    UvcCamera::addTableControl(g_added, ktcam_set_sharpness, ktcam_get_sharpness, ktcam_get_sharpness_range);
    QVERIFY(SettingDB::cameraColumns().contains(QLatin1String(kColumn)));

    m_usbPath = startSimulatedCamera(m_home.path(), "Y471 Microscope Camera", "1471", "3-4");
    QVERIFY(!m_usbPath.isEmpty());
    const int port = nettest::startSdkForTests();
    m_first = nettest::startCamera("127.0.0.21", port, [](netsim::SimCameraConfig &c) { c.model = kFirstModel; });
    m_second = nettest::startSecondGenCamera("127.0.0.22", port, false,
                                             [](netsim::SimCameraConfig &c) { c.model = kSecondModel; });
}

void TestAddedControls::init()
{
    // A fresh database for each case, its table made as the program makes it.
    SettingDB *db = SettingDB::instance();
    db->close();
    for (const QString &suffix : {"", "-wal", "-shm"})
        QFile::remove(databasePath() + suffix);
    db->createDatabase(databasePath());
    QVERIFY(db->open());
    QVERIFY(db->createCameraTable());
}

void TestAddedControls::cleanupTestCase()
{
    SettingDB::instance()->close();
    m_first.reset();
    m_second.reset();
    NetCamera::stopNetworkSdk();
    UvcCamera::destroySdk();
}

void TestAddedControls::usbCameraOffersItAndKeepsItsValue()
{
    int expected[4] = {};
    {
        CameraThreadRig<AddedUsbCamera> rig(m_usbPath, 640, 480);
        QVERIFY(rig.connected);
        AddedUsbCamera *camera = rig.camera.data();
        int device = -1;
        QMetaObject::invokeMethod(
            camera,
            [&] {
                CameraHandle *h = camera->handle();
                ktcam_get_sharpness_range(h, &expected[0], &expected[1], &expected[2], &expected[3]);
                ktcam_get_sharpness(h, &device);
            },
            Qt::BlockingQueuedConnection);
        // First open over a fresh database: the library's answer offers it,
        // with the device's bounds and value.
        const CameraInfo first = openedInfo(camera);
        const ControlSupport s = added(first);
        QVERIFY(s.supported);
        QCOMPARE(QVector<int>({s.range.min, s.range.max, s.range.defaultValue, s.range.value}),
                 QVector<int>({expected[0], expected[1], expected[2], device}));
        QVERIFY(supportedControls(first).count(g_added));
        QCOMPARE(savedValue(m_usbPath).toInt(), -1);
        QVERIFY(expected[1] > expected[0] + 2);
        QMetaObject::invokeMethod(camera, [&] { camera->setRecordValue(expected[0] + 2); },
                                  Qt::BlockingQueuedConnection);
    }
    // The camera went away and saved its value.
    QCOMPARE(savedValue(m_usbPath).toInt(), expected[0] + 2);

    // The program starts again over the saved database; the device holds
    // another value: the fill gives the saved one back.
    CameraThreadRig<AddedUsbCamera> rig(m_usbPath, 640, 480);
    QVERIFY(rig.connected);
    AddedUsbCamera *camera = rig.camera.data();
    CameraInfo again;
    QMetaObject::invokeMethod(
        camera,
        [&] {
            camera->setDeviceValue(expected[0] + 1);
            again = camera->filled();
        },
        Qt::BlockingQueuedConnection);
    QVERIFY(added(again).supported);
    QCOMPARE(added(again).range.value, expected[0] + 2);
    QCOMPARE(added(again).range.max, expected[1]);
}

void TestAddedControls::networkCamerasWithoutItNeverOfferIt_data()
{
    QTest::addColumn<int>("generation");
    QTest::newRow("first generation") << 1;
    QTest::newRow("second generation") << 2;
}

void TestAddedControls::networkCamerasWithoutItNeverOfferIt()
{
    QFETCH(int, generation);
    netsim::SimNetCamera &sim = generation == 1 ? *m_first : *m_second;
    const QString uniqueName = QLatin1String(generation == 1 ? kFirstModel : kSecondModel);
    const auto session = [&](int recordValue) {
        BaseCamera *camera = generation == 1 ? static_cast<BaseCamera *>(new AddedNetCamera<NetCamera>)
                                             : new AddedNetCamera<NewNetCamera>;
        if (!camera->connectCamera(nettest::openParams(sim))) {
            delete camera;
            return false;
        }
        CameraOnThread<BaseCamera> onThread(camera);
        const CameraInfo info = openedInfo(camera);
        if (added(info).supported || supportedControls(info).count(g_added)) {
            qWarning() << "offered by a generation" << generation << "camera";
            return false;
        }
        // A record that holds a value for it all the same is not saved as one.
        CameraInfo record = info;
        record.controlRanges[g_added].value = recordValue;
        camera->setCameraInfo(record);
        onThread.sync();
        return true;
    };

    // First open over a fresh database, then the save.
    QVERIFY(session(4));

    QCOMPARE(savedValue(uniqueName).toInt(), -1);
    // Reopened over the saved database: still not offered.
    QVERIFY(session(6));
    QCOMPARE(savedValue(uniqueName).toInt(), -1);
    // A value in its column (a file written by an older run) offers it no more.
    QVERIFY(setSavedValue(uniqueName, 7));
    QCOMPARE(savedValue(uniqueName).toInt(), 7);
    QVERIFY(session(7));
    QCOMPARE(savedValue(uniqueName).toInt(), -1);
}

QTEST_GUILESS_MAIN(TestAddedControls)
#include "test_added_controls.moc"
