// Parameter schemes of the camera settings panel: the scheme of a record
// holds exactly the keys of what the camera offers; a scheme saved from the
// simulated camera, exported to JSON, imported and applied restores every
// value it holds in the camera; imported values are clamped to the camera's
// ranges before they are sent; import collisions are renamed; rename,
// remove, add and the factory item; a failed export leaves no file.
#include "camsettings/CamSettings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "camera/CameraMetaTypes.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/CameraScheme.h"
#include "dialogs/ConfigurationSchemeDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/EventWait.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/SimulatedCameras.h"

namespace {

// Every key a scheme may hold besides the nosepiece pair, as listed for the
// stored scheme object.
const QStringList kSchemeKeys = {
    "FocusMode", "FocusRegionVersion", "FocusRegionEnable", "FocusRegionDisplay", "FocusRegionMode",
    "FocusRegionX", "FocusRegionY", "FocusRegionColorR", "FocusRegionColorG", "FocusRegionColorB",
    "FocusRegionV2Enable", "FocusRegionV2DisplayRegion", "FocusRegionV2SizeEditable", "FocusRegionV2X",
    "FocusRegionV2Y", "FocusRegionV2Width", "FocusRegionV2Height", "FocusRegionV2ColorR", "FocusRegionV2ColorG",
    "FocusRegionV2ColorB", "FocusValue", "FocusSpeed", "ExposureMode", "ExposureCompensation", "ExposureGain",
    "ExposureTime", "LongExposureTime", "GainUnit", "ExposureRegionEnable", "ExposureDisplayRegion",
    "ExposureRegionX", "ExposureRegionY", "ExposureRegionWidth", "ExposureRegionHeight", "ExposureRegionColorR",
    "ExposureRegionColorG", "ExposureRegionColorB", "WhiteBalanceMode", "WhiteBalanceRed", "WhiteBalanceGreen",
    "WhiteBalanceBlue", "WhiteBalanceRegionEnable", "WhiteBalanceDisplayRegion", "WhiteBalanceRegionX",
    "WhiteBalanceRegionY", "WhiteBalanceRegionWidth", "WhiteBalanceRegionHeight", "WhiteBalanceRegionColorR",
    "WhiteBalanceRegionColorG", "WhiteBalanceRegionColorB", "OZoom", "DZoom", "ZoomSpeed", "BlackBalanceRed",
    "BlackBalanceGreen", "BlackBalanceBlue", "BlackBalanceRegionEnable", "BlackBalanceDisplayRegion",
    "BlackBalanceRegionX", "BlackBalanceRegionY", "BlackBalanceRegionWidth", "BlackBalanceRegionHeight",
    "BlackBalanceRegionColorR", "BlackBalanceRegionColorG", "BlackBalanceRegionColorB", "Hue", "Saturation",
    "Contrast", "Sharpness", "HdrValue", "DRC", "Defog", "PowerlineFrequency", "Monochrome", "CAC", "CACLevel",
    "LDCI", "Negative", "FlipHor", "FlipVer", "LEDPart1", "LEDPart2", "LEDPart3", "LEDPart4", "LED1Checked",
    "LED2Checked", "LED3Checked", "LED4Checked", "LastLedLevel", "RotateAngle", "SharpnessEnhancement",
    "SceneMode", "ContrastEnhancement", "tofAuxiliaryObjectiveLensChecked", "Histogram", "Gamma"};

// Keys the camera reports back as it was set; the rest are panel-side
// (region display and colours) or read-only switches.
const QStringList kCameraValueKeys = {
    "FocusMode", "FocusValue", "ExposureMode", "ExposureCompensation", "ExposureGain", "ExposureTime",
    "WhiteBalanceMode", "WhiteBalanceRed", "WhiteBalanceGreen", "WhiteBalanceBlue", "OZoom", "DZoom",
    "Hue", "Saturation", "Contrast", "Sharpness", "HdrValue", "DRC", "FlipHor", "FlipVer", "BlackBalanceRed",
    "BlackBalanceGreen", "BlackBalanceBlue", "CACLevel", "ContrastEnhancement", "Defog", "CAC", "LDCI", "Negative",
    "SharpnessEnhancement", "PowerlineFrequency"};

// Marks the range as supported, which is what gets its key into a scheme. Ranges that richRecord()
// leaves alone, such as saturation, keep their defaults, and their keys are expected to be
// missing.
ControlRange range(int min, int max, int value)
{
    ControlRange r;
    r.min = min;
    r.max = max;
    r.value = value;
    r.supported = true;
    return r;
}

// A made-up record with some features on and others left at their defaults, so the tests can check
// both the keys that must be there and those that must not. The clamp test takes its limits from
// the numbers here, so a changed range needs its data rows changed too.
CameraInfo richRecord()
{
    CameraInfo info;
    info.focus.value = range(0, 1000, 300);
    info.focus.autoSupported = true;
    // With version 2 the scheme is expected to hold the "FocusRegionV2" keys and to leave out
    // "FocusRegionEnable".
    info.focus.regionVersion = 2;
    info.focus.regionV2.enable = true;
    info.focus.regionV2.x = 10;
    info.focus.regionV2.color = QColor(1, 2, 3);
    info.exposure.supported = true;
    info.exposure.gain = range(0, 100, 40);
    info.exposure.time = range(1, 1000, 200);
    info.exposure.region.enable = true;
    info.whiteBalance.supported = true;
    info.whiteBalance.red = range(0, 1023, 300);
    info.blackBalance.supported = true;
    info.blackBalance.red = range(0, 255, 10);
    info.hue = range(-180, 180, 5);
    info.led.supported = true;
    info.led.lastLevel = 70;
    // The first number of a part counts from 0, the keys from 1: {3, 40, 0} becomes "LEDPart4" 40
    // and "LED4Checked" 0. Parts 1 and 2 are left out, so "LEDPart2" and "LED3Checked" must be
    // missing. Part 4 would give a fifth pair, which kSchemeKeys does not list, so it must add no
    // key.
    info.led.parts = {{0, 10, 1}, {3, 40, 0}, {4, 50, 1}};
    info.histogramSupported = true;
    info.histogramBoundaries = {{1, 5, 250}};
    info.gammaModeSupported = true;
    info.gammaMode = GammaModeCurve;
    // The half in 128.5 shows that points are stored as doubles; a scheme that rounded them to
    // whole numbers would fail the comparison.
    info.gammaCurve = {QPointF(0, 0), QPointF(128.5, 100), QPointF(255, 255)};
    return info;
}

// Looks a text up in the language loaded now, so that expected names match what the panel shows.
// Inside the test class a plain tr would find QObject::tr instead of this function.
QString tr_(const char *id) { return TranslationManager::instance()->translate(QLatin1String(id)); }

// The text is captured by value because the handler runs later, when the dialog is up and this
// function has long returned. A failing QVERIFY in it leaves the handler, not the test function
// that queued it.
ModalAnswers::Handler typeName(const QString &text)
{
    return [text](QWidget *w) {
        auto *input = qobject_cast<QInputDialog *>(w);
        QVERIFY(input);
        // The text goes in before accept(), which ends the dialog and lets the waiting caller read
        // it. A null QString gives the empty name.
        input->setTextValue(text);
        input->accept();
    };
}

QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Replaces what the file held, as WriteOnly truncates it. The file is closed on return, so the
// bytes are on disk before the caller has the panel read them. An open that fails or a write cut
// short gives false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// One panel and one simulated camera serve the whole run, and QtTest runs the slots in the order
// declared here. init() empties the store between tests but leaves the camera's values as the
// previous test left them, so a test must set or read the values it relies on.
class ParameterSchemesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void schemeHoldsWhatTheRecordOffers();
    void clampKeepsValuesInTheCameraRanges_data();
    void clampKeepsValuesInTheCameraRanges();
    void saveExportImportApplyRoundTrip();
    void importedValuesAreClampedBeforeSending();
    void importRenamesOnCollision();
    void importOfAnotherCameraStoresNothing();
    void failedExportLeavesNoFile();
    void renameRemoveAndAdd();
    void factoryItemResetsTheCamera();
    void applyEdgeCases();
    void configurationRowIsWired();

private:
    // Asks the camera object itself, not the controls. The camera lives in this thread, so a
    // change made through the panel can be read back in the next statement without waiting.
    CameraInfo record() const { return m_panel->camera()->getCameraInfo(); }
    QComboBox *schemes() const { return m_panel->form()->get<QComboBox>("presetConfig_comboBox"); }
    void activate(const QString &name);

