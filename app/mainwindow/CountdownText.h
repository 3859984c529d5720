// The text of a countdown in the status line: the message id's three
// placeholders get the hours, minutes and seconds of ms.
#pragma once

#include <QString>

#include "foundation/ShellText.h"

inline QString countdownText(const char *id, qint64 ms)
{
    const qint64 s = ms / 1000;
    const qint64 m = s / 60;
    const qint64 h = m / 60;
    return ShellText::translated(id).arg(h % 24).arg(m % 60).arg(s % 60);
}
