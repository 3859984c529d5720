// Network cameras that misbehave, opened from the camera settings panel of
// the running main window: one whose every reply carries texts of 5000
// characters and numbers such as 1e300, and one that logs in and then
// answers nothing. The longest time the GUI thread did not get to its
// events is measured from the open on, against a camera that behaves.
#include "mainwindow/MainWindow2.h"

#include <QComboBox>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>

#include "SimCameraSet.h"
#include "SimDefaultState.h"
#include "SimNetCamera.h"
#include "camsettings/CamSettings.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/GuiStallMeter.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/NetSdkTestTimeout.h"
#include "testsupport/ProgramTestState.h"
#include "testsupport/SimulatedCameras.h"
#include "video/CameraPlayThread.h"
#include "view/VideoWidget.h"

namespace {

using nlohmann::json;

constexpr int kOpenTimeoutMs = 30000;
constexpr const char *kFactoryPassword = "870259";
// How long the panel is watched after the open.
constexpr int kWatchMs = 12000;
// A window that does not answer for a second feels frozen. Under
// ThreadSanitizer every step runs several times slower; the bound still
// tells a blocked GUI thread (a blocking open held it three seconds in a
// plain build) from a working one.
#ifdef __SANITIZE_THREAD__
constexpr qint64 kFrozenMs = 4000;
#else
constexpr qint64 kFrozenMs = 1000;
#endif

// Every text of a reply 5000 characters long, every number 1e300; the
// shape of the reply (its members, objects and lists) stays.
json absurd(const json &value)
{
    if (value.is_object()) {
        json out = json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = absurd(it.value());
        return out;
    }
    if (value.is_array()) {
        json out = json::array();
        for (const json &v : value)
            out.push_back(absurd(v));
        if (out.empty())
            out.push_back(std::string(5000, '9'));
        return out;
    }
    if (value.is_string())
        return std::string(5000, '7');
    if (value.is_number())
        return 1e300;
    return value;
}

// The members of every reply the camera gives, made absurd, merged into one
// patch: each reply takes its own members from it (and ignores the rest).
json absurdPatch()
{
    json patch = json::object();
    for (const json &state : {netsim::defaultCameraState(), netsim::secondGenerationState()})
        for (auto it = state.begin(); it != state.end(); ++it)
            if (it.value().is_object())
                patch.merge_patch(absurd(it.value()));
    // The device's own texts too.
    for (const char *text : {"model", "sw_ver", "hw_ver", "model_suffix"})
        patch[text] = std::string(5000, 'M');
    return patch;
}

} // namespace

class HostileNetworkCameraTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void panelKeepsAnswering_data();
    void panelKeepsAnswering();
    // A close or a switch while the silent camera's open still waits for it.
    void openGivenUpWhileWaiting_data();
    void openGivenUpWhileWaiting();
    // A close while the camera's stream waits to start.
    void closedWhileItsStreamOpens();

private:
    // The main window on screen with its modal boxes acknowledged.
    std::unique_ptr<MainWindow2> openWindow();
    // The list row of the camera at address, once the search has listed it.
    static int rowOf(QComboBox *list, const QString &address);
    // The silent camera: it logs in and then answers nothing.
    void makeSilent(netsim::SimNetCamera *sim);

    QTemporaryDir m_dir;
    netsim::SimCameraSet m_cameras;
    // The commands the program sent a camera that behaves.
    std::set<std::string> m_commands;
    QMap<QString, qint64> m_worst;
};

void HostileNetworkCameraTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(useEnglishTextsAndDataFolder());
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("usb.json")), R"({"cameras": []})"));
    const int port = netsim::freeLoopbackUdpPort();
    QVERIFY(port > 0);
    qputenv("ORVANT_NETSDK_DISCOVERY_PORT", QByteArray::number(port));
    qputenv("ORVANT_NETSDK_DISCOVERY_HOSTS", "12");
    qputenv("ORVANT_NETSDK_DISCOVERY_INTERVAL_MS", "50");
    // The SDK's own time-out, as the program has it: a silent camera costs
    // what it costs a user.
    netsim::SimCameraSetSpec set;
    set.discoveryPort = port;
    for (const char *ip : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        netsim::SimCameraConfig config;
        config.ip = ip;
        config.model = "QE971_IPC";
        config.password = kFactoryPassword;
        set.cameras.push_back(config);
    }
    std::string error;
    QVERIFY2(m_cameras.start(set, error), error.c_str());
}

void HostileNetworkCameraTest::cleanupTestCase()
{
    m_cameras.stop();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

void HostileNetworkCameraTest::panelKeepsAnswering_data()
{
    QTest::addColumn<int>("camera");
    QTest::newRow("behaves") << 0;
    QTest::newRow("absurd replies") << 1;
    QTest::newRow("silent after log-in") << 2;
}

void HostileNetworkCameraTest::panelKeepsAnswering()
{
    QFETCH(int, camera);
    netsim::SimNetCamera *sim = m_cameras.cameras()[size_t(camera)].get();
    if (camera > 0) {
        QVERIFY2(!m_commands.empty(), "the well-behaved row runs first");
        const json patch = absurdPatch();
        for (const std::string &command : m_commands) {
            if (command == "login" || command == "logout")
                continue;
            netsim::Fault fault;
            fault.kind = camera == 1 ? netsim::FaultKind::Patch : netsim::FaultKind::Drop;
            fault.patch = patch;
            sim->setFault(command, fault);
        }
    }

    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Whatever the panel says of the camera is acknowledged.
    for (int i = 0; i < 4; ++i)
        answerModal(&QMessageBox::staticMetaObject, [](QWidget *modal) { modal->close(); });
    CamSettings *panel = window->form()->devicePage_widget;
    QComboBox *list = panel->cameraComboBox();
    const QString address = QString::fromStdString(sim->ip());
    int row = -1;
    QTRY_VERIFY_WITH_TIMEOUT((row = [&] {
                                 for (int i = 0; i < list->count(); ++i)
                                     if (list->itemData(i).value<CameraSearcher::SearchInfo>().uniqueName == address)
                                         return i;
                                 return -1;
                             }()) >= 0,
                             kOpenTimeoutMs);
    list->setCurrentIndex(row);
    sim->clearRequests();

    GuiStallMeter meter;
    meter.start();
    QTimer::singleShot(0, panel->cameraOpenButton(), &QPushButton::click);
    if (camera == 0)
        QTRY_VERIFY_WITH_TIMEOUT(panel->openedCameras().contains(address) && window->cameraPlayThread() &&
                                     window->cameraPlayThread()->isRunning(),
                                 kOpenTimeoutMs);
    QTest::qWait(kWatchMs);
    meter.stop();
    if (camera == 0)
        for (const std::string &command : sim->requestedCommands())
            m_commands.insert(command);
    m_worst.insert(QString::fromLatin1(QTest::currentDataTag()), meter.longestMs());
    qInfo().noquote() << QStringLiteral("%1: longest stall %2 ms, %3 stalls over 200 ms in %4 s")
                             .arg(QString::fromLatin1(QTest::currentDataTag()))
                             .arg(meter.longestMs())
                             .arg(meter.stalls())
                             .arg(kWatchMs / 1000);
    panel->closeAllCameras();
    window.reset();
    sim->clearFaults();

    QVERIFY2(meter.longestMs() < kFrozenMs, qPrintable(QStringLiteral("stalled %1 ms").arg(meter.longestMs())));
}

std::unique_ptr<MainWindow2> HostileNetworkCameraTest::openWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return {};
    for (int i = 0; i < 4; ++i)
        answerModal(&QMessageBox::staticMetaObject, [](QWidget *modal) { modal->close(); });
    return window;
}