    // Declared before the panel, so that the folder with the camera's and the schemes' files is
    // destroyed after it.
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<CamSettings> m_panel;
};

void ParameterSchemesTest::initTestCase()
{
    // Must come before the spy below: it keeps the signal's CameraInfo in a QVariant, which needs
    // a type known to the meta-object system.
    registerCameraMetaTypes();
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    // Options 2 to 42, both included, get one known value before the panel is made, so the run
    // does not depend on what the settings held for them.
    for (int key = 2; key <= 42; ++key)
        SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty(key), false);
    // The "1471" given here is the name the tests meet again as the camera's key in exported files
    // and in the mismatch message. Files written by hand below must use it to be taken as this
    // camera's.
    m_path = startSimulatedCamera(m_dir.path(), "Y471 Microscope Camera", "1471", "2-1");
    QVERIFY(!m_path.isEmpty());
    m_panel = std::make_unique<CamSettings>();
    CameraOpenParams params;
    params.usb.uniqueName = m_path;
    // The camera stays in this thread: its slots run as the panel emits.
    QVERIFY(m_panel->openCamera(params));
    // As the main window does: the camera's whole record, then applied.
    QSignalSpy allInfo(m_panel.get(), &CamSettings::sendCameraAllInfo);
    // The spy exists before the request goes out, since with the camera in this thread the answer
    // can come while the signal is still being emitted.
    Q_EMIT m_panel->getCameraAllInfo();
    QTRY_VERIFY_WITH_TIMEOUT(allInfo.count() >= 1, kEventWaitMs);
    m_panel->applyCameraInfo(allInfo.last().at(0).value<CameraInfo>());
}

