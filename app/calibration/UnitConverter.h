// UnitConverter: the program's one table of length units and the conversions
// between pixel lengths (or areas) and lengths in a unit, through the
// calibration in force; also the operations on scale texts such as "300pix"
// or "3mm" that the scale bar and the scene use.
#pragma once

#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

struct CalibrateData;
class QWidget;
class CalibratedView;
class QObject;

class UnitConverter
{
public:
    // Unit ids beside the table rows: 0 no unit, 11 raw value passed through.
    enum : int { NoUnit = 0, Pixel = 1, RawValue = 11 };

    static UnitConverter *instance();

    double fromPixels(double value, int unitId, double scale, double umPerPixel, bool isArea, double ratio) const;
    double toPixels(double value, int unitId, double scale, double umPerPixel, double ratio) const;
    QString unitName(int unitId) const;
    // The unit a value converted to unitId is in: "pix" while the pixel
    // rule holds (no calibration in a length unit applies), so that a pixel
    // count is never labelled with a length unit.
    QString convertedUnitName(int unitId) const;
    int unitId(const QString &text) const;
    // Micrometres per unit for ids 2..10, 0 otherwise.
    double unitFactor(int unitId) const;

    // Unit text of the calibration in force; "pix" switches every
    // conversion to plain pixels.
    QString calibrationUnit() const { return m_calibrationUnit; }
    void setCalibrationUnit(const QString &unit) { m_calibrationUnit = unit; }
    int textPrecision() const { return m_textPrecision; }

    // The view of the current tab, set by the main window. Held weakly: a
    // view that is destroyed reads back as null, as if none was set.
    CalibratedView *currentView() const;
    void setCurrentView(CalibratedView *view);

    // Scale texts.
    bool parseScaleText(const QString &text, double &number, int &unitId) const;
    double scaleTextToPixels(const QString &text, double scale, double umPerPixel, double ratio) const;
    // The number of a scale text in another unit, without unit text.
    QString convertScaleText(const QString &text, int targetUnit, double umPerPixel) const;
    // A pixel scale text ("300pix") for a positive length within the image,
    // else the fallback.
    QString scaleLengthText(const QString &text, double maxPixels, const QString &fallback) const;
    // The longest scale bar the current view's image allows (its width less
    // a margin of 100 pixels), else the fallback.
    double maxScaleLengthPixels(double fallback) const;
    bool scaleTextFits(const QString &text, const CalibrateData &calibration, double limit) const;
    QString chooseScaleText(const QString &preferred, const CalibrateData &calibration, const QString &second,
                            double maxPixels) const;
    // Warns (modally, over parent) and returns true when a typed scale length
    // does not fit into the current view's image.
    bool validateScaleLength(double length, QWidget *parent, const QString &unitText) const;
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
    CalibratedView *m_currentView = nullptr;
    QPointer<QObject> m_currentViewObject; // empty once the view is gone
};
