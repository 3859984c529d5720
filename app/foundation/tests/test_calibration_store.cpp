// Calibration store in calibration.ini: the two calibration arrays with their
// key sets and missing-key defaults, update/remove/clear rules, the nosepiece
// group without cache and the nosepiece scale-bar template.
#include "foundation/SettingIni.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "foundation/CalibrateData.h"

namespace {

// Checks a SettingIni store against a real calibration.ini from two sides: through the store's own
// calls and through plain QSettings access to the same file. init() deletes the data folder first,
// so each test function and each data row starts without a file. Tests about foreign or incomplete
// content write the file before they construct the store, then compare what it reads. Ordinary
// records end up in the "calibrate" array and objectives in "nosepieceCalibrate", while nosepiece
// properties and the scale template have groups of their own.
CalibrateData record(const QString &name, const QString &magnification, double length, const QString &unit)
{
    CalibrateData d;
    d.name = name;
    d.magnification = magnification;
    d.length = length;
    d.unit = unit;
    // The factor ignores the unit, so it is filler rather than a physical size: a length of 1
    // gives 4 and 0.25 gives 1 for "mm" and "um" alike.
    d.real = length * 1000 / 250;
    d.pixel = 250;
    d.resolution = "1920x1080";
    // The style values here differ from the missing-key defaults (red, 1, 13, 2), so a key lost on
    // the way to the file reads back as something other than what was written.
    d.scaleColor = QColor(10, 20, 30, 200);
    d.scaleLineWidth = 3;
    d.scaleTextSize = 20;
    d.scaleCurrentLength = "1mm";
    d.scaleFontFamily = "Courier";
    d.scaleDecimalPrecision = 4;
    return d;
}

// Builds on record() with a fixed magnification and length, so two objectives differ only in the
// arguments. The isNosepiece flag is what sends a record to the objective array on add and update.
CalibrateData objective(const QString &name, int slot, int af, int delta)
{
    CalibrateData d = record(name, "10X", 0.5, "mm");
    d.isNosepiece = true;
    d.nosepieceSlot = slot;
    d.af = af;
    d.delta = delta;
    return d;
}

// The thirteen keys an ordinary entry holds; an objective adds four more. The order here carries
// no meaning, because the comparison sorts its copy.
const QStringList CommonKeys = {"name", "magnification", "length", "unit", "real", "pixel", "resolution",
                                "scaleColor", "scaleLineWidth", "scaleTextSize", "scaleCurrentLength",
                                "scaleFontFamily", "scaleDecimalPrecision"};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests share nothing but m_dir, so none depends on another having run.
class CalibrationStoreTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and is deleted with it; between tests only its "data"
    // subfolder is cleared.
    QTemporaryDir m_dir;
    QString dataFolder() const { return m_dir.path() + "/data"; }
    QString calibrationPath() const { return dataFolder() + "/calibration.ini"; }

    // Takes a zero-based index, while QSettings numbers array entries from 1: index 0 reads the
    // group "calibrate/1". The keys are sorted so that the caller can compare them with a sorted
    // list.
    QStringList entryKeys(const QString &array, int index)
    {
        QSettings s(calibrationPath(), QSettings::IniFormat);
        s.beginGroup(array + "/" + QString::number(index + 1));
        QStringList keys = s.childKeys();
        keys.sort();
        return keys;
    }
    // Returns an invalid QVariant for an absent key, which is how tests tell "not in the file"
    // from a default the store fills in.
    QVariant raw(const QString &key)
    {
        return QSettings(calibrationPath(), QSettings::IniFormat).value(key);
    }
    // The temporary QSettings ends with the statement and writes its change then, so the value is
    // in place before the next line runs.
    void setRaw(const QString &key, const QVariant &value)
    {
        QSettings(calibrationPath(), QSettings::IniFormat).setValue(key, value);
    }
    // Writes the file's bytes directly, for content given as ini text. The folder has to be made
    // first: init() removed it, and QFile creates a file but no folders.
    void writeText(const QByteArray &text)
    {
        QDir().mkpath(dataFolder());
        QFile f(calibrationPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(text), qint64(text.size()));
    }

private Q_SLOTS:
    // Runs before every test function and every data row. Entries and "size" keys left by an
    // earlier test would otherwise shift the indexes that the next one checks.
    void init()
    {
        QDir(dataFolder()).removeRecursively();
    }