void ParameterSchemesTest::cleanupTestCase()
{
    // The camera is closed while its panel still exists, and the panel goes while the application
    // object is still there.
    m_panel->closeAllCameras();
    m_panel.reset();
}

// Runs before each test and before each data row. The list is refreshed after the store is emptied
// because the combo box keeps its own items; without that, names of the previous test, even one
// added to the box alone, would still be found.
void ParameterSchemesTest::init()
{
    SettingIni *store = SettingIni::instance();
    QStringList names;
    store->getConfigurationSchemeNames(m_panel->schemeCameraKey(), names);
    store->removeConfigurationScheme(m_panel->schemeCameraKey(), names);
    m_panel->refreshSchemeList();
}

// Selects a scheme and applies it as a user's choice would. Setting the index from code does not
// emit activated(), so the slot is called directly. A name that is not listed gives index -1 and
// fails here, but that return ends this helper and not the calling test.
void ParameterSchemesTest::activate(const QString &name)
{
    schemes()->setCurrentIndex(schemes()->findText(name));
    QVERIFY(schemes()->currentIndex() >= 0);
    m_panel->on_presetConfig_comboBox_activated(name);
}

// Needs neither panel nor camera: the scheme is computed from the record alone. The key lists are
// checked from both sides, then a few values, then a record with two features switched off.
void ParameterSchemesTest::schemeHoldsWhatTheRecordOffers()
{
    const QJsonObject s = schemeFromCameraInfo(richRecord());
    // No key may fall outside the known list; this is also what catches a key made for the fifth
    // LED part.
    for (const QString &key : s.keys())
        QVERIFY2(kSchemeKeys.contains(key), qPrintable(key));
    for (const char *key : {"FocusMode", "FocusRegionVersion", "FocusRegionV2X", "FocusRegionV2ColorB", "FocusValue",
                            "ExposureMode", "ExposureGain", "ExposureTime", "ExposureRegionEnable", "WhiteBalanceRed",
                            "BlackBalanceRed", "Hue", "LEDPart1", "LED1Checked", "LEDPart4", "LED4Checked",
                            "LastLedLevel", "Histogram", "Gamma"})
        QVERIFY2(s.contains(QLatin1String(key)), key);
    // Each of these is missing because its feature, range or LED part was not filled in, or
    // because the record has the second version of the focus region.
    for (const char *key : {"FocusRegionEnable", "FocusSpeed", "ExposureCompensation", "LongExposureTime", "GainUnit",
                            "WhiteBalanceRegionEnable", "BlackBalanceRegionEnable", "LEDPart2", "LED3Checked",
                            "OZoom", "Saturation", "Defog", "FlipHor", "RotateAngle", "SceneMode"})
        QVERIFY2(!s.contains(QLatin1String(key)), key);
    QCOMPARE(s.value("FocusRegionV2X").toInt(), 10);
    QCOMPARE(s.value("FocusRegionV2ColorB").toInt(), 3);
    QCOMPARE(s.value("LEDPart4").toInt(), 40);
    QCOMPARE(s.value("LED4Checked").toInt(), 0);
    QCOMPARE(s.value("LastLedLevel").toInt(), 70);
    QCOMPARE(s.value("Gamma").toObject().value("Mode").toInt(), 1);
    QCOMPARE(s.value("Gamma").toObject().value("Points").toArray().at(1).toObject().value("X").toDouble(), 128.5);
    QCOMPARE(s.value("Histogram").toObject().value("Boundaries").toArray().at(0).toObject().value("Upper").toInt(),
             250);

    // Without black balance and LEDs: none of their keys at all.
    CameraInfo bare = richRecord();
    // The red range and the last LED level are still filled in; the feature's own flag alone must
    // be enough to drop its keys.
    bare.blackBalance.supported = false;
    bare.led.supported = false;
    const QJsonObject b = schemeFromCameraInfo(bare);
    // "LastLedLevel" needs its own test because it does not begin with "LED".
    for (const QString &key : b.keys())
        QVERIFY2(!key.startsWith("BlackBalance") && !key.startsWith("LED") && key != "LastLedLevel", qPrintable(key));
}

// The limits are those of richRecord(): gain 0 to 100 turns 5000 into 100, hue from -180 turns
// -999 into -180, and exposure time starts at 1, so a stored 0 becomes 1 and not 0. Saturation has
// no range in that record, hence 9999 stays.
void ParameterSchemesTest::clampKeepsValuesInTheCameraRanges_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("sent");

    QTest::newRow("gain above") << "ExposureGain" << 5000 << 100;
    QTest::newRow("gain inside") << "ExposureGain" << 55 << 55;
    QTest::newRow("hue below") << "Hue" << -999 << -180;
    QTest::newRow("focus above") << "FocusValue" << 1001 << 1000;
    QTest::newRow("time below") << "ExposureTime" << 0 << 1;
    QTest::newRow("feature absent: untouched") << "Saturation" << 9999 << 9999;
}