int HostileNetworkCameraTest::rowOf(QComboBox *list, const QString &address)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i).value<CameraSearcher::SearchInfo>().uniqueName == address)
            return i;
    return -1;
}

void HostileNetworkCameraTest::makeSilent(netsim::SimNetCamera *sim)
{
    for (const std::string &command : m_commands) {
        if (command == "login" || command == "logout")
            continue;
        netsim::Fault fault;
        fault.kind = netsim::FaultKind::Drop;
        sim->setFault(command, fault);
    }
}

void HostileNetworkCameraTest::openGivenUpWhileWaiting_data()
{
    QTest::addColumn<bool>("switchToOther");
    QTest::newRow("closed") << false;
    QTest::newRow("switched to another camera") << true;
}

void HostileNetworkCameraTest::openGivenUpWhileWaiting()
{
    QFETCH(bool, switchToOther);
    QVERIFY2(!m_commands.empty(), "the well-behaved row runs first");
    netsim::SimNetCamera *silent = m_cameras.cameras()[2].get();
    netsim::SimNetCamera *other = m_cameras.cameras()[0].get();
    makeSilent(silent);

    std::unique_ptr<MainWindow2> window = openWindow();
    QVERIFY(window);
    CamSettings *panel = window->form()->devicePage_widget;
    QComboBox *list = panel->cameraComboBox();
    const QString silentAddress = QString::fromStdString(silent->ip());
    const QString otherAddress = QString::fromStdString(other->ip());
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(list, silentAddress) >= 0 && rowOf(list, otherAddress) >= 0, kOpenTimeoutMs);

    GuiStallMeter meter;
    meter.start();
    list->setCurrentIndex(rowOf(list, silentAddress));
    panel->cameraOpenButton()->click();
    // The log-in answered; the model query waits for the SDK's time-out.
    QVERIFY(panel->cameraOpenPending());
    QTest::qWait(300);
    QVERIFY(panel->cameraOpenPending());
    if (switchToOther) {
        list->setCurrentIndex(rowOf(list, otherAddress));
        QTRY_VERIFY_WITH_TIMEOUT(panel->openedCameras().contains(otherAddress) && window->cameraPlayThread() &&
                                     window->cameraPlayThread()->isRunning(),
                                 kOpenTimeoutMs);
    } else {
        panel->closeAllCameras();
        QVERIFY(!panel->cameraOpenPending());
        QVERIFY(panel->openedCameras().isEmpty());
        QVERIFY(!panel->camera());
        QCOMPARE(panel->cameraConnectionCount(), 0);
    }
    // The silent camera's connect returns meanwhile; its answer changes nothing.
    QTest::qWait(8000);
    meter.stop();
    QVERIFY2(meter.longestMs() < kFrozenMs, qPrintable(QStringLiteral("stalled %1 ms").arg(meter.longestMs())));
    QVERIFY(!panel->cameraOpenPending());
    if (switchToOther) {
        QCOMPARE(panel->openedCameras().keys(), QStringList{otherAddress});
        QCOMPARE(panel->openParams().ip, otherAddress);
        QVERIFY(panel->camera());
        QCOMPARE(window->cameraPlayThread()->camera(), panel->camera());
        QVERIFY(window->cameraPlayThread()->isRunning());
    } else {
        QVERIFY(panel->openedCameras().isEmpty());
        QVERIFY(!panel->camera());
        QCOMPARE(panel->cameraConnectionCount(), 0);
        // A later open runs on a control thread of its own and streams.
        list->setCurrentIndex(rowOf(list, otherAddress));
        panel->cameraOpenButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(panel->openedCameras().contains(otherAddress) && window->cameraPlayThread() &&
                                     window->cameraPlayThread()->isRunning(),
                                 kOpenTimeoutMs);
        QCOMPARE(window->cameraPlayThread()->camera(), panel->camera());
    }
    panel->closeAllCameras();
    window.reset();
    silent->clearFaults();
}