    void addedRecordsGoToTheirArrayWithTheirKeySets()
    {
        SettingIni store(dataFolder(), m_dir.path());
        const CalibrateData ordinary = record("Ruler", "4X", 1, "mm");
        const CalibrateData lens = objective("Obj", 3, 120, -4);
        QVERIFY(store.addCalibration(ordinary));
        QVERIFY(store.addCalibration(lens));

        QCOMPARE(store.getCalibrations(false), QList<CalibrateData>{ordinary});
        QCOMPARE(store.getCalibrations(true), QList<CalibrateData>{lens});

        QStringList common = CommonKeys;
        common.sort();
        QCOMPARE(entryKeys("calibrate", 0), common);
        // Whole key lists are compared, so a surplus key fails as well as a missing one. An
        // ordinary entry must not contain any of these four.
        QStringList all = CommonKeys + QStringList{"nosepieceSlot", "af", "delta", "isNosepiece"};
        all.sort();
        QCOMPARE(entryKeys("nosepieceCalibrate", 0), all);
        QCOMPARE(raw("calibrate/size").toInt(), 1);
        QCOMPARE(raw("nosepieceCalibrate/size").toInt(), 1);
    }

    void ordinaryEntriesKeepRecordDefaultsForNosepieceFields()
    {
        SettingIni store(dataFolder(), m_dir.path());
        // The record carries nosepiece values but not the isNosepiece flag, so it goes to the
        // ordinary array, which has no keys for them. 55, 2 and 9 are dropped and read back as -1,
        // 0 and 0.
        CalibrateData d = record("A", "", 2, "um");
        d.af = 55;
        d.nosepieceSlot = 2;
        d.delta = 9;
        store.addCalibration(d);
        const CalibrateData back = store.getCalibrations(false).value(0);
        QCOMPARE(back.af, -1);
        QCOMPARE(back.nosepieceSlot, 0);
        QCOMPARE(back.delta, 0);
        QCOMPARE(back.isNosepiece, false);
    }

    void missingKeysReadAsTheFileDefaults()
    {
        // A "size" and a name are all the entry gets, so every other field has to come from the
        // reader's defaults.
        setRaw("calibrate/size", 1);
        setRaw("calibrate/1/name", "bare");
        setRaw("nosepieceCalibrate/size", 1);
        setRaw("nosepieceCalibrate/1/name", "bareLens");
        SettingIni store(dataFolder(), m_dir.path());

        const CalibrateData d = store.getCalibrations(false).value(0);
        // value(0) gives a default-built record when the list is empty; the name shows that the
        // entry was really read.
        QCOMPARE(d.name, QString("bare"));
        QCOMPARE(d.scaleColor, QColor(Qt::red));
        QCOMPARE(d.scaleLineWidth, 1);
        QCOMPARE(d.scaleTextSize, 13);
        QCOMPARE(d.scaleDecimalPrecision, 2);
        QCOMPARE(d.scaleFontFamily, QString()); // not "Arial"
        QCOMPARE(d.length, 0.0);

        const CalibrateData lens = store.getCalibrations(true).value(0);
        QCOMPARE(lens.af, 0); // not -1
        // The flag is read from its own key and not derived from the array the entry sits in, so a
        // lens without that key reads as false.
        QCOMPARE(lens.isNosepiece, false);
        QCOMPARE(lens.scaleFontFamily, QString());
    }

