// The camera factory: every row of the model table (version splits,
// negative versions, case, the first matching row winning) and the class
// each row builds, the fallbacks with their log lines for unknown keys and
// for a listed row whose class is taken out of the registry, a class
// registered here being built for its row, and the returned pointer
// tracking the object.
#include <QtTest>

#include <QMutex>
#include <QPointer>

#include <typeinfo>

#include "camera/CameraFactory.h"
#include "camera/CameraMetaTypes.h"
#include "camera/GenericCamera.h"
#include "camera/GenericNetCamera.h"
#include "camera/NewNetCamera.h"
#include "camera/UvcCamera.h"
#include "camera/models/ModelRegistry.h"

namespace {

// A message handler can be called from any thread, so the list is only touched under this mutex.
QMutex g_logMutex;
QStringList g_log;

// Stores the text and prints nothing, so log output stays out of sight while this handler is
// installed.
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    QMutexLocker lock(&g_logMutex);
    g_log << text;
}

// Hands over the lines collected so far and leaves the list empty. A call whose result is dropped
// therefore serves to clear the log before the step under test.
QStringList takeLog()
{
    QMutexLocker lock(&g_logMutex);
    QStringList lines;
    lines.swap(g_log);
    return lines;
}

// Builds a device path in the form the factory searches; usbPath("2222") contains "pid_2222" in
// the middle of the text.
QString usbPath(const char *pid)
{
    return QStringLiteral("/sys/devices/usb1/1-2:1.0#vid_3e51&pid_%1#video0").arg(QLatin1String(pid));
}

// UvcCamera declares no meta-object of its own, so the exact class is told
// by its type.
QString builtClassOf(BaseCamera *camera)
{
    // typeid on the dereferenced pointer gives the object's real type. The meta-object would
    // report the nearest base class that has one, so a plain UvcCamera would appear under another
    // name.
    if (typeid(*camera) == typeid(UvcCamera))
        return QStringLiteral("UvcCamera");
    return QString::fromLatin1(camera->metaObject()->className());
}

} // namespace

// Tests the choice of class by name alone, then the objects built from it, then the fallbacks. The
// class registry is shared by the whole process, so a test that changes it has to put the entry
// back.
class TestCameraFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerCameraMetaTypes();
        // From here on log lines go to g_log, which the fallback checks read.
        qInstallMessageHandler(keepMessage);
    }
    // A null handler restores Qt's default one.
    void cleanupTestCase() { qInstallMessageHandler(nullptr); }

    void modelTable_data();
    void modelTable();
    // The table test's rows are used again, so an entry added there is also built here.
    void everyRowBuildsItsClass_data() { modelTable_data(); }
    void everyRowBuildsItsClass();
    void fallbacks_data();
    void fallbacks();
    void registeredClassIsBuilt();
    void pointerTracksTheObject();
};

