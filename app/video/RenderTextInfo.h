// One line of watermark text burnt into the rendered video; a line with an
// existing id replaces that line.
#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>

struct RenderTextInfo
{
    int id = 0;
    QString text;
    int position = 0;   // corner: 0 top left, 1 bottom left, 2 top right, 3 bottom right
    int fontSize = 32;  // pixels at a 1920 x 1080 frame
    QColor color = QColor(0, 0, 0);
    bool enabled = false;
};

Q_DECLARE_METATYPE(RenderTextInfo)
