// InputLimits: bounds on what files may make the program hold. A picture
// file announces its size in its header (a few hundred bytes can claim
// 65000x65000), and a shape file lists any number of points; both are
// checked before anything is decoded or built. The bounds are settings of
// group "limits" in config.ini (absent: the defaults below), so a site with
// bigger pictures can raise them. The file is read again only when it has
// changed, so asking for every picture costs a file status, not a parse.
#pragma once

#include <QSize>
#include <QString>

class QImageReader;

namespace InputLimits {

// Holds a 48-megapixel camera still and a stitched panorama of some
// hundred 4K frames, and stays below what one 32-bit QImage can address.
constexpr qint64 DefaultMaxPicturePixels = 500000000;
// Far above anything drawn by hand (a polygon of a few hundred points, a
// traced outline of a few thousand).
constexpr int DefaultMaxShapePoints = 100000;
constexpr int DefaultMaxDocumentPoints = 1000000;

// Settings "limits/MaxPicturePixels", "limits/MaxShapePoints" and
// "limits/MaxDocumentPoints"; a missing or non-positive value gives the
// default.
qint64 maxPicturePixels();
int maxShapePoints();
int maxDocumentPoints();

// Whether the picture behind the reader may be decoded: the size its header
// announces is within maxPicturePixels(). A header that announces no size
// passes (decoding then fails on its own). A refusal is logged with the
// file name; *announced receives the announced size.
bool pictureFits(QImageReader &reader, QSize *announced = nullptr);

} // namespace InputLimits
