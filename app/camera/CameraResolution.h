// CameraResolution: one frame size of a camera stream. The text form
// ("1920x1080") is what lists show and what comparisons include.
#pragma once

#include <QMetaType>
#include <QString>

struct CameraResolution
{
    CameraResolution() = default;
    CameraResolution(int w, int h)
        : width(w)
        , height(h)
        , text(QStringLiteral("%1x%2").arg(w).arg(h))
    {
    }

    int width = 0;
    int height = 0;
    QString text = QStringLiteral("0x0");

    bool operator==(const CameraResolution &other) const
    {
        return width == other.width && height == other.height && text == other.text;
    }
    bool operator!=(const CameraResolution &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(CameraResolution)
