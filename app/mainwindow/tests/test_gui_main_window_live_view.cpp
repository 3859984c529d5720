// The live view's links made by the main window's construction: the focus
// region following the cursor (main window -> camera panel -> live view),
// and the barcode scan region stored when the window closes.
#include "mainwindow/MainWindow2.h"

#include "camsettings/CamSettings.h"
#include "foundation/SettingIni.h"
#include "mainwindow/MainWindow2Ui.h"
#include "scene/MainScene.h"
#include "view/VideoWidget.h"

#include <QtTest>

#include <memory>

class MainWindowLiveViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void focusRegionFollowsTheCursor();
    void scanRegionStoredOnClose_data();
    void scanRegionStoredOnClose();
};

void MainWindowLiveViewTest::focusRegionFollowsTheCursor()
{
    auto window = std::make_unique<MainWindow2>();
    MainScene *scene = window->liveView()->scene();
    QVERIFY(!scene->focusFollowsCursor());
    Q_EMIT window->setFocusRegionFollowCursorPos(true);
    QVERIFY(scene->focusFollowsCursor());
    // the panel's own request (it ends a one-shot focus) reaches the view too
    Q_EMIT window->form()->devicePage_widget->setFocusRegionFollowCursorPos(false);
    QVERIFY(!scene->focusFollowsCursor());
}

void MainWindowLiveViewTest::scanRegionStoredOnClose_data()
{
    QTest::addColumn<QList<int>>("update"); // enable, x, y, width, height; empty: none this run
    QTest::addColumn<QList<int>>("stored"); // x, y, width, height after closing
    QTest::addColumn<bool>("enabled");
    QTest::newRow("region of this run") << QList<int>{1, 10, 20, 100, 50} << QList<int>{10, 20, 100, 50} << true;
    QTest::newRow("odd values made even") << QList<int>{1, 11, 21, 101, 51} << QList<int>{10, 20, 100, 50} << true;
    QTest::newRow("no region this run: the stored one kept") << QList<int>{} << QList<int>{2, 4, 6, 8} << false;
}

void MainWindowLiveViewTest::scanRegionStoredOnClose()
{
    QFETCH(QList<int>, update);
    QFETCH(QList<int>, stored);
    QFETCH(bool, enabled);
    SettingIni *store = SettingIni::instance();
    const QList<ScanRegionProperty> keys{ScanRegionProperty::ScanX, ScanRegionProperty::ScanY,
                                         ScanRegionProperty::ScanWidth, ScanRegionProperty::ScanHeight};
    for (int i = 0; i < keys.size(); ++i)
        store->setScanRegionProperty(keys[i], 2 * (i + 1));
    store->setScanRegionProperty(ScanRegionProperty::ScanEnable, false);

    auto window = std::make_unique<MainWindow2>();
    if (!update.isEmpty())
        window->onScanRegionUpdate(update[0] != 0, update[1], update[2], update[3], update[4]);
    window.reset();

    const QMap<int, QVariant> after = store->getScanRegionProperties();
    QList<int> values;
    for (ScanRegionProperty key : keys)
        values << after.value(int(key)).toInt();
    QCOMPARE(values, stored);
    QCOMPARE(after.value(int(ScanRegionProperty::ScanEnable)).toBool(), enabled);
}

QTEST_MAIN(MainWindowLiveViewTest)
#include "test_gui_main_window_live_view.moc"
