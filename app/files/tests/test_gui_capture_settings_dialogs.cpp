// The photo, recording and time-lapse settings dialogs on their own: what
// a fresh installation shows, the naming boxes storing the mode they show,
// the sample names, the boxes that enable others, the prefix rule, and
// every control storing its setting the moment it changes.
#include "files/BurstModeSettings.h"
#include "files/PhotoSettings.h"
#include "files/RecordSettings.h"

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimeEdit>
#include <QToolTip>
#include <QtTest>

#include <functional>

namespace {

// Looks a control up by its object name anywhere below the dialog. The type counts as much as the
// name: asking for a QLineEdit where a QComboBox bears that name also gives null. A miss ends the
// whole run through qFatal with the name printed, so callers use the result without checking it.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Reads the value back from the store and not from the dialog, so a comparison with it shows what
// was saved, whatever the control displays.
QVariant draw(DrawProperty p)
{
    return SettingIni::instance()->getDrawProperties().value(int(p));
}

// This group is read one property at a time through an out parameter. v starts invalid, so a
// getter that writes nothing leaves a value that isValid() tells apart from a stored 0 or false.
QVariant snap(SnapProperty p)
{
    QVariant v;
    SettingIni::instance()->getSnapProperty(p, v);
    return v;
}

QVariant record(RecordProperty p)
{
    QVariant v;
    SettingIni::instance()->getRecordProperty(p, v);
    return v;
}

// Goes through the whole property map, where a key that is absent comes back as an invalid
// QVariant. timeLapseFields() needs that difference: invalid means never stored, 0 means stored as
// zero.
QVariant burst(BurstModeProperty p)
{
    return SettingIni::instance()->getBurstModeProperties().value(int(p));
}

// The anchoring makes the pattern cover the whole text. Without it "x0001.jpg" would pass for
// "0001\.jpg", and a leftover prefix or sub-folder in a sample name would go unnoticed.
bool matches(const QString &text, const char *pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(text).hasMatch();
}

// Checks only the shape of a name in the format yyyy-MM-dd-hh-mm-ss, since the clock moves on
// between building the dialog and reading the sample.
const char *const kTimeStampJpg = R"(\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.jpg)";

} // namespace

// Qt Test runs the slots in the order declared here and calls init() before each test and each
// data row. All of them share the one SettingIni store, and init() resets only part of it, so the
// order matters: the fresh installation tests read values such as the dpi and the hardware
// encoding, which photoControlsStoreAtOnce() and recordEmptyFolderAndTiming() change later and
// leave changed. A test that alters a setting missing from init() has to put it back or run after
// the tests that expect the default.
class CaptureSettingsDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void timeLapseFields();
    void photoFreshInstallation();
    void photoNamingBoxes_data();
    void photoNamingBoxes();
    void photoStoredBothBitsShowsOneMode();
    void photoDigitsAndStartingNumber();
    void photoFormatAndQuality_data();
    void photoFormatAndQuality();
    void photoControlsStoreAtOnce();
    void photoPrefixRule();
    void photoReturnAndAdvancedOptions();
    void recordFreshInstallation();
    void recordNamingAndFormat();
    void recordManualNaming();
    void recordEmptyFolderAndTiming();

private:
    QString m_pictures;
};

