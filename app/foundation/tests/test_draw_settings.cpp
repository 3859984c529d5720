// Tests of the drawing settings group ("draw" of config.ini): the numbering
// and key texts of DrawProperty, the defaults that a new settings store writes
// into a fresh config.ini, and that the defaults writer never overwrites a
// value that is present but restores a default key that was removed.

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#include "foundation/DrawProperty.h"
#include "foundation/SettingIni.h"

namespace {

// One line of DrawPropertyTable.def as plain data, so that tests can loop over the table and
// compare it with what SettingIni reports.
struct TableRow
{
    QString key;
    int number;
    QVariant defaultValue; // invalid: nothing is written
};

// The drawing table as the program sees it: name, number and default of each row.
const std::vector<TableRow> &drawTable()
{
    // Filled once, on the first call; later calls return the same vector, so references to its
    // rows stay valid for the whole run.
    static const std::vector<TableRow> rows = [] {
        std::vector<TableRow> r;
// Expands to an invalid QVariant, which remains invalid when wrapped again below and marks a row
// without a default.
#define NO_DEFAULT QVariant()
// The name is turned into text and the number is kept as written, so PointWidth with number 0
// gives the key "PointWidth" and 0. The variadic part lets a default that contains commas reach
// QVariant whole.
#define DRAW_PROPERTY(name, number, ...) r.push_back({QStringLiteral(#name), number, QVariant(__VA_ARGS__)});
#include "foundation/DrawPropertyTable.def"
#undef DRAW_PROPERTY
#undef NO_DEFAULT
        return r;
    }();
    return rows;
}

// Collects the keys whose row has a valid default. Because it is a set, a repeated key would lower
// the count that tableHasAllKeyedNumbers compares with 470.
QSet<QString> keysWithDefault()
{
    QSet<QString> keys;
    for (const TableRow &row : drawTable()) {
        if (row.defaultValue.isValid())
            keys.insert(row.key);
    }
    return keys;
}

const QColor opaqueRed(255, 0, 0, 255);
// Differs from opaque black by its alpha alone, so checks on fill colours have to look at alpha as
// well.
const QColor transparentBlack(0, 0, 0, 0);
// Gaps in the numbering. The numbers 0 to 716 are 717 values; without these six, 711 keys remain.
const QList<int> numbersWithoutKey{25, 200, 221, 647, 648, 649};
// Shapes whose underline key repeats the shape name, as in "ArcTextUnderArc", where "Line" has
// "LineTextUnderline".
const QStringList underShapes{"Arc", "FourAngle", "ThreeAngle", "Position", "SerialNumber"};

// Compares a value read from the INI file with the expected one, by kind:
// colours must come back as colours, everything else by its text form.
bool sameValue(const QVariant &actual, const QVariant &expected)
{
    // The kind is taken from the expected value, because a number or bool read from an INI file
    // comes back as text.
    switch (expected.userType()) {
    case QMetaType::QColor:
        // The type is checked first: a colour stored as a string such as "#ff0000" would also
        // convert to QColor and hide a wrong storage format.
        return actual.userType() == QMetaType::QColor && actual.value<QColor>() == expected.value<QColor>()
            && actual.value<QColor>().alpha() == expected.value<QColor>().alpha();
    case QMetaType::Double:
        // Compared as numbers, so "1" and "1.0" both equal an expected 1.0.
        return actual.canConvert<double>() && actual.toDouble() == expected.toDouble();
    case QMetaType::QStringList:
        return actual.toStringList() == expected.toStringList();
    default:
        // An expected true matches the stored text "true", and an expected 13 matches "13".
        return actual.toString() == expected.toString();
    }
}

// Gives a test its own data and program folders, so stores of different tests never share a
// config.ini. Both folders are deleted with this object, so declare it before the store that uses
// them.
class StoreFolders
{
public:
    // Check this before building a store; without the folders the later checks would fail for the
    // wrong reason.
    bool isValid() const { return m_data.isValid() && m_program.isValid(); }
    QString dataDir() const { return m_data.path(); }
    QString programDir() const { return m_program.path(); }
    // The file is expected directly inside the data folder, the first argument passed to
    // SettingIni.
    QString configPath() const { return m_data.path() + QStringLiteral("/config.ini"); }

