// UnitConverter: the unit table, pixel <-> unit conversions under a physical
// and a pixel calibration, the scale-text operations, and the current view
// that limits scale lengths.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "testsupport/ModalAnswers.h"

#include <memory>

#include "foundation/CalibrateData.h"
#include "calibration/UnitConverter.h"
#include "foundation/TranslationManager.h"
#include "CalibrationTestSupport.h"

namespace {

// Checks the UnitConverter singleton from the unit table upwards: conversions between pixels and
// units, then scale texts, then the choice and checking of a length against the current view. The
// calibration unit and the view are state shared by the tests, so init sets mm and cleanup
// restores pix without a view; a test that needs another unit sets it itself. Under a pixel
// calibration unit ids no longer matter. Records made here are in mm, and the caller keeps the
// numbers consistent: 1000 pixels for length 1 go with 1 micrometre per pixel.
CalibrateData millimetres(double pixel, double length, double real)
{
    CalibrateData c;
    c.unit = "mm";
    c.pixel = pixel;
    c.length = length;
    c.real = real;
    return c;
}

} // namespace

class UnitConverterTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { UnitConverter::instance()->setCalibrationUnit(QStringLiteral("mm")); }
    // Runs after a failed check too, so neither a pixel calibration nor a view from one row
    // reaches the next.
    void cleanup()
    {
        UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix"));
        UnitConverter::instance()->setCurrentView(nullptr);
    }
    // Qt Test calls this first, wherever it is declared. The validation test compares complete
    // English messages, so the texts must be loaded.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml")); }

    void unitTable_data();
    void unitTable();
    void unknownIdsAndTexts();
    void fromPixels_data();
    void fromPixels();
    void pixelCalibrationIgnoresUnit();
    void toPixelsInvertsFromPixels();
    void parseScaleText_data();
    void parseScaleText();
    void scaleTextToPixels_data();
    void scaleTextToPixels();
    void formatScaleNumber_data();
    void formatScaleNumber();
    void formatScaleNumberEndsOnBadLengths();
    void positions();
    void convertScaleText_data();
    void convertScaleText();
    void scaleLengthText_data();
    void scaleLengthText();
    void maxScaleLengthPixels_data();
    void maxScaleLengthPixels();
    void scaleTextFits_data();
    void scaleTextFits();
    void chooseScaleText_data();
    void chooseScaleText();
    void validateScaleLength_data();
    void validateScaleLength();
    void currentViewDoesNotOutliveItsView();
};

// The factor is the number of micrometres in one unit: 1000 for mm, 25.4 for mil. Pixels have no
// physical size and carry 0.
void UnitConverterTest::unitTable_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("factor");
    QTest::newRow("pix") << 1 << "pix" << 0.0;
    QTest::newRow("pm") << 2 << "pm" << 1e-6;
    QTest::newRow("angstrom U+00C5") << 3 << QString(QChar(0x00C5)) << 1e-4;
    QTest::newRow("nm") << 4 << "nm" << 1e-3;
    // The prefix is the Greek letter mu. The similar-looking micro sign U+00B5 is rejected in
    // unknownIdsAndTexts.
    QTest::newRow("micrometre U+03BC") << 5 << QString(QChar(0x03BC)) + "m" << 1.0;
    QTest::newRow("mm") << 6 << "mm" << 1000.0;
    QTest::newRow("cm") << 7 << "cm" << 10000.0;
    QTest::newRow("m") << 8 << "m" << 1e6;
    QTest::newRow("mil") << 9 << "mil" << 25.4;
    QTest::newRow("inch") << 10 << "inch" << 25400.0;
}

void UnitConverterTest::unitTable()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(double, factor);
    UnitConverter *units = UnitConverter::instance();
    QCOMPARE(units->unitName(id), text);
    QCOMPARE(units->unitId(text), id);
    QCOMPARE(units->unitFactor(id), factor);
}

// The two directions fail differently: an unknown id is named pix, but an unknown text gives id 0
// and not the id of pix, which is 1.
void UnitConverterTest::unknownIdsAndTexts()
{
    UnitConverter *units = UnitConverter::instance();
    for (int id : {0, 11, 42, -1})
        QCOMPARE(units->unitName(id), QStringLiteral("pix"));
    // Matching is exact in case, blanks and code point. The last two texts look like the angstrom
    // and micrometre entries but use other characters.
    for (const QString &text : {QStringLiteral("MM"), QStringLiteral(" mm"), QStringLiteral("um"),
                                QString(QChar(0x212B)), QString(QChar(0x00B5)) + "m"})
        QCOMPARE(units->unitId(text), 0);
    // Id 11 has no factor, although fromPixels accepts it and hands the pixel value through.
    QCOMPARE(units->unitFactor(11), 0.0);
}

