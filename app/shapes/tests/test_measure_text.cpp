// Measurement texts: label lines of real shapes in every length unit with a
// calibration and a scale ratio (lengths and areas worked out by hand), the
// formatter's precision, show flags, label options, aliases, translation and
// valueText, and the values of each kind of line, circle and arc, including
// points that do not define a shape yet.
#include "ShapeTestHelpers.h"

#include "foundation/SettingIni.h"
#include "shapes/GraphicsCCaliItem.h"
#include "shapes/GraphicsCCirItem.h"
#include "shapes/GraphicsLineItem.h"
#include "shapes/MeasureTextFormatter.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

using namespace ShapeTest;

namespace {

using Props = QMap<DrawProperty, QVariant>;

// This is the Greek letter mu, U+03BC, not the micro sign U+00B5. Both look alike on screen but
// compare as different strings, so texts that expect um must be built from this constant.
const QString Mu = QString(QChar(0x03BC));
const QString Sq = QString(QChar(0x00B2));

// A scene with 2 um per pixel, scale ratio 4, four decimals, every value of
// the line and radius circle shown.
void calibratedScene(MainScene &scene, const Props &extra = {})
{
    prepareScene(scene, 1200, 1000);
    scene.setMicronsPerPixel(2.0);
    // Together with the calibration this makes one pixel 2 / 4 = 0.5 um long, and one square pixel
    // 0.25 square um, in the tests that use this scene.
    scene.setScaleRatio(4.0);
    Props props = {{DrawProperty::OtherSetFloatNum, 4},  {DrawProperty::LineShowLength, true},
                   {DrawProperty::RadiusCircleShowRadius, true}, {DrawProperty::RadiusCircleShowDiameter, true},
                   {DrawProperty::RadiusCircleShowPerimeter, true}, {DrawProperty::RadiusCircleShowArea, true},
                   {DrawProperty::RadiusCircleShowCenter, true}};
    // QMap::insert replaces the value of a key that is already there, so a property in extra wins
    // over the default above. The merged map is then handed to the scene in one call.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        props.insert(it.key(), it.value());
    scene.setDrawProperty(props);
}

// Builds one line for the formatter by hand, without a drawn shape. In the format, the lower
// numbered place marker takes the number and the next one the unit text; a format with a single
// marker has no unit.
MeasureEntry entry(const QString &format, double value, bool isArea = false, bool isRadian = false)
{
    MeasureEntry e;
    e.format = format;
    e.value = value;
    e.isArea = isArea;
    e.isRadian = isRadian;
    return e;
}

} // namespace

// QtTest pairs each test slot with the slot of the same name ending in _data and runs it once per
// row. The init and cleanup slots run around every row, not once per test, so no row may count on
// state that an earlier row left in the shared translation or unit objects.
class MeasureTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // The unit converter is one object shared by the whole process, so the calibration unit that
    // init sets is put back to pixels after every row, also after a failed one.
    void cleanup() { UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix")); }
    void lineLengthInEveryUnit_data();
    void lineLengthInEveryUnit();
    void circleValuesInUnits_data();
    void circleValuesInUnits();
    void derivedValuesAgreeAcrossUnits_data();
    void derivedValuesAgreeAcrossUnits();
    void formatterOptions_data();
    void formatterOptions();
    void labelOptionLines_data();
    void labelOptionLines();
    void singleLines_data();
    void singleLines();
    void translatedAndAliasedWords();
    void aliasesReplaceWholeLabelWords_data();
    void aliasesReplaceWholeLabelWords();
    void kindValues_data();
    void kindValues();
    void undefinedShapesShowNoValues_data();
    void undefinedShapesShowNoValues();

private:
    // The directory and the language file written into it are removed when the test object is
    // destroyed, so it has to be a member and not a local of the test that writes the file.
    QTemporaryDir m_dir;
};

void MeasureTextTest::initTestCase()
{
    // A failed check in this slot makes QtTest skip the test functions, so the language file is
    // not written to a path that does not exist.
    QVERIFY(m_dir.isValid());
}

void MeasureTextTest::init()
{
    // The dictionary is loaded anew each time because translatedAndAliasedWords swaps in its own,
    // which names only five words. Without this, tests that run after it would see "Rayon" where
    // they expect "R".
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    UnitConverter::instance()->setCalibrationUnit(Mu + QStringLiteral("m"));
}

