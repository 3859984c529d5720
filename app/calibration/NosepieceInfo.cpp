// The automatic calibration of the objective or zoom state.
#include "calibration/NosepieceInfo.h"

#include "foundation/CalibrateData.h"
#include "calibration/UnitConverter.h"
#include "constants/CalibrationConstants.h"
#include "foundation/DisplayNames.h"

#include <QtGlobal>

void makeNosepieceCalibration(const NosepieceInfo &info, CalibrateData &record)
{
    QString name = AutoCalibrationName;
    translateMeasureLabels(name);
    record.name = name;
    record.magnification = QStringLiteral("4X");
    double ratio = 1.0;
    if (info.currentIndex >= 0 && info.currentIndex < info.magnifications.size()
        && !qFuzzyCompare(1.0 + info.magnification, 1.0))
        ratio = info.magnifications.at(info.currentIndex) / info.magnification;
    record.length = ratio;
    record.unit = QStringLiteral("mm");
    record.pixel = info.pixelValue;
    // No image width: no micrometres per pixel rather than an infinite value.
    record.real = info.pixelValue > 0
        ? UnitConverter::instance()->toPixels(ratio, 6, 1.0, record.pixel, 1.0)
        : 0.0;
}