// An empty className stands for "no row matches". The version matters only for the split rows; the
// others pass 0.
void TestCameraFactory::modelTable_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("className");

    // Network rows, keyed by the discovered model text.
    const struct
    {
        // Different keys may share a class: E588_IPC and E588U_IPC both give E588NetCamera.
        const char *key;
        const char *className;
    } net[] = {{"V878_IPC", "V878NetCamera"},   {"V448_IPC", "V448NetCamera"},   {"V442_IPC", "V442NetCamera"},
               {"B547_IPC", "B547NetCamera"},   {"B544_IPC", "B544NetCamera"},   {"E544_IPC", "E544NetCamera"},
               {"E548_IPC", "E548NetCamera"},   {"E545_IPC", "E545NetCamera"},   {"E542_IPC", "E542NetCamera"},
               {"E588_IPC", "E588NetCamera"},   {"E588U_IPC", "E588NetCamera"},  {"E584_IPC", "E584NetCamera"},
               {"E585_IPC", "E585NetCamera"},   {"E582_IPC", "E582NetCamera"},   {"C674W_IPC", "C674WNetCamera"},
               {"C074W_IPC", "C074WNetCamera"}, {"T544_IPC", "T544NetCamera"},   {"E548U_IPC", "E548UNetCamera"},
               {"V488_IPC", "V488NetCamera"},   {"V848_IPC", "V848NetCamera"},   {"V482_IPC", "V482NetCamera"},
               {"T871_IPC", "T871NetCamera"},   {"QE971_IPC", "Qe971NetCamera"}};
    for (const auto &row : net)
        QTest::newRow(row.key) << QString::fromLatin1(row.key) << 0 << QString::fromLatin1(row.className);

    // Rows split by firmware version: below the threshold (also negative)
    // the first generation, from it on the second.
    const struct
    {
        // The threshold is the first version that belongs to the new class.
        const char *key;
        int threshold;
        const char *oldClass;
        const char *newClass;
    } split[] = {{"T441_IPC", 170, "T441NetCamera", "T441NewNetCamera"},
                 {"B548_IPC", 180, "B548NetCamera", "B548NewNetCamera"},
                 {"B545_IPC", 180, "B545NetCamera", "B545NewNetCamera"},
                 {"B542_IPC", 180, "B542NetCamera", "B542NewNetCamera"},
                 {"T545_IPC", 180, "T545NetCamera", "T545NewNetCamera"},
                 {"T542_IPC", 180, "T542NetCamera", "T542NewNetCamera"}};
    // Four versions per row enclose the threshold. For T441_IPC, 169 and -170 give the old class,
    // 170 and 100000 the new one.
    for (const auto &row : split) {
        const QString key = QString::fromLatin1(row.key);
        QTest::addRow("%s below", row.key) << key << row.threshold - 1 << QString::fromLatin1(row.oldClass);
        // A negative version must count as old; compared as an unsigned number, it would become
        // huge and pick the new class.
        QTest::addRow("%s negative", row.key) << key << -row.threshold << QString::fromLatin1(row.oldClass);
        QTest::addRow("%s at", row.key) << key << row.threshold << QString::fromLatin1(row.newClass);
        QTest::addRow("%s above", row.key) << key << 100000 << QString::fromLatin1(row.newClass);
    }

    // USB rows, keyed by the device path.
    const struct
    {
        // Written in lower case, as in the device path, because the table compares
        // case-sensitively.
        const char *pid;
        const char *className;
    } usb[] = {{"0448", "V448UCamera"}, {"0442", "V442UCamera"},  {"0878", "V878UCamera"}, {"c074", "C074WUCamera"},
               {"00f9", "D874Camera"},  {"b547", "B547UCamera"},  {"b548", "B548UCamera"}, {"b544", "B544UCamera"},
               {"b545", "B545UCamera"}, {"b542", "B542UCamera"},  {"1448", "Y448Camera"},  {"1471", "Y471Camera"},
               {"1476", "Y476Camera"},  {"1879", "Y879Camera"},   {"1876", "Y876Camera"},  {"1279", "Y279Camera"},
               {"1271", "Y271Camera"},  {"1276", "Y276Camera"},   {"1487", "Y487Camera"},  {"1572", "Y572Camera"},
               {"1579", "Y579Camera"},  {"1571", "Y571Camera"},   {"1576", "Y576Camera"},  {"e544", "E544UCamera"},
               {"e548", "E548UCamera"}, {"e545", "E545UCamera"},  {"e542", "E542UCamera"}, {"e588", "E588UCamera"},
               {"e584", "E584UCamera"}, {"e585", "E585UCamera"},  {"e582", "E582UCamera"}, {"2544", "T544UCamera"},
               {"2545", "T545UCamera"}, {"2542", "T542UCamera"},  {"0488", "V488UCamera"}, {"0848", "V848UCamera"},
               {"1878", "Y878Camera"},  {"0482", "V482UCamera"},  {"3572", "H572Camera"},  {"2481", "T481UCamera"},
               {"2871", "T871UCamera"}, {"c976", "C976UCamera"}};
    for (const auto &row : usb)
        QTest::addRow("pid_%s", row.pid) << usbPath(row.pid) << 0 << QString::fromLatin1(row.className);

    // Case matters; the earliest row wins; any occurrence counts.
    QTest::newRow("upper-case USB id") << usbPath("B547") << 0 << QString();
    QTest::newRow("lower-case network key") << "v878_ipc" << 0 << QString();
    // The network keys are upper case, so this text misses them and is caught by the USB row whose
    // text it contains.
    QTest::newRow("lower-case key holds a USB text") << "b545_ipc" << 0 << "B545UCamera";
    // Both 0448 and 1471 occur in the key; the row for 0448 stands earlier in the table, so the
    // order of rows is part of its behaviour.
    QTest::newRow("earlier row wins") << QStringLiteral("usb#vid_0448&pid_1471") << 0 << "V448UCamera";
    // The product id 2222 is unknown, but 1276 in the serial number matches, since the search runs
    // over the whole key.
    QTest::newRow("text outside the id") << QStringLiteral("usb#vid_3e51&pid_2222#serial_1276") << 0 << "Y276Camera";
    // "E548_IPC" does not occur in this key, as the U stands in between; the extra letters at both
    // ends show that a match need not start or end with the key.
    QTest::newRow("E548U is not E548") << "xE548U_IPCx" << 0 << "E548UNetCamera";
    QTest::newRow("no row") << usbPath("2222") << 0 << QString();
    QTest::newRow("empty key") << QString() << 0 << QString();
}

