// Save As of a picture file: the picture read from one file and written
// to another in the format the target's suffix names, whole or not at all.
#pragma once

#include <QString>

class QWidget;

// Writes the picture of source to target (quality for the lossy formats).
// A failure is logged and shown in a warning box over parent, with the
// system's reason when the write failed; an existing target then stays as
// it was. True when the target was written.
bool savePictureAs(QWidget *parent, const QString &source, const QString &target, int quality);