void ParameterSchemesTest::clampKeepsValuesInTheCameraRanges()
{
    QFETCH(QString, key);
    QFETCH(int, stored);
    QFETCH(int, sent);
    // "Defog" goes along in each row as a value without a range: clamping must hand it on
    // unchanged, as a boolean.
    const QJsonObject clamped = clampSchemeToCamera(QJsonObject{{key, stored}, {"Defog", true}}, richRecord());
    QCOMPARE(clamped.value(key).toInt(), sent);
    QCOMPARE(clamped.value("Defog").toBool(), true);
}

// Puts the camera into one state, saves it, sends the scheme through a file, puts the camera into
// another state and applies the scheme. The comparisons use the camera's record, so they show what
// arrived there and not just what the controls display.
void ParameterSchemesTest::saveExportImportApplyRoundTrip()
{
    // The camera in a state of its own, different from its defaults.
    const QJsonObject before = schemeFromCameraInfo(record());
    // The watched keys that this camera really offers. The lower bound on their number keeps a
    // record that is nearly empty from passing the test with hardly anything compared.
    QStringList held;
    for (const QString &key : kCameraValueKeys)
        if (before.contains(key))
            held << key;
    QVERIFY2(held.size() >= 8, qPrintable(held.join(QLatin1Char(','))));
    // Two states of every adjustable control the camera reports back.
    const auto moveAll = [this](bool up) {
        for (const char *name : {"hue_horizontalSlider", "saturation_horizontalSlider", "contrast_horizontalSlider",
                                 "sharpness_horizontalSlider", "gamma_horizontalSlider", "dRC_horizontalSlider",
                                 "gain_horizontalSlider", "brightness_horizontalSlider", "wBRed_horizontalSlider",
                                 "wBGreen_horizontalSlider", "wBBlue_horizontalSlider", "bBRed_horizontalSlider",
                                 "bBGreen_horizontalSlider", "bBBlue_horizontalSlider"}) {
            auto *slider = m_panel->form()->get<QSlider>(name);
            // One state is a third of the way up, the other the maximum. For a range of -180 to
            // 180 that is -180 + 360 / 3 = -60 against 180, so the two differ wherever the range
            // has any width.
            slider->setValue(up ? slider->minimum() + (slider->maximum() - slider->minimum()) / 3 : slider->maximum());
        }
        for (const char *name : {"horizontalFlip_rBtn", "activeCAC_rBtn", "activeNegative_rBtn"})
            m_panel->form()->get<QAbstractButton>(name)->setChecked(up);
        // Set the opposite way to the group above, so that both states contain switches that are
        // on and switches that are off.
        for (const char *name : {"verticalFlip_rBtn", "activeLDCI_rBtn"})
            m_panel->form()->get<QAbstractButton>(name)->setChecked(!up);
        // Of these pairs the wanted button is switched on and its partner left alone. The saved
        // state is thus the manual one and the other the automatic one, so applying the scheme has
        // to bring back the modes as well as the values.
        m_panel->form()->get<QAbstractButton>(up ? "pLF50Hz_rBtn" : "pLF60Hz_rBtn")->setChecked(true);
        m_panel->form()->get<QAbstractButton>(up ? "expManual_rBtn" : "expAuto_rBtn")->setChecked(true);
        m_panel->form()->get<QAbstractButton>(up ? "wBManual_rBtn" : "wBAuto_rBtn")->setChecked(true);
    };
    moveAll(true);
    const QJsonObject saved = schemeFromCameraInfo(record());

    m_panel->saveCurrentScheme(QStringLiteral("Lab"));
    const QJsonObject stored = SettingIni::instance()->getConfigurationScheme(m_panel->schemeCameraKey(), "Lab");
    // Compares whole objects: the panel may neither drop a key of the record nor add one of its
    // own when it saves.
    QCOMPARE(stored, saved);
    for (const QString &key : stored.keys())
        QVERIFY2(kSchemeKeys.contains(key), qPrintable(key));

    // To JSON and back into an empty store.
    const QString file = m_dir.filePath(QStringLiteral("schemes.json"));
    {
        ModalAnswers answers;
        // Queued before the call, because the message box is modal and holds up the export until
        // it is answered. The block ends the helper's life before the next step.
        answers.add(QStringLiteral("Success"), ModalAnswers::press(QStringLiteral("OK")));
        QVERIFY(m_panel->exportConfigurations({"Lab"}, file));
        QCOMPARE(answers.unexpected(), 0);
    }
    QFile exported(file);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(exported.readAll()).object();
    // The file nests camera group, camera key, scheme name and values: "AllCamera", "1471", "Lab",
    // then the keys. Exporting one scheme must not bring in other groups or cameras.
    QCOMPARE(root.keys(), QStringList{"AllCamera"});
    QCOMPARE(root.value("AllCamera").toObject().keys(), QStringList{"1471"});
    QCOMPARE(root.value("AllCamera").toObject().value("1471").toObject().value("Lab").toObject(), saved);
    // Taken out first, so that the "Lab" found after the import can only come from the file and no
    // question about an existing name comes up.
    SettingIni::instance()->removeConfigurationScheme(m_panel->schemeCameraKey(), {"Lab"});
    m_panel->handleImportConfigurations(file);
    QVERIFY(itemTexts(schemes()).contains("Lab"));

    // Elsewhere, then the scheme again.
    moveAll(false);
    // Read before the scheme is applied; it is the evidence that applying it changed something.
    const QJsonObject moved = schemeFromCameraInfo(record());
    activate(QStringLiteral("Lab"));
    const QJsonObject after = schemeFromCameraInfo(record());
    // Every value the scheme holds is back (regions, colours, LEDs, curves
    // and switches included), not only those the camera reports.
    QVERIFY(saved.size() >= 50);
    // Goes through the saved keys, so a key the record has gained since is no failure. One that
    // has disappeared is, because a missing value is undefined and differs from any stored one.
    for (const QString &key : saved.keys())
        QVERIFY2(after.value(key) == saved.value(key),
                 qPrintable(QStringLiteral("%1: %2 instead of %3")
                                .arg(key, QJsonDocument(QJsonObject{{key, after.value(key)}}).toJson(QJsonDocument::Compact),
                                     QJsonDocument(QJsonObject{{key, saved.value(key)}}).toJson(QJsonDocument::Compact))));
    // All saved values have just been found restored, so a key that differed in the other state
    // was moved back by the scheme. Without this count the test would also pass if moveAll(false)
    // had done nothing.
    QStringList brought;
    for (const QString &key : qAsConst(held))
        if (moved.value(key) != saved.value(key))
            brought << key;
    // Most of them really were elsewhere before the scheme came back.
    QVERIFY2(brought.size() >= 15, qPrintable(brought.join(QLatin1Char(','))));
    QString current;
    SettingIni::instance()->getCurrentConfigurationName(current);
    QCOMPARE(current, QStringLiteral("Lab"));
    QVERIFY(schemes()->isEnabled());
    QVERIFY(m_panel->sendValue());
}

