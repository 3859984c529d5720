// From search to saved state: the search lists a simulated USB camera and a
// simulated network camera whose model text is hostile; the factory builds
// each; each opens, fills its information, streams a frame and closes; when
// it is destroyed its table row and JSON configuration are written, under
// its own key, and no other row changes.
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "NetCameraTestSupport.h"
#include "camera/CameraFactory.h"
#include "camera/CameraSearcher.h"
#include "camera/GenericCamera.h"
#include "camera/GenericNetCamera.h"
#include "foundation/SettingDB.h"
#include "ktcam.h"
#include "testsupport/SimulatedCameras.h"

using SearchMap = QMap<QString, CameraSearcher::SearchInfo>;

namespace {

// Quotes, wildcards, brackets and a whole SQL statement in one name: it reaches the table and the
// JSON file unaltered only if it is treated as data throughout.
const char kHostileModel[] = "Z'9\"*[A]%_IPC'); DROP TABLE camera;--";

// The database and the JSON configuration share this folder, so the clean-up, the test database
// and the reads below all go through this function.
QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Reads the whole table as plain values. The order by pid makes two snapshots comparable whatever
// order the rows were written in.
QList<QVariantList> allRows()
{
    SettingDB::Result r = SettingDB::instance()->exec(QStringLiteral("SELECT * FROM camera ORDER BY pid"));
    QList<QVariantList> rows;
    while (r.query.next()) {
        QVariantList row;
        for (int i = 0; i < r.query.record().count(); ++i)
            row << r.query.value(i);
        rows << row;
    }
    // Ends the statement once the rows are copied, so that an open read does not linger while the
    // cameras write to the same database.
    r.query.finish();
    return rows;
}

// Accepts a match in either of the first two columns and returns the first row that fits, or an
// empty list when none does. The table is read anew on each call.
QVariantList rowOf(const QString &pid)
{
    for (const QVariantList &row : allRows())
        if (row.value(0).toString() == pid || row.value(1).toString() == pid)
            return row;
    return {};
}

// A missing file or one that does not parse gives an empty object, so the caller's check for a key
// fails instead of crashing.
QJsonObject configurationRoot()
{
    QFile f(dataFolder() + "/CameraConfiguration.json");
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Polls for at most 20 seconds and takes a width above 0 as the sign of a real frame. On timeout
// it returns an empty frame, which the caller's width comparison then rejects.
VideoFrame waitForFrame(BaseCamera &camera)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        VideoFrame frame = camera.readFrame();
        if (frame.width() > 0)
            return frame;
        // Waits with the event loop running, so that queued signals and timers are still served
        // between two reads.
        QTest::qWait(5);
    }
    return VideoFrame();
}

} // namespace

// One long test, because each stage uses the result of the one before: the search result feeds the
// factory, and the cameras' destruction produces the saved state.
class TestCameraEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void searchBuildOpenStreamSave();
};