// For a length, 100 pixels times 2.5 is 250 micrometres, and divided by 1000 that is 0.25 mm.
void UnitConverterTest::fromPixels_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("area");
    QTest::addColumn<double>("expected");
    // 100 pixels at 2.5 micrometres per pixel, scale 1, ratio 1.
    QTest::newRow("mm length") << 6 << false << 0.25;
    // For an area both steps are squared: 100 times 2.5 squared is 625 square micrometres, and
    // divided by 1000 squared that is 0.000625.
    QTest::newRow("mm area") << 6 << true << 0.000625;
    QTest::newRow("m area") << 8 << true << 100 * 6.25 / 1e12;
    QTest::newRow("no unit") << 0 << false << 0.0;
    QTest::newRow("raw value") << 11 << false << 100.0;
    QTest::newRow("pixels") << 1 << false << 100.0;
    // An unknown id gives 0 and not the pixel value, so it cannot be mistaken for the raw value of
    // id 11.
    QTest::newRow("unknown") << 42 << false << 0.0;
}

void UnitConverterTest::fromPixels()
{
    QFETCH(int, unit);
    QFETCH(bool, area);
    QFETCH(double, expected);
    const double got = UnitConverter::instance()->fromPixels(100, unit, 1.0, 2.5, area, 1.0);
    // The tolerance is 1e-12 up to an expected value of 1 and relative above it, so 100 allows
    // 1e-10. A purely relative bound would allow nothing for the rows that expect 0.
    QVERIFY2(qAbs(got - expected) <= 1e-12 * qMax(1.0, qAbs(expected)), qPrintable(QString::number(got)));
}

// Under a pixel calibration mm and the raw id give the same 200, and toPixels turns that 200 back
// into 100.
void UnitConverterTest::pixelCalibrationIgnoresUnit()
{
    UnitConverter *units = UnitConverter::instance();
    units->setCalibrationUnit(QStringLiteral("pix"));
    QCOMPARE(units->fromPixels(100, 6, 2, 2.5, false, 4), 200.0);
    QCOMPARE(units->fromPixels(100, 11, 2, 2.5, false, 4), 200.0);
    QCOMPARE(units->toPixels(200, 6, 2, 2.5, 4), 100.0);
}

void UnitConverterTest::toPixelsInvertsFromPixels()
{
    UnitConverter *units = UnitConverter::instance();
    // Ids 2 to 10 are the physical units. Scale, micrometres per pixel and ratio all differ from
    // 1, so a factor dropped or applied the wrong way round in one direction shows.
    for (int unit = 2; unit <= 10; ++unit) {
        const double value = units->fromPixels(123.0, unit, 1.5, 2.5, false, 1.25);
        QVERIFY(qFuzzyCompare(units->toPixels(value, unit, 1.5, 2.5, 1.25), 123.0));
    }
    // toPixels returns the number as it is for ids 0 and 11. Id 0 does not round-trip, because
    // fromPixels gives 0 for it.
    QCOMPARE(units->toPixels(7, 0, 1, 2.5, 3), 7.0);
    QCOMPARE(units->toPixels(7, 11, 1, 2.5, 3), 7.0);
}

void UnitConverterTest::parseScaleText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("unit");
    QTest::newRow("blanks and unit") << "  12.5 mm " << true << 12.5 << 6;
    // A number without a unit is valid and reports unit 0, so a caller has to tell it from a
    // failure by the return value.
    QTest::newRow("leading point") << ".5" << true << 0.5 << 0;
    QTest::newRow("exponent") << "1e+06mm" << true << 1e6 << 6;
    QTest::newRow("pixels") << "300pix" << true << 300.0 << 1;
    // Unknown units are rejected but still deliver the number, while text without a number gives
    // -1.
    QTest::newRow("unknown unit keeps the number") << "5 um" << false << 5.0 << 0;
    QTest::newRow("unit only") << "mm" << false << -1.0 << 0;
    QTest::newRow("empty") << "" << false << -1.0 << 0;
}

