// The panel's nosepiece section with a simulated focus camera: a reported
// slot checks its objective, makes its calibration current, selects and
// applies the objective's scheme and moves the focus by the difference of
// the offsets (never by an offset of a calibration without focus
// position); a calibration drawn for a slot gets its focus position and
// offset and stores a scheme for the objective; the device type decides
// whether the objective buttons take clicks.
#include "camsettings/CamSettings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "calibration/CalibrationWidget.h"
#include "calibration/SObjectiveButton.h"
#include "calibration/TurntableProtocol.h"
#include "calibration/objectiveTurretSettingsDialog.h"
#include "camera/CameraMetaTypes.h"
#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/CalibrationRecords.h"
#include "testsupport/EventWait.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/SimulatedCameras.h"

namespace {

// Answers the calibration dialog with a length not typed before (the
// dialog refuses a repeated record) and closes the nosepiece dialog that
// opens again afterwards.
void answerCalibration(ModalAnswers &answers, bool accept = true)
{
    static int length = 0;
    ++length;
    answers.add(&CalibrationWidget::staticMetaObject, [accept](QWidget *w) {
        if (!accept) {
            qobject_cast<QDialog *>(w)->reject();
            return;
        }
        w->findChild<QLineEdit *>(QStringLiteral("lineEdit_2"))->setText(QString::number(length));
        w->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    });
    answers.add(&objectiveTurretSettingsDialog::staticMetaObject,
                [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
}

} // namespace

class NosepieceSectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void reportedSlotSelectsCalibrationSchemeAndFocus();
    void drawnCalibrationGetsFocusOffsets();
    void deviceTypeDecidesWhetherObjectivesTakeClicks();

private:
    QSlider *focus() const { return m_panel->form()->get<QSlider>("focusValue_horizontalSlider"); }
    QComboBox *schemes() const { return m_panel->form()->get<QComboBox>("presetConfig_comboBox"); }
    void report(int slot) { Q_EMIT m_panel->nosepieceSettingsDialog()->signalNosepieceSlotChange(slot); }
    void setCameraFocus(int value);
    void calibrate(int slot, bool accept = true);

    QTemporaryDir m_dir;
    std::unique_ptr<CamSettings> m_panel;
};

void NosepieceSectionTest::initTestCase()
{
    registerCameraMetaTypes();
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    for (int key = 2; key <= 42; ++key)
        SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty(key), key != 2);
    const QString path = startSimulatedCamera(m_dir.path(), "focus-cam", "2202", "4-1");
    QVERIFY(!path.isEmpty());
    m_panel = std::make_unique<CamSettings>();
    CameraOpenParams params;
    params.usb.uniqueName = path;
    QVERIFY(m_panel->openCamera(params));
    QSignalSpy allInfo(m_panel.get(), &CamSettings::sendCameraAllInfo);
    Q_EMIT m_panel->getCameraAllInfo();
    QTRY_VERIFY_WITH_TIMEOUT(allInfo.count() >= 1, kEventWaitMs);
    const CameraInfo info = allInfo.last().at(0).value<CameraInfo>();
    QVERIFY(info.focus.value.supported);
    QVERIFY(info.focus.value.max - info.focus.value.min >= 400);
    m_panel->applyCameraInfo(info);
    m_panel->onNosepieceCountChanged(5, {{0, 10.0}, {1, 20.0}, {2, 40.0}, {3, 4.0}});
}

void NosepieceSectionTest::cleanupTestCase()
{
    m_panel->closeAllCameras();
    m_panel.reset();
}

void NosepieceSectionTest::init()
{
    SettingIni *store = SettingIni::instance();
    store->clearNosepieceCalibrations();
    QStringList names;
    store->getConfigurationSchemeNames(m_panel->schemeCameraKey(), names);
    store->removeConfigurationScheme(m_panel->schemeCameraKey(), names);
    m_panel->refreshSchemeList();
    Q_EMIT m_panel->nosepieceSettingsDialog()->signalCurIsNosepiece(false);
}

void NosepieceSectionTest::setCameraFocus(int value)
{
    focus()->setValue(value);
    QTRY_COMPARE_WITH_TIMEOUT(m_panel->camera()->getCameraInfo().focus.value.value, value, kEventWaitMs);
}

void NosepieceSectionTest::calibrate(int slot, bool accept)
{
    // A turn still running ignores a new one: asked again until it is in place.
    objectiveTurretSettingsDialog *dialog = m_panel->nosepieceSettingsDialog();
    QTRY_VERIFY_WITH_TIMEOUT((dialog->rotateToSlot(slot), dialog->currentSlot() == slot), 30000);
    ModalAnswers answers;
    answerCalibration(answers, accept);
    QSignalSpy drawModes(m_panel.get(), &CamSettings::signalSetDrawMode);
    m_panel->slotaddNosepieceCalibration(250.0, 39);
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(drawModes.count(), 1);
    QCOMPARE(drawModes.at(0).at(0).toInt(), 3);
}