// Asks only for the class name; no camera is built here.
void TestCameraFactory::modelTable()
{
    QFETCH(QString, key);
    QFETCH(int, version);
    QFETCH(QString, className);
    QCOMPARE(cameraClassForKey(key, version), className);
}

void TestCameraFactory::everyRowBuildsItsClass()
{
    QFETCH(QString, key);
    QFETCH(int, version);
    QFETCH(QString, className);
    // Keys without a row would end in a fallback class, for which this data has no expected name.
    if (className.isEmpty())
        QSKIP("no row: the fallbacks test covers it");

    // Drops lines from earlier tests, so that those read below come from this createCamera() call.
    takeLog();
    const QSharedPointer<BaseCamera> camera = createCamera(key, version);
    QVERIFY(camera);
    QCOMPARE(builtClassOf(camera.data()), className);
    // Only fallback lines count; a constructor may log other things without failing the test.
    const QStringList fallbackLines =
        takeLog().filter(QRegularExpression(QStringLiteral("^(Unknown IPC model|Camera class .* is not available)")));
    QVERIFY2(fallbackLines.isEmpty(), qPrintable(fallbackLines.join('\n')));
}

// Each row gives the key, the class expected in the end and the exact log line, and may name a
// class to be absent while the camera is built.
void TestCameraFactory::fallbacks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("builtClass");
    QTest::addColumn<QString>("modelKey"); // cameraName of the generic classes
    QTest::addColumn<QString>("logLine");  // empty: no fallback line at all
    QTest::addColumn<QString>("absentClass"); // taken out of the registry for the row

    QTest::newRow("unknown IPC model") << "Z999_IPC" << 0 << "GenericNetCamera" << "z999"
                                       << "Unknown IPC model, using GenericNetCamera: Z999_IPC" << QString();
    // Without the upper-case "_IPC" the text is not taken as a network model, and it has no
    // product id either, so the plain UvcCamera remains and nothing is logged.
    QTest::newRow("unknown model in lower case") << "z999_ipc" << 0 << "UvcCamera" << QString() << QString()
                                                 << QString();
    // An unknown USB product id gives no log line, unlike an unknown network model.
    QTest::newRow("unknown product id") << usbPath("2222") << 0 << "GenericCamera" << "t222" << QString() << QString();
    // One past the listed b548: being close to a known id must not select that family's class.
    QTest::newRow("unknown product id of a known family") << usbPath("b549") << 0 << "GenericCamera"
                                                          << GenericCamera::modelKey(0xB549)
                                                          << QString() << QString();
    // The version, 179, plays no part in the key of the generic class, which comes from the model
    // text alone.
    QTest::newRow("unknown IPC model of a known family") << "B549_IPC" << 179 << "GenericNetCamera" << "b549"
                                                         << "Unknown IPC model, using GenericNetCamera: B549_IPC"
                                                         << QString();
    // The table compares case-sensitively, but the product id is read in either case: "PID_ABCD"
    // is understood as 0xABCD.
    QTest::newRow("product id in capitals") << QStringLiteral("usb#VID_3E51&PID_ABCD") << 0 << "GenericCamera"
                                            << GenericCamera::modelKey(0xABCD) << QString() << QString();
    QTest::newRow("no product id") << "/dev/video0" << 0 << "UvcCamera" << QString() << QString() << QString();
    // Four hexadecimal digits are needed after "pid_", and the g breaks them off after two.
    QTest::newRow("short product id") << "usb#pid_12g4" << 0 << "UvcCamera" << QString() << QString() << QString();
    // Listed rows whose class is not registered take the fallback of the key.
    QTest::newRow("first-generation row") << "B545_IPC" << 179 << "GenericNetCamera" << "b545"
                                          << "Camera class B545NetCamera is not available, using GenericNetCamera "
                                             "for key: B545_IPC"
                                          << "B545NetCamera";
    // The other class of a split row is still built.
    QTest::newRow("second-generation row") << "B545_IPC" << 180 << "B545NewNetCamera" << QString() << QString()
                                           << "B545NetCamera";
    // Version 169 is one below the threshold of 170, and the leading "X-" does not prevent the
    // match.
    QTest::newRow("first-generation class of a split row") << "X-T441_IPC" << 169 << "T441NetCamera" << QString()
                                                           << QString() << QString();
    // The row is found but its class is absent; the product id in the path still allows the
    // generic USB camera with its own key.
    QTest::newRow("USB row") << usbPath("b545") << 0 << "GenericCamera" << "b545"
                             << "Camera class B545UCamera is not available, using GenericCamera for key: " +
                                    usbPath("b545")
                             << "B545UCamera";
    // The same missing class, but a path without a product id, so the fallback goes one step
    // further, to UvcCamera.
    QTest::newRow("USB row without product id") << "/dev/cam-b545" << 0 << "UvcCamera" << QString()
                                                << "Camera class B545UCamera is not available, using UvcCamera for "
                                                   "key: /dev/cam-b545"
                                                << "B545UCamera";
    // Model classes of the program are built without a fallback line.
    QTest::newRow("model class") << usbPath("1471") << 0 << "Y471Camera" << QString() << QString() << QString();
    QTest::newRow("network model class") << "QE971_IPC" << 0 << "Qe971NetCamera" << QString() << QString()
                                         << QString();
    // The key of the earlier fallback row, this time with the class registered, so the model class
    // is built.
    QTest::newRow("B545 USB class") << "/dev/cam-b545" << 0 << "B545UCamera" << QString() << QString() << QString();
}

