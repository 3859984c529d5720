// CameraOpenParams: what the main window hands a camera to open it, with
// the USB part (UsbOpenParams) that the USB camera classes keep.
#pragma once

#include <QMetaType>
#include <QString>

#include "camera/CameraResolution.h"

struct UsbOpenParams
{
    QString uniqueName; // device path
    CameraResolution resolution = CameraResolution(1920, 1080);
    int format = 0; // StreamFormat
    int fps = 30;
    int usbSpeed = 0;
    int ignoreSystemCheck = 0; // 1: any operating system will do (bulk-transfer cameras)
    int reserved = 0;          // search result's version, carried only
};

struct CameraOpenParams
{
    explicit CameraOpenParams(bool network = false)
        : isNetwork(network)
    {
    }

    QString ip;
    QString model;
    QString username;
    QString password;
    QString port;
    int format = 0;
    CameraResolution resolution = CameraResolution(1920, 1080);
    QString rcMode = QStringLiteral("cbr");
    QString quality = QStringLiteral("high");
    int fps = 30;
    int bitrate = 86000;
    int iInterval = 90;
    int protocolVersion = 0;
    UsbOpenParams usb;
    bool isNetwork = false;
};

Q_DECLARE_METATYPE(CameraOpenParams)
