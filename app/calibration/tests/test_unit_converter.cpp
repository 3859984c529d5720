// UnitConverter: the unit table, pixel <-> unit conversions under a physical
// and a pixel calibration, and the scale-text operations the scene uses.
#include <QtTest>

#include "calibration/CalibrateData.h"
#include "calibration/UnitConverter.h"

class UnitConverterTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { UnitConverter::instance()->setCalibrationUnit(QStringLiteral("mm")); }
    void cleanup() { UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix")); }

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
};

void UnitConverterTest::unitTable_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("factor");
    QTest::newRow("pix") << 1 << "pix" << 0.0;
    QTest::newRow("pm") << 2 << "pm" << 1e-6;
    QTest::newRow("angstrom U+00C5") << 3 << QString(QChar(0x00C5)) << 1e-4;
    QTest::newRow("nm") << 4 << "nm" << 1e-3;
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

void UnitConverterTest::unknownIdsAndTexts()
{
    UnitConverter *units = UnitConverter::instance();
    for (int id : {0, 11, 42, -1})
        QCOMPARE(units->unitName(id), QStringLiteral("pix"));
    for (const QString &text : {QStringLiteral("MM"), QStringLiteral(" mm"), QStringLiteral("um"),
                                QString(QChar(0x212B)), QString(QChar(0x00B5)) + "m"})
        QCOMPARE(units->unitId(text), 0);
    QCOMPARE(units->unitFactor(11), 0.0);
}

void UnitConverterTest::fromPixels_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("area");
    QTest::addColumn<double>("expected");
    // 100 pixels at 2.5 micrometres per pixel, scale 1, ratio 1.
    QTest::newRow("mm length") << 6 << false << 0.25;
    QTest::newRow("mm area") << 6 << true << 0.000625;
    QTest::newRow("m area") << 8 << true << 100 * 6.25 / 1e12;
    QTest::newRow("no unit") << 0 << false << 0.0;
    QTest::newRow("raw value") << 11 << false << 100.0;
    QTest::newRow("pixels") << 1 << false << 100.0;
    QTest::newRow("unknown") << 42 << false << 0.0;
}

void UnitConverterTest::fromPixels()
{
    QFETCH(int, unit);
    QFETCH(bool, area);
    QFETCH(double, expected);
    const double got = UnitConverter::instance()->fromPixels(100, unit, 1.0, 2.5, area, 1.0);
    QVERIFY2(qAbs(got - expected) <= 1e-12 * qMax(1.0, qAbs(expected)), qPrintable(QString::number(got)));
}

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
    for (int unit = 2; unit <= 10; ++unit) {
        const double value = units->fromPixels(123.0, unit, 1.5, 2.5, false, 1.25);
        QVERIFY(qFuzzyCompare(units->toPixels(value, unit, 1.5, 2.5, 1.25), 123.0));
    }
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
    QTest::newRow("leading point") << ".5" << true << 0.5 << 0;
    QTest::newRow("exponent") << "1e+06mm" << true << 1e6 << 6;
    QTest::newRow("pixels") << "300pix" << true << 300.0 << 1;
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
    int gotUnit = -5;
    QCOMPARE(UnitConverter::instance()->parseScaleText(text, got, gotUnit), ok);
    QCOMPARE(got, number);
    QCOMPARE(gotUnit, unit);
}

void UnitConverterTest::scaleTextToPixels_data()
{
    QTest::addColumn<QString>("calibrationUnit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("pixels");
    // 2.5 micrometres per pixel, ratio 2.
    QTest::newRow("mm") << "mm" << "3mm" << 3.0 / 2.5 * 1000 * 2;
    QTest::newRow("pix text") << "mm" << "300pix" << 300.0;
    QTest::newRow("no unit") << "mm" << "42" << 42.0;
    QTest::newRow("pixel calibration") << "pix" << "3mm" << 3.0;
    QTest::newRow("garbage") << "mm" << "abc" << 0.0;
}

void UnitConverterTest::scaleTextToPixels()
{
    QFETCH(QString, calibrationUnit);
    QFETCH(QString, text);
    QFETCH(double, pixels);
    UnitConverter::instance()->setCalibrationUnit(calibrationUnit);
    QCOMPARE(UnitConverter::instance()->scaleTextToPixels(text, 1.0, 2.5, 2.0), pixels);
}

void UnitConverterTest::formatScaleNumber_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QStringList>("expected");
    // One pixel per unit.
    QTest::newRow("from 37") << 37.0 << 1200.0 << QStringList{"50", "100", "200", "500", "1000"};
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

void UnitConverterTest::positions()
{
    const QRectF rect(0, 0, 200, 100);
    QCOMPARE(UnitConverter::anchoredPosition(rect, QPointF(-10, -10), 50), QPointF(140, 90));
    QCOMPARE(UnitConverter::calibrateTextPosition(rect, QPointF(-10, -10)), QPointF(190, 90));
    QCOMPARE(UnitConverter::anchoredPosition(rect, QPointF(10, 20), 50), QPointF(10, 20));
}

QTEST_GUILESS_MAIN(UnitConverterTest)
#include "test_unit_converter.moc"