void CaptureSettingsDialogsTest::initTestCase()
{
    // A fresh installation: no settings file yet.
    QFile::remove(SettingIni::dataFolder() + QStringLiteral("/config.ini"));
    // The tests compare titles and list entries with English texts such as "Snap Settings", "High"
    // and "5 digits". When this check fails, Qt Test runs none of the test functions.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

// The settings the tests change, back at a fresh installation's values.
void CaptureSettingsDialogsTest::init()
{
    SettingIni *s = SettingIni::instance();
    // The naming mode is a number: 0 is scan code, 1 time, 4 auto index and 8 smart scan.
    // SaveTypeVideo below uses 1 and 4 in the same way.
    s->setDrawProperty(DrawProperty::SaveType, 1);
    s->setDrawProperty(DrawProperty::PrefixData, QString());
    s->setDrawProperty(DrawProperty::PhotoFormat, 0);
    s->setDrawProperty(DrawProperty::AutoSaveImage, false);
    s->setDrawProperty(DrawProperty::SaveGraphics, 0);
    s->setSnapProperty(SnapProperty::AutoNumberingDigits, 4);
    s->setSnapProperty(SnapProperty::SnapStartingNumber, 0);
    s->setSnapProperty(SnapProperty::EnableSnapStartingNumber, false);
    s->setSnapProperty(SnapProperty::SubFolder, QString());
    // The dialog shows 100 as "High"; the entry "Low" stands for 70.
    s->setSnapProperty(SnapProperty::SaveImageQuality, 100);
    s->setRecordProperty(RecordProperty::SaveTypeVideo, 1);
    s->setRecordProperty(RecordProperty::PrefixDataVideo, QString());
    s->setRecordProperty(RecordProperty::FileFormat, 0);
    // True is what the record dialog shows as automatic naming, false as manual naming.
    s->setRecordProperty(RecordProperty::QuickSaveVideo, true);
}

// Typing 25 stores 2, then 25; an emptied field stores 0; letters, signs
// and zeros alone are kept out; the timing box enables the delay.
void CaptureSettingsDialogsTest::timeLapseFields()
{
    BurstModeSettings dialog;
    auto *number = child<QLineEdit>(&dialog, "burstModeNumber_lineEdit");
    auto *interval = child<QLineEdit>(&dialog, "burstModeInterval_s_lineEdit");
    auto *timing = child<QCheckBox>(&dialog, "enableTiming_checkBox");
    auto *delay = child<QTimeEdit>(&dialog, "remainingTime_timeEdit");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Time Lapse Settings"));
    QCOMPARE(number->text(), QStringLiteral("0"));
    QCOMPARE(interval->text(), QStringLiteral("0"));
    QVERIFY(!timing->isChecked() && !delay->isEnabled());
    QCOMPARE(delay->time(), QTime(0, 0));
    QVERIFY(!burst(BurstModeProperty::Number).isValid()); // loading stored nothing

    // A series needs one photo and one second at least: a digit typed after
    // the 0 shown replaces it, zeros alone are kept out.
    interval->end(false);
    // The cursor stands behind the 0 on show, so plain typing would give "05". The expected "5"
    // needs the field to drop the leading zero.
    QTest::keyClicks(interval, QStringLiteral("5"));
    QCOMPARE(interval->text(), QStringLiteral("5"));
    interval->clear();
    // Both zeros are refused while the field is empty, so the 7 is the first character to get in.
    QTest::keyClicks(interval, QStringLiteral("007"));
    QCOMPARE(interval->text(), QStringLiteral("7"));
    QCOMPARE(burst(BurstModeProperty::Interval).toInt(), 7);

    // The spy listens to the store, whose signal serves the whole group of burst properties; the
    // loop below therefore picks out the changes of Number by the first argument.
    QSignalSpy stored(SettingIni::instance(), &SettingIni::burstModePropertyChanged);
    number->clear();
    // Four keys are sent and two get through: after the 2 the store receives 2, the minus and the
    // letter change nothing, and after the 5 it receives 25.
    QTest::keyClicks(number, QStringLiteral("2-a5"));
    QCOMPARE(number->text(), QStringLiteral("25"));
    QList<int> numbers;
    for (const QList<QVariant> &change : qAsConst(stored))
        if (change.at(0).value<BurstModeProperty>() == BurstModeProperty::Number)
            numbers << change.at(1).toInt();
    // The full list is compared, so a repeated store, or a 0 stored when the field was cleared
    // beforehand, would fail here.
    QCOMPARE(numbers, (QList<int>{2, 25}));

    // setText() emits textChanged but not textEdited, so a field connected to textEdited alone
    // would not store this 10.
    interval->setText(QStringLiteral("10"));
    QCOMPARE(burst(BurstModeProperty::Interval).toInt(), 10);
    interval->clear();
    QCOMPARE(burst(BurstModeProperty::Interval).toInt(), 0);

    timing->click();
    QVERIFY(delay->isEnabled());
    QCOMPARE(burst(BurstModeProperty::EnableTiming).toBool(), true);
    delay->setTime(QTime(0, 1, 30));
    QCOMPARE(burst(BurstModeProperty::RemainingTime).toTime(), QTime(0, 1, 30));
}

// Covers two things at once: what the dialog shows for default settings, and that building it
// leaves the stored naming mode as it was.
void CaptureSettingsDialogsTest::photoFreshInstallation()
{
    PhotoSettings dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Snap Settings"));
    // The lookup by name succeeds only for a type registered at run time, so it is made once the
    // dialog exists.
    QVERIFY(QMetaType::type("ImgFormat") != QMetaType::UnknownType);
    // init() does not touch the folder, so this is the default: the user's pictures folder with
    // the application's display name as a sub-folder.
    QCOMPARE(child<QLineEdit>(&dialog, "savePath_lineEdit")->text(),
             QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QLatin1Char('/')
                 + QGuiApplication::applicationDisplayName());
    QVERIFY(child<QRadioButton>(&dialog, "autoSaveImageN_rBtn")->isChecked());
    // SaveGraphics is 0 after init(), which selects this button. The "No" button stands for 1 and
    // the merge button for 2, as photoControlsStoreAtOnce() shows.
    QVERIFY(child<QRadioButton>(&dialog, "saveGraphicsY_rBtn")->isChecked());
    QVERIFY(child<QCheckBox>(&dialog, "timeNaming_checkBox")->isChecked());
    QCOMPARE(child<QComboBox>(&dialog, "timeNaming_comboBox")->currentText(), QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    QCOMPARE(child<QComboBox>(&dialog, "format_comboBox")->currentText(), QStringLiteral("jpg"));
    QCOMPARE(child<QComboBox>(&dialog, "saveImageQuality_comboBox")->currentText(), QStringLiteral("High"));
    QCOMPARE(child<QComboBox>(&dialog, "subFolder_comboBox")->currentText(), QStringLiteral("None"));
    QCOMPARE(child<QComboBox>(&dialog, "duplicateFileNamingFormat_comboBox")->currentText(), QStringLiteral("()"));
    // init() does not reset the dpi, so 96 is found only as long as this test runs before
    // photoControlsStoreAtOnce(), which stores 300.
    QCOMPARE(child<QSpinBox>(&dialog, "dpi_spinBox")->value(), 96);
    const QString sample = child<QLineEdit>(&dialog, "sampleName_lineEdit")->text();
    QVERIFY2(matches(sample, kTimeStampJpg), qPrintable(sample));
    QCOMPARE(draw(DrawProperty::SaveType).toInt(), 1);
}

void CaptureSettingsDialogsTest::photoNamingBoxes_data()
{
    QTest::addColumn<int>("stored");
    // The plain literals in the rows fit the QString columns because Qt Test turns a const char
    // pointer into a QString when it is streamed into a row.
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("sample"); // a pattern
    // The values signalScanRegionDisplayChanged is expected to emit for the click, in order: true
    // when smart scan is switched on, false when it is left, and an empty list when it is not
    // involved.
    QTest::addColumn<QList<bool>>("regions");
    QTest::newRow("scan code, then auto index") << 0 << "autoIndex_checkBox" << 4 << "0001\\.jpg" << QList<bool>{};
    // The mode shown is stored, not both bits.
    QTest::newRow("time, then auto index") << 1 << "autoIndex_checkBox" << 4 << "0001\\.jpg" << QList<bool>{};
    QTest::newRow("auto index, then time") << 4 << "timeNaming_checkBox" << 1 << kTimeStampJpg << QList<bool>{};
    // Both code modes show the same kind of sample, SN and nine digits. What sets them apart is
    // the stored number, 0 or 8, and the region signal.
    QTest::newRow("time, then scan code") << 1 << "scanCodeNaming_checkBox" << 0 << "SN\\d{9}\\.jpg" << QList<bool>{};
    QTest::newRow("time, then smart scan") << 1 << "smartScanNaming_checkBox" << 8 << "SN\\d{9}\\.jpg"
                                           << QList<bool>{true};
    QTest::newRow("smart scan, then auto index") << 8 << "autoIndex_checkBox" << 4 << "0001\\.jpg"
                                                 << QList<bool>{false};
}

// Each row stores a mode, opens the dialog on it and clicks one box. The click has to replace the
// mode and not add to it, and the store, the sample name, the region signal and the enabled fields
// all have to follow.
void CaptureSettingsDialogsTest::photoNamingBoxes()
{
    QFETCH(int, stored);
    QFETCH(QString, box);
    QFETCH(int, expected);
    QFETCH(QString, sample);
    QFETCH(QList<bool>, regions);
    // Has to come before the dialog is built, because the dialog takes its state from the store on
    // construction.
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveType, stored);
    PhotoSettings dialog;
    // Opening the dialog on a single mode must not rewrite it.
    QCOMPARE(draw(DrawProperty::SaveType).toInt(), stored);
    // Created after the dialog, so that nothing emitted while loading is counted; the row that
    // starts in smart scan expects just the one false.
    QSignalSpy shown(&dialog, &PhotoSettings::signalScanRegionDisplayChanged);
    // The name comes from the table as a QString while child() takes a char pointer, hence the
    // direct lookup.
    dialog.findChild<QCheckBox *>(box)->click();
    QCOMPARE(draw(DrawProperty::SaveType).toInt(), expected);
    const QString text = child<QLineEdit>(&dialog, "sampleName_lineEdit")->text();
    QVERIFY2(matches(text, qPrintable(sample)), qPrintable(text));
    QList<bool> emitted;
    for (const QList<QVariant> &e : qAsConst(shown))
        emitted << e.at(0).toBool();
    QCOMPARE(emitted, regions);
    // In the two code modes the name comes from the scan, so the prefix is disabled and the scan
    // result list enabled. The digit list belongs to mode 4 alone and the time format to mode 1
    // alone.
    const bool code = expected == 0 || expected == 8;
    QCOMPARE(child<QLineEdit>(&dialog, "prefix_lineEdit")->isEnabled(), !code);
    QCOMPARE(child<QComboBox>(&dialog, "saveScanResult_comboBox")->isEnabled(), code);
    QCOMPARE(child<QComboBox>(&dialog, "autoIndexDigit_comboBox")->isEnabled(), expected == 4);
    QCOMPARE(child<QComboBox>(&dialog, "timeNaming_comboBox")->isEnabled(), expected == 1);
}

// Both bits stored (an earlier version's switch): the dialog shows auto
// index, and what it shows is what the store holds afterwards.
void CaptureSettingsDialogsTest::photoStoredBothBitsShowsOneMode()
{
    // 5 is 4 + 1, auto index and time together.
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveType, 5);
    PhotoSettings dialog;
    QVERIFY(child<QCheckBox>(&dialog, "autoIndex_checkBox")->isChecked());
    QVERIFY(!child<QCheckBox>(&dialog, "timeNaming_checkBox")->isChecked());
    // No box was clicked: building the dialog alone has to bring 5 down to 4, whereas a single
    // stored mode stays untouched in photoNamingBoxes().
    QCOMPARE(draw(DrawProperty::SaveType).toInt(), 4);
}

