// Switching between a USB and a network camera through the device page's
// camera list as a user does it, under a window manager (openbox): the X
// server's pointer presses on the list, moves over the other camera's row,
// lets go there and leaves the popup, fifty times. The window manager sends
// the leave events a bare X server never does; the popup's view must not
// meet them while its rows are rebuilt. Search results arrive before the
// press, while the list is open and while the camera switches, one in two
// with one more row: the rows change only while the list is closed, and the
// switch runs after the list's own signal (and so the popup's event) has
// returned.
#include "mainwindow/MainWindow2.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QtTest>

#include "camsettings/CamSettings.h"
#include "testsupport/DevicePageWindow.h"
#include "testsupport/WindowManager.h"
#include "testsupport/XPointer.h"
#include "video/CameraPlayThread.h"

namespace {

constexpr int kOpenTimeoutMs = CameraModelsWindowRig::kOpenTimeoutMs;

// The simulated Y448 at a small resolution (the switch, not the stream, is
// under test).
const char *const kY448 = R"({"cameras": [
  {"name": "Y448 Microscope Camera", "vid": "3e51", "pid": "1448", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

} // namespace

class CameraListSwitchingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void switchingUsbAndNetworkThroughTheListWithTheMouse();

private:
    WindowManager m_windowManager;
    CameraModelsWindowRig m_rig;
};

void CameraListSwitchingTest::initTestCase()
{
    const QString error = m_windowManager.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    m_rig.start(QStringLiteral(R"(
        {"ip": "127.0.0.6", "model": "E548_IPC", "sw_ver": "1.0.3", "hw_ver": "H1.0", "generation": 2})"),
                QStringLiteral("E548_IPC"));
}

void CameraListSwitchingTest::cleanupTestCase()
{
    m_rig.stop();
    m_windowManager.stop();
}

void CameraListSwitchingTest::switchingUsbAndNetworkThroughTheListWithTheMouse()
{
    DevicePageWindow page;
    m_rig.open(page, kY448);
    if (QTest::currentTestFailed())
        return;
    m_rig.openUsbCamera(page, "Y448Camera");
    if (QTest::currentTestFailed())
        return;
    MainWindow2 *window = page.window.get();
    window->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), kOpenTimeoutMs);
    QComboBox *list = page.list;
    QAbstractItemView *view = list->view();
    const auto streaming = [&](const char *className) {
        return page.hasCamera(className) && window->cameraPlayThread() && window->cameraPlayThread()->isRunning();
    };
    QTRY_VERIFY_WITH_TIMEOUT(streaming("Y448Camera"), kOpenTimeoutMs);
    // The list is on the device page, shown at start.
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), kOpenTimeoutMs);

    // The results as the search gives them, and with one more USB camera
    // listed before the others; queued like the search thread's.
    QMap<QString, CameraSearcher::SearchInfo> plain;
    for (int row = 0; row < list->count(); ++row) {
        const auto info = list->itemData(row).value<CameraSearcher::SearchInfo>();
        plain.insert(info.uniqueName, info);
    }
    QMap<QString, CameraSearcher::SearchInfo> grown = plain;
    CameraSearcher::SearchInfo extra;
    extra.uniqueName = QStringLiteral("0-extra");
    extra.displayName = QStringLiteral("Extra USB camera");
    grown.insert(extra.uniqueName, extra);
    int arrivals = 0;
    CamSettings *device = page.device;
    const auto arrive = [&] {
        QMetaObject::invokeMethod(
            device, [device, results = (arrivals++ % 2) ? plain : grown] { device->onDetectDevices(results); },
            Qt::QueuedConnection);
    };
    const auto rowOf = [list](const QString &text) { return rowContaining(list, text); };

    // What the user must never meet: rows that change under the open list,
    // a switch that runs inside the list's signal or under its popup.
    QStringList faults;
    connect(list->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [&] {
        if (view->window()->isVisible())
            faults << QStringLiteral("rows removed under the open list");
    });
    connect(list->model(), &QAbstractItemModel::rowsAboutToBeInserted, this, [&] {
        if (view->window()->isVisible())
            faults << QStringLiteral("rows added under the open list");
    });
    int closes = 0;
    connect(device, &CamSettings::closeCam, this, [&] {
        ++closes;
        if (view->window()->isVisible())
            faults << QStringLiteral("camera closed under the open list");
    });
    // Connected after the panel's own slot: a switch made inside the signal
    // has closed the camera by the time this runs.
    int closesAtPick = -1;
    connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [&] { closesAtPick = closes; });

    for (int i = 0; i < 50; ++i) {
        const bool toNetwork = i % 2 == 0;
        const char *className = toNetwork ? "E548NetCamera" : "Y448Camera";
        const QString step = QStringLiteral("switch %1 to %2: ").arg(i).arg(QLatin1String(className));
        // Press on the list: its popup opens under the pointer.
        arrive();
        QCoreApplication::processEvents();
        QString failed = XPointer::moveTo(list, list->rect());
        if (failed.isEmpty())
            failed = XPointer::press();
        QVERIFY2(failed.isEmpty(), qPrintable(step + failed));
        QTRY_VERIFY2_WITH_TIMEOUT(view->isVisible(), qPrintable(step + QStringLiteral("the list did not open")),
                                  kOpenTimeoutMs);
        arrive();
        arrive();
        QCoreApplication::processEvents();
        // Over the other camera's row, let go there, and leave the popup.
        const int row = rowOf(toNetwork ? QStringLiteral("E548_IPC") : QStringLiteral("KTCam"));
        QVERIFY2(row >= 0, qPrintable(step + QStringLiteral("no row for the camera")));
        const int closesBefore = closes;
        const QModelIndex index = list->model()->index(row, list->modelColumn());
        failed = XPointer::moveTo(view->viewport(), view->visualRect(index));
        if (failed.isEmpty())
            failed = XPointer::release();
        arrive();
        if (failed.isEmpty())
            failed = XPointer::moveTo(window->mapToGlobal(QPoint(window->width() / 2, window->height() - 20)));
        QVERIFY2(failed.isEmpty(), qPrintable(step + failed));
        QTRY_VERIFY2_WITH_TIMEOUT(!view->isVisible(), qPrintable(step + QStringLiteral("the list stayed open")),
                                  kOpenTimeoutMs);
        QTRY_VERIFY2_WITH_TIMEOUT(streaming(className), qPrintable(step + QStringLiteral("the camera did not open")),
                                  kOpenTimeoutMs);
        QCOMPARE(device->openedCameras().size(), 1);
        QCOMPARE(closesAtPick, closesBefore);
        QVERIFY2(faults.isEmpty(), qPrintable(step + faults.join(QStringLiteral(", "))));
        QVERIFY2(list->currentText().contains(toNetwork ? QStringLiteral("E548_IPC") : QStringLiteral("KTCam")),
                 qPrintable(step + list->currentText()));
    }
    // The results that waited are in the list once it is closed.
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), arrivals % 2 ? plain.size() + 1 : plain.size(), kOpenTimeoutMs);
}

QTEST_MAIN(CameraListSwitchingTest)
#include "test_gui_camera_list_switching.moc"