void HostileNetworkCameraTest::closedWhileItsStreamOpens()
{
    netsim::SimNetCamera *sim = m_cameras.cameras()[0].get();
    // The camera logs in and answers, but never the request that starts its
    // stream: the capture thread waits for the SDK's time-out, longer than
    // a close waits for the thread.
    netsim::Fault fault;
    fault.kind = netsim::FaultKind::Drop;
    sim->setFault("set_stream", fault);
    sim->clearRequests();
    std::unique_ptr<MainWindow2> window = openWindow();
    QVERIFY(window);
    CamSettings *panel = window->form()->devicePage_widget;
    QComboBox *list = panel->cameraComboBox();
    const QString address = QString::fromStdString(sim->ip());
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(list, address) >= 0, kOpenTimeoutMs);
    list->setCurrentIndex(rowOf(list, address));
    panel->cameraOpenButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(panel->openedCameras().contains(address) && window->cameraPlayThread() &&
                                 window->cameraPlayThread()->isRunning(),
                             kOpenTimeoutMs);
    const QPointer<QThread> capture = window->cameraPlayThread().data();
    const QPointer<BaseCamera> camera = panel->camera().data();
    const QPointer<QThread> control = camera->thread();
    // Closed as soon as the stream's start is asked: the close's limit ends
    // well inside the SDK's time-out however slow the build runs.
    const auto askedForStream = [sim] {
        const std::vector<std::string> commands = sim->requestedCommands();
        return std::find(commands.begin(), commands.end(), "set_stream") != commands.end();
    };
    QTRY_VERIFY_WITH_TIMEOUT(askedForStream(), kOpenTimeoutMs);
    // The stream's start waits on the control thread or on the capture
    // thread, as the open's steps fall: whichever is still busy when the
    // close has waited its limit says so.
    // Every thread's messages pass the handler.
    static QMutex warningsLock;
    static QStringList warnings;
    static std::atomic<QtMessageHandler> previous{nullptr};
    {
        const QMutexLocker lock(&warningsLock);
        warnings.clear();
    }
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtWarningMsg && text.contains(QLatin1String("did not end in time"))) {
            const QMutexLocker lock(&warningsLock);
            warnings << text;
        }
        previous.load()(type, context, text);
    });
    panel->closeAllCameras();
    qInstallMessageHandler(previous.load());
    QStringList seen;
    {
        const QMutexLocker lock(&warningsLock);
        seen = warnings;
    }
    const bool captureBusy = seen.contains(QStringLiteral("Camera close. The capture thread did not end in time."));
    const bool controlBusy = seen.contains(QStringLiteral("Camera close. The control thread did not end in time."));
    QVERIFY2(captureBusy || controlBusy, qPrintable(seen.join('|')));
    // A busy thread is not killed inside the SDK's call: it is still there,
    // and so is the camera it works on.
    QVERIFY(!window->cameraPlayThread());
    if (captureBusy)
        QVERIFY(capture && capture->isRunning());
    if (controlBusy)
        QVERIFY(control && control->isRunning());
    QVERIFY(camera);
    // Once the call returns the thread ends by itself; the thread objects
    // and the camera are released after it.
    QTRY_VERIFY_WITH_TIMEOUT(!capture, kOpenTimeoutMs);
    if (controlBusy)
        QTRY_VERIFY_WITH_TIMEOUT(!control, kOpenTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!camera, kOpenTimeoutMs);

    // The camera answers again: it opens and streams.
    sim->clearFaults();
    list->setCurrentIndex(rowOf(list, address));
    panel->cameraOpenButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(panel->openedCameras().contains(address) && window->cameraPlayThread() &&
                                 window->cameraPlayThread()->isRunning(),
                             kOpenTimeoutMs);
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 3, kOpenTimeoutMs);
    panel->closeAllCameras();
    window.reset();
}

QTEST_MAIN(HostileNetworkCameraTest)
#include "test_gui_hostile_network_camera.moc"