void ParameterSchemesTest::importedValuesAreClampedBeforeSending()
{
    const CameraInfo info = record();
    QVERIFY(info.exposure.gain.supported && info.hue.supported);
    // The values are set from the camera's own limits, so the test holds for any range: with a
    // maximum of 100 the file would carry 5100, and 100 is the most that may be sent.
    const QJsonObject scheme{{"ExposureMode", 2}, {"ExposureGain", info.exposure.gain.max + 5000},
                             {"Hue", info.hue.min - 5000}};
    const QString file = m_dir.filePath(QStringLiteral("foreign.json"));
    QVERIFY(writeFile(file, QJsonDocument(QJsonObject{{"AllCamera", QJsonObject{{"1471", QJsonObject{{"Far", scheme}}}}}})
                                .toJson()));
    m_panel->handleImportConfigurations(file);
    // Made after the import and before the scheme is applied, so the calls recorded are those of
    // applying it.
    QSignalSpy gains(m_panel.get(), &CamSettings::setCameraExpGainValue);
    QSignalSpy hues(m_panel.get(), &CamSettings::setCameraHueValue);
    activate(QStringLiteral("Far"));
    // Without at least one call the loop after it would check nothing.
    QVERIFY(gains.count() >= 1);
    for (const QList<QVariant> &call : qAsConst(gains))
        QVERIFY2(call.at(0).toInt() <= info.exposure.gain.max, qPrintable(call.at(0).toString()));
    // The value must be brought to the limit, not dropped: the camera ends exactly at its maximum.
    QCOMPARE(record().exposure.gain.value, info.exposure.gain.max);
    for (const QList<QVariant> &call : qAsConst(hues))
        QVERIFY(call.at(0).toInt() >= info.hue.min);
}