// The imperial rows follow from 25.4 um to a mil: 500 / 25.4 = 19.6850 mil, and a thousandth of
// that, 0.019685 inch, rounds to 0.0197. Unit 0 still shows the pixel suffix behind its zero.
void MeasureTextTest::lineLengthInEveryUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("expected");
    // 1000 pixels at 2 um per pixel over a scale ratio of 4 are 500 um;
    // pixels take neither the calibration nor the ratio; unit 0 gives 0.
    QTest::newRow("none") << 0 << "[1] Len = 0.0000pix";
    QTest::newRow("pix") << 1 << "[1] Len = 1000.0000pix";
    QTest::newRow("pm") << 2 << "[1] Len = 500000000.0000pm";
    QTest::newRow("angstrom") << 3 << "[1] Len = 5000000.0000" + QString(QChar(0x00C5));
    QTest::newRow("nm") << 4 << "[1] Len = 500000.0000nm";
    QTest::newRow("um") << 5 << "[1] Len = 500.0000" + Mu + "m";
    QTest::newRow("mm") << 6 << "[1] Len = 0.5000mm";
    QTest::newRow("cm") << 7 << "[1] Len = 0.0500cm";
    QTest::newRow("m") << 8 << "[1] Len = 0.0005m";
    QTest::newRow("mil") << 9 << "[1] Len = 19.6850mil";
    QTest::newRow("inch") << 10 << "[1] Len = 0.0197inch";
}

void MeasureTextTest::lineLengthInEveryUnit()
{
    QFETCH(int, unit);
    QFETCH(QString, expected);
    MainScene scene;
    calibratedScene(scene);
    // The end points are 600 pixels apart in x and 800 in y, so the length is exactly 1000 pixels
    // and the expected texts carry no rounding from the square root.
    GraphicsItemBase *line = draw(scene, 4, {QPointF(100, 50), QPointF(700, 850)}, false);
    // The unit is changed after the shape is complete, so the checks below also require the label
    // to be rebuilt on a unit change and not only while drawing.
    line->setUnitIndex(unit);
    QCOMPARE(line->label()->toPlainText(), expected);
    QCOMPARE(line->measurementText(), expected);
    // Split at blanks, "[1] Len = 500.0000nm" has the number and unit as field 3. Stripping all
    // but digits and the point leaves "500.0000", which is the form valueText gives: no prefix, no
    // name, no unit.
    const QString number = expected.section(QLatin1Char(' '), 3).remove(QRegularExpression("[^0-9.]"));
    QCOMPARE(line->valueText(MeasureLength), number);
    delete line;
}

void MeasureTextTest::circleValuesInUnits_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("lines");
    // Radius 10 pixels = 5 um. Diameter, perimeter and area follow from the
    // unrounded radius; the centre (300, 200) pixels is (150, 100) um.
    QTest::newRow("pix") << 1
                         << QStringList{"[1] R = 10.0000pix", "[1] D = 20.0000pix", "[1] CLen = 62.8319pix",
                                        "[1] Area = 314.1593pix" + Sq, "[1] Center = (300.0000, 200.0000)"};
    QTest::newRow("um") << 5
                        << QStringList{"[1] R = 5.0000" + Mu + "m", "[1] D = 10.0000" + Mu + "m",
                                       "[1] CLen = 31.4159" + Mu + "m", "[1] Area = 78.5398" + Mu + "m" + Sq,
                                       "[1] Center = (150.0000, 100.0000)"};
    QTest::newRow("nm") << 4
                        << QStringList{"[1] R = 5000.0000nm", "[1] D = 10000.0000nm", "[1] CLen = 31415.9265nm",
                                       "[1] Area = 78539816.3397nm" + Sq, "[1] Center = (150000.0000, 100000.0000)"};
    // 0.005 mm squared times pi rounds to 0.0001.
    QTest::newRow("mm") << 6
                        << QStringList{"[1] R = 0.0050mm", "[1] D = 0.0100mm", "[1] CLen = 0.0314mm",
                                       "[1] Area = 0.0001mm" + Sq, "[1] Center = (0.1500, 0.1000)"};
}

void MeasureTextTest::circleValuesInUnits()
{
    QFETCH(int, unit);
    QFETCH(QStringList, lines);
    MainScene scene;
    calibratedScene(scene);
    // The second click lies 6 and 8 pixels from the centre, which gives a radius of exactly 10
    // pixels.
    GraphicsItemBase *circle = draw(scene, 21, {QPointF(300, 200), QPointF(306, 208)});
    circle->setUnitIndex(unit);
    // Joining the lines puts no line break after the last one, so the label must not end in one
    // either.
    QCOMPARE(circle->label()->toPlainText(), lines.join('\n'));
    QCOMPARE(circle->valueText(MeasureRadius), lines.at(0).section(' ', 3).remove(QRegularExpression("[^0-9.]")));
    QCOMPARE(circle->valueText(MeasureArea), lines.at(3).section(' ', 3).remove(QRegularExpression("[^0-9.]")));
    // The centre is a pair of coordinates and has no single number, so asking for its value gives
    // an empty string although its line is shown.
    QCOMPARE(circle->valueText(MeasureCenter), QString());
}