// Follows the link between the number of digits and the range of the starting number: n digits
// allow numbers up to n nines.
void CaptureSettingsDialogsTest::photoDigitsAndStartingNumber()
{
    SettingIni *s = SettingIni::instance();
    s->setDrawProperty(DrawProperty::SaveType, 4);
    s->setSnapProperty(SnapProperty::AutoNumberingDigits, 6);
    s->setSnapProperty(SnapProperty::SnapStartingNumber, 250000);
    s->setSnapProperty(SnapProperty::EnableSnapStartingNumber, true);
    PhotoSettings dialog;
    auto *digits = child<QComboBox>(&dialog, "autoIndexDigit_comboBox");
    auto *start = child<QSpinBox>(&dialog, "startingNumber_spinBox");
    // 250000 survives only if the six-digit range is set before the value. A QSpinBox starts with
    // a maximum of 99 and cuts larger values down to its range, and a number cut while loading
    // could then be stored over the real one.
    QCOMPARE(start->value(), 250000);
    QVERIFY(start->isEnabled());
    // Reads the store to make sure that loading has not written a cut number back.
    QCOMPARE(snap(SnapProperty::SnapStartingNumber).toInt(), 250000);

    // The entries start at four digits, so index 0 means 4 and a maximum of 9999, and index 2
    // means 6 and 999999. Lowering the maximum also cuts the 250000 in the spin box to 9999.
    digits->setCurrentIndex(0);
    QCOMPARE(snap(SnapProperty::AutoNumberingDigits).toInt(), 4);
    QCOMPARE(start->maximum(), 9999);
    // The sample counts from 1 whatever the starting number is; only the width follows the digits.
    QCOMPARE(child<QLineEdit>(&dialog, "sampleName_lineEdit")->text(), QStringLiteral("0001.jpg"));
    digits->setCurrentIndex(2);
    QCOMPARE(start->maximum(), 999999);
    QCOMPARE(child<QLineEdit>(&dialog, "sampleName_lineEdit")->text(), QStringLiteral("000001.jpg"));

    // Captures move the number on while the dialog is hidden.
    s->setSnapProperty(SnapProperty::AutoNumberingDigits, 5);
    s->setSnapProperty(SnapProperty::SnapStartingNumber, 4321);
    // The two values were written straight to the store, and the dialog takes them over on this
    // call. The range has to grow to 99999 along with the new digits.
    dialog.refreshAutoIndex();
    QCOMPARE(digits->currentText(), QStringLiteral("5 digits"));
    QCOMPARE(start->maximum(), 99999);
    QCOMPARE(start->value(), 4321);

    // The box was loaded ticked, so this click clears it.
    child<QCheckBox>(&dialog, "startingNumber_checkBox")->click();
    QVERIFY(!start->isEnabled());
    QCOMPARE(snap(SnapProperty::EnableSnapStartingNumber).toBool(), false);
}

