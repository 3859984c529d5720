// The processing page's arithmetic: scan presets, sweep shot counts,
// histogram thresholds and the colour read under the mouse.
#include "processing/ProcessingRules.h"

#include <QtTest>

#include <cmath>

using namespace ProcessingRules;

// Table-driven checks of the free functions in ProcessingRules, run by Qt Test without a GUI
// application. Before a test slot runs, Qt Test calls the slot of the same name with the _data
// suffix; its columns are read back by name through QFETCH, so the strings and types on both sides
// must agree. The slots share no members, so their order does not matter. The expected values pin
// down edge behaviour as well as plain results: speeds out of range, sweeps that do not divide
// evenly, sparse histograms, positions off the picture and colours without a hue.
class ProcessingRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scanPresets_data();
    void scanPresets();
    void shotCounts_data();
    void shotCounts();
    void thresholds_data();
    void thresholds();
    void colours_data();
    void colours();
    void hueReadouts_data();
    void hueReadouts();
};

void ProcessingRulesTest::scanPresets_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("feature");
    QTest::addColumn<int>("seam");
    QTest::addColumn<float>("confidence");
    QTest::newRow("1") << 1 << 1 << 3 << 0.65f;
    QTest::newRow("3") << 3 << 0 << 3 << 0.25f;
    QTest::newRow("7") << 7 << 1 << 4 << 0.65f;
    QTest::newRow("12") << 12 << 2 << 1 << 0.65f;
    QTest::newRow("14") << 14 << 0 << 2 << 0.25f;
    QTest::newRow("18") << 18 << 0 << 0 << 0.25f;
    // Speeds on either side of the tested 1 to 18 get the same fallback triple, 2, 2 and 0.65,
    // instead of the preset of the nearest speed.
    QTest::newRow("0 is no speed") << 0 << 2 << 2 << 0.65f;
    QTest::newRow("19 is no speed") << 19 << 2 << 2 << 0.65f;
}

void ProcessingRulesTest::scanPresets()
{
    QFETCH(int, speed);
    QFETCH(int, feature);
    QFETCH(int, seam);
    QFETCH(float, confidence);
    const ScanPreset preset = scanPreset(speed);
    QCOMPARE(preset.featureType, feature);
    QCOMPARE(preset.seamFinder, seam);
    // Both sides are float, so QCOMPARE allows a small relative difference here.
    QCOMPARE(preset.matchConfidence, confidence);
}

void ProcessingRulesTest::shotCounts_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("count");
    // The start counts as a shot and stepping goes on until the end is reached or passed: 10, 13,
    // 16, 19, 22 makes 5.
    QTest::newRow("up, last step passes the end") << 10 << 20 << 3 << 5;
    QTest::newRow("down") << 20 << 10 << 3 << 5;
    QTest::newRow("equal") << 7 << 7 << 2 << 1;
    QTest::newRow("exact steps") << 0 << 10 << 5 << 3;
    // A range smaller than the interval still gives two shots, 1 and 3.
    QTest::newRow("one step short") << 1 << 2 << 2 << 2;
}

void ProcessingRulesTest::shotCounts()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, interval);
    QFETCH(int, count);
    QCOMPARE(fusionShotCount(start, end, interval), count);
}

void ProcessingRulesTest::thresholds_data()
{
    QTest::addColumn<QVector<double>>("counts"); // 256 bins
    QTest::addColumn<int>("threshold");
    QVector<double> twoPeaks(256, 0.0);
    for (int i = 0; i < 256; ++i)
        twoPeaks[i] = 1000.0 * std::exp(-(i - 30) * (i - 30) / 200.0) + 400.0 * std::exp(-(i - 200) * (i - 200) / 800.0) + 2.0;
    // Every other bin holds at least 2.0, so 120 is the unique minimum; the expected 121 is one
    // past it.
    twoPeaks[120] = 0.5; // the least count between the two masses
    QTest::newRow("valley between two masses") << twoPeaks << 121;
    QVector<double> oneBin(256, 0.0);
    oneBin[40] = 500;
    QTest::newRow("one populated bin") << oneBin << 1;
    QVector<double> brightPeak(256, 0.0);
    // Bins 0 to 19 hold 300, bins above 200 hold 900 and those between hold 10, except for a dip
    // to 1 at bin 100. With the highest peak on the bright side, the result must still be one past
    // the dip, 101.
    for (int i = 0; i < 256; ++i)
        brightPeak[i] = i > 200 ? 900.0 : (i < 20 ? 300.0 : (i == 100 ? 1.0 : 10.0));
    brightPeak[240] = 1000.0;
    QTest::newRow("main peak above the second mass") << brightPeak << 101;
}