// The hue tells where a scheme came from: 1 is the one stored beforehand, 2 and 3 are the file's
// "A" and "B". The same file is imported three times, each time onto what the import before it
// left.
void ParameterSchemesTest::importRenamesOnCollision()
{
    const QString key = m_panel->schemeCameraKey();
    SettingIni *store = SettingIni::instance();
    store->saveConfigurationScheme(key, "A", QJsonObject{{"Hue", 1}});
    const QString file = m_dir.filePath(QStringLiteral("ab.json"));
    QVERIFY(writeFile(file, QJsonDocument(QJsonObject{{"AllCamera", QJsonObject{{key, QJsonObject{
                                                            {"A", QJsonObject{{"Hue", 2}}},
                                                            {"B", QJsonObject{{"Hue", 3}}}}}}}})
                                .toJson()));
    const auto import = [&](const QString &answer) {
        // Which questions will come depends on the store at this moment: "B" is new to the first
        // import and exists for the later ones. No pending answer afterwards means that each
        // expected question was asked, no unexpected box that there were no others.
        QStringList existing;
        store->getConfigurationSchemeNames(key, existing);
        ModalAnswers answers;
        answers.add(QStringLiteral("Configuration 'A' already exists"), ModalAnswers::press(answer));
        if (existing.contains("B"))
            answers.add(QStringLiteral("Configuration 'B' already exists"), ModalAnswers::press(QStringLiteral("&Yes")));
        m_panel->handleImportConfigurations(file);
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
    };
    import(QStringLiteral("&No"));
    // Answering No keeps the stored "A" at 1 and puts the file's scheme beside it as "A_1".
    QCOMPARE(store->getConfigurationScheme(key, "A").value("Hue").toInt(), 1);
    QCOMPARE(store->getConfigurationScheme(key, "A_1").value("Hue").toInt(), 2);
    QCOMPARE(store->getConfigurationScheme(key, "B").value("Hue").toInt(), 3);
    import(QStringLiteral("&No"));
    // "A_1" is taken by now, so the next free number is used.
    QCOMPARE(store->getConfigurationScheme(key, "A_2").value("Hue").toInt(), 2);
    import(QStringLiteral("&Yes"));
    // Yes replaces the stored scheme, 1 becoming 2, and makes no further numbered copy, as the
    // list in the next check shows.
    QCOMPARE(store->getConfigurationScheme(key, "A").value("Hue").toInt(), 2);
    QCOMPARE(itemTexts(schemes()), (QStringList{tr_("id_factory_settings"), "A", "A_1", "A_2", "B"}));
}

void ParameterSchemesTest::importOfAnotherCameraStoresNothing()
{
    const QString file = m_dir.filePath(QStringLiteral("other.json"));
    QVERIFY(writeFile(file, QJsonDocument(QJsonObject{{"AllCamera", QJsonObject{{"9999", QJsonObject{
                                                            {"X", QJsonObject{{"Hue", 2}}}}}}}})
                                .toJson()));
    const QString broken = m_dir.filePath(QStringLiteral("broken.json"));
    QVERIFY(writeFile(broken, "not json at all"));
    // A readable file for a different camera and a file that is not JSON end in the same message,
    // which names the camera that is connected.
    for (const QString &path : {file, broken}) {
        ModalAnswers answers;
        answers.add(QStringLiteral("Camera Name Mismatch"), [](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box && box->text().contains(QLatin1String("'1471'")));
            box->accept();
        });
        m_panel->handleImportConfigurations(path);
        QCOMPARE(answers.pending(), 0);
    }
    {
        ModalAnswers answers;
        answers.add(QStringLiteral("Could not open the file."), ModalAnswers::press(QStringLiteral("OK")));
        // A file that cannot be opened is reported with a different message from one that holds
        // nothing for this camera.
        m_panel->handleImportConfigurations(m_dir.filePath(QStringLiteral("missing.json")));
        QCOMPARE(answers.pending(), 0);
    }
    // Checked once for all three files: init() emptied the store, so any name here would come from
    // one of them.
    QStringList names;
    SettingIni::instance()->getConfigurationSchemeNames(m_panel->schemeCameraKey(), names);
    QVERIFY(names.isEmpty());
}

void ParameterSchemesTest::failedExportLeavesNoFile()
{
    // Stored first so that there is a scheme to export, one whose JSON is longer than the limit
    // set below.
    m_panel->saveCurrentScheme(QStringLiteral("Big"));
    QDir dir(m_dir.filePath(QStringLiteral("export")));
    QVERIFY(dir.mkpath(QStringLiteral(".")));
    const QString target = dir.filePath(QStringLiteral("out.json"));
    // An older export already stands at the target. It must survive the failed one, so the export
    // may not truncate the target before the new content is complete.
    QVERIFY(writeFile(target, "previous"));

    // The file system refuses everything after 32 bytes: a short write.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process when a write passes the limit. Ignored, the write
    // fails with an error that the export can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit and leaves the hard one, so the old value can be set again without
    // special rights.
    small.rlim_cur = 32;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool result = true;
    {
        ModalAnswers answers;
        answers.add(QStringLiteral("Could not open file for writing."), ModalAnswers::press(QStringLiteral("OK")));
        result = m_panel->exportConfigurations({"Big"}, target);
        // The limit covers the whole process, so it and the signal handler are put back before any
        // check: a failing check returns at once and would leave later writes limited to 32 bytes.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
    }
    QVERIFY(!result);
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("previous"));
    // Besides the old file nothing may remain in the folder, such as a partly written temporary
    // one.
    QCOMPARE(dir.entryList(QDir::Files), QStringList{"out.json"});

    // A folder that does not exist: reported, nothing made.
    {
        ModalAnswers answers;
        answers.add(QStringLiteral("Could not open file for writing."), ModalAnswers::press(QStringLiteral("OK")));
        QVERIFY(!m_panel->exportConfigurations({"Big"}, m_dir.filePath(QStringLiteral("nowhere/out.json"))));
        QCOMPARE(answers.pending(), 0);
    }
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("nowhere/out.json"))));
}