void CaptureSettingsDialogsTest::photoFormatAndQuality_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("stored");
    // Whether the quality list is enabled: it is for jpg and png and is not for bmp and tiff.
    QTest::addColumn<bool>("quality");
    QTest::newRow("jpg") << "jpg" << 0 << true;
    QTest::newRow("bmp") << "bmp" << 1 << false;
    QTest::newRow("tiff") << "tiff" << 2 << false;
    QTest::newRow("png") << "png" << 3 << true;
}

void CaptureSettingsDialogsTest::photoFormatAndQuality()
{
    QFETCH(QString, format);
    QFETCH(int, stored);
    QFETCH(bool, quality);
    // Starts from a different format than the one under test, png for the jpg row and jpg for the
    // others. Choosing the entry already shown would emit no change, and the row would prove
    // nothing about storing.
    SettingIni::instance()->setDrawProperty(DrawProperty::PhotoFormat, stored == 0 ? 3 : 0);
    PhotoSettings dialog;
    auto *box = child<QComboBox>(&dialog, "format_comboBox");
    box->setCurrentText(format);
    QCOMPARE(draw(DrawProperty::PhotoFormat).toInt(), stored);
    QCOMPARE(child<QComboBox>(&dialog, "saveImageQuality_comboBox")->isEnabled(), quality);
    QVERIFY(child<QLineEdit>(&dialog, "sampleName_lineEdit")->text().endsWith(QLatin1Char('.') + format));
    // Built again, the dialog shows the stored format.
    PhotoSettings again;
    // The second dialog is built while the first is still open, so it can know the format only
    // from the store.
    QCOMPARE(child<QComboBox>(&again, "format_comboBox")->currentText(), format);
    QCOMPARE(child<QComboBox>(&again, "saveImageQuality_comboBox")->isEnabled(), quality);
}