void MeasureTextTest::derivedValuesAgreeAcrossUnits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPointF>>("clicks");
    QTest::addColumn<QVariantMap>("pixelValues"); // name -> value in pixels (areas in square pixels)
    QTest::addColumn<int>("unit");
    const double pi = 3.141592653589793;
    // A circle of radius 400 through three of its points, a rectangle of
    // 337 x 151 and an ellipse in a 337 x 151 box, pixels.
    const QList<QPointF> circle = {QPointF(200, 500), QPointF(600, 100), QPointF(1000, 500)};
    const QVariantMap circleValues = {{"R", 400.0}, {"D", 800.0}, {"CLen", 2 * pi * 400}, {"Area", pi * 400 * 400}};
    const QList<QPointF> box = {QPointF(100, 100), QPointF(437, 251)};
    const QVariantMap rectValues = {{"Wid", 337.0}, {"Hei", 151.0}, {"CLen", 2 * (337.0 + 151)}, {"Area", 337.0 * 151}};
    // The half axes are 168.5 and 75.5, so their sum is 244 and their difference 93. That makes h
    // = 8649 / 59536, about 0.145, in the perimeter below.
    const QVariantMap ellipseValues = {{"D1", 337.0},
                                       {"D2", 151.0},
                                       // Ramanujan's second approximation, h = (a - b)^2 / (a + b)^2.
                                       {"CLen", pi * (168.5 + 75.5)
                                                    * (1 + 3 * (93.0 * 93 / (244.0 * 244))
                                                               / (10 + std::sqrt(4 - 3 * (93.0 * 93 / (244.0 * 244)))))},
                                       {"Area", pi * 337 * 151 / 4}};
    // The first member only names the row; the second is the unit index given to the shape.
    for (const std::pair<const char *, int> &unit : {std::make_pair("px", 1), std::make_pair("um", 5), std::make_pair("mm", 6)}) {
        QTest::addRow("circle %s", unit.first) << 20 << circle << circleValues << unit.second;
        QTest::addRow("rectangle %s", unit.first) << 17 << box << rectValues << unit.second;
        QTest::addRow("ellipse %s", unit.first) << 23 << box << ellipseValues << unit.second;
    }
}

// Every value a circle, rectangle or ellipse shows is its true value rounded
// to the shown decimals, whatever the unit: perimeters and areas come from
// the unrounded sides, so the same shape gives the same result in um and mm.
void MeasureTextTest::derivedValuesAgreeAcrossUnits()
{
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, clicks);
    QFETCH(QVariantMap, pixelValues);
    QFETCH(int, unit);
    // This calibration makes early rounding visible. In mm the radius 6.8444 shows as 6.84; a
    // perimeter taken from 6.84 would read 42.98, while the unrounded radius gives 43.00. The
    // difference of 0.02 is well outside the tolerance used below.
    const double umPerPixel = 17.111; // a radius of 400 pixels is 6.8444 mm
    const int decimals = 2;
    MainScene scene;
    prepareScene(scene, 1200, 1000);
    scene.setMicronsPerPixel(umPerPixel);
    scene.setScaleRatio(1.0);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, decimals}});
    GraphicsItemBase *shape = draw(scene, kind, clicks);
    // The null check has to come before the first use of the pointer; QVERIFY returns from the
    // test when it fails.
    QVERIFY(shape);
    shape->setUnitIndex(unit);
    // Turns a length in pixels into the tested unit: 1 for pixels, 17.111 for um, 0.017111 for mm.
    // The scale ratio is 1 here, so it does not enter. Areas need the factor twice, which is why
    // it is squared below.
    const double perLength = unit == 1 ? 1.0 : unit == 5 ? umPerPixel : umPerPixel / 1000.0;
    // Captures the name and the number of a line. The number must start right after "= ", so a
    // centre line, whose value opens with a bracket, does not match and is passed over.
    const QRegularExpression lineForm(QStringLiteral("^\\[\\d+\\] (\\w+) = (-?[0-9.]+)"));
    QStringList checked;
    for (const QString &line : shape->measurementText().split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = lineForm.match(line);
        if (!m.hasMatch() || !pixelValues.contains(m.captured(1)))
            continue;
        const QString name = m.captured(1);
        const double expected = pixelValues.value(name).toDouble() * (name == "Area" ? perLength * perLength : perLength);
        // For the radius of 400 pixels in mm, shown is 6.84 and expected 6.8444; they differ by
        // 0.0044, which is within the allowed 0.005.
        const double shown = m.captured(2).toDouble();
        // Half a unit of the last shown decimal, and a little for the
        // floating-point products.
        QVERIFY2(std::abs(shown - expected) <= 0.5 * std::pow(10.0, -decimals) + std::abs(expected) * 1e-12,
                 qPrintable(QStringLiteral("%1: shown %2, true value %3").arg(line).arg(shown).arg(expected, 0, 'f', 6)));
        checked << name;
    }
    // The loop skips lines it does not know, so by itself it would pass on an empty text.
    // Comparing the sorted names makes the test fail when a value is missing or is shown twice.
    checked.sort();
    QStringList names = pixelValues.keys();
    names.sort();
    QCOMPARE(checked, names);
}