void ParameterSchemesTest::renameRemoveAndAdd()
{
    const QString key = m_panel->schemeCameraKey();
    SettingIni *store = SettingIni::instance();
    store->saveConfigurationScheme(key, "One", QJsonObject{{"Hue", 1}});
    store->saveConfigurationScheme(key, "Two", QJsonObject{{"Hue", 2}});
    m_panel->refreshSchemeList();
    schemes()->setCurrentIndex(schemes()->findText("One"));

    // The manager's requests reach the store through the panel.
    ConfigurationSchemeDialog *dialog = m_panel->schemeDialog();
    // Asking again gives the same dialog, so signals emitted on this pointer come from the one the
    // panel listens to.
    QCOMPARE(m_panel->schemeDialog(), dialog);
    // Emitting the dialog's signal takes the place of the user's action in it; the dialog itself
    // need not be open.
    Q_EMIT dialog->signalRenameConfigurationScheme("One", "Uno");
    QCOMPARE(store->getConfigurationScheme(key, "Uno").value("Hue").toInt(), 1);
    QVERIFY(store->getConfigurationScheme(key, "One").isEmpty());
    QCOMPARE(itemTexts(schemes()), (QStringList{tr_("id_factory_settings"), "Two", "Uno"}));
    QCOMPARE(dialog->schemeNames(), (QStringList{"Two", "Uno"}));
    // The selected scheme renamed away: the factory item is selected.
    QCOMPARE(schemes()->currentIndex(), 0);

    // Onto an existing name: replaced.
    schemes()->setCurrentIndex(schemes()->findText("Uno"));
    Q_EMIT dialog->signalRenameConfigurationScheme("Two", "Uno");
    // The scheme renamed onto "Uno" wins: its hue of 2 replaces the 1 stored there. The list has
    // one "Uno" left, and it stays selected.
    QCOMPARE(store->getConfigurationScheme(key, "Uno").value("Hue").toInt(), 2);
    QCOMPARE(itemTexts(schemes()), (QStringList{tr_("id_factory_settings"), "Uno"}));
    QCOMPARE(schemes()->currentText(), QStringLiteral("Uno"));

    Q_EMIT dialog->signalRemoveConfigurationScheme({"Uno"});
    QVERIFY(store->getConfigurationScheme(key, "Uno").isEmpty());
    QCOMPARE(itemTexts(schemes()), QStringList{tr_("id_factory_settings")});
    // Removing the selected scheme leaves the factory item, which cannot be saved over.
    QVERIFY(!m_panel->form()->widget("basicSettingsSave_btn")->isEnabled());

    // Add: a new name is announced, appended and stored; the selection stays.
    schemes()->setCurrentIndex(0);
    {
        ModalAnswers answers;
        // The answers stand in the order of the dialogs: first the name, then the message about
        // the result.
        answers.add(QStringLiteral("Please enter the configuration name"), typeName("Fresh"));
        answers.add(tr_("id_add_success"), ModalAnswers::press(QStringLiteral("OK")));
        m_panel->on_basicSettingsAdd_btn_clicked();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
    }
    QCOMPARE(itemTexts(schemes()), (QStringList{tr_("id_factory_settings"), "Fresh"}));
    QCOMPARE(schemes()->currentIndex(), 0);
    QCOMPARE(store->getConfigurationScheme(key, "Fresh"), schemeFromCameraInfo(record()));
    // The factory item's name asks first, and Yes stores it.
    {
        ModalAnswers answers;
        answers.add(QStringLiteral("Please enter the configuration name"), typeName(tr_("id_factory_settings")));
        // The name counts as taken although init() emptied the store, because the factory item is
        // in the list without a stored scheme.
        answers.add(tr_("id_scheme_overwrite_prompt"), ModalAnswers::press(QStringLiteral("&Yes")));
        m_panel->on_basicSettingsAdd_btn_clicked();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
    }
    QVERIFY(!store->getConfigurationScheme(key, tr_("id_factory_settings")).isEmpty());
    // An empty name is refused.
    {
        ModalAnswers answers;
        answers.add(QStringLiteral("Please enter the configuration name"), typeName(QString()));
        answers.add(tr_("id_enter_scheme_name"), ModalAnswers::press(QStringLiteral("OK")));
        m_panel->on_basicSettingsAdd_btn_clicked();
        QCOMPARE(answers.pending(), 0);
    }
}