void TestCameraEndToEnd::searchBuildOpenStreamSave()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dataFolder()));
    // The -wal and -shm files belong to the SQLite database and have to go with it; a leftover log
    // must not meet a newly created database.
    for (const char *file : {"/setting.db", "/setting.db-wal", "/setting.db-shm", "/CameraConfiguration.json"})
        QFile::remove(dataFolder() + file);
    SettingDB *db = SettingDB::instance();
    db->createDatabase(dataFolder() + "/setting.db");
    QVERIFY(db->open());
    QVERIFY(db->createCameraTable());
    // A row of another camera that must come through unchanged.
    QVERIFY(db->exec(GenericCamera::defaultRowSql().replace("'%1'", "?"), {QStringLiteral("other-camera")}).ok);
    // Taken before any camera exists, so the comparison at the end covers whatever the cameras
    // wrote.
    const QList<QVariantList> before = allRows();
    QCOMPARE(before.size(), 1);

    // One simulated USB camera, one simulated network camera.
    QVERIFY(useSimulatedCameras(dir.filePath("usb.json"),
                                R"({"cameras": [{"name": "unknown", "vid": "3e51", "pid": "2222", "port": "1-1", "usbSpeed": 2,
                 "capabilities": [{"format": "nv12", "width": 320, "height": 240, "fps": [30]}]}]})"));
    QCOMPARE(UvcCamera::initSdk(), 0);
    const int port = nettest::startSdkForTests();
    // The loopback address doubles as the key under which the search lists this camera, and the
    // port must be the one the SDK was started with.
    auto sim = nettest::startSecondGenCamera("127.0.0.8", port, false,
                                             [](netsim::SimCameraConfig &c) { c.model = kHostileModel; });

    // Search until both are listed.
    CameraSearcher searcher(QMap<QString, QString>{});
    SearchMap found;
    QElapsedTimer clock;
    clock.start();
    // A simulated camera may not be visible in the first round, so the search repeats for up to 10
    // seconds.
    while (clock.elapsed() < 10000 && found.size() < 2) {
        // A new spy for each round keeps the count at one and makes at(0) the current result.
        QSignalSpy spy(&searcher, &CameraSearcher::sendSearchResult);
        searcher.onSearchCameras();
        QCOMPARE(spy.count(), 1);
        // Replaces the previous result and does not add to it, so both cameras must appear in the
        // same search.
        found = spy.at(0).at(0).value<SearchMap>();
        if (found.size() < 2)
            QTest::qWait(20);
    }
    QVERIFY2(found.size() == 2, qPrintable(QStringList(found.keys()).join(", ")));
    QVERIFY(found.contains("127.0.0.8"));
    // Copied out of the map, because the entry is removed a few steps later.
    const CameraSearcher::SearchInfo net = found["127.0.0.8"];
    QCOMPARE(net.model, QString::fromUtf8(kHostileModel));
    QCOMPARE(net.version, 182);
    // With the network entry gone, the one left is the USB camera, and its key need not be known.
    found.remove("127.0.0.8");
    const CameraSearcher::SearchInfo usb = found.first();
    QCOMPARE(usb.type, 0);
    QCOMPARE(usb.model, QStringLiteral("2222"));

    // Declared outside the block because the key is still needed after the cameras are gone.
    QString netKey;
    {
        // The factory builds each from what the search reported.
        QSharedPointer<BaseCamera> usbCamera = createCamera(usb.uniqueName, 0);
        QSharedPointer<BaseCamera> netCamera = createCamera(net.model, net.version);
        // Neither key is in the model table, so both cameras must be of the generic classes; a
        // null cast means that the factory chose otherwise.
        auto *genericUsb = qobject_cast<GenericCamera *>(usbCamera.data());
        auto *genericNet = qobject_cast<GenericNetCamera *>(netCamera.data());
        QVERIFY(genericUsb);
        QVERIFY(genericNet);
        netKey = genericNet->cameraName();
        // The key is the part of the model text before "_IPC" in lower case, and the rest,
        // including the SQL statement, is cut off.
        QCOMPARE(netKey, QStringLiteral("z'9\"*[a]%"));

        CameraOpenParams usbParams;
        usbParams.usb.uniqueName = usb.uniqueName;
        usbParams.usb.format = 1;
        // Size and rate repeat the single capability declared for the simulated USB camera.
        usbParams.usb.resolution = CameraResolution(320, 240);
        usbParams.usb.fps = 30;
        CameraOpenParams netParams = nettest::openParams(*sim);
        netParams.model = net.model;
        netParams.format = StreamFormatMjpeg;
        netParams.resolution = CameraResolution(640, 480);

        // Puts both cameras through the same steps; the different widths, 320 and 640, also show
        // that each frame comes from its own camera.
        const struct
        {
            BaseCamera *camera;
            CameraOpenParams params;
            int width;
        } cameras[] = {{usbCamera.data(), usbParams, 320}, {netCamera.data(), netParams, 640}};
        for (const auto &c : cameras) {
            QVERIFY(c.camera->connectCamera(c.params));
            CameraInfo info;
            QVERIFY(c.camera->fillCameraInfo(info));
            // The information read from the connected device is handed back to the camera before
            // the stream is opened.
            c.camera->setCameraInfo(info);
            int error = -1;
            QVERIFY(c.camera->openStream(c.params, error));
            const VideoFrame frame = waitForFrame(*c.camera);
            QCOMPARE(frame.width(), c.width);
            QVERIFY(c.camera->closeStream());
            // A network camera's closeStream logs out of the session as well.
            if (!qobject_cast<NetCamera *>(c.camera))
                QVERIFY(c.camera->disconnectCamera());
        }
        // The unique name stays the full model text, unlike the shortened key of the JSON entry.
        QCOMPARE(netCamera->getUniqueName(), QString::fromUtf8(kHostileModel));
    }

    // Destroyed: each wrote its row and its configuration; the other row is
    // unchanged.
    const QList<QVariantList> after = allRows();
    // The row that was there from the start plus one for each camera. Saving happens on
    // destruction, so this holds only after the block has released both pointers.
    QCOMPARE(after.size(), 3);
    // Compares the row with all its columns, so a change to a single value is noticed.
    QVERIFY(after.contains(before.first()));
    QVERIFY(!rowOf(QString::fromUtf8(kHostileModel)).isEmpty());
    QVERIFY(db->selectCameraRows(usb.uniqueName).query.next());
    const QJsonObject root = configurationRoot();
    QVERIFY2(root.value(netKey).isObject(), qPrintable(QStringList(root.keys()).join(", ")));
    // The generic USB camera's key for product id 2222.
    QVERIFY(root.value(QStringLiteral("t222")).isObject());

    sim.reset();
    NetCamera::stopNetworkSdk();
    ktcam_api_destroy();
    db->close();
}

QTEST_GUILESS_MAIN(TestCameraEndToEnd)
#include "test_camera_end_to_end.moc"