void MeasureTextTest::formatterOptions_data()
{
    // The map's keys are property numbers written as text, because a QVariantMap has string keys;
    // the test turns them back into integers.
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("showSerial");
    QTest::addColumn<bool>("showDataType");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("widthValue");

    // Perimeter and area come from the unrounded sides 1.234 and 2.
    const QString rect = "[3] Wid = 1.23mm\n[3] Hei = 2.00mm\n[3] CLen = 6.47mm\n[3] Area = 2.47mm" + Sq;
    QTest::newRow("all shown: derived from unrounded sides") << QVariantMap() << QList<int>() << 3 << true << true
                                                           << rect << "1.23";
    QTest::newRow("no data type") << QVariantMap() << QList<int>() << 3 << true << false
                                  << "[3] 1.23mm\n[3] 2.00mm\n[3] 6.47mm\n[3] 2.47mm" + Sq << "1.23";
    // Only the bracketed number goes, not the blank after it, so each line starts with a blank.
    QTest::newRow("no data type, no number") << QVariantMap() << QList<int>() << 3 << false << false
                                             << " 1.23mm\n 2.00mm\n 6.47mm\n 2.47mm" + Sq << "1.23";
    QTest::newRow("no unit") << QVariantMap{{"676", false}} << QList<int>() << 3 << true << true
                             << "[3] Wid = 1.23\n[3] Hei = 2.00\n[3] CLen = 6.47\n[3] Area = 2.47" << "1.23";
    // Hiding a value drops its line but not its part in the others: the perimeter stays 6.47 with
    // the height counted in.
    QTest::newRow("height hidden, still a value") << QVariantMap() << QList<int>{MeasureHeight} << 3 << true << true
                                                  << "[3] Wid = 1.23mm\n[3] CLen = 6.47mm\n[3] Area = 2.47mm" + Sq
                                                  << "1.23";
    QTest::newRow("last line hidden") << QVariantMap() << QList<int>{MeasureArea} << 3 << true << true
                                      << "[3] Wid = 1.23mm\n[3] Hei = 2.00mm\n[3] CLen = 6.47mm" << "1.23";
    // An alias loses the blanks around it, and one made only of blanks counts as not set, so the
    // height keeps its own name.
    QTest::newRow("aliases trimmed, blank alias none")
        << QVariantMap{{"711", "  Width "}, {"712", "   "}} << QList<int>() << 3 << true << true
        << "[3] Width = 1.23mm\n[3] Hei = 2.00mm\n[3] CLen = 6.47mm\n[3] Area = 2.47mm" + Sq << "1.23";
    // With no decimals the width is plain "1", so the value must be found without relying on a
    // decimal point.
    QTest::newRow("no decimals: whole numbers still found")
        << QVariantMap{{"663", 0}} << QList<int>() << 3 << true << true
        << "[3] Wid = 1mm\n[3] Hei = 2mm\n[3] CLen = 6mm\n[3] Area = 2mm" + Sq << "1";
    // The width is marked as hidden here and still appears, because a shape with number 0 ignores
    // the show flags.
    QTest::newRow("number 0: no prefix, no filter, value only") << QVariantMap() << QList<int>{MeasureWidth} << 0
                                                                << true << true
                                                                << "1.23mm\n2.00mm\n6.47mm\n2.47mm" + Sq << "1.23";
}