void ParameterSchemesTest::factoryItemResetsTheCamera()
{
    QSignalSpy advanced(m_panel.get(), &CamSettings::resetCameraAdvancedSettings);
    QSignalSpy basic(m_panel.get(), &CamSettings::resetCameraBasicSettings);
    QSignalSpy rotation(m_panel.get(), &CamSettings::signalVideoRotate);
    activate(tr_("id_factory_settings"));
    // Choosing the factory item asks for both resets, and for each of them once.
    QCOMPARE(advanced.count(), 1);
    QCOMPARE(basic.count(), 1);
    QString current;
    SettingIni::instance()->getCurrentConfigurationName(current);
    QCOMPARE(current, tr_("id_factory_settings"));
    QVERIFY(!m_panel->form()->widget("basicSettingsSave_btn")->isEnabled());
    QVERIFY(!m_panel->form()->widget("advancedSettingsSave_btn")->isEnabled());
}

void ParameterSchemesTest::applyEdgeCases()
{
    const QString key = m_panel->schemeCameraKey();
    SettingIni *store = SettingIni::instance();
    auto *led = m_panel->form()->get<QSlider>("led_horizontalSlider");
    // The maximum comes first because a slider limits setValue() to its range. The level of 50
    // makes the 0 expected after applying a real change.
    led->setMaximum(100);
    led->setValue(50);
    // Holds three keys, so applying it also shows what happens to controls the scheme says nothing
    // about.
    store->saveConfigurationScheme(key, "Once", QJsonObject{{"FocusMode", 3}, {"RotateAngle", 45}, {"Monochrome", true}});
    m_panel->refreshSchemeList();
    activate(QStringLiteral("Once"));
    // No "LastLedLevel": the level goes to 0.
    QCOMPARE(led->value(), 0);
    // A stored mode of 3 must end with the third button alone on; the other two are checked as
    // well, in case an earlier choice stays on beside it.
    QVERIFY(!m_panel->focusAutoButton()->isChecked());
    QVERIFY(!m_panel->focusManualButton()->isChecked());
    QVERIFY(m_panel->focusOnceButton()->isChecked());
    QVERIFY(m_panel->form()->get<QAbstractButton>("rotate1_rbtn")->isChecked());
    QVERIFY(m_panel->form()->widget("basicSettingsSave_btn")->isEnabled());

    // A name with nothing stored: the list is enabled again, the name kept.
    schemes()->addItem(QStringLiteral("Ghost"));
    // The name is in the combo box alone, with nothing in the store, so applying it finds an empty
    // scheme.
    activate(QStringLiteral("Ghost"));
    QVERIFY(schemes()->isEnabled());
    QString current;
    store->getCurrentConfigurationName(current);
    QCOMPARE(current, QStringLiteral("Ghost"));
}

// Goes through the controls themselves, where the other tests call the panel's slots, so a lost
// connection shows here.
void ParameterSchemesTest::configurationRowIsWired()
{
    const QString key = m_panel->schemeCameraKey();
    SettingIni *store = SettingIni::instance();
    store->saveConfigurationScheme(key, "Kept", QJsonObject{{"Hue", record().hue.min}});
    m_panel->refreshSchemeList();

    // Choosing an item in the list applies it.
    schemes()->setCurrentIndex(schemes()->findText("Kept"));
    // The signal is raised by hand because setting the index does not emit it; the hue can reach
    // the camera only if the panel is connected to it.
    QVERIFY(QMetaObject::invokeMethod(schemes(), "activated", Q_ARG(QString, QStringLiteral("Kept"))));
    QCOMPARE(record().hue.value, record().hue.min);

    // Save overwrites the selected scheme with the camera's state.
    m_panel->form()->get<QSlider>("hue_horizontalSlider")->setValue(record().hue.max);
    {
        ModalAnswers answers;
        answers.add(tr_("id_save_success"), ModalAnswers::press(QStringLiteral("OK")));
        m_panel->form()->get<QAbstractButton>("basicSettingsSave_btn")->click();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
    }
    // The scheme was stored with the lowest hue and the slider then moved to the highest, so the
    // new value proves that the save replaced the old one.
    QCOMPARE(store->getConfigurationScheme(key, "Kept").value("Hue").toInt(), record().hue.max);

    // The manager lists the camera's schemes.
    QStringList listed;
    {
        ModalAnswers answers;
        // The click on the settings button does not return until the dialog closes, so its list is
        // read in the handler, before reject(), and compared after the block.
        answers.add(QStringLiteral("Configuration Scheme Settings"), [&listed](QWidget *w) {
            auto *dialog = qobject_cast<ConfigurationSchemeDialog *>(w);
            QVERIFY(dialog);
            listed = dialog->schemeNames();
            dialog->reject();
        });
        m_panel->form()->get<QAbstractButton>("presetSettings_btn")->click();
        QCOMPARE(answers.pending(), 0);
    }
    // The factory item belongs to the panel's list and is not among the schemes that can be
    // managed.
    QCOMPARE(listed, QStringList{"Kept"});
}

QTEST_MAIN(ParameterSchemesTest)
#include "test_gui_parameter_schemes.moc"