// Builds the camera with the named class absent, then checks the object and the log lines left
// behind.
void TestCameraFactory::fallbacks()
{
    QFETCH(QString, key);
    QFETCH(int, version);
    QFETCH(QString, builtClass);
    QFETCH(QString, modelKey);
    QFETCH(QString, logLine);
    QFETCH(QString, absentClass);

    if (!absentClass.isEmpty())
        unregisterCameraClass(absentClass);
    takeLog();
    const QSharedPointer<BaseCamera> camera = createCamera(key, version);
    // Restored before the first check, because a failing QVERIFY or QCOMPARE leaves the function
    // at once and the following rows would run without the class.
    if (!absentClass.isEmpty())
        registerCameraClass(absentClass, builtInModelClasses().value(absentClass));
    QVERIFY(camera);
    QCOMPARE(builtClassOf(camera.data()), builtClass);
    // The returned shared pointer owns the camera, so there must be no QObject parent that could
    // delete it as well.
    QCOMPARE(camera->parent(), nullptr);
    QCOMPARE(camera->thread(), QThread::currentThread());
    // The model key applies to the generic classes only; for another class the cast gives null and
    // the column is ignored.
    if (auto *net = qobject_cast<GenericNetCamera *>(camera.data()))
        QCOMPARE(net->cameraName(), modelKey);
    if (auto *usb = qobject_cast<GenericCamera *>(camera.data()))
        QCOMPARE(usb->cameraName(), modelKey);

    const QStringList log = takeLog();
    const QStringList fallbackLines =
        log.filter(QRegularExpression(QStringLiteral("^(Unknown IPC model|Camera class .* is not available)")));
    if (logLine.isEmpty()) {
        QVERIFY2(fallbackLines.isEmpty(), qPrintable(fallbackLines.join('\n')));
    } else {
        // The whole list is compared, so a second fallback line fails the test as much as a wrong
        // one.
        QCOMPARE(fallbackLines, QStringList{logLine});
    }
}