void UnitConverterTest::parseScaleText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, number);
    QFETCH(int, unit);
    double got = -1.0;
    // No row expects -5, so a parse that leaves the unit untouched fails, on rejected text too.
    int gotUnit = -5;
    QCOMPARE(UnitConverter::instance()->parseScaleText(text, got, gotUnit), ok);
    QCOMPARE(got, number);
    QCOMPARE(gotUnit, unit);
}

// For 3mm at 2.5 micrometres per pixel, 3000 micrometres make 1200 pixels, and the ratio of 2
// doubles them to 2400.
void UnitConverterTest::scaleTextToPixels_data()
{
    QTest::addColumn<QString>("calibrationUnit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("pixels");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("umPerPixel");
    // Ratio 2.
    QTest::newRow("mm") << "mm" << "3mm" << 3.0 / 2.5 * 1000 * 2 << 1.0 << 2.5;
    // The ratio applies to physical lengths only: a text already in pixels stays at 300 and does
    // not become 600.
    QTest::newRow("pix text") << "mm" << "300pix" << 300.0 << 1.0 << 2.5;
    QTest::newRow("no unit") << "mm" << "42" << 42.0 << 1.0 << 2.5;
    // Under a pixel calibration the unit in the text is dropped and 3mm counts as 3 pixels.
    QTest::newRow("pixel calibration") << "pix" << "3mm" << 3.0 << 1.0 << 2.5;
    QTest::newRow("garbage") << "mm" << "abc" << 0.0 << 1.0 << 2.5;
    // A missing calibration or a zero scale would mean dividing by zero, so the result is 0 in
    // these cases.
    QTest::newRow("no calibration: no length") << "mm" << "3mm" << 0.0 << 1.0 << 0.0;
    QTest::newRow("zero scale: no length") << "mm" << "3mm" << 0.0 << 0.0 << 2.5;
    QTest::newRow("zero scale, pixels") << "mm" << "30pix" << 0.0 << 0.0 << 2.5;
}

void UnitConverterTest::scaleTextToPixels()
{
    QFETCH(QString, calibrationUnit);
    QFETCH(QString, text);
    QFETCH(double, pixels);
    QFETCH(double, scale);
    QFETCH(double, umPerPixel);
    UnitConverter::instance()->setCalibrationUnit(calibrationUnit);
    QCOMPARE(UnitConverter::instance()->scaleTextToPixels(text, scale, umPerPixel, 2.0), pixels);
}

// Candidates follow the steps 1, 2, 5 in each power of ten. From 37 the first is 50, and below
// 1200 the last is 1000. The upper bound itself is allowed, as the closing 100 of the second row
// shows.
void UnitConverterTest::formatScaleNumber_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QStringList>("expected");
    // One pixel per unit.
    QTest::newRow("from 37") << 37.0 << 1200.0 << QStringList{"50", "100", "200", "500", "1000"};
    // Small values must print as plain decimals, with no exponent and no leftover rounding digits.
    QTest::newRow("from 0.0037") << 0.0037 << 100.0
                                 << QStringList{"0.005", "0.01", "0.02", "0.05", "0.1", "0.2", "0.5", "1", "2", "5",
                                                "10", "20", "50", "100"};
}

void UnitConverterTest::formatScaleNumber()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QStringList, expected);
    CalibrateData calibration;
    // Equal length and pixel count make one unit per pixel, so the bounds can be read directly in
    // the printed numbers.
    calibration.length = 2000;
    calibration.pixel = 2000;
    QStringList out;
    UnitConverter::instance()->formatScaleNumber(out, calibration, minimum, maximum);
    QCOMPARE(out, expected);
}

void UnitConverterTest::formatScaleNumberEndsOnBadLengths()
{
    CalibrateData calibration;
    calibration.pixel = 1000;
    QStringList out;
    // Dividing these lengths by the pixel count gives zero, NaN or infinity, from which no series
    // of steps can be built. The call has to return with an empty list.
    for (double length : {0.0, qQNaN(), qInf()}) {
        calibration.length = length;
        UnitConverter::instance()->formatScaleNumber(out, calibration, 300, 1600);
        QVERIFY(out.isEmpty());
    }
    calibration.length = 10;
    calibration.pixel = 1.0; // a pixel length of 1 or less gives nothing
    UnitConverter::instance()->formatScaleNumber(out, calibration, 300, 1600);
    QVERIFY(out.isEmpty());
}