    // The caller owns the store. A test that ignores the result destroys it at the end of that
    // statement and then looks at the file it left behind.
    std::unique_ptr<SettingIni> buildStore() const
    {
        return std::make_unique<SettingIni>(dataDir(), programDir());
    }

    // Writes config.ini by hand, before any store or settings object reads it.
    bool writeConfig(const QByteArray &text) const
    {
        // Call this before buildStore, since building the store already fills in defaults. The
        // file is closed when the function returns, which flushes the text to disk.
        QFile file(configPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // A partial write counts as a failure, so a test never starts from a cut-off file.
        return file.write(text) == text.size();
    }

private:
    QTemporaryDir m_data;
    QTemporaryDir m_program;
};

} // namespace

class TestDrawSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableHasAllKeyedNumbers();
    void enumeratorNumbers_data();
    void enumeratorNumbers();
    void colorNumbersOfShapes_data();
    void colorNumbersOfShapes();
    void keysMatchEnumeratorNames();
    void keysUniqueIgnoringCase();
    void underlineKeysOfSpecialShapes();

    void freshFileHoldsExactlyTheDefaults();
    void freshFileSpotChecks();
    void freshFileAbsentKeys_data();
    void freshFileAbsentKeys();
    void freshFileOtherDefaults_data();
    void freshFileOtherDefaults();
    void freshFileShapeDefaults_data();
    void freshFileShapeDefaults();
    void storeSeesTheDefaults();

    void presentValueIsKept_data();
    void presentValueIsKept();
    void removedDefaultComesBack();
};

// Checks the table against the key lookup from both sides: row and default counts, rising numbers,
// and then each number from 0 to 716 for having a key or being a known gap.
void TestDrawSettings::tableHasAllKeyedNumbers()
{
    QCOMPARE(int(drawTable().size()), 711);
    QCOMPARE(keysWithDefault().size(), 470);

    // Starts below zero so that the first row, number 0, passes the strict comparison.
    int previous = -1;
    for (const TableRow &row : drawTable()) {
        // Strictly rising numbers also rule out duplicates. A new row has to be placed by its
        // number, not appended at will.
        QVERIFY2(row.number > previous, qPrintable(row.key));
        previous = row.number;
    }

    int keyed = 0;
    for (int n = 0; n <= 716; ++n) {
        // The cast also produces numbers that are gaps in the table; the lookup has to answer
        // those with an empty key.
        const QString key = SettingIni::drawKey(static_cast<DrawProperty>(n));
        if (numbersWithoutKey.contains(n)) {
            QVERIFY2(key.isEmpty(), qPrintable(QString::number(n)));
        } else {
            QVERIFY2(!key.isEmpty(), qPrintable(QString::number(n)));
            ++keyed;
        }
    }
    // 717 numbers less the six gaps. When settings are added, this count, the loop limit and the
    // row count above change together.
    QCOMPARE(keyed, 711);
    // The first number past the end must give an empty key as well.
    QVERIFY(SettingIni::drawKey(static_cast<DrawProperty>(717)).isEmpty());
}

void TestDrawSettings::enumeratorNumbers_data()
{
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("key");
// Each row holds the compiled enumerator value, the number typed here and the name as text. A
// shifted enumerator then shows up as a mismatch instead of moving both sides.
#define ROW(name, number) QTest::newRow(#name) << static_cast<int>(DrawProperty::name) << number << QStringLiteral(#name)
    ROW(PointWidth, 0);
    ROW(LineShowLength, 2);
    ROW(HLinePointShape, 44);
    // Rows need not be in numeric order; each one is checked alone.
    ROW(ThreePointLineTextBorderStyle, 37);
    ROW(TwoCircleShowDataType, 201);
    ROW(CircleCenterLineFillColor, 280);
    ROW(ArcTextUnderArc, 538);
    ROW(PositionTextBorderStyle, 586);
    ROW(SerialNumberWidth, 589);
    ROW(SerialNumberTextBorderStyle, 598);
    ROW(MeasureScaleLineWidth, 599);
    ROW(QuickSavePath, 615);
    ROW(DrawGridLineFuseToPic, 646);
    ROW(DrawMarkRectWidth, 650);
    ROW(Language, 694);
    // The highest number in use, and the upper limit of the loops over all keys.
    ROW(OtherSetAliasEccentricity, 716);
#undef ROW
}

