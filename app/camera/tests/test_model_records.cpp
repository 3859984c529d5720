// Every model class of the factory, as its construction leaves it: the row
// its default statement writes into the camera table of "setting.db", the
// object "CameraConfiguration.json" holds for its default record, and its
// whole default camera information with the capture table and firmware
// gates; and the information a simulated camera's fill gives on old
// firmware (the model's own ranges) and on new, for every USB product id
// and network key of the factory. Each is compared byte for
// byte with its file under fixtures/model-records, so a change of how the
// model data is kept cannot change what the program writes or shows.
// ORVANT_WRITE_MODEL_RECORDS=<folder> writes the files afresh instead.
#include <QtTest>

#include <QDir>
#include <QJsonDocument>
#include <QSqlRecord>
#include <QStandardPaths>

#include "ModelTestSupport.h"
#include "NetCameraTestSupport.h"
#include "camera/BaseCamera.h"
#include "camera/CameraJsonConfig.h"
#include "camera/CameraMetaTypes.h"
#include "camera/models/ModelRegistry.h"
#include "foundation/SettingDB.h"
#include "foundation/SettingIni.h"

namespace {

using modeltest::dataFolder;

// One line per field, "name=value", nested records by dotted names.
class Dump
{
public:
    // This overload does the writing. The others turn their value into text, or split it into
    // several dotted names, and end up here, so the lines stand in the order of the calls. That
    // order and the names are part of the stored records: moving or renaming a call changes the
    // files just as a changed value does.
    void add(const QString &name, const QString &value) { m_lines << name + '=' + value; }
    // A field of another integer width, such as qint64 or unsigned, converts equally well to int,
    // bool and double, so the call is ambiguous and does not compile. Such a value needs a cast or
    // an overload of its own.
    void add(const QString &name, int value) { add(name, QString::number(value)); }
    // Pass texts as QString, not as plain literals: a const char * value converts to bool by a
    // built-in conversion, which wins over the conversion to QString, and the line would read
    // "name=1" whatever the text says.
    void add(const QString &name, bool value) { add(name, QString::number(value ? 1 : 0)); }
    // 17 significant digits tell any two doubles apart, so even a change in the last bit shows.
    // The price is that 0.1 is written as 0.10000000000000001.
    void add(const QString &name, double value) { add(name, QString::number(value, 'g', 17)); }
    void add(const QString &name, const QColor &c) { add(name, c.name(QColor::HexArgb)); }
    // An empty list still writes its line, as "name=" with nothing after it, so a list that loses
    // its last entry differs from a field that is no longer dumped.
    void add(const QString &name, const std::vector<int> &list)
    {
        QStringList parts;
        for (int v : list)
            parts << QString::number(v);
        add(name, parts.join(','));
    }
    void add(const QString &name, const ControlRange &r)
    {
        // The six numbers after "ui" are uiMapped, uiValue, uiMin, uiMax, uiStep and uiDefault, in
        // that order. A change of any one member changes the whole line, so a difference reported
        // on a range has to be looked up by position.
        add(name, QStringLiteral("value %1 min %2 max %3 default %4 step %5 supported %6 ui %7 %8 %9 %10 %11 %12")
                      .arg(r.value)
                      .arg(r.min)
                      .arg(r.max)
                      .arg(r.defaultValue)
                      .arg(r.step)
                      .arg(r.supported)
                      .arg(r.uiMapped)
                      .arg(r.uiValue)
                      .arg(r.uiMin)
                      .arg(r.uiMax)
                      .arg(r.uiStep)
                      .arg(r.uiDefault));
    }
    void add(const QString &name, const CameraControlRegion &r)
    {
        add(name, QStringLiteral("enable %1 check %2 prev %3 display %4 sizeEditable %5 at %6,%7 %8x%9 %10")
                      .arg(r.enable)
                      .arg(r.check)
                      .arg(r.prevCheckStatus)
                      .arg(r.displayRegion)
                      .arg(r.sizeEditable)
                      .arg(r.x)
                      .arg(r.y)
                      .arg(r.width)
                      .arg(r.height)
                      .arg(r.color.name(QColor::HexArgb)));
    }
    void add(const QString &name, const CameraResolution &r)
    {
        // The text goes in last. Each arg() call fills the lowest marker still in the string, so a
        // percent sign followed by a digit in the text would be taken for a marker if a number
        // were filled in after it.
        add(name, QStringLiteral("%1x%2 '%3'").arg(r.width).arg(r.height).arg(r.text));
    }
    void add(const QString &name, const CaptureCapability &c)
    {
        // Each member becomes a line of its own below the given name, for example
        // "capabilities[0][2].curFps=30" for the third entry of format 0. The overload for the
        // member's type does the formatting.
        add(name + ".format", c.format);
        add(name + ".resolution", c.resolution);
        add(name + ".fpsList", c.fpsList);
        add(name + ".bitrateList", c.bitrateList);
        add(name + ".curFps", c.curFps);
        add(name + ".curBitrate", c.curBitrate);
        add(name + ".superResolution", c.superResolution);
    }
    void add(const QString &name, const CaptureCapabilityMap &map)
    {
        // The count comes first so that an empty map leaves a line too, and a format whose list of
        // entries is empty, which adds nothing in the loop below, is still counted. The cast is
        // needed because a size_t matches the int, bool and double overloads equally well.
        add(name + ".formats", int(map.size()));
        for (const auto &entry : map)
            for (size_t i = 0; i < entry.second.size(); ++i)
                add(QStringLiteral("%1[%2][%3]").arg(name).arg(int(entry.first)).arg(i), entry.second[i]);
    }
    QStringList lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// The member path is used twice: as text for the line's name and as code for its value. FIELD(d,
// i, focus.speed) becomes d.add("focus.speed", i.focus.speed), and the member's type picks the
// overload. Renaming a member of CameraInfo therefore renames its line in the stored files.
#define FIELD(d, s, f) d.add(QStringLiteral(#f), s.f)

// Writes the information in a fixed order, one call per member. A member added to CameraInfo stays
// out of the records until it gets a line here, and that line then changes the stored files that
// hold a whole dump, so they have to be written afresh together with it.
void dumpInfo(Dump &d, const CameraInfo &i)
{
    FIELD(d, i, pid);
    FIELD(d, i, versionText);
    FIELD(d, i, modelSuffix);
    FIELD(d, i, firmwareVersion);
    FIELD(d, i, captureCapabilities);
    FIELD(d, i, snapResolution);
    FIELD(d, i, captureCapability);
    FIELD(d, i, rateControlModes);
    FIELD(d, i, focus.value);
    FIELD(d, i, focus.mode);
    FIELD(d, i, focus.absolute);
    FIELD(d, i, focus.autoSupported);
    FIELD(d, i, focus.manualSupported);
    FIELD(d, i, focus.onceSupported);
    FIELD(d, i, focus.areaSelectable);
    FIELD(d, i, focus.regionVersion);
    // focus.region is a FocusGridRegion, a type Dump has no overload for, so its members are
    // listed one by one. Its x and y are ranges and take the ControlRange form.
    FIELD(d, i, focus.region.enable);
    FIELD(d, i, focus.region.check);
    FIELD(d, i, focus.region.prevCheckStatus);
    FIELD(d, i, focus.region.displayRegion);
    FIELD(d, i, focus.region.modeSelectable);
    FIELD(d, i, focus.region.mode);
    FIELD(d, i, focus.region.yAdjustable);
    FIELD(d, i, focus.region.legacy);
    FIELD(d, i, focus.region.x);
    FIELD(d, i, focus.region.y);
    FIELD(d, i, focus.region.color);
    FIELD(d, i, focus.regionV2);
    FIELD(d, i, focus.speed);
    FIELD(d, i, exposure.supported);
    FIELD(d, i, exposure.mode);
    FIELD(d, i, exposure.gain);
    FIELD(d, i, exposure.gainUnitSupported);
    FIELD(d, i, exposure.gainUnit);
    FIELD(d, i, exposure.timeUnit);
    FIELD(d, i, exposure.timeConvertRatio);
    FIELD(d, i, exposure.time);
    FIELD(d, i, exposure.longTime);
    FIELD(d, i, exposure.brightness);
    FIELD(d, i, exposure.region);
    FIELD(d, i, whiteBalance.supported);
    FIELD(d, i, whiteBalance.modeSelectable);
    FIELD(d, i, whiteBalance.settingsHidden);
    FIELD(d, i, whiteBalance.mode);
    FIELD(d, i, whiteBalance.temperature);
    FIELD(d, i, whiteBalance.red);
    FIELD(d, i, whiteBalance.green);
    FIELD(d, i, whiteBalance.blue);
    FIELD(d, i, whiteBalance.region);
    FIELD(d, i, blackBalance.supported);
    FIELD(d, i, blackBalance.red);
    FIELD(d, i, blackBalance.green);
    FIELD(d, i, blackBalance.blue);
    FIELD(d, i, blackBalance.region);
    FIELD(d, i, led.supported);
    FIELD(d, i, led.count);
    FIELD(d, i, led.lastLevel);
    FIELD(d, i, led.levelMode);
    FIELD(d, i, led.allSegments);
    FIELD(d, i, led.level);
    // No count is written for the parts: one part more or less shows as a line more or less. The
    // three numbers are index, level and checked, the last as 0 or 1.
    for (size_t n = 0; n < i.led.parts.size(); ++n)
        d.add(QStringLiteral("led.parts[%1]").arg(n), QStringLiteral("%1 %2 %3")
                                                           .arg(i.led.parts[n].index)
                                                           .arg(i.led.parts[n].level)
                                                           .arg(i.led.parts[n].checked));
    FIELD(d, i, roiRegion);
    FIELD(d, i, ffcSupported);
    FIELD(d, i, ffcEnabled);
    // Just whether a frame is held is recorded, as 1 for none, not the frame's contents.
    d.add(QStringLiteral("ffcAverageFrame.empty"), i.ffcAverageFrame.isEmpty());
    FIELD(d, i, histogramSupported);
    FIELD(d, i, histogramEnabled);
    for (size_t n = 0; n < i.histogramBoundaries.size(); ++n)
        d.add(QStringLiteral("histogramBoundaries[%1]").arg(n), QStringLiteral("%1 %2 %3")
                                                                     .arg(i.histogramBoundaries[n].channel)
                                                                     .arg(i.histogramBoundaries[n].lower)
                                                                     .arg(i.histogramBoundaries[n].upper));
    FIELD(d, i, nosepieceSupported);
    FIELD(d, i, rotateSupported);
    FIELD(d, i, rotate);
    FIELD(d, i, flip);
    FIELD(d, i, mirror);
    FIELD(d, i, flipMirrorSupported);
    FIELD(d, i, zoomRelativeSupported);
    FIELD(d, i, zoom);
    FIELD(d, i, dzoom);
    FIELD(d, i, zoomSpeed);
    FIELD(d, i, zoomValueOffset);
    // The ratios are formatted with 17 digits here as well, because arg() would otherwise shorten
    // a double to six significant digits and hide small changes.
    for (size_t n = 0; n < i.zoomSegments.size(); ++n) {
        const ZoomSegment &s = i.zoomSegments[n];
        d.add(QStringLiteral("zoomSegments[%1]").arg(n), QStringLiteral("%1 %2 %3 %4 %5")
                                                              .arg(s.lower)
                                                              .arg(s.upper)
                                                              .arg(s.startRatio, 0, 'g', 17)
                                                              .arg(s.endRatio, 0, 'g', 17)
                                                              .arg(s.factor));
    }
    FIELD(d, i, hue);
    FIELD(d, i, saturation);
    FIELD(d, i, oldSaturation);
    FIELD(d, i, contrast);
    FIELD(d, i, sharpness);
    FIELD(d, i, gamma);
    FIELD(d, i, drc);
    FIELD(d, i, contrastEnhancement);
    FIELD(d, i, cacLevel);
    FIELD(d, i, liveFusionSupported);
    FIELD(d, i, liveStitchingSupported);
    FIELD(d, i, defogSupported);
    FIELD(d, i, defog);
    FIELD(d, i, powerlineFrequencySupported);
    FIELD(d, i, powerlineFrequency);
    FIELD(d, i, monochromeSupported);
    FIELD(d, i, monochrome);
    FIELD(d, i, cacSupported);
    FIELD(d, i, cac);
    FIELD(d, i, ldciSupported);
    FIELD(d, i, ldci);
    FIELD(d, i, negativeSupported);
    FIELD(d, i, negative);
    FIELD(d, i, sharpnessEnhancementSupported);
    FIELD(d, i, sharpnessEnhancement);
    FIELD(d, i, highPerformanceSupported);
    FIELD(d, i, highPerformance);
    FIELD(d, i, resolutionSelectable);
    FIELD(d, i, fpsSelectable);
    FIELD(d, i, formatSelectable);
    FIELD(d, i, bitrateSelectable);
    FIELD(d, i, motorCenterSupported);
    FIELD(d, i, gammaModeSupported);
    FIELD(d, i, gammaMode);
    // The whole curve goes on one line as "x:y" pairs with spaces between them, so two points
    // (0,0) and (1,1) give "gammaCurve=0:0 1:1". The order of the points counts.
    QStringList curve;
    for (const QPointF &p : i.gammaCurve)
        curve << QStringLiteral("%1:%2").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
    d.add(QStringLiteral("gammaCurve"), curve.join(' '));
    FIELD(d, i, sceneSupported);
    // One character per scene mode, in the order of the container: "101" means the first and third
    // are available and the second is not.
    QString scenes;
    for (bool b : i.sceneModeAvailable)
        scenes += b ? '1' : '0';
    d.add(QStringLiteral("sceneModeAvailable"), scenes);
    FIELD(d, i, sceneMode);
    QStringList scale;
    for (double v : i.zoomScaleTable)
        scale << QString::number(v, 'g', 17);
    d.add(QStringLiteral("zoomScaleTable"), scale.join(','));
    FIELD(d, i, tofSupported);
    FIELD(d, i, tofMinDistance);
    FIELD(d, i, tofMaxDistance);
    FIELD(d, i, tofDistance);
    FIELD(d, i, tofInfinityDistance);
    FIELD(d, i, tofInFocusLow);
    FIELD(d, i, tofInFocusHigh);
    FIELD(d, i, tofAuxiliaryLow);
    FIELD(d, i, tofAuxiliaryHigh);
    FIELD(d, i, tofAuxiliaryObjectiveLensChecked);
    FIELD(d, i, tofAuxiliaryObjectiveLensSupported);
}

#undef FIELD

// The gates are written as bare numbers without names, so their position is their meaning. A new
// gate belongs at the end of its list in record(); put in the middle, it would shift the numbers
// after it and make the difference hard to read.
QString gates(const std::initializer_list<int> &values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(',');
}

// The camera row the default statement makes, as the program makes it on a
// camera's first sight: the key bound in place of '%1'.
QStringList writtenRow(const QString &statement, QString &error)
{
    SettingDB *db = SettingDB::instance();
    const QString path = dataFolder() + QStringLiteral("/setting.db");
    // The database object is shared by the whole process and may still hold the file from the
    // model before, so it is closed before the file is removed. The "-wal" and "-shm" files go as
    // well, since they belong to the database that is being deleted. Removing a file that does not
    // exist just returns false, which is fine on the first model.
    db->close();
    for (const QString &suffix : {"", "-wal", "-shm"})
        QFile::remove(path + suffix);
    db->createDatabase(path);
    if (!db->open() || !db->createCameraTable()) {
        error = QStringLiteral("no database");
        return {};
    }
    // Checked after the table has been made, so a model without a statement still proves that the
    // database opens, and its record carries this text in place of a row.
    if (statement.isEmpty())
        return {QStringLiteral("(no default statement)")};
    QString insert = statement;
    // The quotes are replaced along with the marker. Left in place, they would make '?' a text of
    // one character rather than a parameter, and the key would have nothing to bind to.
    insert.replace(QStringLiteral("'%1'"), QStringLiteral("?"));
    const SettingDB::Result done = db->exec(insert, {SettingDB::cameraKey(QStringLiteral("model-record"))});
    if (done.error.isValid()) {
        error = done.error.text();
        return {};
    }
    // The table was made anew above, so what is read back comes from this model's statement and
    // not from an earlier one. Each column is written with the type of its value, which tells a
    // number 1 ("qlonglong 1") from a text "1" ("QString 1") where the printed values are equal.
    SettingDB::Result rows = db->exec(QStringLiteral("SELECT * FROM camera"));
    QStringList lines;
    while (rows.query.next()) {
        const QSqlRecord record = rows.query.record();
        for (int c = 0; c < record.count(); ++c)
            lines << QStringLiteral("%1=%2 %3")
                         .arg(record.fieldName(c))
                         .arg(QString::fromLatin1(record.value(c).typeName()))
                         .arg(record.value(c).toString());
    }
    return lines;
}

// The configuration file after the default record is saved under the
// model's key, as the program saves a camera's state.
QByteArray writtenConfiguration(const QString &key, const CameraInfo &defaults)
{
    const QString path = dataFolder() + QStringLiteral("/CameraConfiguration.json");
    // The old file is removed so that the record holds what this save writes and no entries saved
    // under the keys of earlier models.
    QFile::remove(path);
    CameraJsonConfig config(key);
    config.setDefaultCameraInfo(defaults);
    config.saveCameraConfig(defaults);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(no file)");
    return file.readAll();
}

// Builds the record section by section, each under a heading in brackets. A database failure does
// not stop it: error is set, the row section stays empty and the rest is still built, so the
// caller must look at error before using the result.
QByteArray record(BaseCamera &camera, QString &error)
{
    QStringList out;
    out << QStringLiteral("[statement]") << camera.defaultRowSql();
    out << QStringLiteral("[row]") << writtenRow(camera.defaultRowSql(), error);
    out << QStringLiteral("[key]") << camera.modelKey();
    const BaseCamera::VersionGates v = camera.versionGates();
    const BaseCamera::FamilyGates f = camera.familyGates();
    const BaseCamera::SeriesGates s = camera.seriesGates();
    out << QStringLiteral("[gates]")
        << gates({v.range, v.longExposure, v.upgrade, v.modelSuffix, v.gammaMode, v.scene, v.sharpnessEnhancement,
                  v.highPerformance})
        << gates({f.zoomScale, f.focusRegionV2, f.segmentedLed, f.extendedFocus, f.drcCac, f.exposureTimeUnit,
                  f.contrastEnhance, f.regionGamma})
        << gates({s.cacLevel, s.tof});
    Dump table;
    table.add(QStringLiteral("capabilities"), camera.modelCapabilities());
    out << QStringLiteral("[capture table]") << table.lines();
    Dump info;
    dumpInfo(info, camera.modelDefaults());
    out << QStringLiteral("[defaults]") << info.lines();
    // The configuration is appended as raw bytes after the rest has been encoded. Sent through a
    // QString like the other sections, bytes that are not valid UTF-8 would be replaced and the
    // comparison would no longer see what the file holds.
    QByteArray bytes = out.join('\n').toUtf8() + '\n';
    bytes += "[configuration]\n" + writtenConfiguration(camera.modelKey(), camera.modelDefaults());
    return bytes;
}

// actual against the file name of fixtures/model-records, or written to
// the folder ORVANT_WRITE_MODEL_RECORDS names.
void compareWithFile(const QString &name, const QByteArray &actual)
{
    const QString writeTo = qEnvironmentVariable("ORVANT_WRITE_MODEL_RECORDS");
    // With the variable set nothing is compared: the row passes once its file is written, so such
    // a run says nothing about the model data.
    if (!writeTo.isEmpty()) {
        QFile out(QDir(writeTo).filePath(name));
        // Names such as "filled/usb/0448-100.txt" contain folders, and opening a file for writing
        // does not create them.
        QVERIFY(QDir().mkpath(QFileInfo(out.fileName()).path()));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(actual), qint64(actual.size()));
        return;
    }
    const QString folder = QFINDTESTDATA("fixtures/model-records");
    // An empty folder name would make QDir stand for the current directory, so a missing fixture
    // folder is reported here instead of as a file that cannot be opened.
    QVERIFY2(!folder.isEmpty(), "fixtures/model-records not found");
    QFile golden(QDir(folder).filePath(name));
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
    const QByteArray expected = golden.readAll();
    if (actual != expected) {
        // The first line that differs, for the failure message.
        const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
        // value(n) gives an empty line beyond the end of a list, so the loop can run to the longer
        // text without a bounds check. The two lines go into the message in one arg() call because
        // a record can contain '%1' itself, in its default statement; with chained calls that
        // would be taken for a marker.
        for (int n = 0; n < qMax(a.size(), e.size()); ++n)
            if (a.value(n) != e.value(n))
                QFAIL(qPrintable(QStringLiteral("%1 line %2: got '%3', expected '%4'")
                                     .arg(name)
                                     .arg(n + 1)
                                     .arg(QString::fromUtf8(a.value(n)), QString::fromUtf8(e.value(n)))));
    }
}

// The information the fill of a simulated camera of product id pid with
// firmware (and the further device fields of extra) gives, against the
// file that pattern names with pid and firmware.
void fillAndCompare(const QString &pid, int firmware, const QString &pattern, const QString &extra = QString())
{
    // A failed check returns from this helper only, not from the test that called it. The callers
    // have the call as their last statement; code added after it would run even after a failure.
    QVERIFY(modeltest::freshDatabase());
    CameraInfo info;
    // The text is part of a JSON object, so extra has to begin with its own comma. Firmware 300
    // with the monochrome extra gives "firmwareVersion": 300, "modelSuffix": "m".
    const QSharedPointer<BaseCamera> camera =
        modeltest::openFilled(pid, QStringLiteral(R"("firmwareVersion": %1)").arg(firmware) + extra, info);
    QVERIFY(camera);
    Dump dump;
    dumpInfo(dump, info);
    compareWithFile(pattern.arg(pid).arg(firmware), dump.lines().join('\n').toUtf8() + '\n');
}

} // namespace

class TestModelRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(modeltest::startUsbModelTests());
        // The port is needed by the network rows, which start their simulated cameras on it. It is
        // set once here and read afterwards.
        m_discoveryPort = nettest::startSdkForTests();
    }
    void cleanupTestCase() { modeltest::stopModelTests(true, true); }

    void everyModel_data();
    void everyModel();
    void filledOnFirmware_data();
    void filledOnFirmware();
    void everyUsbModelFilled_data();
    void everyUsbModelFilled();
    void monochromeVariantFilled_data();
    void monochromeVariantFilled();
    void everyNetworkModelFilled_data();
    void everyNetworkModelFilled();
    // The scenes are recorded for the same classes, so a class added to the factory needs a file
    // under scenes/ as well as its own record.
    void everyModelsScenes_data() { everyModel_data(); }
    void everyModelsScenes();
    void coarseGridRefilled_data();
    void coarseGridRefilled();

private:
    int m_discoveryPort = 0;
};

// The rows come from the factory itself, so a new model class gets a row without a change here and
// fails until its file exists. An empty factory fails at once instead of passing with nothing
// tested.
void TestModelRecords::everyModel_data()
{
    QTest::addColumn<QString>("className");
    const QMap<QString, CameraConstructor> classes = builtInModelClasses();
    QVERIFY(!classes.isEmpty());
    for (auto it = classes.cbegin(); it != classes.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

void TestModelRecords::everyModel()
{
    QFETCH(QString, className);
    QScopedPointer<BaseCamera> camera(builtInModelClasses().value(className)());
    QVERIFY(camera);
    // className() comes from the meta object, which a class has of its own only if it declares
    // Q_OBJECT. Without it the base's name is returned, so this check catches both a missing macro
    // and a constructor registered under another class's name.
    QCOMPARE(QString::fromLatin1(camera->metaObject()->className()), className);
    QString error;
    const QByteArray actual = record(*camera, error);
    // Checked before the file is touched: in a run that writes the files, an incomplete record
    // would otherwise replace a good one.
    QVERIFY2(error.isEmpty(), qPrintable(error));

    compareWithFile(className + QStringLiteral(".txt"), actual);
}

void TestModelRecords::filledOnFirmware_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("firmware");
    // Below each model's range version its own ranges stand; from it on the
    // camera's.
    QTest::newRow("V878 100") << "0878" << 100;
    QTest::newRow("V878 112") << "0878" << 112;
    QTest::newRow("V448 100") << "0448" << 100;
    QTest::newRow("Y471 100") << "1471" << 100;
    QTest::newRow("Y471 110") << "1471" << 110;
    QTest::newRow("Y448 100") << "1448" << 100;
    QTest::newRow("B545 120") << "b545" << 120;
    // The firmware is part of the file name, so the two neighbouring versions are kept as
    // filled/b545-120.txt and filled/b545-121.txt, and what changes between them can be read by
    // comparing the files.
    QTest::newRow("B545 121") << "b545" << 121;
    QTest::newRow("B542 120") << "b542" << 120;
}

void TestModelRecords::filledOnFirmware()
{
    QFETCH(QString, pid);
    QFETCH(int, firmware);
    fillAndCompare(pid, firmware, QStringLiteral("filled/%1-%2.txt"));
}

// These ids are listed by hand, unlike the classes in everyModel_data(). A new product id has to
// be added here, together with its two files for firmware 100 and 300.
void TestModelRecords::everyUsbModelFilled_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("firmware");
    // Every USB product id of the factory, on firmware below every gate not
    // at 0 and above every gate.
    for (const char *pid : {"0448", "0442", "0878", "c074", "00f9", "b547", "b548", "b544", "b545", "b542", "1448",
                            "1471", "1476", "1879", "1876", "1279", "1271", "1276", "1487", "1572", "1579", "1571",
                            "1576", "e544", "e548", "e545", "e542", "e588", "e584", "e585", "e582", "2544", "2545",
                            "2542", "0488", "0848", "1878", "0482", "3572", "2481", "2871", "c976"})
        for (int firmware : {100, 300})
            QTest::addRow("%s %d", pid, firmware) << QString::fromLatin1(pid) << firmware;
}

