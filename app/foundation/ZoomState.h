// ZoomState: the direction of a camera zoom request, sent by the zoom
// buttons and relayed by the video view and the main window.
#pragma once

#include <QMetaType>

enum ZoomState : int {
    ZoomStop = 0, // continuous zooming ends
    ZoomIn = 1,   // the "+" button
    ZoomOut = 2,  // the "-" button
};

Q_DECLARE_METATYPE(ZoomState)
