// SerialPortUpgrader: uploads a camera firmware file over a serial port
// (115200 baud, 8N1) and reports progress and the camera's verdict through
// sendUpgradeStatus. The USB camera embeds one for its firmware upgrade.
#pragma once

#include <QObject>
#include <QString>

#include "camera/CameraTypes.h"

class SerialPortUpgrader : public QObject
{
    Q_OBJECT

public:
    explicit SerialPortUpgrader(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // Opens portName for reading and writing (closing it first when open);
    // false when the port cannot be opened.
    bool openPort(const QString &portName);
    // Starts sending the file through the open port; nothing happens without
    // a port or when the file cannot be opened.
    void startUpgrade(const QString &path);
    void closePort();

signals:
    // While sending: 1 with 0..75; then 1 with 75..100 while the camera
    // writes; the camera's reply ends it with 2 (100) or 5..8 (-1); no
    // reply in time gives 0 (-1).
    void sendUpgradeStatus(UpgradeStatus status, int progress);
};