// Each control, changed as the user does, is in the store at once.
void CaptureSettingsDialogsTest::photoControlsStoreAtOnce()
{
    PhotoSettings dialog;
    QWidget *d = &dialog;
    // One control per row: a label for the failure message, the user's action, the way to read the
    // setting back, and the value it should hold. Both steps are functions so that nothing is read
    // before the change is made.
    struct Row
    {
        const char *what;
        std::function<void()> change;
        std::function<QVariant()> stored;
        QVariant expected;
    };
    // The rows act on one dialog from top to bottom, and the checks after the loop rely on that
    // order: "no graphics" follows the merge rows and so leaves the merge scale disabled. Several
    // settings are not stored as displayed: "150%" becomes 1.5, "Low" becomes 70, the second scan
    // result entry becomes false, and the third sub-folder entry becomes the pattern yyyy/MM/dd.
    const Row rows[] = {
        {"quick save", [d] { child<QRadioButton>(d, "autoSaveImageY_rBtn")->click(); },
         [] { return draw(DrawProperty::AutoSaveImage); }, true},
        {"rename dialog", [d] { child<QCheckBox>(d, "showRenameDialog_checkBox")->click(); },
         [] { return snap(SnapProperty::ShowRenameDialog); }, true},
        {"merge graphics", [d] { child<QRadioButton>(d, "mergeImageY_rbtn")->click(); },
         [] { return draw(DrawProperty::SaveGraphics); }, 2},
        {"merge scale", [d] { child<QComboBox>(d, "mergeScale_comboBox")->setCurrentText(QStringLiteral("150%")); },
         [] { return snap(SnapProperty::MergeScale); }, 1.5},
        {"no graphics", [d] { child<QRadioButton>(d, "saveGraphicsN_tBtn")->click(); },
         [] { return draw(DrawProperty::SaveGraphics); }, 1},
        {"scale burnt in", [d] { child<QCheckBox>(d, "measureScale_cBox")->click(); },
         [] { return draw(DrawProperty::MeasureScaleFuseToPic); }, true},
        {"cross line burnt in", [d] { child<QCheckBox>(d, "crossLine_cBox")->click(); },
         [] { return draw(DrawProperty::DrawAuxiliaryMarkerFuseToPic); }, true},
        {"grid burnt in", [d] { child<QCheckBox>(d, "gridLine_cBox")->click(); },
         [] { return draw(DrawProperty::DrawGridLineFuseToPic); }, true},
        {"watermark burnt in", [d] { child<QCheckBox>(d, "mergeWatermark_cBox")->click(); },
         [] {
             // The watermark has its own property group, which none of the helpers at the top
             // reads.
             QVariant v;
             SettingIni::instance()->getWatermarkProperty(WatermarkProperty::FuseToPic, v);
             return v;
         },
         true},
        {"photo name", [d] { child<QCheckBox>(d, "mergePhotoName_cBox")->click(); },
         [] { return snap(SnapProperty::ShowAndMergePhotoName); }, true},
        {"photo name place", [d] { child<QComboBox>(d, "mergePhotoNamePos_com")->setCurrentIndex(3); },
         [] { return snap(SnapProperty::MergePhotoNamePosion); }, 3},
        {"time format", [d] { child<QComboBox>(d, "timeNaming_comboBox")->setCurrentIndex(2); },
         [] { return snap(SnapProperty::TimeNamingFormatIndex); }, 2},
        {"scan result", [d] { child<QComboBox>(d, "saveScanResult_comboBox")->setCurrentIndex(1); },
         [] { return snap(SnapProperty::SaveScanResult); }, false},
        {"duplicate format", [d] { child<QComboBox>(d, "duplicateFileNamingFormat_comboBox")->setCurrentText("_"); },
         [] { return snap(SnapProperty::DuplicateFileNamingFormat); }, 1},
        {"sub-folder", [d] { child<QComboBox>(d, "subFolder_comboBox")->setCurrentIndex(2); },
         [] { return snap(SnapProperty::SubFolder); }, QStringLiteral("yyyy/MM/dd")},
        {"quality", [d] { child<QComboBox>(d, "saveImageQuality_comboBox")->setCurrentText(QStringLiteral("Low")); },
         [] { return snap(SnapProperty::SaveImageQuality); }, 70},
        {"dpi", [d] { child<QSpinBox>(d, "dpi_spinBox")->setValue(300); },
         [] { return snap(SnapProperty::DPI); }, 300},
        {"timing", [d] { child<QCheckBox>(d, "enableTiming_checkBox")->click(); },
         [] { return snap(SnapProperty::EnableTiming); }, true},
        {"count-down", [d] { child<QTimeEdit>(d, "remainingTime_timeEdit")->setTime(QTime(0, 0, 10)); },
         [] { return snap(SnapProperty::RemainingTime); }, QTime(0, 0, 10)},
    };
    for (const Row &row : rows) {
        row.change();
        const QVariant stored = row.stored();
        // The comparison of the texts lets a value pass that is held under another type, for
        // example the string "70" for the number 70.
        QVERIFY2(stored == row.expected || stored.toString() == row.expected.toString(), row.what);
    }
    // These three states are results of the rows above: the photo name was ticked, "No" graphics
    // was chosen last, and timing was switched on.
    QVERIFY(child<QComboBox>(d, "mergePhotoNamePos_com")->isEnabled());
    QVERIFY(!child<QComboBox>(d, "mergeScale_comboBox")->isEnabled()); // "No" graphics
    QVERIFY(child<QTimeEdit>(d, "remainingTime_timeEdit")->isEnabled());
    // Two rows meet in this sample: the sub-folder puts year, month and day in front as folders,
    // and time format 2 adds three more digits after the seconds.
    QVERIFY2(matches(child<QLineEdit>(d, "sampleName_lineEdit")->text(),
                     R"(\d{4}/\d\d/\d\d/\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d-\d{3}\.jpg)"),
             qPrintable(child<QLineEdit>(d, "sampleName_lineEdit")->text()));
    // Put back for the other tests.
    SettingIni *s = SettingIni::instance();
    // init() does not reset these four. With time format 2 left in the store, a sample would end
    // in three extra digits and no longer match kTimeStampJpg. Other changes, the 300 dpi among
    // them, do stay in the store for the tests that follow.
    s->setWatermarkProperty(WatermarkProperty::FuseToPic, false);
    s->setSnapProperty(SnapProperty::EnableTiming, false);
    s->setSnapProperty(SnapProperty::TimeNamingFormatIndex, 0);
    s->setSnapProperty(SnapProperty::ShowRenameDialog, false);
}