    void storedColourConverts_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("colour with alpha") << QVariant(QColor(1, 2, 3, 128)) << QColor(1, 2, 3, 128);
        QTest::newRow("hex text") << QVariant(QString("#00ff00")) << QColor(0, 255, 0);
        QTest::newRow("text that is no colour") << QVariant(QString("nonsense")) << QColor();
    }
    void storedColourConverts()
    {
        QFETCH(QVariant, stored);
        QFETCH(QColor, expected);
        setRaw("calibrate/size", 1);
        setRaw("calibrate/1/name", "c");
        setRaw("calibrate/1/scaleColor", stored);
        SettingIni store(dataFolder(), m_dir.path());
        const QColor colour = store.getCalibrations(false).value(0).scaleColor;
        // Validity is compared first because an invalid QColor reports the same rgba() as opaque
        // black; the channels alone could not tell the two apart.
        QCOMPARE(colour.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(colour.rgba(), expected.rgba());
    }

    void updateTouchesOnlyAValidIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("changed"); // -1: nothing changes
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("last") << 1 << 1;
        QTest::newRow("negative") << -1 << -1;
        // With two entries, index 2 is one past the end. It must be ignored and not treated as an
        // append.
        QTest::newRow("equal to size") << 2 << -1;
    }
    void updateTouchesOnlyAValidIndex()
    {
        QFETCH(int, index);
        QFETCH(int, changed);
        SettingIni store(dataFolder(), m_dir.path());
        QList<CalibrateData> expected = {record("A", "", 1, "mm"), record("B", "", 2, "mm")};
        for (const CalibrateData &d : expected)
            store.addCalibration(d);
        const CalibrateData replacement = record("New", "40X", 5, "um");
        // The call returns true for the rejected indexes too, so its result does not tell a caller
        // whether an entry changed.
        QVERIFY(store.updateCalibration(replacement, index));
        if (changed >= 0)
            expected[changed] = replacement;
        // For the rows marked -1 the expected list was left alone, so this comparison shows that
        // both entries kept their values and order.
        QCOMPARE(store.getCalibrations(false), expected);
        QCOMPARE(raw("calibrate/size").toInt(), 2);
    }

    void updateOfAnObjectiveGoesToTheObjectiveArray()
    {
        SettingIni store(dataFolder(), m_dir.path());
        store.addCalibration(record("A", "", 1, "mm"));
        store.addCalibration(objective("L0", 0, 10, 0));
        // Both arrays have an entry 0, so the index alone is ambiguous. The flag in the record
        // picks the array, and "A" at index 0 of the other one must survive.
        const CalibrateData changed = objective("L0", 0, 30, 20);
        store.updateCalibration(changed, 0);
        QCOMPARE(store.getCalibrations(true), QList<CalibrateData>{changed});
        QCOMPARE(store.getCalibrations(false).value(0).name, QString("A"));
    }

    void saveAfterClearHoldsExactlyTheList()
    {
        SettingIni store(dataFolder(), m_dir.path());
        for (const QString &n : {"A", "B", "C"})
            store.addCalibration(record(n, "", 1, "mm"));
        const QList<CalibrateData> list = {record("X", "2X", 3, "mm")};

        // Without clearing, older entries stay in the file beyond the size.
        store.saveCalibrations(list);
        // Saving one record over three rewrites entry 1 and sets the size to 1. Readers stop at
        // the size, so the list looks right although entry 3 is still stored.
        QCOMPARE(store.getCalibrations(false), list);
        QCOMPARE(raw("calibrate/3/name").toString(), QString("C"));

        // Clearing drops the stored entries themselves, not just the size. A caller that wants the
        // file to hold nothing but the new list has to clear before it saves.
        store.clearCalibrations();
        QVERIFY(store.getCalibrations(false).isEmpty());
        store.saveCalibrations(list);
        QCOMPARE(store.getCalibrations(false), list);
        QVERIFY(!raw("calibrate/3/name").isValid());
    }

    void removeDropsEveryEntryWithTheDisplayText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<bool>("removed");
        // The text is the name, the magnification and then the length with its unit: "Ruler",
        // "4X", 1 and "mm" give "Ruler,4X, 1mm". An empty magnification is left out together with
        // its comma, as in "Other, 0.25um".
        QTest::newRow("two matches") << "Ruler,4X, 1mm" << QStringList{"Other"} << true;
        QTest::newRow("no magnification") << "Other, 0.25um" << QStringList{"Ruler", "Ruler"} << true;
        QTest::newRow("case differs") << "ruler,4X, 1mm" << QStringList{"Ruler", "Other", "Ruler"} << false;
        QTest::newRow("no match") << "Nothing, 1mm" << QStringList{"Ruler", "Other", "Ruler"} << false;
    }
    void removeDropsEveryEntryWithTheDisplayText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, remaining);
        QFETCH(bool, removed);
        SettingIni store(dataFolder(), m_dir.path());
        store.addCalibration(record("Ruler", "4X", 1, "mm"));
        store.addCalibration(record("Other", "", 0.25, "um"));
        store.addCalibration(record("Ruler", "4X", 1, "mm"));
        // The result tells whether anything matched. The comparison is case-sensitive, so "ruler"
        // removes nothing and returns false.
        QCOMPARE(store.removeCalibration(text), removed);
        QStringList names;
        for (const CalibrateData &d : store.getCalibrations(false))
            names << d.name;
        // Survivors keep their relative order, and the size checked next shrinks to match them.
        QCOMPARE(names, remaining);
        QCOMPARE(raw("calibrate/size").toInt(), remaining.size());
    }

    void removeKeepsSurvivorsValuesAndMissingKeys()
    {
        // A survivor without style keys must keep reading the defaults, not
        // come back with an invalid colour and zero sizes.
        setRaw("calibrate/size", 3);
        setRaw("calibrate/1/name", "Gone");
        setRaw("calibrate/1/length", 1);
        setRaw("calibrate/1/unit", "mm");
        setRaw("calibrate/2/name", "Sparse");
        setRaw("calibrate/2/length", 2);
        setRaw("calibrate/2/unit", "um");
        setRaw("calibrate/3/name", "Full");
        setRaw("calibrate/3/scaleColor", QColor(1, 2, 3, 4));
        setRaw("calibrate/3/scaleLineWidth", 7);
        SettingIni store(dataFolder(), m_dir.path());
        // Taken before the removal, so that the survivors are compared with what the same store
        // read earlier, defaults included.
        const QList<CalibrateData> before = store.getCalibrations(false);

        QVERIFY(store.removeCalibration("Gone, 1mm"));
        const QList<CalibrateData> after = store.getCalibrations(false);
        // Entries 2 and 3 move down to 1 and 2. The outer parentheses keep the comma inside the
        // braces from splitting the macro's arguments.
        QCOMPARE(after, (QList<CalibrateData>{before[1], before[2]}));
        QCOMPARE(after[0].scaleColor, QColor(Qt::red));
        QCOMPARE(after[0].scaleLineWidth, 1);
        QCOMPARE(after[0].scaleTextSize, 13);
        QCOMPARE(after[1].scaleColor, QColor(1, 2, 3, 4));
        QCOMPARE(after[1].scaleLineWidth, 7);
        // The default must not leak into the file: "Sparse" reads red because its key is still
        // absent, not because the removal stored red.
        QVERIFY(!raw("calibrate/1/scaleColor").isValid());
    }

    void clearingObjectivesLeavesOrdinaryCalibrations()
    {
        SettingIni store(dataFolder(), m_dir.path());
        store.addCalibration(record("A", "", 1, "mm"));
        store.addCalibration(objective("L", 1, 0, 0));
        store.clearNosepieceCalibrations();
        QVERIFY(store.getCalibrations(true).isEmpty());
        // The size key itself is gone, which is more than an array with a size of zero.
        QVERIFY(!raw("nosepieceCalibrate/size").isValid());
        QCOMPARE(store.getCalibrations(false).size(), 1);
    }

    void nosepiecePropertiesAreWrittenAndSignalledEveryTime()
    {
        SettingIni store(dataFolder(), m_dir.path());
        QVariant value(QString("caller default"));
        // A property that was never stored returns false and leaves the caller's variable alone,
        // so callers can preload it with their own default.
        QVERIFY(!store.getNosepieceProperty(NosepieceProperty::HasEverConnected, value));
        QCOMPARE(value.toString(), QString("caller default"));

        QSignalSpy spy(&store, &SettingIni::nosepiecePropertyChanged);
        store.setNosepieceProperty(NosepieceProperty::DeviceType, 1);
        store.setNosepieceProperty(NosepieceProperty::DeviceType, 1);
        // Setting the same value twice signals twice; the setter does not compare with the stored
        // value first. Listeners must therefore tolerate repeats.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).value<NosepieceProperty>(), NosepieceProperty::DeviceType);
        QCOMPARE(spy.at(1).at(1).toInt(), 1);
        QCOMPARE(raw("nosepiece/DeviceType").toInt(), 1);

        // No cache: a change made behind the store's back is seen at once.
        setRaw("nosepiece/DeviceType", 0);
        QVERIFY(store.getNosepieceProperty(NosepieceProperty::DeviceType, value));
        QCOMPARE(value.toInt(), 0);
    }

    void nosepieceDataIsAnArrayOfTwoDecimalTexts()
    {
        SettingIni store(dataFolder(), m_dir.path());
        QSignalSpy spy(&store, &SettingIni::nosepiecePropertyChanged);
        // Lens 2 is left out on purpose. The entries are numbered 1 to 3 without a gap while their
        // lensIndex values are 0, 1 and 3, so the position in the array is not the lens index.
        const QMap<int, double> data = {{0, 4}, {1, 10}, {3, 2.5}};
        store.setNosepieceProperty(NosepieceProperty::NosepieceData, QVariant::fromValue(data));
        QCOMPARE(spy.count(), 1);

        QCOMPARE(raw("nosepiece/nosepieceData/size").toInt(), 3);
        QCOMPARE(raw("nosepiece/nosepieceData/1/lensIndex").toInt(), 0);
        // Compared as text to pin the two decimals; after a conversion to a number, "4" would pass
        // as well.
        QCOMPARE(raw("nosepiece/nosepieceData/1/magnification"), QVariant(QString("4.00")));
        QCOMPARE(raw("nosepiece/nosepieceData/2/lensIndex").toInt(), 1);
        QCOMPARE(raw("nosepiece/nosepieceData/2/magnification"), QVariant(QString("10.00")));
        QCOMPARE(raw("nosepiece/nosepieceData/3/magnification"), QVariant(QString("2.50")));

        QVariant value;
        QVERIFY(store.getNosepieceProperty(NosepieceProperty::NosepieceData, value));
        QCOMPARE((value.value<QMap<int, double>>()), data);
    }

    void nosepieceDataReading_data()
    {
        // A flat list, two items for each entry. An invalid QVariant in the second place means
        // that the key is not written.
        QTest::addColumn<QVariantList>("entries"); // pairs of lensIndex, magnification
        QTest::addColumn<QVariantMap>("expected");  // lens index as text -> magnification
        QTest::newRow("no array") << QVariantList{} << QVariantMap{};
        // Both entries name lens 2, so the map ends up with one element, and 20 replaces the 4
        // read before it.
        QTest::newRow("later duplicate wins") << QVariantList{2, "4.00", 2, "20.00"} << QVariantMap{{"2", 20.0}};
        QTest::newRow("missing magnification") << QVariantList{1, QVariant()} << QVariantMap{{"1", 0.0}};
    }
    void nosepieceDataReading()
    {
        QFETCH(QVariantList, entries);
        QFETCH(QVariantMap, expected);
        {
            // The enclosing block destroys this object before the store is built, so all entries
            // are written by then.
            QSettings s(calibrationPath(), QSettings::IniFormat);
            s.beginGroup("nosepiece");
            // The empty row must leave no "size" key behind, so the array is not even begun.
            if (!entries.isEmpty()) {
                s.beginWriteArray("nosepieceData", entries.size() / 2);
                for (int i = 0; i < entries.size() / 2; ++i) {
                    s.setArrayIndex(i);
                    s.setValue("lensIndex", entries[2 * i]);
                    // Storing an invalid QVariant would still create the key with a marker value;
                    // skipping the call is what leaves it absent.
                    if (entries[2 * i + 1].isValid())
                        s.setValue("magnification", entries[2 * i + 1]);
                }
                s.endArray();
            }
        }
        SettingIni store(dataFolder(), m_dir.path());
        QVariant value;
        // True even without an array: an empty map is an answer here, unlike a simple property,
        // which returns false when it is absent.
        QVERIFY(store.getNosepieceProperty(NosepieceProperty::NosepieceData, value));
        const QMap<int, double> map = value.value<QMap<int, double>>();
        // Comparing the sizes catches surplus lenses. In the loop, the fallback of -1 tells a lens
        // missing from the map from one stored with magnification 0.
        QCOMPARE(map.size(), expected.size());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(map.value(it.key().toInt(), -1), it.value().toDouble());
    }

    void scaleTemplateRoundTripsOnlyStyleFields()
    {
        SettingIni store(dataFolder(), m_dir.path());
        CalibrateData untouched = record("Keep", "4X", 1, "mm");
        // Without a stored template the call returns false and must not touch any field of the
        // record passed in.
        QVERIFY(!store.getNosepieceScaleTemplate(untouched));
        QCOMPARE(untouched, record("Keep", "4X", 1, "mm"));

        CalibrateData style;
        style.scaleColor = QColor(0, 0, 255, 100);
        style.scaleLineWidth = 5;
        style.scaleTextSize = 30;
        style.scaleFontFamily = "Times";
        // Zero must come back as 0 and not be taken for an absent value.
        style.scaleDecimalPrecision = 0;
        store.setNosepieceScaleTemplate(style);

        CalibrateData target = record("Keep", "4X", 1, "mm");
        QVERIFY(store.getNosepieceScaleTemplate(target));
        QCOMPARE(target.scaleColor, style.scaleColor);
        QCOMPARE(target.scaleLineWidth, 5);
        QCOMPARE(target.scaleTextSize, 30);
        QCOMPARE(target.scaleFontFamily, QString("Times"));
        QCOMPARE(target.scaleDecimalPrecision, 0);
        // Reading a template overwrites the style of an existing record but keeps its identity and
        // measurement, so it can be applied to a filled record.
        QCOMPARE(target.name, QString("Keep"));
        QCOMPARE(target.length, 1.0);
    }

    void scaleTemplateNeedsItsColourAndDefaultsTheRest()
    {
        setRaw("nosepieceScaleTemplate/scaleLineWidth", 4);
        SettingIni store(dataFolder(), m_dir.path());
        CalibrateData d;
        d.scaleLineWidth = 8;
        // The colour key alone decides whether a template exists. A stored line width of 4 without
        // it is ignored, and the caller's 8 stays.
        QVERIFY(!store.getNosepieceScaleTemplate(d));
        QCOMPARE(d.scaleLineWidth, 8);

        setRaw("nosepieceScaleTemplate/scaleColor", QColor(Qt::green));
        // Once the template exists, missing keys overwrite the caller's values with defaults:
        // "Helvetica" becomes "Arial". A calibration entry without this key reads an empty family
        // instead.
        d.scaleFontFamily = "Helvetica";
        QVERIFY(store.getNosepieceScaleTemplate(d));
        QCOMPARE(d.scaleLineWidth, 4);
        QCOMPARE(d.scaleFontFamily, QString("Arial"));
        QCOMPARE(d.scaleTextSize, 13);
    }

    // A colour's kind byte comes from the file; one outside QColor's kinds
    // gives the default colour (red) instead of reaching QColor.
    void colourOfUnknownKindReadsAsTheDefault_data()
    {
        // Holds the escape sequence as it stands in the ini text, not the byte itself; QSettings
        // turns it into a byte when it parses the file.
        QTest::addColumn<QByteArray>("spec");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("rgb kind is used") << QByteArray("\\x1") << QColor(1, 2, 3);
        QTest::newRow("kind 6") << QByteArray("\\x6") << QColor(Qt::red);
        QTest::newRow("kind 127") << QByteArray("\\x7f") << QColor(Qt::red);
        QTest::newRow("kind -128") << QByteArray("\\x80") << QColor(Qt::red);
    }
    void colourOfUnknownKindReadsAsTheDefault()
    {
        QFETCH(QByteArray, spec);
        QFETCH(QColor, expected);
        // Only the kind differs between rows, so it alone decides whether QColor(1, 2, 3) or the
        // default comes back.
        const QByteArray colour = "@Variant(\\0\\0\\0\\x43" + spec + "\\xff\\xff\\x1\\x1\\x2\\x2\\x3\\x3\\0\\0)";
        // The same colour goes into an array entry and into the template, because both read paths
        // have to reject an unknown kind. A backslash in an ini key separates groups, so this sets
        // "calibrate/1/name".
        writeText("[calibrate]\nsize=1\n1\\name=c\n1\\scaleColor=" + colour + "\n"
                  "[nosepieceScaleTemplate]\nscaleColor=" + colour + "\n");
        SettingIni store(dataFolder(), m_dir.path());
        const bool bad = expected == QColor(Qt::red);
        // An announced message covers one occurrence and fails the test if it never arrives. It is
        // therefore announced again before the template is read.
        if (bad)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"scaleColor\" holds a colour of unknown kind"));
        const CalibrateData read = store.getCalibrations(false).value(0);
        // A bad colour costs only that field; the entry and its name are still read.
        QCOMPARE(read.name, QString("c"));
        QCOMPARE(read.scaleColor, expected);

        if (bad)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\"scaleColor\" holds a colour of unknown kind"));
        CalibrateData style;
        // The colour key is present, so the template counts as stored even though its colour is
        // replaced.
        QVERIFY(store.getNosepieceScaleTemplate(style));
        QCOMPARE(style.scaleColor, expected);
    }

    // An array's "size" is bounded by the entries the file holds: a huge
    // size neither loops nor allocates without end.
    void arraySizesAreBoundedByTheEntriesPresent()
    {
        // The sizes claim up to 2147483647 entries, while the three arrays hold two, one and two.
        writeText("[calibrate]\nsize=2147483647\n1\\name=A\n2\\name=B\n"
                  "[nosepieceCalibrate]\nsize=2147483647\n1\\name=L\n1\\isNosepiece=true\n"
                  "[nosepiece]\nnosepieceData\\size=99999999\nnosepieceData\\1\\lensIndex=0\n"
                  "nosepieceData\\1\\magnification=4.00\nnosepieceData\\2\\lensIndex=3\n"
                  "nosepieceData\\2\\magnification=10.00\n");
        SettingIni store(dataFolder(), m_dir.path());
        const QRegularExpression warning("announces \\d+ entries but holds \\d");

        // Every read of an array with an excessive size warns anew, so the message is announced
        // before each such call.
        QTest::ignoreMessage(QtWarningMsg, warning);
        const QList<CalibrateData> list = store.getCalibrations(false);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(1).name, QString("B"));

        QTest::ignoreMessage(QtWarningMsg, warning);
        QCOMPARE(store.getCalibrations(true).size(), 1);

        QTest::ignoreMessage(QtWarningMsg, warning);
        QVariant value;
        QVERIFY(store.getNosepieceProperty(NosepieceProperty::NosepieceData, value));
        using Magnifications = QMap<int, double>;
        QCOMPARE(value.value<Magnifications>(), (Magnifications{{0, 4.0}, {3, 10.0}}));

        // Removing rewrites the array with its true size; adding then appends
        // after the entries present.
        QTest::ignoreMessage(QtWarningMsg, warning);
        // The display text is built from the record that was read, as the entry has only a name.
        // Removal reads the array too, hence the warning announced above.
        QVERIFY(store.removeCalibration(calibrateDisplayText(list.at(0))));
        QCOMPARE(raw("calibrate/size").toInt(), 1);
        // The removal stored the true size of 1, so this add runs without a warning and "C" lands
        // at index 1.
        QVERIFY(store.addCalibration(record("C", "", 1, "mm")));
        QCOMPARE(raw("calibrate/size").toInt(), 2);
        QCOMPARE(store.getCalibrations(false).value(1).name, QString("C"));

        QTest::ignoreMessage(QtWarningMsg, warning);
        // This array still claims 2147483647 entries. Appending at that index would need an entry
        // number one higher, which no int can hold; counting the entries present puts "M" second.
        QVERIFY(store.addCalibration(objective("M", 1, 0, 0)));
        QCOMPARE(raw("nosepieceCalibrate/size").toInt(), 2);
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it.
QTEST_MAIN(CalibrationStoreTest)
#include "test_calibration_store.moc"