// Negative offsets count from the right and bottom edges. The anchored form also leaves room for
// the bar: 200 - 10 - 50 is 140, while the text position stops at 190. Positive offsets are used
// as they are, and the bar's length of 50 plays no part.
void UnitConverterTest::positions()
{
    const QRectF rect(0, 0, 200, 100);
    QCOMPARE(UnitConverter::anchoredPosition(rect, QPointF(-10, -10), 50), QPointF(140, 90));
    QCOMPARE(UnitConverter::calibrateTextPosition(rect, QPointF(-10, -10)), QPointF(190, 90));
    QCOMPARE(UnitConverter::anchoredPosition(rect, QPointF(10, 20), 50), QPointF(10, 20));
}

void UnitConverterTest::convertScaleText_data()
{
    QTest::addColumn<QString>("calibrationUnit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("target");
    QTest::addColumn<double>("umPerPixel");
    QTest::addColumn<QString>("expected");
    // 300 pixels times 2.5 micrometres is 750 micrometres, which is 0.75 mm.
    QTest::newRow("pixels to mm") << "mm" << "300pix" << 6 << 2.5 << "0.75";
    QTest::newRow("pixels under a pixel calibration") << "pix" << "300pix" << 6 << 2.5 << "300.00";
    // With nothing to convert, the typed digits are returned. Formatting them to two decimals
    // would turn 3.500 into 3.50.
    QTest::newRow("same unit keeps its digits") << "mm" << "3.500mm" << 6 << 2.5 << "3.500";
    QTest::newRow("no target unit") << "mm" << " 3 mm " << 0 << 2.5 << "3";
    QTest::newRow("no unit") << "mm" << "12" << 6 << 2.5 << "12";
    QTest::newRow("mm to pixels") << "mm" << "3mm" << 1 << 2.5 << "1200.00";
    // Without micrometres per pixel there is no way to pixels, so the number stays 3 and is only
    // formatted.
    QTest::newRow("mm to pixels without calibration") << "mm" << "3mm" << 1 << 0.0 << "3.00";
    QTest::newRow("mm to micrometres") << "mm" << "3mm" << 5 << 2.5 << "3000.00";
    QTest::newRow("pixels to raw") << "mm" << "300pix" << 11 << 2.5 << "300.00";
    // Pixels to an unknown unit give 0, as fromPixels does, whereas a physical length in the next
    // row keeps its number.
    QTest::newRow("pixels to unknown") << "mm" << "300pix" << 42 << 2.5 << "0.00";
    QTest::newRow("mm to unknown keeps the number") << "mm" << "3mm" << 42 << 2.5 << "3.00";
    // Text that does not parse comes back unchanged, so a user's input is not lost.
    QTest::newRow("not a scale text") << "mm" << "5 um" << 6 << 2.5 << "5 um";
}

void UnitConverterTest::convertScaleText()
{
    QFETCH(QString, calibrationUnit);
    QFETCH(QString, text);
    QFETCH(int, target);
    QFETCH(double, umPerPixel);
    QFETCH(QString, expected);
    UnitConverter::instance()->setCalibrationUnit(calibrationUnit);
    QCOMPARE(UnitConverter::instance()->convertScaleText(text, target, umPerPixel), expected);
}

// The result is in pixels whatever unit was typed, with at most two decimals. Unusable or too long
// input gives the caller's fallback text.
void UnitConverterTest::scaleLengthText_data()
{
    QTest::addColumn<int>("imageWidth"); // -1: no view
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("maxPixels");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits the image") << 1920 << "300" << 0.0 << "300pix";
    QTest::newRow("longer than the image") << 1920 << "2000pix" << 0.0 << "fallback";
    // A 1920-pixel image leaves 1820 pixels, 100 less than its width, and that value itself is
    // accepted.
    QTest::newRow("at the limit") << 1920 << "1820" << 0.0 << "1820pix";
    QTest::newRow("unit ignored, zeros trimmed") << 1920 << "0.50mm" << 0.0 << "0.5pix";
    QTest::newRow("negative") << 1920 << "-3" << 0.0 << "fallback";
    QTest::newRow("not a number") << 1920 << "abc" << 0.0 << "fallback";
    // A caller's limit of 0 means no limit, so without a view even 5000 is accepted.
    QTest::newRow("no view, no limit") << -1 << "5000" << 0.0 << "5000pix";
    QTest::newRow("no view, caller's limit") << -1 << "301" << 300.0 << "fallback";
    // 250.125 has an exact binary form, so it is a true tie at two decimals and must round up to
    // 250.13.
    QTest::newRow("view without image uses the caller's limit") << 0 << "250.125" << 300.0 << "250.13pix";
}

void UnitConverterTest::scaleLengthText()
{
    QFETCH(int, imageWidth);
    QFETCH(QString, text);
    QFETCH(double, maxPixels);
    QFETCH(QString, expected);
    // Held by pointer so that a row can run without any view. It is destroyed at the end of the
    // slot, before cleanup clears the converter's view, which works because the converter drops a
    // view that is deleted.
    std::unique_ptr<TestCalibratedView> view;
    if (imageWidth >= 0) {
        view.reset(new TestCalibratedView(imageWidth));
        UnitConverter::instance()->setCurrentView(view.get());
    }
    QCOMPARE(UnitConverter::instance()->scaleLengthText(text, maxPixels, "fallback"), expected);
}

void UnitConverterTest::maxScaleLengthPixels_data()
{
    QTest::addColumn<int>("imageWidth"); // -1: no view
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<double>("expected");
    // 100 minus the margin of 100 leaves nothing, so the caller's default is returned. One pixel
    // more leaves 1.
    QTest::newRow("100 pixels wide") << 100 << "" << 7.0;
    QTest::newRow("101 pixels wide") << 101 << "" << 1.0;
    // The image width wins: 1920 gives 1820, where the resolution would have given 900.
    QTest::newRow("image before resolution") << 1920 << "1000x800" << 1820.0;
    QTest::newRow("no image: calibration resolution") << 0 << "1000x800" << 900.0;
    // A width that is not a number counts as no width, and the default of 7 comes back.
    QTest::newRow("no image, bad resolution") << 0 << "abcx800" << 7.0;
    QTest::newRow("no view") << -1 << "" << 7.0;
}

void UnitConverterTest::maxScaleLengthPixels()
{
    QFETCH(int, imageWidth);
    QFETCH(QString, resolution);
    QFETCH(double, expected);
    std::unique_ptr<TestCalibratedView> view;
    if (imageWidth >= 0) {
        view.reset(new TestCalibratedView(imageWidth));
        view->cal.resolution = resolution;
        UnitConverter::instance()->setCurrentView(view.get());
    }
    QCOMPARE(UnitConverter::instance()->maxScaleLengthPixels(7.0), expected);
}

// The column real is micrometres per pixel, and a limit of 0 means unlimited.
void UnitConverterTest::scaleTextFits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("real");
    QTest::addColumn<double>("limit");
    QTest::addColumn<bool>("fits");
    QTest::newRow("pixels within") << "300pix" << 0.0 << 1000.0 << true;
    QTest::newRow("pixels beyond") << "300pix" << 0.0 << 200.0 << false;
    QTest::newRow("mm, no limit") << "3mm" << 2.5 << 0.0 << true;
    QTest::newRow("mm beyond") << "3mm" << 2.5 << 1000.0 << false; // 1200 pixels
    // A physical length cannot be checked without a calibration and is refused even when there is
    // no limit. The first row shows that a pixel text needs none.
    QTest::newRow("mm without calibration") << "3mm" << 0.0 << 0.0 << false;
    // A bare number is refused here, although scaleTextToPixels would read it as pixels.
    QTest::newRow("no unit") << "3" << 2.5 << 0.0 << false;
    QTest::newRow("zero length") << "0pix" << 2.5 << 0.0 << false;
    QTest::newRow("unknown unit") << "3 um" << 2.5 << 0.0 << false;
}