// A blank, a slash or a colon is refused as it is typed and the tooltip
// says why; the rest is stored keystroke by keystroke.
void CaptureSettingsDialogsTest::photoPrefixRule()
{
    PhotoSettings dialog;
    // The dialog is shown on screen because the test also waits for a visible tooltip.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *prefix = child<QLineEdit>(&dialog, "prefix_lineEdit");
    // Without the blank, the slash and the colon, the nine keys leave "lot42b". The characters
    // after a refused one still have to get in.
    QTest::keyClicks(prefix, QStringLiteral("lot 4/2:b"));
    QCOMPARE(prefix->text(), QStringLiteral("lot42b"));
    QCOMPARE(draw(DrawProperty::PrefixData).toString(), QStringLiteral("lot42b"));
    // Polls for a while instead of checking once, as the tooltip need not be up when the last key
    // has been handled.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), translated("id_input_error_unsupported_chars"));
    QVERIFY2(matches(child<QLineEdit>(&dialog, "sampleName_lineEdit")->text(), R"(lot42b\d{4}-.*\.jpg)"),
             qPrintable(child<QLineEdit>(&dialog, "sampleName_lineEdit")->text()));
    // Emptying the field has to store an empty prefix, or the old one would stay in use. QString
    // compares null and empty as equal, so either form passes.
    prefix->clear();
    QCOMPARE(draw(DrawProperty::PrefixData).toString(), QString());
}

