// CameraControlRegion: a rectangle on the picture (metering, white balance,
// focus, region of interest) with its switches and drawing colour.
#pragma once

#include <QColor>
#include <QDebug>
#include <QMetaType>

struct CameraControlRegion
{
    bool enable = false;          // the camera offers this region
    bool check = false;           // switched on by the user
    bool prevCheckStatus = false; // check before a temporary change
    bool displayRegion = false;   // drawn on the live picture
    bool sizeEditable = true;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QColor color = QColor(Qt::red);

    bool isValid() const { return x >= 0 && y >= 0 && width >= 1 && height >= 1; }
};

QDebug operator<<(QDebug debug, const CameraControlRegion &region);

Q_DECLARE_METATYPE(CameraControlRegion)
