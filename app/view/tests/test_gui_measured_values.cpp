// Measured values from the shape to the results table, its statistics rows
// and its CSV file, in pixels, micrometres and millimetres at 0, 2 and 4
// decimals. Every expectation is worked out from the formulas: lengths
// times the calibration's 25 um per pixel (areas times its square), an
// ellipse's perimeter by Ramanujan's second approximation, statistics from
// the measured numbers, never from the rounded cell texts.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "calibration/UnitConverter.h"
#include "foundation/CalibrateData.h"
#include "foundation/DisplayNames.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "reports/ReportTableData.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "view/ResultTableController.h"
#include "view/VideoWidget.h"

namespace {

constexpr double MicronsPerPixel = 25.0;

// A finished shape through the given points, put into the scene.
GraphicsItemBase *place(VideoWidget &widget, int kind, const QList<QPointF> &points)
{
    GraphicsItemBase *shape = createGraphicsItem(kind, widget.scene());
    shape->addPoint(points.first(), 0.0);
    for (int i = 1; i < points.size(); ++i) {
        shape->setPointPos(shape->pointCount(), points.at(i));
        if (shape->isComplete())
            break;
        shape->addPoint(points.at(i), 0.0);
    }
    shape->updateGeometry();
    shape->setDrawingFinished(true);
    widget.scene()->addShape(shape, false);
    return shape;
}

int column(const char *key)
{
    return ResultTableController::measurementColumnTitles().indexOf(translated(key));
}

QString cell(ExpandableTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// The row of the statistics row named name (translated), -1 for none.
int statisticsRow(ExpandableTableWidget *table, const QString &name)
{
    for (int row = table->rowCount() - 1; row > 0; --row)
        if (cell(table, row, 1) == name)
            return row;
    return -1;
}

} // namespace

class MeasuredValuesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void valuesStatisticsAndCsv_data();
    void valuesStatisticsAndCsv();
};

void MeasuredValuesTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    SettingIni *settings = SettingIni::instance();
    settings->setDrawProperty(DrawProperty::OtherSetShowLastOnly, false);
    QMap<int, QVariant> columns;
    for (int c = 2; c < 16; ++c)
        columns.insert(c, true);
    settings->setMeasurementSheetProperties(columns);
    // The mean of the whole table only.
    QMap<int, bool> mean;
    QMap<int, bool> none;
    for (int kind = 0; kind < 6; ++kind) {
        mean.insert(kind, kind == 1);
        none.insert(kind, false);
    }
    settings->setStatisticsProperties({{QStringLiteral("AllItem"), mean}, {QStringLiteral("AllLayer"), none}});
}

void MeasuredValuesTest::valuesStatisticsAndCsv_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("factor"); // unit per pixel
    QTest::addColumn<QString>("unitText");
    QTest::addColumn<int>("precision");
    const struct
    {
        int unit;
        double factor;
        const char *text;
    } units[] = {{1, 1.0, "pix"}, {5, MicronsPerPixel, "\u03bcm"}, {6, MicronsPerPixel / 1000, "mm"}};
    for (const auto &u : units)
        for (int precision : {0, 2, 4})
            QTest::addRow("%s, %d decimals", u.text, precision)
                << u.unit << u.factor << QString::fromUtf8(u.text) << precision;
}