void MeasureTextTest::formatterOptions()
{
    QFETCH(QVariantMap, settings);
    QFETCH(QList<int>, hidden);
    QFETCH(int, number);
    QFETCH(bool, showSerial);
    QFETCH(bool, showDataType);
    QFETCH(QString, expected);
    QFETCH(QString, widthValue);
    MainScene scene;
    prepareScene(scene);
    // The test owns this shape. It is declared after the scene, so it is destroyed first, while
    // the scene it was created with still exists.
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(21, &scene));
    // Two decimals are the default; a row that sets 663 itself replaces them in the loop below.
    QMap<int, QVariant> props = {{663, 2}};
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        props.insert(it.key().toInt(), it.value());
    shape->setProperties(props);
    shape->setMicronsPerPixel(1000.0);
    shape->setUnitIndex(6);
    shape->setGraphicNumber(number);
    shape->setLabelOptions(showSerial, showDataType, true);
    // Every flag is set one way or the other, so the result does not depend on which values a new
    // shape shows by default.
    for (int kind : {MeasureWidth, MeasureHeight, MeasurePerimeter, MeasureArea})
        shape->setShowValue(kind, !hidden.contains(kind));
    // 1 mm per 1000 um: pixels read as millimetres.
    const QList<MeasureEntry> entries = {entry("GraphicsRect\n", 0), entry("Wid = %1%2\n", 1.234),
                                         entry("Hei = %1%2\n", 2.0), entry("CLen = %1%2\n", 6.47),
                                         entry("Area = %1%2\n", 2.47, true)};
    QString out;
    // The order matters: the formatter keeps the text made from these entries, and both valueText
    // and text() below read it. The title entry "GraphicsRect" appears in none of the expected
    // texts.
    shape->formatter()->formatEntries(entries, out);
    QCOMPARE(out, expected);
    QString width;
    shape->formatter()->valueText(MeasureWidth, width);
    QCOMPARE(width, widthValue);
    // The English text keeps every line with its unit.
    QVERIFY(shape->formatter()->text().contains("Hei = "));
}

// Label options on lines of every form a label line may take, against what
// the defining patterns make of them: "[digits]" with an "=" after it, and
// otherwise a name and "=" with blanks around.
void MeasureTextTest::labelOptionLines_data()
{
    QTest::addColumn<QString>("line");
    // Several lines aim at the edges of the patterns. "Len = [4] x = 2" holds its number in the
    // middle and becomes "[4] 2" without names; "a == b" becomes "= b"; "=5" has no name before
    // the sign and stays as it is.
    for (const char *line : {"[3] Wid = 1.23mm", "[12]Area=\t 4", "Len = 5", "  = 5", "=5", "a == b", "= = b", "==b", "= a = b",
                             "[x] Len = 1", "[] Len = 1", "[3] no value", "[3]", "Len = [4] x = 2", "[a][7] R= 1",
                             "(1.0, 2.0)", "7", "[3] Center = (1, 2)", "name\v= v", "[5] Len = 1\r", ""})
        QTest::newRow(line) << QString::fromUtf8(line);
}

void MeasureTextTest::labelOptionLines()
{
    QFETCH(QString, line);
    // Neither pattern is tied to the start of the line, so text in front of the match is allowed.
    // A line without a bracketed number falls to the second pattern and keeps only its value,
    // whatever the two options say: "Len = 5" gives "5" in all four cases.
    const QRegularExpression numbered(QStringLiteral("\\[(\\d+)\\][^=]*=\\s*(.*)"));
    const QRegularExpression plain(QStringLiteral("[^=\\s]+\\s*=\\s*(.*)"));
    MainScene scene;
    prepareScene(scene);
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(21, &scene));
    for (bool serial : {true, false}) {
        for (bool dataType : {true, false}) {
            QString expected = line;
            const QRegularExpressionMatch match = numbered.match(line);
            if (match.hasMatch()) {
                // The name has to go before the number. This step rebuilds the line with its
                // "[n]", so done the other way round it would bring the removed number back. For
                // "[3] Wid = 1.23mm" with both off, the steps give "[3] 1.23mm" and then "
                // 1.23mm".
                if (!dataType)
                    expected = QStringLiteral("[%1] %2").arg(match.captured(1), match.captured(2));
                if (!serial)
                    expected.remove("[" + match.captured(1) + "]");
            } else if (plain.match(line).hasMatch()) {
                expected = plain.match(line).captured(1);
            }
            shape->setLabelOptions(serial, dataType, true);
            // The line is given twice because the options must work line by line. The classes [^=]
            // and \s also match a line break, so a pattern run over the whole text could reach
            // from one line into the next.
            QString text = line + "\n" + line;
            // The text is changed in place, so it is built anew for each combination of options.
            shape->formatter()->applyLabelOptions(text);
            QCOMPARE(text, expected + "\n" + expected);
        }
    }
}

