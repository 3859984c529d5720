// ShellText: small helpers the main window's camera, snap and recording code
// and the camera panel share: a message text by its id, and a time of day
// stored in the settings read as a length.
#pragma once

#include <QString>
#include <QTime>
#include <QVariant>

#include "foundation/TranslationManager.h"

namespace ShellText {

// The foundation's text helper, under the name the shell's files use.
using ::translated;

// A stored time of day (hh:mm:ss) as milliseconds; 0 when not a time.
inline qint64 timeMs(const QVariant &value)
{
    const QTime t = value.toTime();
    return t.isValid() ? QTime(0, 0).msecsTo(t) : 0;
}

} // namespace ShellText