void MeasuredValuesTest::valuesStatisticsAndCsv()
{
    QFETCH(int, unit);
    QFETCH(double, factor);
    QFETCH(QString, unitText);
    QFETCH(int, precision);
    const auto fixed = [precision](double value) { return QString::number(value, 'f', precision); };
    const QString squared = unitText + QChar(0x00B2);

    UnitConverter::instance()->setCalibrationUnit(QStringLiteral("mm"));
    VideoWidget widget(nullptr, false);
    MainScene *scene = widget.scene();
    scene->setImageRect(0, 0, 1000, 1000);
    scene->setDrawProperty({{DrawProperty::OtherSetFloatNum, precision}});
    widget.refreshItems(MicronsPerPixel);
    widget.setUnit(unit);

    // Lines of 500 and 200 px; a rectangle 60 x 40 px centred at (130, 120);
    // an ellipse of diameters 120 and 50 px; angles of 90 and 45 degrees.
    GraphicsItemBase *lineA = place(widget, 4, {{0, 0}, {300, 400}});
    GraphicsItemBase *lineB = place(widget, 4, {{0, 0}, {120, 160}});
    GraphicsItemBase *rect = place(widget, 17, {{100, 100}, {160, 140}});
    GraphicsItemBase *ellipse = place(widget, 23, {{0, 0}, {120, 50}});
    GraphicsItemBase *right = place(widget, 16, {{100, 0}, {0, 0}, {0, 100}});
    GraphicsItemBase *half = place(widget, 16, {{100, 0}, {0, 0}, {100, 100}});
    // A circle of radius 50 px about (500, 500).
    GraphicsItemBase *circle = place(widget, 21, {{500, 500}, {530, 540}});
    ExpandableTableWidget *table = widget.tableWidget();
    const auto row = [&widget](GraphicsItemBase *shape) { return widget.findTableRowByItemId(shape); };

    const int length = column("id_length"), perimeter = column("id_perimeter"), area = column("id_area"),
              angle = column("id_angle"), width = column("id_width"), height = column("id_height"),
              diameter = column("id_diameter"), eccentricity = column("id_eccentricity"),
              centre = column("id_center_point"), radius = column("id_radius");
    // Ramanujan: pi (a + b) (1 + 3h / (10 + sqrt(4 - 3h))), a = 60, b = 25,
    // h = 35^2 / 85^2: 278.47975 px; area pi 120 50 / 4 = 4712.38898 px^2;
    // eccentricity sqrt(1 - 50^2 / 120^2) = 0.9091.
    const double ellipsePerimeter = 278.4797457038, ellipseArea = M_PI * 120 * 50 / 4, ellipseRatio = 0.9090593;
    // The circle: 2 pi 50 px, pi 50^2 px^2.
    const double circlePerimeter = 2 * M_PI * 50, circleArea = M_PI * 50 * 50;
    const QString degrees = QString(QChar(0x00B0));

    QCOMPARE(cell(table, row(lineA), length), fixed(500 * factor) + unitText);
    QCOMPARE(cell(table, row(lineB), length), fixed(200 * factor) + unitText);
    QCOMPARE(cell(table, row(rect), width), fixed(60 * factor) + unitText);
    QCOMPARE(cell(table, row(rect), height), fixed(40 * factor) + unitText);
    QCOMPARE(cell(table, row(rect), perimeter), fixed(200 * factor) + unitText);
    QCOMPARE(cell(table, row(rect), area), fixed(2400 * factor * factor) + squared);
    QCOMPARE(cell(table, row(rect), centre),
             QStringLiteral("(%1, %2)").arg(fixed(130 * factor), fixed(120 * factor)));
    QCOMPARE(cell(table, row(ellipse), diameter), fixed(120 * factor) + unitText + "," + fixed(50 * factor) + unitText);
    QCOMPARE(cell(table, row(ellipse), perimeter), fixed(ellipsePerimeter * factor) + unitText);
    QCOMPARE(cell(table, row(ellipse), area), fixed(ellipseArea * factor * factor) + squared);
    QCOMPARE(cell(table, row(ellipse), eccentricity), fixed(ellipseRatio));
    QCOMPARE(cell(table, row(right), angle), fixed(90) + degrees);
    QCOMPARE(cell(table, row(half), angle), fixed(45) + degrees);
    QCOMPARE(cell(table, row(circle), radius), fixed(50 * factor) + unitText);
    QCOMPARE(cell(table, row(circle), diameter), fixed(100 * factor) + unitText);
    QCOMPARE(cell(table, row(circle), perimeter), fixed(circlePerimeter * factor) + unitText);
    QCOMPARE(cell(table, row(circle), area), fixed(circleArea * factor * factor) + squared);

    // The mean of each column, from the numbers: lengths (500 + 200) / 2,
    // perimeters (200 + 278.4797 + 314.1593) / 3, areas (2400 + 4712.3890
    // + 7853.9816) / 3, angles (90 + 45) / 2, diameters (120 + 50 + 100) / 3.
    // The rounded cell texts would give other means at 0 decimals.
    QString meanName = QStringLiteral("Mean");
    translateDisplayName(meanName);
    const int mean = statisticsRow(table, meanName);
    QVERIFY2(mean > 0, "no mean row");
    QCOMPARE(cell(table, mean, length), fixed(350 * factor) + unitText);
    QCOMPARE(cell(table, mean, perimeter), fixed((200 + ellipsePerimeter + circlePerimeter) / 3 * factor) + unitText);
    QCOMPARE(cell(table, mean, area), fixed((2400 + ellipseArea + circleArea) / 3 * factor * factor) + squared);
    QCOMPARE(cell(table, mean, angle), fixed(67.5) + degrees);
    QCOMPARE(cell(table, mean, width), fixed(60 * factor) + unitText);
    QCOMPARE(cell(table, mean, diameter), fixed(90 * factor) + unitText);
    QCOMPARE(cell(table, mean, radius), fixed(50 * factor) + unitText);
    QCOMPARE(cell(table, mean, eccentricity), fixed(ellipseRatio));
    QCOMPARE(cell(table, mean, centre), QString());

    // The CSV: the numbers as the cells show them, without units; the
    // ratio's title without a unit.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.csv"));
    QVERIFY(ResultTableController::of(&widget)->exportMeasurementCsv(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QVERIFY(lines.first().contains(QStringLiteral(",Eccentricity,")));
    QVERIFY(lines.first().contains(QStringLiteral("Length(%1)").arg(unitText)));
    const auto fieldsOf = [&lines](const QString &number) {
        for (const QString &line : lines)
            if (line.section(QLatin1Char(','), 0, 0) == number)
                return line;
        return QString();
    };
    const QString ellipseLine = fieldsOf(QString::number(ellipse->graphicNumber()));
    QVERIFY2(ellipseLine.contains(QLatin1Char(',') + fixed(ellipsePerimeter * factor) + QLatin1Char(',')
                                  + fixed(ellipseArea * factor * factor) + QLatin1Char(',')),
             qPrintable(ellipseLine));
    QVERIFY2(ellipseLine.contains(QStringLiteral("\"%1, %2\"").arg(fixed(120 * factor), fixed(50 * factor))),
             qPrintable(ellipseLine));
    const QString rectLine = fieldsOf(QString::number(rect->graphicNumber()));
    QVERIFY2(rectLine.endsWith(QStringLiteral("\"%1, %2\"").arg(fixed(130 * factor), fixed(120 * factor))),
             qPrintable(rectLine));
    const QString angleLine = fieldsOf(QString::number(right->graphicNumber()));
    QVERIFY2(angleLine.contains(QLatin1Char(',') + fixed(90) + QLatin1Char(',')), qPrintable(angleLine));

    // The report's rows: one per shape, the ellipse's two diameters in the
    // one diameter cell, numbers without units.
    const ReportTableData report = ReportTableData::fromTable(table, unitText);
    const int diameterField = report.nonEmptyColumns.indexOf(diameter);
    const int areaField = report.nonEmptyColumns.indexOf(area);
    QVERIFY(diameterField >= 0 && areaField >= 0);
    bool reported = false;
    for (const ReportTableData::Entry &entry : report.entries) {
        if (entry.tableRow != row(ellipse))
            continue;
        reported = true;
        QCOMPARE(entry.lines.size(), 1);
        QCOMPARE(entry.lines.at(0).at(diameterField),
                 QStringLiteral("%1, %2").arg(fixed(120 * factor), fixed(50 * factor)));
        QCOMPARE(entry.lines.at(0).at(areaField), fixed(ellipseArea * factor * factor));
    }
    QVERIFY(reported);

    // Twice the micrometres per pixel: every length and the centre double
    // at once, without the shapes being moved (pixels stay pixels).
    const double twice = unit == 1 ? 1.0 : 2.0;
    widget.refreshItems(2 * MicronsPerPixel);
    QCOMPARE(cell(table, row(lineA), length), fixed(500 * factor * twice) + unitText);
    QCOMPARE(cell(table, row(rect), centre),
             QStringLiteral("(%1, %2)").arg(fixed(130 * factor * twice), fixed(120 * factor * twice)));
    QVERIFY2(rect->measurementText().contains(
                 QStringLiteral("Center = (%1, %2)").arg(fixed(130 * factor * twice), fixed(120 * factor * twice))),
             qPrintable(rect->measurementText()));
    QCOMPARE(cell(table, mean, length), fixed(350 * factor * twice) + unitText);
}

QTEST_MAIN(MeasuredValuesTest)
#include "test_gui_measured_values.moc"