void MeasureTextTest::singleLines_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("isArea");
    QTest::addColumn<bool>("isRadian");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("valueText");
    // The value is given in degrees: 90 becomes pi / 2 = 1.57. QtTest checks the type of each cell
    // against its column, so the enum value is cast to int and whole numbers are written as
    // doubles.
    QTest::newRow("radian") << 6 << "Radian = %1%2\n" << 90.0 << false << true << "[2] Radian = 1.57 rad\n"
                            << int(MeasureRadian) << "1.57";
    // The line has no break at its end and gets none, while the other rows keep theirs:
    // formatEntry, unlike formatEntries, leaves the end of the line alone.
    QTest::newRow("angle, no unit conversion") << 11 << "Angle = %1%2" << 45.0 << false << false
                                               << "[2] Angle = 45.00" + QString(QChar(0x00B0)) << int(MeasureAngle)
                                               << "45.00";
    QTest::newRow("eccentricity raw") << 6 << "Eccentricity = %1" << 0.756 << false << false
                                      << "[2] Eccentricity = 0.76" << int(MeasureEccentricity) << "0.76";
    // At 1 um per pixel this is 250000 square um. The step to mm applies twice for an area, so it
    // is divided by 1000 * 1000 and gives 0.25.
    QTest::newRow("area of pixels in mm2") << 6 << "Area = %1%2" << 250000.0 << true << false
                                           << "[2] Area = 0.25mm" + Sq << int(MeasureArea) << "0.25";
    // The entry's own value would be 5.00 mm. The text shows 0.00 because the diameter is taken
    // from the radius, and no radius line was formatted before it.
    QTest::newRow("diameter without radius") << 6 << "D = %1%2\n" << 5000.0 << false << false
                                             << "[2] D = 0.00mm\n" << int(MeasureDiameter) << "0.00";
    // QString::arg fills the lowest numbered markers that are left, so a format starting at %2
    // works just like one starting at %1.
    QTest::newRow("pre-filled index") << 6 << "R1 = %2%3\n" << 1000.0 << false << false << "[2] R1 = 1.00mm\n"
                                      << int(MeasureRadius) << "1.00";
}

void MeasureTextTest::singleLines()
{
    QFETCH(int, unit);
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(bool, isArea);
    QFETCH(bool, isRadian);
    QFETCH(QString, expected);
    QFETCH(int, kind);
    QFETCH(QString, valueText);
    MainScene scene;
    prepareScene(scene);
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(4, &scene));
    shape->setProperties({{663, 2}});
    shape->setMicronsPerPixel(1.0);
    shape->setUnitIndex(unit);
    shape->setGraphicNumber(2);
    // The shape has a number other than 0, so the show flags apply and the tested kind must be
    // switched on for its line to appear.
    shape->setShowValue(kind, true);
    QString out;
    shape->formatter()->formatEntry(entry(format, value, isArea, isRadian), out);
    QCOMPARE(out, expected);
    QString found;
    shape->formatter()->valueText(kind, found);
    QCOMPARE(found, valueText);
}

void MeasureTextTest::translatedAndAliasedWords()
{
    const QString path = m_dir.filePath("lang_test.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version='1.0' encoding='utf-8'?>\n<translations>\n"
               "<item id=\"id_R\" tr=\"Rayon\" />\n<item id=\"id_cLen\" tr=\"Perimetre\" />\n"
               "<item id=\"id_d\" tr=\"Diametre\" />\n<item id=\"id_area\" tr=\"Aire\" />\n"
               "<item id=\"id_center_point\" tr=\"Centre\" />\n</translations>\n");
    // Closing writes out the buffered bytes; the dictionary is read from disk on the next line.
    file.close();
    QVERIFY(TranslationManager::instance()->loadXml(path));

    MainScene scene;
    // The alias competes with the dictionary's "Diametre" for the same word. The expected "Dia"
    // fixes the rule that an alias wins over a translation.
    calibratedScene(scene, {{DrawProperty::OtherSetAliasD, QStringLiteral("Dia")}});
    GraphicsItemBase *circle = draw(scene, 21, {QPointF(300, 200), QPointF(310, 200)});
    circle->setUnitIndex(1);
    const QStringList lines = circle->label()->toPlainText().split('\n');
    QCOMPARE(lines.at(0), QStringLiteral("[1] Rayon = 10.0000pix"));
    QCOMPARE(lines.at(1), QStringLiteral("[1] Dia = 20.0000pix"));
    QCOMPARE(lines.at(2), QStringLiteral("[1] Perimetre = 62.8319pix"));
    // The English text stays, so values are found in any language.
    QCOMPARE(circle->valueText(MeasureRadius), QStringLiteral("10.0000"));
    QCOMPARE(circle->valueText(MeasurePerimeter), QStringLiteral("62.8319"));

    // Numbered words translate and take the alias with their number.
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(4, &scene));
    shape->setProperties({{663, 2}, {707, QStringLiteral("Radius")}});
    shape->setUnitIndex(1);
    shape->setGraphicNumber(4);
    shape->setShowValue(MeasureRadius, true);
    QString out;
    shape->formatter()->formatEntries({entry("R1 = %1%2\n", 3), entry("R2 = %1%2\n", 7)}, out);
    QCOMPARE(out, QStringLiteral("[4] Radius1 = 3.00pix\n[4] Radius2 = 7.00pix"));
    // Setting the properties again without 707 takes the alias away, so the translated word
    // returns. The new map therefore stands in place of the old one and is not merged into it.
    shape->setProperties({{663, 2}});
    shape->formatter()->formatEntries({entry("R1 = %1%2\n", 3), entry("R2 = %1%2\n", 7)}, out);
    QCOMPARE(out, QStringLiteral("[4] Rayon1 = 3.00pix\n[4] Rayon2 = 7.00pix"));
    // Values of the same kind are joined by a comma. Two values and not four also show that a
    // second call to formatEntries starts a new text instead of adding to the first.
    QCOMPARE(shape->valueText(MeasureRadius), QStringLiteral("3.00,7.00"));
}