void TestModelRecords::everyUsbModelFilled()
{
    QFETCH(QString, pid);
    QFETCH(int, firmware);
    // The separate folder is needed because some rows, such as 0878 on firmware 100, also occur in
    // filledOnFirmware() and would otherwise share a file name with it.
    fillAndCompare(pid, firmware, QStringLiteral("filled/usb/%1-%2.txt"));
}

void TestModelRecords::monochromeVariantFilled_data()
{
    QTest::addColumn<QString>("pid");
    // The models whose "m" cameras give up the colour controls.
    QTest::newRow("Y878") << "1878";
    QTest::newRow("Y572") << "1572";
}

void TestModelRecords::monochromeVariantFilled()
{
    QFETCH(QString, pid);
    // The "-m" in the pattern keeps this file apart from the fill of the same id without the
    // suffix: 1878 gives filled/usb/1878-300-m.txt here and filled/usb/1878-300.txt in
    // everyUsbModelFilled().
    fillAndCompare(pid, 300, QStringLiteral("filled/usb/%1-%2-m.txt"), QStringLiteral(R"(, "modelSuffix": "m")"));
}

void TestModelRecords::everyNetworkModelFilled_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("firmware");
    // Every network key of the factory; a key with two protocol generations
    // gives its older class on the first firmware, its newer on the second.
    for (const char *key : {"V878", "T441", "V448", "V442", "B547", "B544", "B548", "B545", "B542", "E544", "E548",
                            "E545", "E542", "E588", "E584", "E585", "E582", "C674W", "C074W", "T544", "T545", "T542",
                            "E548U", "V488", "V848", "V482", "T871", "QE971"})
        for (int firmware : {100, 300})
            QTest::addRow("%s %d", key, firmware) << QString::fromLatin1(key) + QStringLiteral("_IPC") << firmware;
}

