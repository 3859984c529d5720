// CalibrateData: one length calibration, how many pixels a known length
// covers at one magnification, with the look of the scale bar drawn with it
// and, for objective calibrations, the nosepiece slot. A plain value type,
// copied freely, kept in lists by the settings store and shown in combo boxes
// through calibrateDisplayText.
#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

struct CalibrateData
{
    QString name;
    QString magnification;
    double length = 0;
    QString unit;
    double real = 0;
    double pixel = 0;
    QString resolution;
    QColor scaleColor = QColor(255, 0, 0, 255);
    int scaleLineWidth = 1;
    int scaleTextSize = 13;
    QString scaleCurrentLength;
    QString scaleFontFamily = QStringLiteral("Arial");
    int scaleDecimalPrecision = 2;
    int nosepieceSlot = 0;
    int af = -1;
    int delta = 0;
    bool isNosepiece = false;
    // Restored from an image's embedded calibration; never stored.
    bool fromImage = false;

    // fromImage is not compared; the doubles compare with an absolute
    // tolerance so that values that went through text or files still match.
    bool operator==(const CalibrateData &other) const;
    bool operator!=(const CalibrateData &other) const { return !(*this == other); }
};

using CalibrateDataList = QList<CalibrateData>;

// The text under which a calibration is listed, also its key:
// name[,magnification], length(%g)unit.
QString calibrateDisplayText(const CalibrateData &data);

// Makes record the built-in pixel calibration "default": 300 pixels measured
// as 300 "pix" at "4X", 1 micrometre per pixel. Only name, magnification,
// length, unit, real and pixel are set; the scale-bar look and length text,
// the resolution and the objective fields are the caller's.
void setDefaultCalibration(CalibrateData &record);

Q_DECLARE_METATYPE(CalibrateData)