// An alias applies when the label word is the aliased word itself, with or without digits after
// it. Sharing letters is not enough: "Radian" starts with R, "Dis" with D and "CLen" ends in Len,
// and each keeps its word. The digits stay behind the alias, so R1 becomes Rad1.
void MeasureTextTest::aliasesReplaceWholeLabelWords_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("aliasKey");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("expected");
    QTest::newRow("R1 takes R's alias") << "R1 = %1%2\n" << 707 << "Rad" << "[4] Rad1 = 3.00pix";
    QTest::newRow("Radian keeps its word under R's alias") << "Radian = %1%2\n" << 707 << "Rad"
                                                           << "[4] Radian = 3.00pix";
    QTest::newRow("CLen keeps its word under Len's alias") << "CLen = %1%2\n" << 705 << "Length"
                                                          << "[4] CLen = 3.00pix";
    QTest::newRow("Radian takes its own alias") << "Radian = %1%2\n" << 715 << "Rd" << "[4] Rd = 3.00pix";
    QTest::newRow("R1 keeps its word under Radian's alias") << "R1 = %1%2\n" << 715 << "Rd" << "[4] R1 = 3.00pix";
    QTest::newRow("Dis keeps its word under D's alias") << "Dis = %1%2\n" << 708 << "Dia" << "[4] Dis = 3.00pix";
    QTest::newRow("Len2 takes Len's alias") << "Len2 = %1%2\n" << 705 << "Length" << "[4] Length2 = 3.00pix";
}

void MeasureTextTest::aliasesReplaceWholeLabelWords()
{
    QFETCH(QString, format);
    QFETCH(int, aliasKey);
    QFETCH(QString, alias);
    QFETCH(QString, expected);
    MainScene scene;
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(4, &scene));
    shape->setProperties({{663, 2}, {aliasKey, alias}});
    shape->setUnitIndex(1);
    shape->setGraphicNumber(4);
    // The rows use words of different kinds, so all of these are shown; a hidden line would give
    // an empty text and say nothing about the alias.
    for (int kind : {MeasureLength, MeasureRadius, MeasureRadian, MeasureDistance, MeasureDiameter, MeasurePerimeter})
        shape->setShowValue(kind, true);
    QString out;
    shape->formatter()->formatEntries({entry(format, 3)}, out);
    QCOMPARE(out, expected);
}