void TestDrawSettings::enumeratorNumbers()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QFETCH(QString, key);
    QCOMPARE(actual, expected);
    // The key is looked up by the typed number, so this checks the lookup separately from the
    // enumerator value compared above.
    QCOMPARE(SettingIni::drawKey(static_cast<DrawProperty>(expected)), key);
}

void TestDrawSettings::colorNumbersOfShapes_data()
{
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("key");
// Pastes "Color" onto the prefix for the enumerator and joins the same word to the text:
// ROW(Point, 1) checks that DrawProperty::PointColor is 1 and that its key is "PointColor".
#define ROW(prefix, number) \
    QTest::newRow(#prefix) << static_cast<int>(DrawProperty::prefix##Color) << number << QStringLiteral(#prefix "Color")
    ROW(Point, 1);
    ROW(Line, 10);
    ROW(ThreePointLine, 26);
    ROW(HLine, 46);
    ROW(VLine, 66);
    ROW(AnyLine, 83);
    ROW(ParLine, 99);
    ROW(FourPointParLine, 115);
    ROW(AnyParLine, 133);
    ROW(VerLine, 150);
    ROW(FourPointVerLine, 166);
    ROW(AnyVerLine, 183);
    ROW(TwoCircle, 202);
    ROW(FourPointTwoCircle, 223);
    ROW(LineCircle, 244);
    ROW(CircleCenterLine, 268);
    ROW(Rect, 289);
    ROW(ThreePointRect, 310);
    ROW(Poly, 328);
    ROW(Circle, 349);
    ROW(RadiusCircle, 370);
    ROW(DiameterCircle, 391);
    ROW(TwoPointEllipse, 411);
    ROW(ThreePointEllipse, 431);
    ROW(FivePointEllipse, 451);
    ROW(FourPointConcentricCircle, 472);
    ROW(CenterRadiusConcentricCircle, 492);
    ROW(AnyPointConcentricCircle, 512);
    ROW(Arc, 531);
    ROW(FourAngle, 548);
    ROW(ThreeAngle, 563);
    ROW(Position, 576);
    // SerialNumberColor is 588, directly before SerialNumberWidth at 589, which enumeratorNumbers
    // checks.
    ROW(SerialNumber, 588);
#undef ROW
}

void TestDrawSettings::colorNumbersOfShapes()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QFETCH(QString, key);
    QCOMPARE(actual, expected);
    QCOMPARE(SettingIni::drawKey(static_cast<DrawProperty>(expected)), key);
}

// Goes through the complete table, where the two tests before it check typed samples.
void TestDrawSettings::keysMatchEnumeratorNames()
{
    for (const TableRow &row : drawTable())
        QCOMPARE(SettingIni::drawKey(static_cast<DrawProperty>(row.number)), row.key);
}

// On Windows QSettings ignores case in INI keys, so two names that differ in case alone would
// share one stored value there.
void TestDrawSettings::keysUniqueIgnoringCase()
{
    QSet<QString> seen;
    for (int n = 0; n <= 716; ++n) {
        const QString key = SettingIni::drawKey(static_cast<DrawProperty>(n));
        // The gaps all return the same empty text, so the second of them would be reported as a
        // duplicate.
        if (key.isEmpty())
            continue;
        QVERIFY2(!seen.contains(key.toLower()), qPrintable(key));
        seen.insert(key.toLower());
    }
    QCOMPARE(seen.size(), 711);
}

void TestDrawSettings::underlineKeysOfSpecialShapes()
{
    QSet<QString> keys;
    // Gaps add an empty string to the set, which does not disturb the lookups below, as those
    // names are never empty.
    for (int n = 0; n <= 716; ++n)
        keys.insert(SettingIni::drawKey(static_cast<DrawProperty>(n)));
    for (const QString &prefix : underShapes) {
        // The regular name must be absent, not merely accompanied by the special one. For "Arc",
        // "ArcTextUnderline" must not exist and "ArcTextUnderArc" must.
        QVERIFY2(!keys.contains(prefix + QStringLiteral("TextUnderline")), qPrintable(prefix));
        QVERIFY2(keys.contains(prefix + QStringLiteral("TextUnder") + prefix), qPrintable(prefix));
    }
    // An ordinary shape as a counterexample, showing that the regular suffix is in use.
    QVERIFY(keys.contains(QStringLiteral("LineTextUnderline")));
}

