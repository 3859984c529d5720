// Test rig of the processing tests: the real main window on one simulated
// camera (1280 x 720 unless told) that looks at a generated specimen (scene:
// the JSON object of the simulated camera's "scene" member).
#pragma once

#include "mainwindow/MainWindow2.h"
#include "testsupport/SimulatedCameras.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

inline std::unique_ptr<MainWindow2> openSceneCameraWindow(const QTemporaryDir &dir, const char *scene, int width = 1280,
                                                          int height = 720)
{
    const QByteArray json = QByteArray(R"({"cameras": [
      {"name": "scene", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
       "capabilities": [{"format": "mjpeg", "width": )") + QByteArray::number(width) + R"(, "height": )" +
                            QByteArray::number(height) + R"(, "fps": [30]}],
       "scene": )" + scene + "}]}";
    const QString path = dir.filePath(QStringLiteral("cameras-%1.json").arg(qHash(json)));
    if (!useSimulatedCameras(path, json))
        return nullptr;
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}