void UnitConverterTest::scaleTextFits()
{
    QFETCH(QString, text);
    QFETCH(double, real);
    QFETCH(double, limit);
    QFETCH(bool, fits);
    QCOMPARE(UnitConverter::instance()->scaleTextFits(text, millimetres(1000, 1, real), limit), fits);
}

// The rows follow the order of choice: the preferred text, the second text, the first round
// candidate, the calibration's own length, and 300pix when nothing else is usable.
void UnitConverterTest::chooseScaleText_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("pixel");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");
    // Micrometres per pixel 1; no view, so the limit is the pixel length.
    QTest::newRow("preferred fits") << "mm" << 1.0 << 1000.0 << "0.5mm" << "3mm" << "0.5mm";
    QTest::newRow("second fits") << "mm" << 1.0 << 1000.0 << "5mm" << "300pix" << "300pix";
    // At 1 micrometre per pixel 5mm and 3mm need 5000 and 3000 pixels, more than the 1000
    // available. The first candidate, 0.1mm, takes 100.
    QTest::newRow("first candidate") << "mm" << 1.0 << 1000.0 << "5mm" << "3mm" << "0.1mm";
    QTest::newRow("no unit") << "" << 1.0 << 1000.0 << "5mm" << "3mm" << "300pix";
    QTest::newRow("no candidates, no length") << "mm" << 0.0 << 0.0 << "abc" << "" << "300pix";
    // A pixel length of 1 yields no candidates, so the calibration's own length of 2 is used with
    // its unit.
    QTest::newRow("no candidates: the length") << "mm" << 2.0 << 1.0 << "5mm" << "3mm" << "2mm";
}