void TestDrawSettings::freshFileHoldsExactlyTheDefaults()
{
    StoreFolders folders;
    QVERIFY(folders.isValid());
    // The returned store is destroyed at once, so what follows reads the file as a finished store
    // leaves it.
    folders.buildStore();

    QSettings ini(folders.configPath(), QSettings::IniFormat);
    // Inside the group, childKeys returns bare names such as "LineWidth" without the "draw/"
    // prefix.
    ini.beginGroup(QStringLiteral("draw"));
    const QStringList present = ini.childKeys();
    const QSet<QString> presentSet(present.begin(), present.end());
    // The same 470 that the table gives for rows with a default: more would mean a key written
    // without one, fewer a default left out.
    QCOMPARE(present.size(), 470);
    // Which keys and values: the typed samples of freshFileShapeDefaults,
    // freshFileOtherDefaults and freshFileAbsentKeys.
    QCOMPARE(presentSet.size(), 470); // no key twice in another case
}

void TestDrawSettings::freshFileSpotChecks()
{
    StoreFolders folders;
    QVERIFY(folders.isValid());
    folders.buildStore();

    QSettings ini(folders.configPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("draw"));

    // Read both as text and as bool: the first fixes the spelling "true" in the file, the second
    // shows that it converts back.
    QCOMPARE(ini.value(QStringLiteral("LineShowLength")).toString(), QStringLiteral("true"));
    QCOMPARE(ini.value(QStringLiteral("LineShowLength")).toBool(), true);

    const QVariant lineColor = ini.value(QStringLiteral("LineColor"));
    // Checks the stored type before the value, because value<QColor>() also converts from plain
    // text.
    QCOMPARE(lineColor.userType(), int(QMetaType::QColor));
    QCOMPARE(lineColor.value<QColor>(), opaqueRed);
    QCOMPARE(lineColor.value<QColor>().alpha(), 255);

    QCOMPARE(ini.value(QStringLiteral("LineTextSize")).toInt(), 13);

    const QVariant fill = ini.value(QStringLiteral("TwoCircleFillColor"));
    QCOMPARE(fill.userType(), int(QMetaType::QColor));
    QCOMPARE(fill.value<QColor>(), transparentBlack);
    // An alpha lost in storage would turn this fill from invisible into solid black.
    QCOMPARE(fill.value<QColor>().alpha(), 0);

    QCOMPARE(ini.value(QStringLiteral("SerialNumberWidth")).toInt(), 5);
    QCOMPARE(ini.value(QStringLiteral("PointWidth")).toInt(), 1);
    QCOMPARE(ini.value(QStringLiteral("HLinePointShape")).toInt(), 2);
    QCOMPARE(ini.value(QStringLiteral("ThreePointLineTextBorderStyle")).toInt(), 1);

    const QVariant centreFill = ini.value(QStringLiteral("CircleCenterLineFillColor"));
    QCOMPARE(centreFill.userType(), int(QMetaType::QColor));
    QCOMPARE(centreFill.value<QColor>().alpha(), 0);

    // This default depends on the machine: the user's pictures folder, a slash and the
    // application's display name. The expected text is therefore put together at run time.
    QCOMPARE(ini.value(QStringLiteral("QuickSavePath")).toString(),
             QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QLatin1Char('/')
                 + QGuiApplication::applicationDisplayName());
}

