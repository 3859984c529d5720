// Test helper: the program's state for a main window on simulated network
// cameras, before the window and the network SDK start. English texts, the
// program's data folder, every display option on, the USB cameras of
// usbJson (none: {"cameras": []}) listed in usbListPath, and discovery on a
// loopback port of the test's own, asked quickly and with the tests'
// request time-out. Returns that port, for the simulators; 0 when a step
// failed.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QString>

#include "SimCameraSet.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/NetSdkTestTimeout.h"
#include "testsupport/SimulatedCameras.h"

inline int prepareNetworkCameraRun(const QString &usbListPath, const QByteArray &usbJson)
{
    if (!TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")))
        return 0;
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    for (int key = 2; key <= 42; ++key)
        SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty(key), true);
    if (!useSimulatedCameras(usbListPath, usbJson))
        return 0;
    const int port = netsim::freeLoopbackUdpPort();
    if (port <= 0)
        return 0;
    qputenv("ORVANT_NETSDK_DISCOVERY_PORT", QByteArray::number(port));
    qputenv("ORVANT_NETSDK_DISCOVERY_HOSTS", "12");
    qputenv("ORVANT_NETSDK_DISCOVERY_INTERVAL_MS", "50");
    useNetSdkTestTimeout();
    return port;
}