void NosepieceSectionTest::reportedSlotSelectsCalibrationSchemeAndFocus()
{
    SettingIni *store = SettingIni::instance();
    QVERIFY(store->addCalibration(objectiveCalibration(0, "10X", 300, 0)));
    QVERIFY(store->addCalibration(objectiveCalibration(1, "20X", 420, 120)));
    QVERIFY(store->addCalibration(objectiveCalibration(2, "40X", 340, 40)));
    QVERIFY(store->addCalibration(objectiveCalibration(3, "4X", -1, 0)));
    // The scheme of the 20X objective: its hue differs from the camera's.
    const int hue = m_panel->camera()->getCameraInfo().hue.value;
    const int otherHue = hue == m_panel->camera()->getCameraInfo().hue.min ? hue + 1 : hue - 1;
    store->saveConfigurationScheme(m_panel->schemeCameraKey(), "2th Slot_20X",
                                   QJsonObject{{"Hue", otherHue}, {"FocusValue", 5}});
    m_panel->refreshSchemeList();
    Q_EMIT m_panel->nosepieceSettingsDialog()->signalCurIsNosepiece(true);
    QVERIFY(!schemes()->isEnabled());
    setCameraFocus(300);

    QSignalSpy calibrations(m_panel.get(), &CamSettings::signalCalibrateData);
    QSignalSpy states(m_panel.get(), &CamSettings::signalNosepieceUiChanged);

    report(0);
    QVERIFY(m_panel->objectiveButtons().at(0)->isChecked());
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.last().at(2).toInt(), 0);
    QCOMPARE(calibrations.count(), 1);
    QCOMPARE(calibrations.last().at(0).toString(), QString());
    QCOMPARE(calibrations.last().at(1).value<CalibrateData>().magnification, QStringLiteral("10X"));
    // No scheme of that objective yet: an item for it, selected, nothing applied.
    QCOMPARE(schemes()->currentText(), QStringLiteral("1th Slot_10X"));
    QCOMPARE(focus()->value(), 300);

    // The same slot again changes nothing.
    report(0);
    QCOMPARE(calibrations.count(), 1);

    report(1);
    QVERIFY(m_panel->objectiveButtons().at(1)->isChecked());
    QCOMPARE(calibrations.last().at(1).value<CalibrateData>().magnification, QStringLiteral("20X"));
    QCOMPARE(schemes()->currentText(), QStringLiteral("2th Slot_20X"));
    QString current;
    store->getCurrentConfigurationName(current);
    QCOMPARE(current, QStringLiteral("2th Slot_20X"));
    // Applied: the hue reached the camera, the scheme's focus did not (the
    // objective decides it), and the list stays locked.
    QTRY_COMPARE_WITH_TIMEOUT(m_panel->camera()->getCameraInfo().hue.value, otherHue, kEventWaitMs);
    QVERIFY(!schemes()->isEnabled());
    QCOMPARE(focus()->value(), 420);
    QTRY_COMPARE_WITH_TIMEOUT(m_panel->camera()->getCameraInfo().focus.value.value, 420, kEventWaitMs);

    // From offset 120 to offset 40: down by 80.
    report(2);
    QCOMPARE(focus()->value(), 340);
    QCOMPARE(m_panel->nosepieceFocusDelta(), 40);

    // A calibration made without a focus camera: the focus stays, and the
    // next objective still moves by the true difference.
    report(3);
    QCOMPARE(calibrations.last().at(1).value<CalibrateData>().magnification, QStringLiteral("4X"));
    QCOMPARE(focus()->value(), 340);
    report(1);
    QCOMPARE(focus()->value(), 420);

    // A slot without calibration, or past the buttons: only the report.
    const int before = calibrations.count();
    report(8);
    QCOMPARE(m_panel->nosepieceSlot(), 8);
    for (SObjectiveButton *button : m_panel->objectiveButtons())
        QVERIFY(!button->isChecked() || button == m_panel->objectiveButtons().at(1));
    QCOMPARE(calibrations.count(), before);
    QCOMPARE(focus()->value(), 420);
}