void ProcessingRulesTest::thresholds()
{
    QFETCH(QVector<double>, counts);
    QFETCH(int, threshold);
    std::vector<std::pair<double, double>> points;
    // Empty bins are left out, so the function gets a sparse list of (bin, count) pairs; the
    // one-bin row passes a single pair besides the extra one below.
    for (int i = 0; i < counts.size(); ++i)
        if (counts[i] > 0)
            points.emplace_back(i, counts[i]);
    points.emplace_back(300.0, 1e9); // keys past the histogram are ignored
    QCOMPARE(histogramThreshold(points), threshold);
}

void ProcessingRulesTest::colours_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("side");
    QTest::addColumn<QColor>("colour");
    // 4 x 4 picture: pixel (x, y) has red 10 x, green 10 y, blue 7.
    QTest::newRow("rgb pixel") << QPointF(2.4, 1.6) << 3 << 1 << QColor(20, 20, 7);
    // A 5 x 5 mean here would cover columns and rows 0 to 3 and give 15, so the expected 10 shows
    // that side is ignored for this method.
    QTest::newRow("grey reads the pixel") << QPointF(1, 1) << 2 << 5 << QColor(10, 10, 7);
    QTest::newRow("outside") << QPointF(4.6, 0) << 3 << 1 << QColor();
    QTest::newRow("cube 3x3 inside") << QPointF(1, 1) << 5 << 3 << QColor(10, 10, 7);
    // The square reaches from -2 to 2, but only 0 to 2 lies in the picture. The mean over those
    // nine pixels is 10; counting the missing ones as black would lower it.
    QTest::newRow("cube 5x5 at the corner") << QPointF(0, 0) << 5 << 5 << QColor(10, 10, 7);
    QTest::newRow("cube wholly outside") << QPointF(-5, -5) << 5 << 3 << QColor();
    QTest::newRow("otsu reads nothing") << QPointF(1, 1) << 0 << 1 << QColor();
}

void ProcessingRulesTest::colours()
{
    QFETCH(QPointF, pos);
    QFETCH(int, method);
    QFETCH(int, side);
    QFETCH(QColor, colour);
    QImage image(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgb(10 * x, 10 * y, 7));
    const QColor read = colorAt(image, pos, method, side);
    // Validity is compared first because an invalid colour means that nothing was read, and its
    // rgb value would say nothing.
    QCOMPARE(read.isValid(), colour.isValid());
    if (colour.isValid())
        QCOMPARE(read.rgb(), colour.rgb());
}

void ProcessingRulesTest::hueReadouts_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("readout");
    QTest::newRow("red") << QColor(255, 0, 0) << 0;
    QTest::newRow("hue 359") << QColor::fromHsv(359, 255, 255) << 255;
    // The expected values fit a scale of 359 to 255 with the fraction dropped: 180 * 255 / 359 is
    // 127.9, which gives 127.
    QTest::newRow("hue 180") << QColor::fromHsv(180, 255, 255) << 127;
    // Qt reports hue -1 for a grey; the readout must show 0 instead.
    QTest::newRow("grey has no hue") << QColor(90, 90, 90) << 0;
}

void ProcessingRulesTest::hueReadouts()
{
    QFETCH(QColor, colour);
    QFETCH(int, readout);
    QCOMPARE(hueReadout(colour.toHsv()), readout);
}

QTEST_GUILESS_MAIN(ProcessingRulesTest)
#include "test_processing_rules.moc"
