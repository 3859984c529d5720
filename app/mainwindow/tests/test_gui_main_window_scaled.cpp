// MainWindow2 at a device pixel ratio of 1.5 (QT_SCALE_FACTOR set before
// the application exists): the form size and the default panel widths are
// divided by the ratio, truncated.
#include "mainwindow/FramelessHelper.h"
#include "mainwindow/MainWindow2.h"

#include <QtTest>

class MainWindowScaledTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizesAreDividedByThePixelRatio()
    {
        MainWindow2 window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.devicePixelRatioF(), 1.5);
        QCOMPARE(window.leftPanelWidth(), 286);
        QCOMPARE(window.rightPanelWidth(), 166);
        FramelessHelper::instance()->setWindowMaximized(&window, false);
        QCOMPARE(window.size(), QSize(1076, 626));
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    MainWindowScaledTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_gui_main_window_scaled.moc"
