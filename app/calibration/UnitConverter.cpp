// Length units, pixel conversions and scale texts.
#include "calibration/UnitConverter.h"

#include "foundation/CalibrateData.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "calibration/CalibratedView.h"

#include <QMessageBox>
#include <QRegularExpression>

#include <cmath>

namespace {

// Converts lengths and areas between pixels and the units of one table, reads texts such as "300
// μm" and picks round lengths that fit the image. A text passes through parseScaleText() to a unit
// id, and unitFactor() turns that id into micrometres, the common measure between units. While the
// calibration unit is "pix", several conversions treat metric units as plain pixels. The view
// given to setCurrentView() supplies the image width and calibration behind the length limits, so
// it has to be set before those limits can follow the image.
struct UnitRow
{
    int id;
    const char *text; // UTF-8
    // Micrometres in one unit; 0 marks "pix", which has no fixed length.
    double micrometres;
};

// Texts are exact: "Å" is U+00C5 and "μm" starts with U+03BC.
const UnitRow UnitTable[] = {
    {1, "pix", 0.0},
    {2, "pm", 1e-6},
    {3, "\xC3\x85", 1e-4},
    {4, "nm", 1e-3},
    {5, "\xCE\xBCm", 1.0},
    {6, "mm", 1000.0},
    {7, "cm", 10000.0},
    {8, "m", 1e6},
    {9, "mil", 25.4},
    {10, "inch", 25400.0},
};

// Also the marker for an uncalibrated state: the conversions compare m_calibrationUnit with it.
const QString PixText = QStringLiteral("pix");

QString formatG6(double value)
{
    // Six significant digits, with an exponent from a million up: 150000 stays "150000", 1000000
    // becomes "1e+06". The leading digit stays first either way, which formatScaleNumber() relies
    // on.
    return QString::asprintf("%g", value);
}

// The width before the first "x" of a resolution text ("1920x1080"); 0 when
// that is not a number.
int resolutionWidth(const QString &resolution)
{
    return resolution.section(QLatin1Char('x'), 0, 0).toInt();
}

// A number in fixed notation with trailing zeros and a bare point dropped.
QString trimmedFixed(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // Without a point the zeros belong to the number: "300" must not shrink to "3".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

// Pixels of the image width that a scale may not use: an image 1920 wide leaves 1820.
const double ImageMargin = 100.0;

} // namespace

UnitConverter::UnitConverter()
{
    for (const UnitRow &row : UnitTable)
        m_units.insert(row.id, QString::fromUtf8(row.text));
}

UnitConverter *UnitConverter::instance()
{
    static UnitConverter converter;
    return &converter;
}

double UnitConverter::unitFactor(int unitId) const
{
    // The result 0 means "no metric length", for pixels as for unknown ids; callers test for it or
    // check the id range before dividing.
    for (const UnitRow &row : UnitTable) {
        if (row.id == unitId)
            return unitId >= 2 ? row.micrometres : 0.0;
    }
    return 0.0;
}

QString UnitConverter::unitName(int unitId) const
{
    return m_units.value(unitId, PixText);
}

QString UnitConverter::convertedUnitName(int unitId) const
{
    // Matches fromPixels(), which returns pixels for these units while the calibration unit is
    // "pix"; the label has to say the same.
    if (unitId > Pixel && unitId < RawValue && m_calibrationUnit == PixText)
        return PixText;
    return unitName(unitId);
}

int UnitConverter::unitId(const QString &text) const
{
    for (auto it = m_units.cbegin(); it != m_units.cend(); ++it) {
        if (it.value() == text)
            return it.key();
    }
    return NoUnit;
}

double UnitConverter::fromPixels(double value, int unitId, double scale, double umPerPixel, bool isArea,
                                 double ratio) const
{
    // The order of the checks matters: the pixel case must come before the metric one, since an
    // uncalibrated state overrides the unit asked for.
    if (unitId == NoUnit)
        return 0.0;
    if (unitId == Pixel || m_calibrationUnit == PixText)
        return isArea ? value * scale * scale : value * scale;
    if (unitId >= 2 && unitId <= 10) {
        const double factor = unitFactor(unitId);
        // An area takes each linear factor squared. With 0.5 μm per pixel and scale and ratio 1,
        // 200 pixels are 0.1 mm, while 200 square pixels are 0.00005 square mm.
        if (isArea)
            return umPerPixel * umPerPixel * value * (scale * scale) / (factor * factor) / (ratio * ratio);
        return umPerPixel * value * scale / factor / ratio;
    }
    if (unitId == RawValue)
        return value;
    return 0.0;
}

// Reverses the length case of fromPixels(), so the ratio multiplies here where it divides there.
// The scale, and for metric units umPerPixel too, must not be 0.
double UnitConverter::toPixels(double value, int unitId, double scale, double umPerPixel, double ratio) const
{
    if (unitId == NoUnit)
        return value;
    if (unitId == Pixel || m_calibrationUnit == PixText)
        return value / scale;
    if (unitId == RawValue)
        return value;
    double result = value;
    const double factor = unitFactor(unitId);
    if (factor > 0)
        result = value / umPerPixel / scale * factor;
    return result * ratio;
}

bool UnitConverter::parseScaleText(const QString &text, double &number, int &unit) const
{
    // Group 1 is the number with an optional sign and exponent, group 2 the rest without outer
    // blanks. ".5 mm" and "3e2" are both accepted.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?)\\s*(.*?)\\s*$"));
    unit = NoUnit;
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    if (!ok)
        return false;
    // Stored before the unit is looked at: "300 abc" returns false but still leaves 300 in number.
    // Text that does not start with a number leaves it untouched. A bare number succeeds with
    // NoUnit.
    number = value;
    const QString unitText = match.captured(2).trimmed();
    if (unitText.isEmpty())
        return true;
    unit = unitId(unitText);
    return unit != NoUnit;
}

double UnitConverter::scaleTextToPixels(const QString &text, double scale, double umPerPixel, double ratio) const
{
    double number = 0.0;
    int unit = NoUnit;
    // The result can be ignored: without a number the 0.0 above stands, and an unknown unit leaves
    // NoUnit, so the number comes back as it is.
    parseScaleText(text, number, unit);
    if (unit == NoUnit)
        return number;
    // A zero scale or calibration gives no length rather than an infinite one.
    if (unit == Pixel || m_calibrationUnit == PixText)
        return scale != 0.0 ? number / scale : 0.0;
    if (unit == RawValue)
        return number;
    // The negated comparison also catches not-a-number. With scale and ratio 1 and 0.5 μm per
    // pixel, "10 μm" gives 20 pixels.
    if (!(umPerPixel > 0.0) || scale == 0.0)
        return 0.0;
    return number / umPerPixel / scale * unitFactor(unit) * ratio;
}

CalibratedView *UnitConverter::currentView() const
{
    return m_currentViewObject ? m_currentView : nullptr;
}

void UnitConverter::setCurrentView(CalibratedView *view)
{
    m_currentView = view;
    // The cast gives null for a view that is not a QObject, and currentView() then answers null as
    // well.
    m_currentViewObject = dynamic_cast<QObject *>(view);
}

QString UnitConverter::convertScaleText(const QString &text, int targetUnit, double umPerPixel) const
{
    double number = 0.0;
    int unit = NoUnit;
    if (!parseScaleText(text, number, unit))
        return text;
    // Nothing to convert: the unit is cut off and the digits stay as typed, so "100 μm" asked for
    // in μm gives "100" without being reformatted.
    if (unit == NoUnit || unit == targetUnit || targetUnit == NoUnit) {
        QString bare = text.trimmed();
        if (unit != NoUnit) {
            const QString unitText = unitName(unit);
            if (bare.endsWith(unitText))
                bare.chop(unitText.size());
        }
        return bare.trimmed();
    }
    double value = number;
    // "200 pix" at 0.5 μm per pixel is 0.1 in mm. While the calibration unit is "pix" the number
    // is kept unchanged.
    if (unit == Pixel) {
        if (m_calibrationUnit != PixText) {
            const double target = unitFactor(targetUnit);
            if (target > 0.0)
                value = number * umPerPixel / target;
            else if (targetUnit != RawValue)
                value = 0.0;
        }
    } else if (targetUnit == Pixel) {
        // Without a calibration the number stays as it is, which avoids a division by zero.
        if (umPerPixel > 0.0)
            value = number * unitFactor(unit) / umPerPixel;
    } else {
        const double source = unitFactor(unit);
        const double target = unitFactor(targetUnit);
        // Goes through micrometres: "2 mm" in μm is 2 * 1000 / 1 = 2000. If either unit has no
        // metric length, the number is kept.
        if (source > 0.0 && target > 0.0)
            value = number * source / target;
    }
    return QString::number(value, 'f', m_textPrecision);
}

double UnitConverter::maxScaleLengthPixels(double fallback) const
{
    const CalibratedView *view = currentView();
    double width = 0.0;
    if (view)
        width = view->imageWidth();
    // The calibration's resolution stands in only when the view reports no width.
    if (!(width > 0.0) && view) {
        const CalibrateData calibration = view->calibration();
        if (!calibration.resolution.isEmpty())
            width = resolutionWidth(calibration.resolution);
    }
    // A width of 100 or less would leave no room after the margin, so the fallback applies.
    return width > ImageMargin ? width - ImageMargin : fallback;
}

QString UnitConverter::scaleLengthText(const QString &text, double maxPixels, const QString &fallback) const
{
    const double limit = maxScaleLengthPixels(maxPixels);
    double number = 0.0;
    int unit = NoUnit;
    if (!parseScaleText(text, number, unit) || !(number > 0.0))
        return fallback;
    // A limit of 0 or less switches this check off.
    if (limit > 0.0 && number > limit)
        return fallback;
    return trimmedFixed(number, m_textPrecision) + PixText;
}

bool UnitConverter::scaleTextFits(const QString &text, const CalibrateData &calibration, double limit) const
{
    double number = 0.0;
    int unit = NoUnit;
    if (!parseScaleText(text, number, unit))
        return false;
    double pixels = 0.0;
    // Only pixels and metric units can be measured against the limit; a bare number is refused. At
    // a calibration of 0.5 μm per pixel, "100 μm" takes 200 pixels.
    if (unit == Pixel) {
        pixels = number;
    } else if (unit >= 2 && unit <= 10) {
        if (!(calibration.real > 0.0))
            return false;
        pixels = number * unitFactor(unit) / calibration.real;
    } else {
        return false;
    }
    return pixels > 0.0 && (!(limit > 0.0) || pixels <= limit);
}

QString UnitConverter::chooseScaleText(const QString &preferred, const CalibrateData &calibration,
                                       const QString &second, double maxPixels) const
{
    // maxPixels, or else the calibration's pixel length, counts only when the current view gives
    // no usable width.
    const double limit = maxScaleLengthPixels(maxPixels > 0.0 ? maxPixels : calibration.pixel);
    if (scaleTextFits(preferred, calibration, limit))
        return preferred;
    if (scaleTextFits(second, calibration, limit))
        return second;
    QStringList candidates;
    // The series starts near 50 pixels and ascends, so its first entry is the shortest round
    // length offered.
    formatScaleNumber(candidates, calibration, 50.0, limit);
    if (!candidates.isEmpty() && !calibration.unit.isEmpty())
        return candidates.first() + calibration.unit;
    if (calibration.unit.isEmpty() || !(calibration.length > 0.0))
        return QStringLiteral("300pix");
    return formatG6(calibration.length) + calibration.unit;
}

bool UnitConverter::validateScaleLength(double length, QWidget *parent, const QString &unitText) const
{
    const CalibratedView *view = currentView();
    // True means that the length was too long and the user has been warned; false covers both a
    // fitting length and one that cannot be checked.
    if (!view)
        return false;
    const CalibrateData calibration = view->calibration();
    const double pixelsPerUnit = calibration.length > 0.0 ? calibration.pixel / calibration.length : 0.0;
    QString shownUnit = calibration.unit;
    int width = 0;
    if (SettingIni::instance()->getCalibrations(false).isEmpty() || calibration.resolution.isEmpty())
        width = view->imageWidth();
    else
        width = resolutionWidth(calibration.resolution);
    if (!(pixelsPerUnit > 0.0) || !std::isfinite(pixelsPerUnit) || width < 1)
        return false;
    const double available = width - ImageMargin;
    // In the calibration's own unit, which stays in force unless the block below recognises
    // another unit and has a positive calibration.real to convert with.
    double maximum = available / pixelsPerUnit;
    if (!unitText.isEmpty() && unitText != calibration.unit) {
        const int unit = unitId(unitText);
        if (unit != NoUnit && calibration.real > 0.0) {
            if (unit == Pixel || m_calibrationUnit == PixText)
                maximum = available;
            else if (unit >= 2 && unit <= 10)
                maximum = available * calibration.real / unitFactor(unit);
            else if (unit == RawValue)
                maximum = available;
            else
                maximum = 0.0;
            shownUnit = unitText;
        }
    }
    // Rounded down, since the message shows two decimals: a maximum of 18.207 shown as 18.21 would
    // name a length that is itself refused.
    maximum = std::floor(maximum * 100.0) / 100.0;
    if (maximum >= length)
        return false;
    TranslationManager *tr = TranslationManager::instance();
    QMessageBox box(QMessageBox::Warning, tr->translate(QStringLiteral("id_warning")),
                    tr->translate(QStringLiteral("id_scale_too_long"))
                        .arg(QString::number(maximum, 'f', 2), shownUnit),
                    QMessageBox::Ok, parent);
    box.exec();
    return true;
}

int UnitConverter::leadingScaleDigits(const QString &numberText, QString &lead)
{
    // The caller passes six decimals, so a point is present there. "123.400000" gives lead "123"
    // and 2, the power of ten of its first digit.
    const int point = numberText.indexOf(QLatin1Char('.'));
    if (point < 0) {
        lead.clear();
        return 0;
    }
    const QString whole = numberText.left(point);
    const QString fraction = numberText.mid(point + 1);
    if (numberText.toDouble() >= 1.0) {
        lead = whole;
        return whole.size() - 1;
    }
    // Below 1 the lead ends at the first non-zero digit: "0.034000" gives "0.03" and 2, the number
    // of decimals kept.
    int zeros = 0;
    while (zeros < fraction.size() && fraction.at(zeros) == QLatin1Char('0'))
        ++zeros;
    lead = whole + QLatin1Char('.') + fraction.left(zeros + 1);
    return zeros + 1;
}

void UnitConverter::formatScaleNumber(QStringList &out, CalibrateData calibration, double minPixels,
                                      double maxPixels) const
{
    // No series without a positive, finite length (and no division by 0).
    if (!(calibration.pixel > 1.0) || !(calibration.length > 0.0) || !std::isfinite(calibration.length))
        return;
    const double pixelsPerUnit = calibration.pixel / calibration.length;
    // The pixel limits become lengths in the calibration's unit: 400 pixels for 100 units make 4
    // per unit, so 50 pixels are 12.5.
    const double lo = minPixels / pixelsPerUnit;
    const double hi = maxPixels / pixelsPerUnit;
    // A length of 0, infinity or not-a-number gives no series (the loops
    // below would never end).
    if (!std::isfinite(pixelsPerUnit) || !std::isfinite(lo) || !std::isfinite(hi) || lo <= 0)
        return;
    QString lead;
    const int exponent = leadingScaleDigits(QString::number(lo, 'f', 6), lead);
    double step = std::pow(10.0, exponent);
    double smallStep = 1.0 / std::pow(10.0, exponent);
    const double v = lead.toDouble();
    // Guard against a runaway series; each decade adds at most ten steps.
    int guard = 100000;
    // Leads above 1 advance in whole powers of ten; 1 and the fractions below it take the decimal
    // loop further down.
    if (v > 1.0) {
        const double first = QString(lead.at(0)).toDouble();
        if (v == first * step)
            out << lead;
        // Starts on the round value at or below the lead: 12 starts at 10. With an upper limit of
        // 455 the series is 20, 50, 100, 200.
        double current = first * step;
        QString text = formatG6(current);
        while (--guard > 0) {
            current += step;
            // text still holds the previous value and the old step has already been added: 90 + 10
            // gives 100, and the step of 100 counts from the next round.
            if (text.startsWith(QLatin1Char('9')))
                step *= 10;
            if (current > hi)
                break;
            text = formatG6(current);
            const QChar c = text.at(0);
            if (c == QLatin1Char('1') || c == QLatin1Char('2') || c == QLatin1Char('5'))
                out << text;
        }
        return;
    }
    static const QRegularExpression trailing(QStringLiteral("(\\.){0,1}0+$"));
    double current = v;
    QString text = lead;
    while (--guard > 0) {
        current += smallStep;
        const double previous = text.toDouble();
        // The same change of decade for decimals: after 0.09 comes 0.1, then steps of 0.1. From 10
        // on the 9 stands in front, as in "90", so the first digit is tested too.
        if (text.endsWith(QLatin1Char('9')) || (previous >= 10 && text.startsWith(QLatin1Char('9'))))
            smallStep *= 10;
        if (current > hi)
            break;
        text = QString::number(current, 'f', 6);
        // Turns "0.100000" into "0.1" and "10.000000" into "10", so that the last digit can be
        // tested.
        if (text.contains(QLatin1Char('.')))
            text.remove(trailing);
        const QChar last = text.at(text.size() - 1);
        const QChar first = text.at(0);
        // Below 10 the one significant digit stands last, as in "0.05"; from 10 on zeros follow
        // it, so the next branch looks at the first digit. A lead of 0.03 yields 0.05, 0.1, 0.2,
        // 0.5, 1 and so on.
        if (last == QLatin1Char('1') || last == QLatin1Char('2') || last == QLatin1Char('5'))
            out << text;
        else if (current >= 10 && (first == QLatin1Char('1') || first == QLatin1Char('2') || first == QLatin1Char('5')))
            out << text;
    }
}

QPointF UnitConverter::calibrateTextPosition(const QRectF &rect, const QPointF &offset)
{
    // The sign picks the edge to measure from. In a rectangle 200 wide and 100 high at the origin,
    // the offset (10, -20) gives (10, 80).
    const double x = offset.x() >= 0 ? rect.left() + std::abs(offset.x()) : rect.right() - std::abs(offset.x());
    const double y = offset.y() >= 0 ? rect.top() + std::abs(offset.y()) : rect.bottom() - std::abs(offset.y());
    return QPointF(x, y);
}

QPointF UnitConverter::anchoredPosition(const QRectF &rect, const QPointF &offset, double width)
{
    QPointF p = calibrateTextPosition(rect, offset);
    // Measured from the right edge, the text must end at the point, not begin there: right edge
    // 200, offset -10 and width 50 give a start of 140.
    if (offset.x() < 0)
        p.rx() -= width;
    return p;
}

bool UnitConverter::readResetScalePosition(QPointF &point)
{
    const QVariant stored =
        SettingIni::instance()->getUserInfoProperties().value(int(UserInfoProperty::ResetScalePosition));
    // With nothing stored the caller's point is left untouched.
    if (!stored.isValid())
        return false;
    return SettingIni::parseResetScalePosition(stored, point);
}
