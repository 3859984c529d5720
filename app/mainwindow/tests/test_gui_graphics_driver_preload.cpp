// GraphicsDriverPreload under Xvfb: the worker loads the OpenGL driver
// before any window exists, and the driver stays loaded once the preload's
// own connection is closed behind a shown window.
#include "mainwindow/GraphicsDriverPreload.h"

#include <QWidget>
#include <QtTest>

#include <fstream>
#include <string>

namespace {

// Whether a DRI driver ("…_dri.so") is mapped into this process.
bool driverMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("_dri.so") != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

class TestGraphicsDriverPreload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheDriverAheadOfTheWindow();
};

void TestGraphicsDriverPreload::loadsTheDriverAheadOfTheWindow()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the preload serves X11 only");
    // No window has been made yet, so nothing has loaded the driver.
    QVERIFY(!driverMapped());

    GraphicsDriverPreload preload;
    preload.start();
    QVERIFY(preload.isStarted());
    preload.wait();
    QVERIFY(driverMapped());

    QWidget window;
    window.resize(320, 240);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    preload.finish();
    QVERIFY(driverMapped());
}

QTEST_MAIN(TestGraphicsDriverPreload)
#include "test_gui_graphics_driver_preload.moc"
