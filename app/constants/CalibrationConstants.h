// Name of the calibration that the measurement side builds from the
// objective nosepiece state.
#pragma once

#include <QString>

namespace {
const QString AutoCalibrationName = QStringLiteral("AutoCalibration");
} // namespace