void TestModelRecords::everyNetworkModelFilled()
{
    QFETCH(QString, key);
    QFETCH(int, firmware);
    QVERIFY(modeltest::freshDatabase());
    const QSharedPointer<BaseCamera> camera = createCamera(key, firmware);
    QVERIFY(camera);
    // The class the factory chose for this key and firmware decides which protocol generation the
    // simulated camera speaks. The camera object therefore has to exist before the simulation is
    // started.
    const int generation = qobject_cast<NewNetCamera *>(camera.data()) ? 2 : 1;
    const auto sim = nettest::startCamera("127.0.0.3", m_discoveryPort, [&](netsim::SimCameraConfig &c) {
        c.model = key.toStdString();
        // The number is split into its last two digits and the rest: 300 becomes "3.0.0", and 112
        // would become "1.1.2". The last two parts hold one digit each.
        c.swVer = QStringLiteral("%1.%2.%3").arg(firmware / 100).arg(firmware / 10 % 10).arg(firmware % 10).toStdString();
        c.generation = generation;
        if (generation == 2)
            c.state = netsim::ledMotorCameraState(c.model);
    });
    // sim is a local of the test and has to outlive the connection and the fill below, which talk
    // to it.
    QVERIFY(camera->connectCamera(nettest::openParams(*sim)));
    CameraInfo info;
    QVERIFY(camera->fillCameraInfo(info));
    Dump dump;
    dumpInfo(dump, info);
    compareWithFile(QStringLiteral("filled/net/%1-%2.txt").arg(key).arg(firmware),
                    dump.lines().join('\n').toUtf8() + '\n');
}

