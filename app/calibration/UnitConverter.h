// UnitConverter: the program's one table of length units and the conversions
// between pixel lengths (or areas) and lengths in a unit, through the
// calibration in force; also the operations on scale texts such as "300pix"
// or "3mm" that the scale bar and the scene use.
#pragma once

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

struct CalibrateData;

class UnitConverter
{
public:
    // Unit ids beside the table rows: 0 no unit, 11 raw value passed through.
    enum : int { NoUnit = 0, Pixel = 1, RawValue = 11 };

    static UnitConverter *instance();

    double fromPixels(double value, int unitId, double scale, double umPerPixel, bool isArea, double ratio) const;
    double toPixels(double value, int unitId, double scale, double umPerPixel, double ratio) const;
    QString unitName(int unitId) const;
    int unitId(const QString &text) const;
    // Micrometres per unit for ids 2..10, 0 otherwise.
    double unitFactor(int unitId) const;

    // Unit text of the calibration in force; "pix" switches every
    // conversion to plain pixels.
    QString calibrationUnit() const { return m_calibrationUnit; }
    void setCalibrationUnit(const QString &unit) { m_calibrationUnit = unit; }
    int textPrecision() const { return m_textPrecision; }

    // Scale texts.
    bool parseScaleText(const QString &text, double &number, int &unitId) const;
    double scaleTextToPixels(const QString &text, double scale, double umPerPixel, double ratio) const;
    void formatScaleNumber(QStringList &out, CalibrateData calibration, double minPixels, double maxPixels) const;
    static int leadingScaleDigits(const QString &numberText, QString &lead);
    static QPointF calibrateTextPosition(const QRectF &rect, const QPointF &offset);
    static QPointF anchoredPosition(const QRectF &rect, const QPointF &offset, double width);
    // The user setting ResetScalePosition as a point; false when it is not
    // exactly two numbers (the point then stays).
    static bool readResetScalePosition(QPointF &point);

private:
    UnitConverter();

    QMap<int, QString> m_units;
    QString m_calibrationUnit = QStringLiteral("pix");
    int m_textPrecision = 2;
};
