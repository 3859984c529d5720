// The calibration record: defaults, the built-in "default" calibration,
// display text and equality.
#include <QtTest>

#include "foundation/CalibrateData.h"

// Pins down the calibration record and its helpers: what a fresh record holds, which fields
// setDefaultCalibration() overwrites, how the display text is put together and what counts as
// equal. Each test builds its own records, so none depends on files or on another test.
class CalibrateDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults()
    {
        const CalibrateData d;
        QCOMPARE(d.scaleColor, QColor(255, 0, 0, 255));
        QCOMPARE(d.scaleLineWidth, 1);
        QCOMPARE(d.scaleTextSize, 13);
        QCOMPARE(d.scaleFontFamily, QString("Arial"));
        QCOMPARE(d.scaleDecimalPrecision, 2);
        QCOMPARE(d.af, -1);
        QCOMPARE(d.isNosepiece, false);
        QCOMPARE(d.fromImage, false);
    }

    void builtInDefault()
    {
        // These fields are moved off their defaults first, so that a kept value can be told from
        // one that was reset.
        CalibrateData d;
        d.resolution = QStringLiteral("640x480");
        d.scaleColor = Qt::blue;
        d.scaleCurrentLength = QStringLiteral("2mm");
        d.nosepieceSlot = 3;
        d.isNosepiece = true;
        setDefaultCalibration(d);
        QCOMPARE(calibrateDisplayText(d), QStringLiteral("default,4X, 300pix"));
        QCOMPARE(d.real, 1.0);
        QCOMPARE(d.pixel, 300.0);
        // The look, length text, resolution and objective fields are kept.
        QCOMPARE(d.resolution, QStringLiteral("640x480"));
        QCOMPARE(d.scaleColor, QColor(Qt::blue));
        QCOMPARE(d.scaleCurrentLength, QStringLiteral("2mm"));
        QCOMPARE(d.nosepieceSlot, 3);
        QVERIFY(d.isNosepiece);
    }

    void displayText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("magnification");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("with magnification") << "Ruler" << "4X" << 1.0 << "mm" << "Ruler,4X, 1mm";
        // An empty magnification takes its comma with it.
        QTest::newRow("without magnification") << "Ruler" << "" << 1.0 << "mm" << "Ruler, 1mm";
        QTest::newRow("fraction") << "Cal1" << "10X" << 0.5 << "mm" << "Cal1,10X, 0.5mm";
        // Lengths show six significant digits: 2500000 needs seven and switches to exponent form,
        // while 1.23456789 is rounded to 1.23457.
        QTest::newRow("large length") << "Big" << "" << 2500000.0 << "um" << "Big, 2.5e+06um";
        QTest::newRow("25000000") << "B" << "" << 25000000.0 << "nm" << "B, 2.5e+07nm";
        QTest::newRow("six digits") << "P" << "" << 1.23456789 << "mm" << "P, 1.23457mm";
        QTest::newRow("default record") << "" << "" << 0.0 << "" << ", 0";
    }
    void displayText()
    {
        QFETCH(QString, name);
        QFETCH(QString, magnification);
        QFETCH(double, length);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        CalibrateData d;
        d.name = name;
        d.magnification = magnification;
        d.length = length;
        d.unit = unit;
        QCOMPARE(calibrateDisplayText(d), text);
    }

    void equality()
    {
        CalibrateData a;
        a.length = 1.0;
        CalibrateData b = a;
        // fromImage does not take part in the comparison.
        b.fromImage = true;
        QVERIFY(a == b);
        // Lengths are compared with a tolerance: a difference of 1e-10 is ignored, one of 1e-8 is
        // not. qFuzzyCompare(), at about 1e-12 relative, would be too strict here.
        b.length = 1.0 + 1e-10;
        QVERIFY(a == b);
        b.length = 1.0 + 1e-8;
        QVERIFY(a != b);
        // Starting again from a copy of a leaves a single differing field, so the result can be
        // put down to that field.
        b = a;
        b.scaleFontFamily = "Courier";
        QVERIFY(a != b);
        b = a;
        b.af = 0;
        QVERIFY(a != b);
        QVERIFY((QList<CalibrateData>{a, a}) != (QList<CalibrateData>{a}));
    }
};

QTEST_MAIN(CalibrateDataTest)
#include "test_calibrate_data.moc"