void MeasureTextTest::kindValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPointF>>("clicks");
    QTest::addColumn<QString>("english");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // Pixels, two decimals; the English text of each kind.
    QTest::newRow("line") << 4 << QList<QPointF>{P(10, 10), P(40, 50)} << "[1] Len = 50.00pix";
    // The length runs between the first two points. The third, at (30, 40), lies off the line and
    // does not change it.
    QTest::newRow("three-point line") << 5 << QList<QPointF>{P(0, 0), P(100, 0), P(30, 40)} << "[1] Len = 100.00pix";
    // The arc's perimeter is the length of its path as Qt measures it.
    QTest::newRow("arc: 90 degrees") << 19 << QList<QPointF>{P(110, 100), P(100 + 10 / std::sqrt(2.0), 100 - 10 / std::sqrt(2.0)), P(100, 90)}
                                     << "[1] Radian = 1.57 rad\n[1] CLen = 15.74pix\n[1] R = 10.00pix";
    QTest::newRow("diameter circle") << 22 << QList<QPointF>{P(100, 100), P(120, 100)}
                                     << "[1] R = 10.00pix\n[1] D = 20.00pix\n[1] CLen = 62.83pix\n"
                                        "[1] Area = 314.16pix" + Sq + "\n[1] Center = (110.00, 100.00)";
    QTest::newRow("three-point circle") << 20 << QList<QPointF>{P(110, 100), P(100, 110), P(90, 100)}
                                        << "[1] R = 10.00pix\n[1] D = 20.00pix\n[1] CLen = 62.83pix\n"
                                           "[1] Area = 314.16pix" + Sq + "\n[1] Center = (100.00, 100.00)";
    // The fourth click is 30 pixels from the circle's centre, which is the length shown. This kind
    // lists no diameter.
    QTest::newRow("centre line circle") << 27 << QList<QPointF>{P(110, 100), P(100, 110), P(90, 100), P(100, 130)}
                                        << "[1] R = 10.00pix\n[1] CLen = 62.83pix\n[1] Area = 314.16pix" + Sq
                                               + "\n[1] Len = 30.00pix\n[1] Center = (100.00, 100.00)";
    QTest::newRow("line distance circle")
        << 30 << QList<QPointF>{P(110, 100), P(100, 110), P(90, 100), P(50, 150), P(150, 150)}
        << "[1] R = 10.00pix\n[1] CLen = 62.83pix\n[1] Area = 314.16pix" + Sq
               + "\n[1] Dis = 50.00pix\n[1] Len = 100.00pix\n[1] Center = (100.00, 100.00)";
    // This kind shows four decimals and neither number nor name, unlike the two decimals of the
    // other rows.
    QTest::newRow("length probe") << 52 << QList<QPointF>{P(0, 0), P(12.3456789, 0)} << "12.3457pix";
}

void MeasureTextTest::kindValues()
{
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, clicks);
    QFETCH(QString, english);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = draw(scene, kind, clicks);
    QVERIFY(shape->isComplete());
    // The length probe is compared by its visible label; the other kinds by their English text,
    // which does not depend on the loaded language.
    const QString text = kind == 52 ? shape->label()->toPlainText() : shape->measurementText();
    QCOMPARE(text, english);
}

// Three points on one straight line have no common circle, and with two of them equal there are
// endlessly many. In the rows with four or five clicks the first three alone decide this; the rest
// belong to the line.
void MeasureTextTest::undefinedShapesShowNoValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPointF>>("clicks");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    QTest::newRow("collinear circle") << 20 << QList<QPointF>{P(10, 10), P(20, 20), P(30, 30)};
    QTest::newRow("collinear arc") << 19 << QList<QPointF>{P(10, 10), P(20, 10), P(40, 10)};
    QTest::newRow("collinear centre line circle") << 27 << QList<QPointF>{P(10, 10), P(20, 20), P(30, 30), P(50, 5)};
    QTest::newRow("collinear line distance circle")
        << 30 << QList<QPointF>{P(10, 10), P(20, 20), P(30, 30), P(50, 5), P(60, 5)};
    QTest::newRow("circle with coincident points") << 20 << QList<QPointF>{P(10, 10), P(10, 10), P(30, 30)};
}

void MeasureTextTest::undefinedShapesShowNoValues()
{
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, clicks);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = draw(scene, kind, clicks);
    // The shape still exists with all its points; only its texts, values and path are empty.
    QCOMPARE(shape->label()->toPlainText(), QString());
    QCOMPARE(shape->measurementText(), QString());
    for (int value : {MeasureRadius, MeasureArea, MeasurePerimeter, MeasureRadian})
        QCOMPARE(shape->valueText(value), QString());
    QVERIFY(shape->buildPath().isEmpty());
    // Working out a centre from such points can divide by zero, and an infinite or undefined
    // result would show up in this rectangle.
    const QRectF box = shape->boundingRect();
    QVERIFY(std::isfinite(box.width()) && std::isfinite(box.height()));
    // Moving a point so that the points define a circle brings the values.
    shape->points().at(1)->setPos(shape->mapFromScene(QPointF(20, 40)));
    // The moved point leaves the line through the other two in every row. With (10, 10) and (30,
    // 30), for example, the centre becomes (15, 25). The centres have positive coordinates in all
    // rows, so a minus sign in the text could only come from a wrong value.
    QVERIFY(!shape->measurementText().isEmpty());
    QVERIFY(!shape->measurementText().contains('-'));
}

QTEST_MAIN(MeasureTextTest)
#include "test_measure_text.moc"