// Replaces the registry entry of one second-generation class in turn with a counting constructor,
// with one that returns null and with nothing at all, then puts the built-in one back.
void TestCameraFactory::registeredClassIsBuilt()
{
    int built = 0;
    // The lambda holds a reference to the local counter, so this entry must not stay in the
    // registry after the function ends; the registrations below replace it.
    registerCameraClass(QStringLiteral("B545NewNetCamera"), [&built]() -> BaseCamera * {
        ++built;
        auto *camera = new NewNetCamera();
        // The object name marks the camera as made by this lambda, which its class alone would not
        // show.
        camera->setObjectName(QStringLiteral("registered B545"));
        return camera;
    });
    takeLog();
    const QSharedPointer<BaseCamera> newer = createCamera(QStringLiteral("B545_IPC"), 180);
    QCOMPARE(built, 1);
    QCOMPARE(newer->objectName(), QStringLiteral("registered B545"));
    QVERIFY(takeLog().filter(QStringLiteral("is not available")).isEmpty());

    // Its first-generation sibling is the program's own.
    const QSharedPointer<BaseCamera> older = createCamera(QStringLiteral("B545_IPC"), 179);
    // Still 1: version 179 lies below the threshold of 180, so the counting constructor was not
    // called again.
    QCOMPARE(built, 1);
    QCOMPARE(builtClassOf(older.data()), QStringLiteral("B545NetCamera"));

    // A constructor that gives nothing falls back like a missing class.
    registerCameraClass(QStringLiteral("B545NewNetCamera"), []() -> BaseCamera * { return nullptr; });
    // Version 200 selects the second generation, whose constructor gives null here, and the key
    // still ends in "_IPC", hence the generic network camera.
    QVERIFY(qobject_cast<GenericNetCamera *>(createCamera(QStringLiteral("B545_IPC"), 200).data()));

    unregisterCameraClass(QStringLiteral("B545NewNetCamera"));
    // The same result with the entry gone altogether, this time at the threshold itself.
    QVERIFY(qobject_cast<GenericNetCamera *>(createCamera(QStringLiteral("B545_IPC"), 180).data()));
    // Registers the built-in constructor again, so that code run later in this process finds the
    // class as before.
    registerCameraClass(QStringLiteral("B545NewNetCamera"),
                        builtInModelClasses().value(QStringLiteral("B545NewNetCamera")));
}

// Watches one camera through a weak pointer, which follows the shared count, and a QPointer, which
// follows the object itself.
void TestCameraFactory::pointerTracksTheObject()
{
    QSharedPointer<BaseCamera> camera = createCamera(QStringLiteral("Z999_IPC"), 0);
    QWeakPointer<BaseCamera> weak = camera;
    QPointer<BaseCamera> guard = camera.data();
    // The object is owned by the pointer: a cast keeps sharing ownership.
    QSharedPointer<GenericNetCamera> net = qSharedPointerObjectCast<GenericNetCamera>(camera);
    QVERIFY(net);
    // Drops one of two owners; the camera must live on through net.
    camera.reset();
    QVERIFY(!weak.isNull());
    QVERIFY(guard);
    net.reset();
    QVERIFY(weak.isNull());
    // A QPointer is cleared when the QObject is destroyed, so this shows that the camera is gone
    // immediately, without waiting for an event loop.
    QVERIFY(guard.isNull());
}

QTEST_GUILESS_MAIN(TestCameraFactory)
#include "test_camera_factory.moc"
