// CameraParameterType: what a zoom worker of the camera settings panel is
// asked to do; carried by queued signals.
#pragma once

#include <QMetaType>

enum CameraParameterType : int {
    ZoomRelativePositionPoll = 0, // the reader follows the lens
    ZoomStepRepeat = 1,           // the writer steps a zoom slider
};

Q_DECLARE_METATYPE(CameraParameterType)