void NosepieceSectionTest::drawnCalibrationGetsFocusOffsets()
{
    SettingIni *store = SettingIni::instance();
    // The first calibration ever: offset 0, the camera's focus as af.
    setCameraFocus(200);
    calibrate(0);
    QList<CalibrateData> list = store->getCalibrations(true);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).name, QStringLiteral("1th Slot"));
    QCOMPARE(list.at(0).magnification, QStringLiteral("10X"));
    QCOMPARE(list.at(0).af, 200);
    QCOMPARE(list.at(0).delta, 0);
    QVERIFY(list.at(0).isNosepiece);
    // Its scheme is stored for the objective and carries the slot.
    const QJsonObject scheme = store->getConfigurationScheme(m_panel->schemeCameraKey(), "1th Slot_10X");
    QCOMPARE(scheme.value("isNosepiece").toBool(), true);
    QCOMPARE(scheme.value("nosepieceSlot").toInt(), 0);
    QCOMPARE(scheme.value("FocusValue").toInt(), 200);
    QCOMPARE(schemes()->currentText(), QStringLiteral("1th Slot_10X"));

    // Another slot: its offset from the reference.
    setCameraFocus(330);
    calibrate(1);
    list = store->getCalibrations(true);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1).af, 330);
    QCOMPARE(list.at(1).delta, 130);

    // The reference again, 50 lower: every other offset grows by 50.
    setCameraFocus(150);
    calibrate(0);
    list = store->getCalibrations(true);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).af, 150);
    QCOMPARE(list.at(0).delta, 0);
    QCOMPARE(list.at(1).delta, 180);

    // A stored calibration without focus position (-1) takes part in no
    // offset: it is left alone when the reference moves, and a reference
    // without one gives no offset to others.
    CalibrateData blind = objectiveCalibration(2, "40X", -1, 0);
    QVERIFY(store->addCalibration(blind));
    setCameraFocus(100);
    calibrate(0);
    list = store->getCalibrations(true);
    QCOMPARE(list.at(1).delta, 230);
    QCOMPARE(list.at(2).af, -1);
    QCOMPARE(list.at(2).delta, 0);

    store->clearNosepieceCalibrations();
    QVERIFY(store->addCalibration(objectiveCalibration(0, "10X", -1, 0)));
    setCameraFocus(400);
    calibrate(3);
    list = store->getCalibrations(true);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1).af, 400);
    QCOMPARE(list.at(1).delta, 0);

    // Recalibrating slot 3 at another magnification replaces its scheme item.
    QVERIFY(schemes()->findText("4th Slot_4X") >= 0);
    m_panel->onNosepieceCountChanged(5, {{0, 10.0}, {1, 20.0}, {2, 40.0}, {3, 10.0}});
    calibrate(3);
    QCOMPARE(schemes()->findText("4th Slot_4X"), -1);
    QCOMPARE(schemes()->currentText(), QStringLiteral("4th Slot_10X"));

    // Cancelled: nothing stored, the scene still returns to selecting.
    const int count = store->getCalibrations(true).size();
    calibrate(1, false);
    QCOMPARE(store->getCalibrations(true).size(), count);
}

void NosepieceSectionTest::deviceTypeDecidesWhetherObjectivesTakeClicks()
{
    QSignalSpy requests(m_panel.get(), &CamSettings::signalSendCurNosepieceIndex);
    QSignalSpy states(m_panel.get(), &CamSettings::signalNosepieceUiChanged);
    SObjectiveButton *second = m_panel->objectiveButtons().at(1);
    Q_EMIT m_panel->nosepieceSettingsDialog()->signalNosepieceDeviceType(objectiveTurretSettingsDialog::Manual);
    QVERIFY(second->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!m_panel->nosepieceSelectable());
    Q_EMIT m_panel->nosepieceSettingsDialog()->signalNosepieceDeviceType(objectiveTurretSettingsDialog::Electric);
    QVERIFY(!second->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(states.count(), 2);
    QVERIFY(states.last().at(3).toBool());
    second->click();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toInt(), 1);
    // The measurement page's objective buttons take the same way.
    m_panel->selectNosepieceSlot(4);
    QCOMPARE(requests.count(), 2);
    QCOMPARE(requests.at(1).at(0).toInt(), 4);

    // The section's settings button and the measurement page's open the
    // panel's own dialog; the state is reported again afterwards.
    for (int i = 0; i < 2; ++i) {
        ModalAnswers answers;
        QPointer<QWidget> shown;
        answers.add(&objectiveTurretSettingsDialog::staticMetaObject, [&shown](QWidget *w) {
            shown = w;
            qobject_cast<QDialog *>(w)->reject();
        });
        const int before = states.count();
        if (i == 0)
            m_panel->form()->get<QAbstractButton>("nosepieceSetting_tBtn")->click();
        else
            m_panel->openNosepieceSettings();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(shown.data(), static_cast<QWidget *>(m_panel->nosepieceSettingsDialog()));
        QCOMPARE(states.count(), before + 1);
    }
}

QTEST_MAIN(NosepieceSectionTest)
#include "test_gui_nosepiece_section.moc"