void CaptureSettingsDialogsTest::photoReturnAndAdvancedOptions()
{
    PhotoSettings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Return in a text field or a spin box must not close the dialog. Both are tried because each
    // kind of control handles the key in its own way.
    QTest::keyClick(child<QLineEdit>(&dialog, "prefix_lineEdit"), Qt::Key_Return);
    QTest::keyClick(child<QSpinBox>(&dialog, "dpi_spinBox"), Qt::Key_Return);
    QVERIFY(dialog.isVisible());

    // Taken before the options are hidden, as the reference for the shrinking checked below.
    const int fullHeight = dialog.height();
    dialog.setLiveOptionsVisible(false);
    // isHidden() speaks of the widget itself: it stays false for a child whose parent alone was
    // hidden. Each of these controls therefore has to be hidden on its own.
    for (const char *name : {"enableTiming_checkBox", "mergeScale_comboBox", "measureScale_cBox", "mergePhotoName_cBox",
                             "smartScanNaming_checkBox", "subFolder_comboBox", "saveImageQuality_comboBox", "dpi_spinBox"})
        QVERIFY2(dialog.findChild<QWidget *>(QLatin1String(name))->isHidden(), name);
    QVERIFY(!child<QWidget>(&dialog, "prefix_lineEdit")->isHidden());
    // The dialog has to give the space back and not just leave a gap; resizing may take a turn of
    // the event loop, hence the waiting form.
    QTRY_VERIFY(dialog.height() < fullHeight);
    dialog.setLiveOptionsVisible(true);
    QVERIFY(!child<QWidget>(&dialog, "dpi_spinBox")->isHidden());
}

void CaptureSettingsDialogsTest::recordFreshInstallation()
{
    RecordSettings dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Record Settings"));
    QVERIFY(QMetaType::type("FileFormat") != QMetaType::UnknownType);
    QCOMPARE(child<QComboBox>(&dialog, "format_comboBox")->currentText(), QStringLiteral("mp4"));
    // Not reset by init(), so this relies on running before recordEmptyFolderAndTiming(), which
    // switches the encoding off.
    QVERIFY(child<QCheckBox>(&dialog, "hardwareEncoding_checkBox")->isChecked());
    QCOMPARE(child<QLineEdit>(&dialog, "savePath_lineEdit")->text(),
             QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QLatin1Char('/')
                 + QGuiApplication::applicationDisplayName());
    QVERIFY(child<QRadioButton>(&dialog, "autoNaming_rBtn")->isChecked());
    QVERIFY(child<QCheckBox>(&dialog, "timeNaming_checkBox")->isChecked());
    QVERIFY(!child<QComboBox>(&dialog, "autoIndexDigit_comboBox")->isEnabled());
    const QString sample = child<QLineEdit>(&dialog, "sampleName_lineEdit")->text();
    QVERIFY2(matches(sample, R"(\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.mp4)"), qPrintable(sample));
    auto *resolution = child<QComboBox>(&dialog, "resolution_comboBox");
    QCOMPARE(resolution->currentText(), QStringLiteral("1920x1080"));
    // Called directly, as if the resolution had changed. The new size has to replace the entry and
    // not join it, so the count stays at 1.
    dialog.onChangeRecordRes(QStringLiteral("2592x1944"));
    QCOMPARE(resolution->currentText(), QStringLiteral("2592x1944"));
    QCOMPARE(resolution->count(), 1);
}

