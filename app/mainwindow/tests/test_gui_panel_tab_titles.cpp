// The device page's tab titles as the program starts, under Xvfb, with a
// simulated camera that the program opens at once: nothing lies over the
// "General Settings" and advanced tabs' titles (the tab bar's scroll arrows
// once did, shown with the camera's controls).
#include "mainwindow/MainWindow2.h"

#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/SimulatedCameras.h"
#include "video/CameraPlayThread.h"

namespace {

const char *const kOneCamera = R"({"cameras": [
  {"name": "KTCam", "vid": "3e51", "pid": "2222", "port": "1-1", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

// The widgets the window shows over points of tab index's title, by class
// and object name; empty when the tab bar itself is hit everywhere.
QStringList coveringTitle(QWidget *window, QTabBar *bar, int index)
{
    QStringList covering;
    const QRect tab = bar->tabRect(index);
    const QRect inner = tab.adjusted(4, 4, -4, -4);
    for (const QPoint &p : {inner.topLeft(), inner.topRight(), inner.center(), inner.bottomLeft(),
                            inner.bottomRight(), QPoint(inner.left() + inner.width() / 4, inner.center().y())}) {
        QWidget *hit = window->childAt(bar->mapTo(window, p));
        if (hit != bar && !bar->isAncestorOf(hit))
            covering << QStringLiteral("%1 \"%2\" %3x%4 at %5,%6")
                            .arg(QString::fromLatin1(hit ? hit->metaObject()->className() : "nothing"),
                                 hit ? hit->objectName() : QString())
                            .arg(hit ? hit->width() : 0)
                            .arg(hit ? hit->height() : 0)
                            .arg(p.x())
                            .arg(p.y());
    }
    return covering;
}

} // namespace

class PanelTabTitlesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titlesAreNotCovered();
};

void PanelTabTitlesTest::titlesAreNotCovered()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QTemporaryDir dir;
    QVERIFY(useSimulatedCameras(dir.filePath(QStringLiteral("cameras.json")), kOneCamera));
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    CamSettings *panel = window->form()->devicePage_widget;
    QTabBar *bar = panel->tabBar();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 10000);
    for (QWidget *arrow : bar->findChildren<QWidget *>())
        QVERIFY2(arrow->isHidden(), qPrintable(arrow->objectName()));
    QCOMPARE(bar->tabText(0), translated("id_general_settings"));

    for (int index = 0; index < bar->count(); ++index) {
        const QStringList covering = coveringTitle(window.get(), bar, index);
        QVERIFY2(covering.isEmpty(), qPrintable(bar->tabText(index) + ": " + covering.join("; ")));
    }
    // Once the camera is open and its controls are shown, still nothing
    // over the titles.
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->form()->allSectionsBuilt(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->form()->get<QWidget>("previewRes_comboBox")->isHidden(), 20000);
    QCoreApplication::processEvents();
    for (int index = 0; index < bar->count(); ++index) {
        const QStringList covering = coveringTitle(window.get(), bar, index);
        QVERIFY2(covering.isEmpty(), qPrintable(bar->tabText(index) + ": " + covering.join("; ")));
    }
    // The tab bar's arrows stay hidden: both tabs fit.
    for (QWidget *arrow : bar->findChildren<QWidget *>())
        QVERIFY2(arrow->isHidden(), qPrintable(arrow->objectName()));
    window.reset();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

QTEST_MAIN(PanelTabTitlesTest)
#include "test_gui_panel_tab_titles.moc"