void UnitConverterTest::chooseScaleText()
{
    QFETCH(QString, unit);
    QFETCH(double, length);
    QFETCH(double, pixel);
    QFETCH(QString, preferred);
    QFETCH(QString, second);
    QFETCH(QString, expected);
    CalibrateData calibration = millimetres(pixel, length, 1.0);
    // Replaces the mm set by the helper, because one row needs a calibration without a unit.
    calibration.unit = unit;
    QCOMPARE(UnitConverter::instance()->chooseScaleText(preferred, calibration, second, 0.0), expected);
}

void UnitConverterTest::validateScaleLength_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("unitText");
    QTest::addColumn<QString>("message"); // empty: accepted
    // 1000 pixels for 1 mm in a 1920-pixel image: 1820 pixels available.
    QTest::newRow("fits") << 1.82 << "" << "";
    // 1.83 mm is 1830 pixels, ten more than the image allows; the message gives the limit in the
    // unit being entered.
    QTest::newRow("too long") << 1.83 << "" << "Scale too long, the maximum value is 1.82 mm";
    QTest::newRow("in micrometres") << 1821.0 << QString(QChar(0x03BC)) + "m"
                                    << "Scale too long, the maximum value is 1820.00 " + QString(QChar(0x03BC)) + "m";
    // The table does not know um, so the length is read in the calibration's mm. Read as
    // micrometres, 1.83 would easily fit.
    QTest::newRow("unknown unit text keeps the calibration's") << 1.83 << "um"
                                                               << "Scale too long, the maximum value is 1.82 mm";
}

void UnitConverterTest::validateScaleLength()
{
    QFETCH(double, length);
    QFETCH(QString, unitText);
    QFETCH(QString, message);
    UnitConverter *units = UnitConverter::instance();
    // Must come before setCurrentView, as this check depends on there being no view yet.
    QVERIFY(!units->validateScaleLength(length, nullptr, unitText)); // no view: nothing to check against
    TestCalibratedView view(1920);
    view.cal = millimetres(1000, 1, 1.0);
    units->setCurrentView(&view);
    QString shown;
    ModalAnswers boxes;
    // Registered for each row, including the accepted one, where it stays unused and shown stays
    // empty. The handler stores the text before accepting the box, whose closing lets
    // validateScaleLength return.
    boxes.add(QStringLiteral("Scale too long"), [&](QWidget *w) {
        shown = static_cast<QMessageBox *>(w)->text();
        static_cast<QMessageBox *>(w)->accept();
    });
    // The return value is true when the length was refused, which is the opposite of what the name
    // suggests.
    QCOMPARE(units->validateScaleLength(length, nullptr, unitText), !message.isEmpty());
    QCOMPARE(shown, message);
    QCOMPARE(boxes.unexpected(), 0);
}

void UnitConverterTest::currentViewDoesNotOutliveItsView()
{
    UnitConverter *units = UnitConverter::instance();
    // Created with new so that it can be deleted half-way through the test while the converter
    // still refers to it.
    auto *view = new TestCalibratedView(1920);
    units->setCurrentView(view);
    QCOMPARE(units->maxScaleLengthPixels(5), 1820.0);
    delete view;
    // The converter must report no view after the deletion and not keep the old pointer. The limit
    // then falls back to the caller's 5, and even a length of 1e9 is not refused.
    QCOMPARE(units->currentView(), nullptr);
    QCOMPARE(units->maxScaleLengthPixels(5), 5.0);
    QVERIFY(!units->validateScaleLength(1e9, nullptr, QString()));
}

QTEST_MAIN(UnitConverterTest)
#include "test_unit_converter.moc"
