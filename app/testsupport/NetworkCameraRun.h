// Test helper: the program's state for a main window on simulated network
// cameras, before the window and the network SDK start. English texts, the
// program's data folder, every display option on, the USB cameras of
// usbJson (none: {"cameras": []}) listed in usbListPath, and discovery on a
// loopback port of the test's own, asked quickly and with the tests'
// request time-out. Returns that port, for the simulators; 0 when a step
// failed.
#pragma once

#include <QByteArray>
#include <QString>

#include "SimCameraSet.h"
#include "testsupport/NetSdkTestTimeout.h"
#include "testsupport/ProgramTestState.h"
#include "testsupport/SimulatedCameras.h"

inline int prepareNetworkCameraRun(const QString &usbListPath, const QByteArray &usbJson)
{
    if (!useEnglishTextsAndDataFolder())
        return 0;
    offerEveryDisplayOption();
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

// A simulated network camera at ip announcing model, with the password the
// program logs in with as it comes and the firmware its command set's
// generation (2: the second set too) comes with.
inline netsim::SimCameraConfig networkCameraConfig(const char *ip, const char *model, int generation)
{
    netsim::SimCameraConfig config;
    config.ip = ip;
    config.model = model;
    config.generation = generation;
    config.password = "870259";
    config.swVer = generation == 2 ? "1.0.3" : "1.7.2";
    return config;
}