// Walks one dialog through prefix, numbering and format, with the sample name growing from step to
// step, then builds a second dialog to see the same settings loaded.
void CaptureSettingsDialogsTest::recordNamingAndFormat()
{
    RecordSettings dialog;
    QTest::keyClicks(child<QLineEdit>(&dialog, "prefix_lineEdit"), QStringLiteral("re c/"));
    QCOMPARE(record(RecordProperty::PrefixDataVideo).toString(), QStringLiteral("rec"));
    child<QCheckBox>(&dialog, "autoIndex_checkBox")->click();
    QCOMPARE(record(RecordProperty::SaveTypeVideo).toInt(), 4); // what it shows, not both bits
    // The sample is put together from the prefix, the number padded to four digits and the format:
    // "rec", "0001", ".mp4". With five digits and avi it becomes "rec00001.avi" below.
    QCOMPARE(child<QLineEdit>(&dialog, "sampleName_lineEdit")->text(), QStringLiteral("rec0001.mp4"));
    QVERIFY(child<QComboBox>(&dialog, "autoIndexDigit_comboBox")->isEnabled());
    QVERIFY(!child<QComboBox>(&dialog, "timeNaming_comboBox")->isEnabled());
    child<QComboBox>(&dialog, "autoIndexDigit_comboBox")->setCurrentIndex(1);
    QCOMPARE(record(RecordProperty::AutoNumberingDigits).toInt(), 5);
    child<QComboBox>(&dialog, "format_comboBox")->setCurrentText(QStringLiteral("avi"));
    QCOMPARE(record(RecordProperty::FileFormat).toInt(), 1);
    QCOMPARE(child<QLineEdit>(&dialog, "sampleName_lineEdit")->text(), QStringLiteral("rec00001.avi"));
    // Back the other way: ticking time has to replace the 4 with 1.
    child<QCheckBox>(&dialog, "timeNaming_checkBox")->click();
    QCOMPARE(record(RecordProperty::SaveTypeVideo).toInt(), 1);

    // Stores both modes behind the back of the first dialog; building the second one has to settle
    // on auto index and write 4.
    SettingIni::instance()->setRecordProperty(RecordProperty::SaveTypeVideo, 5);
    RecordSettings again;
    QVERIFY(child<QCheckBox>(&again, "autoIndex_checkBox")->isChecked());
    QCOMPARE(record(RecordProperty::SaveTypeVideo).toInt(), 4);
    QCOMPARE(child<QComboBox>(&again, "format_comboBox")->currentText(), QStringLiteral("avi"));
    QCOMPARE(child<QLineEdit>(&again, "prefix_lineEdit")->text(), QStringLiteral("rec"));
    // The digits of recordings are not covered by init().
    SettingIni::instance()->setRecordProperty(RecordProperty::AutoNumberingDigits, 4);
}

void CaptureSettingsDialogsTest::recordManualNaming()
{
    RecordSettings dialog;
    // Everything that only matters for automatic names. The controls are of different types, so
    // the loops look them up as plain QWidget.
    const char *const naming[] = {"sampleName_lineEdit", "prefix_lineEdit", "timeNaming_checkBox", "autoIndex_checkBox",
                                  "timeNaming_comboBox", "autoIndexDigit_comboBox"};
    child<QRadioButton>(&dialog, "manualNaming_rBtn")->click();
    QCOMPARE(record(RecordProperty::QuickSaveVideo).toBool(), false);
    for (const char *name : naming)
        QVERIFY2(!dialog.findChild<QWidget *>(QLatin1String(name))->isEnabled(), name);
    child<QRadioButton>(&dialog, "autoNaming_rBtn")->click();
    QCOMPARE(record(RecordProperty::QuickSaveVideo).toBool(), true);
    // Returning to automatic naming must not simply enable the whole list: init() stored time
    // naming, so the digits of the auto index stay disabled.
    for (const char *name : naming) {
        const bool expected = QLatin1String(name) != QLatin1String("autoIndexDigit_comboBox"); // time is ticked
        QVERIFY2(dialog.findChild<QWidget *>(QLatin1String(name))->isEnabled() == expected, name);
    }
}

void CaptureSettingsDialogsTest::recordEmptyFolderAndTiming()
{
    // An empty folder in the store has to be replaced by the default while the dialog is built.
    // The check below reads the store, so showing the default in the field would not be enough.
    SettingIni::instance()->setRecordProperty(RecordProperty::SavePath, QString());
    RecordSettings dialog;
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QLatin1Char('/')
        + QGuiApplication::applicationDisplayName();
    QCOMPARE(record(RecordProperty::SavePath).toString(), movies);
    auto *timing = child<QCheckBox>(&dialog, "enableTiming_checkBox");
    auto *delay = child<QTimeEdit>(&dialog, "remainingTime_timeEdit");
    auto *duration = child<QTimeEdit>(&dialog, "duration_timeEdit");
    // One box governs both the delay and the length of the recording.
    QVERIFY(!delay->isEnabled() && !duration->isEnabled());
    timing->click();
    QVERIFY(delay->isEnabled() && duration->isEnabled());
    delay->setTime(QTime(0, 0, 10));
    duration->setTime(QTime(0, 0, 5));
    // The encoding was on until now, so the click switches it off.
    child<QCheckBox>(&dialog, "hardwareEncoding_checkBox")->click();
    QCOMPARE(record(RecordProperty::EnableTiming).toBool(), true);
    QCOMPARE(record(RecordProperty::RemainingTime).toTime(), QTime(0, 0, 10));
    QCOMPARE(record(RecordProperty::Duration).toTime(), QTime(0, 0, 5));
    QCOMPARE(record(RecordProperty::HardwareEncoding).toBool(), false);
    // Only the timing is put back. The encoding stays off and the folder filled in, which suits a
    // test that runs last.
    SettingIni::instance()->setRecordProperty(RecordProperty::EnableTiming, false);
}

// Provides the main function with a QApplication, which the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(CaptureSettingsDialogsTest)
#include "test_gui_capture_settings_dialogs.moc"
