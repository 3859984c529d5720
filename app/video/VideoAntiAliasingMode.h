// Anti-aliasing of the video view's frame buffer (settings key
// VideoAntiAliasingMode): off, or multisampling.
#pragma once

#include <QMetaType>

enum VideoAntiAliasingMode : int { AntiAliasingOff = 0, AntiAliasingMultisample = 1 };

Q_DECLARE_METATYPE(VideoAntiAliasingMode)
