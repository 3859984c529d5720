// The calibration record's equality, display text and built-in default.
#include "foundation/CalibrateData.h"

#include <cmath>

namespace {
// Compares calibration records, builds their list text and fills in the default one. Equality goes
// field by field, with the doubles matched here to within 1e-9: 300 and 300.0000000001 are equal,
// 300 and 300.00001 are not.
bool nearlyEqual(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}
} // namespace

bool CalibrateData::operator==(const CalibrateData &other) const
{
    return name == other.name && magnification == other.magnification && unit == other.unit
        && resolution == other.resolution && scaleCurrentLength == other.scaleCurrentLength
        && scaleFontFamily == other.scaleFontFamily && nearlyEqual(length, other.length)
        && nearlyEqual(real, other.real) && nearlyEqual(pixel, other.pixel)
        && scaleColor == other.scaleColor && scaleLineWidth == other.scaleLineWidth
        && scaleTextSize == other.scaleTextSize && scaleDecimalPrecision == other.scaleDecimalPrecision
        && nosepieceSlot == other.nosepieceSlot && af == other.af && delta == other.delta
        && isNosepiece == other.isNosepiece;
}

QString calibrateDisplayText(const CalibrateData &data)
{
    // The default record gives "default,4X, 300pix"; without a magnification it would be "default,
    // 300pix".
    QString text = data.name;
    if (!data.magnification.isEmpty())
        text += QLatin1Char(',') + data.magnification;
    text += QLatin1String(", ");
    // Six significant digits: 0.123456789 becomes "0.123457", so records whose lengths differ only
    // beyond that can share one text and still compare unequal.
    text += QString::number(data.length, 'g', 6);
    text += data.unit;
    return text;
}

void setDefaultCalibration(CalibrateData &record)
{
    record.name = QStringLiteral("default");
    record.magnification = QStringLiteral("4X");
    record.length = 300.0;
    record.unit = QStringLiteral("pix");
    record.real = 1.0;
    record.pixel = 300.0;
}
