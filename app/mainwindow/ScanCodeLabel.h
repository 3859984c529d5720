// ScanCodeLabel: draws the code a picture was named by onto the picture.
#pragma once

#include <QPixmap>
#include <QString>

// Draws code in a framed box at the top centre of pixmap; nothing for an
// empty code or a null pixmap.
void drawScanCode(QPixmap &pixmap, const QString &code);
