// The running program's main window for the tests that open cameras through
// the device page's list: the window on simulated USB cameras, and the rig
// of the camera-model tests, which adds the network-camera simulator serving
// one camera (the list then holds that camera and one USB camera).
// The helpers check with QtTest's macros: after a call, a test returns when
// QTest::currentTestFailed().
#pragma once

#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "camsettings/CamSettings.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/NetCamSimulatorProcess.h"
#include "testsupport/SimulatedCameras.h"

struct DevicePageWindow
{
    std::unique_ptr<MainWindow2> window;
    Ui::MainWindow2 *ui = nullptr;
    CamSettings *device = nullptr;
    QComboBox *list = nullptr;

    // Declares the USB cameras (usbCameras, written to usbFile), then shows
    // the window and finds the device page's camera list.
    void open(const QString &usbFile, const QByteArray &usbCameras)
    {
        QVERIFY(useSimulatedCameras(usbFile, usbCameras));
        window = std::make_unique<MainWindow2>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        ui = window->form();
        device = ui->devicePage_widget;
        list = device->findChild<QComboBox *>(QStringLiteral("camera_comboBox"));
        QVERIFY(list);
    }

    // Whether the device page's camera is an object of className.
    bool hasCamera(const char *className) const
    {
        return device->camera() && QByteArray(device->camera()->metaObject()->className()) == className;
    }
};

class CameraModelsWindowRig
{
public:
    static constexpr int kOpenTimeoutMs = 30000;

    // For initTestCase: the English texts, the data folder and the simulator
    // serving camera (one element of its "cameras" array), which announces
    // netModel.
    void start(const QString &camera, const QString &netModel)
    {
        m_netModel = netModel;
        QVERIFY(m_dir.isValid());
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        const QString error = m_simulator.start(m_dir.filePath(QStringLiteral("netcams.json")), camera, netModel);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // For cleanupTestCase.
    void stop()
    {
        m_simulator.stop();
        qunsetenv("KTCAM_SIMULATED_CAMERAS");
    }

    // Opens page's window with usbCameras declared and waits until the list
    // holds the network camera and the USB camera.
    void open(DevicePageWindow &page, const QByteArray &usbCameras)
    {
        page.open(m_dir.filePath(QStringLiteral("usb.json")), usbCameras);
        if (!QTest::currentTestFailed())
            QTRY_VERIFY_WITH_TIMEOUT(netRow(page) >= 0 && page.list->count() == 2, kOpenTimeoutMs);
    }

    int netRow(const DevicePageWindow &page) const { return rowContaining(page.list, m_netModel); }
    int usbRow(const DevicePageWindow &page) const { return netRow(page) == 0 ? 1 : 0; }

    // Opens the USB camera unless the program opened it already.
    void openUsbCamera(DevicePageWindow &page, const char *className)
    {
        if (!page.hasCamera(className)) {
            page.list->setCurrentIndex(usbRow(page));
            page.device->findChild<QPushButton *>(QStringLiteral("cameraOpen_btn"))->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(page.hasCamera(className), kOpenTimeoutMs);
    }

    // Chooses the network camera in the list; the program opens it.
    void chooseNetCamera(DevicePageWindow &page, const char *className)
    {
        page.list->setCurrentIndex(netRow(page));
        QTRY_VERIFY_WITH_TIMEOUT(page.hasCamera(className), kOpenTimeoutMs);
    }

private:
    QTemporaryDir m_dir;
    NetCamSimulatorProcess m_simulator;
    QString m_netModel;
};