void TestModelRecords::everyModelsScenes()
{
    // What each scene, and a mode on either side of them, writes into the
    // model's default information. The picture defaults a scene may set
    // start from a value none sets, so a scene value equal to the model's
    // default shows as well.
    QFETCH(QString, className);
    QScopedPointer<BaseCamera> camera(builtInModelClasses().value(className)());
    QVERIFY(camera);
    CameraInfo defaults = camera->modelDefaults();
    // A scene that writes 50 over a default of 50 would leave the line unchanged; starting from
    // -7, the line goes from "default -7" to "default 50" and is recorded. A range still showing
    // -7 in a recorded line had something other than its default changed.
    for (ControlRange *range : {&defaults.exposure.brightness, &defaults.hue, &defaults.saturation, &defaults.contrast,
                                &defaults.sharpness, &defaults.gamma, &defaults.drc})
        range->defaultValue = -7;
    Dump before;
    dumpInfo(before, defaults);
    QStringList changes;
    for (int mode = -1; mode <= DisplayModeHighDynamic + 1; ++mode) {
        // Each mode starts from a new copy of the defaults, so what one scene wrote does not show
        // up under the next.
        CameraInfo info = defaults;
        camera->applySceneMode(info, DisplayMode(mode));
        Dump after;
        dumpInfo(after, info);
        const QStringList a = after.lines(), b = before.lines();
        // The lines are compared by index, which holds only while both dumps have the same number
        // of lines. A scene that made a list longer or shorter would shift the lines after it, so
        // that stops the test here.
        QCOMPARE(a.size(), b.size());
        for (int n = 0; n < a.size(); ++n)
            if (a[n] != b[n])
                changes << QStringLiteral("scene %1: %2").arg(mode).arg(a[n]);
    }
    // A model whose scenes change nothing gets this line, so its file states the result instead of
    // being empty.
    if (changes.isEmpty())
        changes << QStringLiteral("(no scene changes a default)");
    compareWithFile(QStringLiteral("scenes/%1.txt").arg(className), changes.join('\n').toUtf8() + '\n');
}