void TestDrawSettings::freshFileAbsentKeys_data()
{
    QTest::addColumn<QString>("key");
    // CircleShowDataType has no default, although TwoCircleShowDataType is written as true; shapes
    // with similar names do not share their defaults.
    for (const char *key : {"LineTextBold", "CircleShowSeriaNumber", "CircleShowDataType", "PointColor", "Language",
                            "ArcTextUnderArc", "LineAuxiliaryLineLength", "PolyFillTransparency",
                            "GeneralCheckedGraphics", "MeasureScaleLength", "TextColor", "RingDistance1"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

void TestDrawSettings::freshFileAbsentKeys()
{
    QFETCH(QString, key);
    StoreFolders folders;
    QVERIFY(folders.isValid());
    folders.buildStore();

    QSettings ini(folders.configPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("draw"));
    // Asks for the entry itself, since a missing key and a key with no text can look alike once
    // read as a string.
    QVERIFY(!ini.contains(key));
}

void TestDrawSettings::freshFileOtherDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    // The type inside the QVariant matters, as it selects the comparison in sameValue: int and
    // bool go by text, double by number and QColor by colour.
    QTest::newRow("MeasureScaleLineWidth") << QStringLiteral("MeasureScaleLineWidth") << QVariant(1);
    QTest::newRow("MeasureScaleFontFamily") << QStringLiteral("MeasureScaleFontFamily") << QVariant(QStringLiteral("Arial"));
    QTest::newRow("CalibrationLineColor") << QStringLiteral("CalibrationLineColor") << QVariant(QColor(0, 0, 0, 255));
    QTest::newRow("DrawGridSpacUnit") << QStringLiteral("DrawGridSpacUnit") << QVariant(QStringLiteral("pix"));
    // A double, so it is compared by number, whatever way the file spells it.
    QTest::newRow("DrawGridVideoScale") << QStringLiteral("DrawGridVideoScale") << QVariant(1.0);
    QTest::newRow("DrawGridHlinesPos") << QStringLiteral("DrawGridHlinesPos") << QVariant(QString(""));
    QTest::newRow("DrawGridVlinesPos") << QStringLiteral("DrawGridVlinesPos") << QVariant(QString(""));
    QTest::newRow("DrawGridlinesHLines") << QStringLiteral("DrawGridlinesHLines") << QVariant(2);
    QTest::newRow("DrawAuxiliaryMarkerColor") << QStringLiteral("DrawAuxiliaryMarkerColor") << QVariant(opaqueRed);
    QTest::newRow("DrawMarkAnyLineStyle") << QStringLiteral("DrawMarkAnyLineStyle") << QVariant(1);
    QTest::newRow("OtherSetAntialiasing") << QStringLiteral("OtherSetAntialiasing") << QVariant(true);
    QTest::newRow("OtherSetFloatNum") << QStringLiteral("OtherSetFloatNum") << QVariant(2);
    // A default of false still has to be written; it is not the same as having no entry.
    QTest::newRow("OtherSetShowLastOnly") << QStringLiteral("OtherSetShowLastOnly") << QVariant(false);
    QTest::newRow("OtherSetAliasLen") << QStringLiteral("OtherSetAliasLen") << QVariant(QString(""));
    QTest::newRow("GeneralShowPaintGuide") << QStringLiteral("GeneralShowPaintGuide") << QVariant(1);
    QTest::newRow("LText_Width") << QStringLiteral("LText_Width") << QVariant(13);
    QTest::newRow("SaveType") << QStringLiteral("SaveType") << QVariant(1);
    QTest::newRow("LocalFocusColor") << QStringLiteral("LocalFocusColor") << QVariant(QColor(85, 0, 255, 255));
    QTest::newRow("LocalExpColor") << QStringLiteral("LocalExpColor") << QVariant(QColor(0, 255, 0, 255));
    QTest::newRow("LocalWBColor") << QStringLiteral("LocalWBColor") << QVariant(QColor(85, 255, 255, 255));
    QTest::newRow("LocalBBColor") << QStringLiteral("LocalBBColor") << QVariant(QColor(255, 255, 0, 255));
    QTest::newRow("DefaultTextSize") << QStringLiteral("DefaultTextSize") << QVariant(16);
    QTest::newRow("DefaultLineWidth") << QStringLiteral("DefaultLineWidth") << QVariant(2);
    QTest::newRow("ScanRegionColor") << QStringLiteral("ScanRegionColor") << QVariant(opaqueRed);
}

void TestDrawSettings::freshFileOtherDefaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    StoreFolders folders;
    QVERIFY(folders.isValid());
    folders.buildStore();

    QSettings ini(folders.configPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("draw"));
    // Has to come before the comparison: a missing entry reads as an invalid value with empty
    // text, which could pass for an expected empty string.
    QVERIFY(ini.contains(key));
    const QVariant actual = ini.value(key);
    QVERIFY2(sameValue(actual, expected), qPrintable(actual.toString()));
}

void TestDrawSettings::freshFileShapeDefaults_data()
{
    // A sample of the shape settings, typed from the suffix and shape tables:
    // key, number and the default written (invalid: none written).
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("number");
    QTest::addColumn<QVariant>("expected");
    // An invalid QVariant, the mark for a key that must be absent from both the file and the
    // store.
    const QVariant none;
    // Takes the expected value as a QVariant, so rows can pass an int, a bool or a QColor
    // directly. The key serves as the row name too.
    const auto row = [](const char *key, int number, const QVariant &expected) {
        QTest::newRow(key) << QString::fromLatin1(key) << number << expected;
    };
    row("PointWidth", 0, 1);
    row("LineShowPaintGuideLine", 6, 1);
    row("LineShowArrow", 9, false);
    row("LineStyle", 12, 1);
    row("LineTextColor", 13, opaqueRed);
    // A text setting without a default, next to LineTextColor, which has one.
    row("LineTextItalics", 16, none);
    row("ThreePointLineTextSize", 30, 13);
    row("ThreePointLineTextBorderStyle", 37, 1);
    row("AnyLineStackedClosingLength", 79, false);
    row("AnyLineShowArea", 80, true);
    row("AnyParLineShowCumulativeMode", 132, false);
    row("TwoCircleShowDataType", 201, true);
    row("TwoCircleFillColor", 214, transparentBlack);
    row("CircleCenterLineShowLineLength", 265, true);
    row("CircleCenterLineFillColor", 280, transparentBlack);
    row("RectShowCenter", 288, false);
    row("RectShowTextBackground", 297, none);
    row("CircleShowSeriaNumber", 346, none);
    row("CircleShowDataType", 347, none);
    row("TwoPointEllipseShowEccentricity", 408, true);
    row("ArcShowRadian", 526, true);
    row("ArcTextUnderArc", 538, none);
    row("FourAngleShowAngle", 545, true);
    row("PositionShowPosition", 575, true);
    row("PositionTextBorderStyle", 586, 1);
    row("SerialNumberWidth", 589, 5);
    row("SerialNumberTextBorderStyle", 598, 1);
}

void TestDrawSettings::freshFileShapeDefaults()
{
    QFETCH(QString, key);
    QFETCH(int, number);
    QFETCH(QVariant, expected);
    StoreFolders folders;
    QVERIFY(folders.isValid());
    // The store is kept this time, since the test compares what it reports with what the file
    // contains.
    const auto store = folders.buildStore();

    QSettings ini(folders.configPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("draw"));
    // One comparison covers both cases: keys with a default must be present, keys without one must
    // be missing.
    QCOMPARE(ini.contains(key), expected.isValid());
    QVariant value;
    // The return value tells whether the setting has a value, so it has to agree with the presence
    // of the key in the file.
    QCOMPARE(store->getDrawProperty(DrawProperty(number), value), expected.isValid());
    if (expected.isValid()) {
        QVERIFY2(sameValue(ini.value(key), expected), qPrintable(ini.value(key).toString()));
        // File and store are checked separately; a default written to disk but not visible through
        // the store would fail here.
        QVERIFY2(sameValue(value, expected), qPrintable(value.toString()));
    }
}

void TestDrawSettings::storeSeesTheDefaults()
{
    StoreFolders folders;
    QVERIFY(folders.isValid());
    const auto store = folders.buildStore();

    // The properties are available by number and by key, and both views must hold the same 470
    // entries.
    QCOMPARE(store->getDrawProperties().size(), 470);
    QCOMPARE(store->getDrawPropertiesByKey().size(), 470);

    // Starts with a value other than the default, so a call that returns true without filling it
    // in is noticed.
    QVariant value = 42;
    QVERIFY(store->getDrawProperty(DrawProperty::LineTextSize, value));
    QCOMPARE(value.toInt(), 13);

    QVariant colour;
    QVERIFY(store->getDrawProperty(DrawProperty::LineColor, colour));
    QCOMPARE(colour.value<QColor>(), opaqueRed);

    // LineTextBold has no default. The lookup must return false and leave the argument alone, so a
    // caller can preset its own fallback.
    QVariant untouched = QStringLiteral("caller");
    QVERIFY(!store->getDrawProperty(DrawProperty::LineTextBold, untouched));
    QCOMPARE(untouched.toString(), QStringLiteral("caller"));
}

// What counts is that the key is there, whatever its value: the store must not replace it with the
// default.
void TestDrawSettings::presentValueIsKept_data()
{
    QTest::addColumn<QByteArray>("fileValue");
    QTest::addColumn<QString>("expected");
    QTest::newRow("seven") << QByteArray("7") << QStringLiteral("7");
    QTest::newRow("empty") << QByteArray("") << QString();
}

void TestDrawSettings::presentValueIsKept()
{
    QFETCH(QByteArray, fileValue);
    QFETCH(QString, expected);
    StoreFolders folders;
    QVERIFY(folders.isValid());
    // The file must exist before the store is built, because the defaults are filled in at that
    // point.
    QVERIFY(folders.writeConfig("[draw]\nLineWidth=" + fileValue + "\n"));

    const auto store = folders.buildStore();
    QVariant viaStore;
    // Returns true for a value that came from the file, just as for a written default.
    QVERIFY(store->getDrawProperty(DrawProperty::LineWidth, viaStore));
    QCOMPARE(viaStore.toString(), expected);

    QSettings ini(folders.configPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("draw"));
    // The key must still be in the file, not just known to the store.
    QVERIFY(ini.contains(QStringLiteral("LineWidth")));
    QCOMPARE(ini.value(QStringLiteral("LineWidth")).toString(), expected);
    // The rest of the group still got its defaults.
    QCOMPARE(ini.childKeys().size(), 470);
    // A key missing from the handwritten file gets its default, so keeping one value does not stop
    // the others from being written.
    QCOMPARE(ini.value(QStringLiteral("LineTextSize")).toInt(), 13);
}

void TestDrawSettings::removedDefaultComesBack()
{
    StoreFolders folders;
    QVERIFY(folders.isValid());
    // The first store creates the complete set of defaults that the edits below start from.
    folders.buildStore();

    QMap<QString, QVariant> before;
    {
        // The inner block destroys this settings object before the second store is built, so the
        // two do not work on the file at the same time.
        QSettings ini(folders.configPath(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("draw"));
        // The one default taken away; it is the key the second store has to bring back.
        ini.remove(QStringLiteral("ArcColor"));
        // A changed value whose key has a default; it must survive as 9.
        ini.setValue(QStringLiteral("LineWidth"), 9);
        // A key without a default, added by hand; the second store must not remove it.
        ini.setValue(QStringLiteral("LineTextBold"), true);
        // The snapshot is taken after the edits, so it holds the changed values and lacks
        // ArcColor.
        for (const QString &key : ini.childKeys())
            before.insert(key, ini.value(key));
        ini.endGroup();
        // Writes the edits to disk now, so that the status check below covers the write as well.
        ini.sync();
        QCOMPARE(ini.status(), QSettings::NoError);
    }
    QVERIFY(!before.contains(QStringLiteral("ArcColor")));
    // One key removed and one added: 470 - 1 + 1 = 470.
    QCOMPARE(before.size(), 470);

    // The second store meets a file that is complete except for ArcColor.
    folders.buildStore();

    QSettings ini(folders.configPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("draw"));
    const QVariant arcColor = ini.value(QStringLiteral("ArcColor"));
    QCOMPARE(arcColor.userType(), int(QMetaType::QColor));
    QCOMPARE(arcColor.value<QColor>(), opaqueRed);

    const QStringList after = ini.childKeys();
    // 471 keys: the 470 of the snapshot plus the restored ArcColor. A higher count would mean that
    // something else was written too.
    QCOMPARE(after.size(), before.size() + 1);
    // Compares each key of the snapshot, so an untouched default that changed would be found as
    // well as a lost edit.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(ini.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(ini.value(QStringLiteral("LineWidth")).toInt(), 9);
}

// Creates a GUI application, unlike the guiless main, since the QuickSavePath check asks
// QGuiApplication for the display name.
QTEST_MAIN(TestDrawSettings)

#include "test_draw_settings.moc"