void TestModelRecords::coarseGridRefilled_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<bool>("centred"); // the fill moves the cell to the grid's centre
    QTest::newRow("B545") << "b545" << 150 << false;
    QTest::newRow("V878") << "0878" << 150 << true;
}

void TestModelRecords::coarseGridRefilled()
{
    // The fills above all read the fine grid: a camera left on the coarse
    // grid is filled again with the coarse grid's cells.
    QFETCH(QString, pid);
    QFETCH(int, firmware);
    QFETCH(bool, centred);
    CameraInfo info;
    const QSharedPointer<BaseCamera> camera =
        modeltest::openFilled(pid, QStringLiteral(R"("firmwareVersion": %1)").arg(firmware), info);
    QVERIFY(camera);
    // The first fill has to start on the fine grid. If it were on the coarse grid already, finding
    // mode 1 after the second fill would not show that the change was read back.
    QCOMPARE(info.focus.region.mode, 0);
    QCOMPARE(info.focus.region.x.max, 16);
    camera->onSetFocusRegionStatus(true);
    // The arguments after the switch are the grid mode, x and y. Cell (3, 1) differs in both axes
    // and has neither at the centre 2, so swapped axes or an unexpected move to the centre shows
    // in the checks below.
    camera->onSetFocusRegion(true, 1, 3, 1);
    // A new object is filled, so the values checked come from the second fill and cannot be left
    // over from the first.
    CameraInfo again;
    QVERIFY(camera->fillCameraInfo(again));
    const FocusGridRegion &g = again.focus.region;
    QCOMPARE(g.mode, 1);
    for (const ControlRange *r : {&g.x, &g.y}) {
        QCOMPARE(r->min, 0);
        QCOMPARE(r->max, 4);
        QCOMPARE(r->defaultValue, 2);
        QCOMPARE(r->step, 1);
    }
    // The coarse grid runs from 0 to 4, so its centre cell is 2 on both axes. A model that centres
    // reports (2, 2); the other keeps the (3, 1) set above.
    QCOMPARE(g.x.value, centred ? 2 : 3);
    QCOMPARE(g.y.value, centred ? 2 : 1);
}

// The tests open no window, so a QCoreApplication is enough and they run without a display. QColor
// and the other value types used in the dumps do not need a GUI application.
QTEST_GUILESS_MAIN(TestModelRecords)
#include "test_model_records.moc"
