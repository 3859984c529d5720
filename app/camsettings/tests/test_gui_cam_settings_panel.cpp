// The camera settings panel as built: every control under its name and
// class, the form's settings and button groups, texts following the
// language, sections folding and remembering it, one set of camera
// connections per opened camera (a simulated USB camera), the zoom workers
// on their thread, the advanced tab's lock, and the small value operations.
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <climits>
#include <cfloat>

#include "camera/CameraMetaTypes.h"
#include "calibration/SObjectiveButton.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/CameraGetParameter.h"
#include "camsettings/CameraSetParameter.h"
#include "foundation/AccessCodes.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "dialogs/UnlockAdvancedSettings.h"
#include "testsupport/CameraThreadRig.h"
#include "testsupport/FoldingRecord.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/SimulatedCameras.h"
#include "testsupport/StubCamera.h"

namespace {

// Object names and classes of the panel's form, typed from the layout.
const char *const kControls[][2] = {
    {"basicSettings_tab", "QWidget"}, {"advancedSettings_tab", "QWidget"}, {"widget_5", "QWidget"},
    {"device_line", "QFrame"}, {"scrollArea", "QScrollArea"}, {"scrollAreaWidgetContents", "QWidget"},
    {"config_widget", "QWidget"}, {"label", "QLabel"}, {"camera_comboBox", "QComboBox"},
    {"cameraOpen_btn", "QPushButton"}, {"changeIP_btn", "QPushButton"}, {"previewRes_label", "QLabel"},
    {"previewRes_comboBox", "QComboBox"}, {"pause_btn", "QPushButton"}, {"photoRes_label", "QLabel"},
    {"photoRes_comboBox", "QComboBox"}, {"superResolution_btn", "QPushButton"}, {"format_label", "QLabel"},
    {"format_comboBox", "QComboBox"}, {"fps_label", "QLabel"}, {"fps_comboBox", "QComboBox"},
    {"bitrate_label", "QLabel"}, {"bitrate_comboBox", "QComboBox"}, {"highPerformance_checkBox", "QCheckBox"},
    {"nosepiece_btn", "QPushButton"}, {"nosepieceSetting_tBtn", "QPushButton"}, {"nosepiece_widget", "QWidget"},
    {"nosepiece_line", "QFrame"}, {"focus_btn", "QPushButton"}, {"focusSettings_widget", "QWidget"},
    {"focus_line", "QFrame"}, {"zoom_btn", "QPushButton"}, {"zoomSettings_widget", "QWidget"},
    {"zoom_line", "QFrame"}, {"exp_btn", "QPushButton"}, {"expSettings_widget", "QWidget"}, {"exp_line", "QFrame"},
    {"generalWB_btn", "QPushButton"}, {"generalWBSettings_widget", "QWidget"},
    {"objectiveBtn1", "SObjectiveButton"}, {"objectiveBtn4", "SObjectiveButton"},
    {"objectiveBtn7", "SObjectiveButton"}, {"label_4", "QLabel"},
    {"focusValue_horizontalSlider", "SliderIgnoreScroll"}, {"focusValue_spinBox", "SpinBoxIgnoreScroll"},
    {"montorCenter_btn", "QPushButton"}, {"focusAdd_btn", "QPushButton"}, {"focusSub_btn", "QPushButton"},
    {"focusAuto_rBtn", "QRadioButton"}, {"focusManual_rBtn", "QRadioButton"}, {"focusOnce_widget", "QWidget"},
    {"focusOnce_rBtn", "QRadioButton"}, {"focusOnce_btn", "QPushButton"}, {"focusReset_btn", "QPushButton"},
    {"focusRegion_widget", "QWidget"}, {"focusRegion_label", "QLabel"}, {"focusRegionArea_comboBox", "QComboBox"},
    {"focusRegionX_label", "QLabel"}, {"focusRegionX_horizontalSlider", "SliderIgnoreScroll"},
    {"focusRegionX_spinBox", "SpinBoxIgnoreScroll"}, {"focusRegionY_label", "QLabel"},
    {"focusRegionY_horizontalSlider", "SliderIgnoreScroll"}, {"focusRegionY_spinBox", "SpinBoxIgnoreScroll"},
    {"enableGlobalFocus_rBtn", "QRadioButton"}, {"enableLocalFocus_rBtn", "QRadioButton"},
    {"regionSizeEditable_label", "QLabel"}, {"regionSizeEditable_checkBox", "QCheckBox"},
    {"displayFocusRegion_label", "QLabel"}, {"displayFocusRegion_checkBox", "QCheckBox"},
    {"localFocusColor_tBtn", "QToolButton"}, {"focusSpeed_label", "QLabel"}, {"focusSpeed_comboBox", "QComboBox"},
    {"zoom_label", "QLabel"}, {"zoom_horizontalSlider", "SliderIgnoreScroll"},
    {"zoom_spinBox", "DoubleSpinBoxIgnoreScroll"}, {"digitalZoom_label", "QLabel"},
    {"digitalZoom_horizontalSlider", "SliderIgnoreScroll"}, {"digitalZoom_spinBox", "DoubleSpinBoxIgnoreScroll"},
    {"zoomSpeed_label", "QLabel"}, {"zoomSpeed_comboBox", "QComboBox"}, {"tof_lab", "QLabel"},
    {"tof_progressBar", "QProgressBar"}, {"tofValue_lab", "QLabel"},
    {"auxiliaryObjectiveLens_checkBox", "QCheckBox"}, {"label_8", "QLabel"},
    {"brightness_horizontalSlider", "SliderIgnoreScroll"}, {"brightness_spinBox", "SpinBoxIgnoreScroll"},
    {"label_9", "QLabel"}, {"shutter_horizontalSlider", "SliderIgnoreScroll"},
    {"shutter_doubleSpinBox", "DoubleSpinBoxIgnoreScroll"}, {"label_10", "QLabel"},
    {"gain_horizontalSlider", "SliderIgnoreScroll"}, {"gain_spinBox", "SpinBoxIgnoreScroll"},
    {"gainUnit_comboBox", "QComboBox"}, {"expAuto_rBtn", "QRadioButton"}, {"expManual_rBtn", "QRadioButton"},
    {"enableGlobalExp_rBtn", "QRadioButton"}, {"enableLocalExp_rBtn", "QRadioButton"},
    {"displayExpRegion_label", "QLabel"}, {"displayExpRegion_checkBox", "QCheckBox"},
    {"localExpColor_tBtn", "QToolButton"}, {"expReset_btn", "QPushButton"}, {"enableGlobalWB_rBtn", "QRadioButton"},
    {"enableLocalWB_rBtn", "QRadioButton"}, {"displaylWBRegion_label", "QLabel"},
    {"displaylWBRegion_checkBox", "QCheckBox"}, {"localWBColor_tBtn", "QToolButton"}, {"wBOnce_btn", "QPushButton"},
    {"localWBReset_btn", "QPushButton"}, {"config_line", "QFrame"}, {"config_label", "QLabel"},
    {"presetConfig_comboBox", "QComboBox"}, {"presetSettings_btn", "QPushButton"},
    {"basicSettingsAdd_btn", "QPushButton"}, {"basicSettingsSave_btn", "QPushButton"},
    {"scrollArea_2", "QScrollArea"}, {"scrollAreaWidgetContents_2", "QWidget"}, {"func_line", "QFrame"},
    {"cameraUpgrade_btn", "QPushButton"}, {"lockAdvSettings_btn", "QPushButton"},
    {"advancedSettingsSave_btn", "QPushButton"}, {"bB_btn", "QPushButton"}, {"bBSettings_widget", "QWidget"},
    {"bB_line", "QFrame"}, {"wB_btn", "QPushButton"}, {"wBSettings_widget", "QWidget"}, {"wB_line", "QFrame"},
    {"ledControls_btn", "QPushButton"}, {"led_widget", "QWidget"}, {"led_line", "QFrame"},
    {"roi_btn", "QPushButton"}, {"roi_widget", "QWidget"}, {"roi_line", "QFrame"},
    {"histogram_btn", "QPushButton"}, {"histogram_widget", "QWidget"}, {"histogram_line", "QFrame"},
    {"ffc_btn", "QPushButton"}, {"ffc_widget", "QWidget"}, {"ffc_line", "QFrame"}, {"rotate_btn", "QPushButton"},
    {"rotate_widget", "QWidget"}, {"rotate_line", "QFrame"}, {"func_btn", "QPushButton"},
    {"func_widget", "QWidget"}, {"gammaCurve_line", "QFrame"}, {"gamma_btn", "QPushButton"},
    {"gamma_widget", "QWidget"}, {"label_17", "QLabel"}, {"bBRed_horizontalSlider", "SliderIgnoreScroll"},
    {"bBRed_spinBox", "SpinBoxIgnoreScroll"}, {"label_16", "QLabel"},
    {"bBGreen_horizontalSlider", "SliderIgnoreScroll"}, {"bBGreen_spinBox", "SpinBoxIgnoreScroll"},
    {"label_18", "QLabel"}, {"bBBlue_horizontalSlider", "SliderIgnoreScroll"},
    {"bBBlue_spinBox", "SpinBoxIgnoreScroll"}, {"enableGlobalBB_rBtn", "QRadioButton"},
    {"enableLocalBB_rBtn", "QRadioButton"}, {"displayBBRegion_label", "QLabel"},
    {"displayBBRegion_checkBox", "QCheckBox"}, {"localBBColor_tBtn", "QToolButton"}, {"bBOnce_btn", "QPushButton"},
    {"bBReset_btn", "QPushButton"}, {"wBTemperature_label", "QLabel"},
    {"wBTemperature_horizontalSlider", "SliderIgnoreScroll"}, {"wBTemperature_spinBox", "SpinBoxIgnoreScroll"},
    {"label_15", "QLabel"}, {"wBRed_horizontalSlider", "SliderIgnoreScroll"}, {"wBRed_spinBox", "SpinBoxIgnoreScroll"},
    {"label_13", "QLabel"}, {"wBGreen_horizontalSlider", "SliderIgnoreScroll"},
    {"wBGreen_spinBox", "SpinBoxIgnoreScroll"}, {"label_14", "QLabel"},
    {"wBBlue_horizontalSlider", "SliderIgnoreScroll"}, {"wBBlue_spinBox", "SpinBoxIgnoreScroll"},
    {"wBAuto_rBtn", "QRadioButton"}, {"wBManual_rBtn", "QRadioButton"}, {"wBReset_btn", "QPushButton"},
    {"led_label", "QLabel"}, {"led_horizontalSlider", "SliderIgnoreScroll"}, {"led_spinBox", "QSpinBox"},
    {"ledSelectAll_checkBox", "QCheckBox"}, {"ledReset_btn", "QPushButton"}, {"chooseRoi_lab", "QLabel"},
    {"chooseRoi_checkBox", "QCheckBox"}, {"roiRegion_ComboBox", "QComboBox"}, {"chooseRoi_widget", "QWidget"},
    {"roiWidth_lab", "QLabel"}, {"roiWidth_spinBox", "QSpinBox"}, {"roiHeight_lab", "QLabel"},
    {"roiHeight_spinBox", "QSpinBox"}, {"roiX_lab", "QLabel"}, {"roiX_spinBox", "QSpinBox"}, {"roiY_lab", "QLabel"},
    {"roiY_spinBox", "QSpinBox"}, {"roiApply_btn", "QPushButton"}, {"crop_btn", "QPushButton"},
    {"roiDefaults_btn", "QPushButton"}, {"histogram_customPlot", "ECustomPlot"},
    {"histogramEnable_checkBox", "QCheckBox"}, {"histogramLeft_label", "QLabel"},
    {"histogramLeft_spinBox", "SpinBoxIgnoreScroll"}, {"histogramChannel_comboBox", "QComboBox"},
    {"histogramRight_label", "QLabel"}, {"histogramRight_spinBox", "SpinBoxIgnoreScroll"},
    {"histogramDisplayMode_comboBox", "QComboBox"}, {"histogramOnce_btn", "QPushButton"},
    {"ffcEnable_cBox", "QCheckBox"}, {"ffcCurrentNum_lab", "QLabel"}, {"captureForFFC_btn", "QPushButton"},
    {"ffcNum_label", "QLabel"}, {"ffcNum_spinbox", "SpinBoxIgnoreScroll"}, {"importFFCData_btn", "QPushButton"},
    {"exportFFCData_btn", "QPushButton"}, {"rotate1_rbtn", "QRadioButton"}, {"rotate2_rbtn", "QRadioButton"},
    {"rotate3_rbtn", "QRadioButton"}, {"rotate4_rbtn", "QRadioButton"}, {"widget_2", "QWidget"},
    {"hue_label", "QLabel"}, {"hue_horizontalSlider", "SliderIgnoreScroll"}, {"hue_spinBox", "SpinBoxIgnoreScroll"},
    {"saturation_label", "QLabel"}, {"saturation_horizontalSlider", "SliderIgnoreScroll"},
    {"saturation_spinBox", "SpinBoxIgnoreScroll"}, {"contrast_label", "QLabel"},
    {"contrast_horizontalSlider", "SliderIgnoreScroll"}, {"contrast_spinBox", "SpinBoxIgnoreScroll"},
    {"sharpness_label", "QLabel"}, {"sharpness_horizontalSlider", "SliderIgnoreScroll"},
    {"sharpness_spinBox", "SpinBoxIgnoreScroll"}, {"gamma_label", "QLabel"},
    {"gamma_horizontalSlider", "SliderIgnoreScroll"}, {"gamma_spinBox", "SpinBoxIgnoreScroll"},
    {"dRC_label", "QLabel"}, {"dRC_horizontalSlider", "SliderIgnoreScroll"}, {"dRC_spinBox", "SpinBoxIgnoreScroll"},
    {"contrastEnhance_label", "QLabel"}, {"contrastEnhance_horizontalSlider", "SliderIgnoreScroll"},
    {"contrastEnhance_spinBox", "QSpinBox"}, {"cacLevel_label", "QLabel"},
    {"cacLevel_horizontalSlider", "SliderIgnoreScroll"}, {"cacLevel_spinBox", "SpinBoxIgnoreScroll"},
    {"colorMode_label", "QLabel"}, {"colorModeRGB_rBtn", "QRadioButton"}, {"colorModeMono_rBtn", "QRadioButton"},
    {"powerLineFrequency_label", "QLabel"}, {"pLF50Hz_rBtn", "QRadioButton"}, {"pLF60Hz_rBtn", "QRadioButton"},
    {"flip_label", "QLabel"}, {"horizontalFlip_rBtn", "QRadioButton"}, {"verticalFlip_rBtn", "QRadioButton"},
    {"defog_label", "QLabel"}, {"activeDefog_rBtn", "QRadioButton"}, {"cAC_label", "QLabel"},
    {"activeCAC_rBtn", "QRadioButton"}, {"lDCI_label", "QLabel"}, {"activeLDCI_rBtn", "QRadioButton"},
    {"shaEnhance_label", "QLabel"}, {"shaEnhance_rBtn", "QRadioButton"}, {"negative_label", "QLabel"},
    {"activeNegative_rBtn", "QRadioButton"}, {"scene_lab", "QLabel"}, {"scene_comboBox", "QComboBox"},
    {"funcReset_btn", "QPushButton"}, {"gammaCurveEnable_cBox", "QCheckBox"}, {"gammaCurveImport_btn", "QPushButton"},
    {"gammaCurveExport_btn", "QPushButton"}, {"gammaReset_btn", "QPushButton"},
    // Widgets of the auxiliary dialogs, not yet in the program.
    {"ledControls_roundBtn", "RoundButton"}, {"gamma_graphicsView", "SColorCurveChartView"},
};

// Through the form: a control of a section not shown yet is made first.
template <class T = QWidget>
T *child(const CamSettings &panel, const char *name)
{
    // Most callers use the result without a null check, so a name passed here has to exist in the
    // form and T has to fit its class. The table kControls lists both, and
    // everyControlUnderItsNameAndClass() tests each pointer before using it.
    return panel.form()->get<T>(name);
}

// Reads the caption of a control whatever its kind, so that the language test can mix labels and
// buttons in one table. A widget that is neither gives an empty string, which fails a comparison
// with real text instead of crashing.
QString textOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    // QAbstractButton is the common base of push, radio, check and tool buttons, so this one cast
    // serves them all.
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    return QString();
}

// Camera whose zoom position is read on its own thread only.
class ZoomCamera : public StubCamera
{
public:
    // Stands in for the hardware answer: it notes which thread asked and hands out a number that
    // grows with each read. The reader test can then tell both where a read ran and which read a
    // value came from.
    void onGetZoomRelativeValue(int &value) override
    {
        readThread = QThread::currentThread();
        // Incremented before it is handed out, so the first read gives 1, the second 2.
        // zoomReaderReadsOnTheCameraThread() relies on that 1.
        value = ++position;
    }
    // Written on the camera's thread and read from the test's thread while the reader may still be
    // polling, hence atomic. The counter below needs no such care, as only the read method touches
    // it.
    std::atomic<QThread *> readThread{nullptr};
    int position = 0;
};

// Upper limit for the polling waits. QTRY macros return as soon as their condition holds, so the
// length costs time only when a test fails.
constexpr int kLongWaitMs = 20000;

} // namespace

// Qt Test calls each private slot as a test, in the order of declaration, with initTestCase()
// first. The tests build their own panels but share the SettingIni and TranslationManager
// singletons, so a language, password or section state set in one is still there in the next
// unless it is put back.
class CamSettingsPanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyControlUnderItsNameAndClass();
    void formSettingsAndGroups();
    void textsFollowTheLanguage();
    void sectionsFoldAndRemember();
    void oneSetOfConnectionsPerOpenedCamera();
    void zoomWriterStepsInTheGuiThread();
    void zoomReaderReadsOnTheCameraThread();
    // Qt Test pairs this slot with the test of the same name by the _data suffix and runs that
    // test once for each row added here. Renaming one means renaming the other.
    void readerValuesMoveTheZoomControls_data();
    void readerValuesMoveTheZoomControls();
    void advancedTabLock();
    void smallOperations();
    void teardownWithARunningWorker();

private:
    // Holds the language file written by textsFollowTheLanguage(). The folder is deleted together
    // with the test object.
    QTemporaryDir m_dir;
};

void CamSettingsPanelTest::initTestCase()
{
    // Comes before any panel or spy exists: custom types have to be known to Qt's meta-type system
    // before they can travel through queued connections or be recorded by QSignalSpy.
    registerCameraMetaTypes();
    QVERIFY(m_dir.isValid());
    // Fixes the language for the tests that follow, so that expected texts such as "White Balance"
    // do not depend on the machine's own language.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void CamSettingsPanelTest::everyControlUnderItsNameAndClass()
{
    CamSettings panel;
    for (const auto &row : kControls) {
        // The lookup also builds the section a control belongs to, so this loop leaves the whole
        // table constructed. The slider count at the end depends on that, because findChildren()
        // sees only widgets that already exist.
        QWidget *w = child(panel, row[0]);
        QVERIFY2(w, row[0]);
        // inherits() accepts subclasses as well: a "QWidget" row passes for any widget, while a
        // "SliderIgnoreScroll" row fails if a plain QSlider was put in its place. The message
        // prints the class really found.
        QVERIFY2(w->inherits(row[1]), qPrintable(QStringLiteral("%1 is a %2").arg(row[0], w->metaObject()->className())));
    }
    QCOMPARE(panel.count(), 2);
    QCOMPARE(panel.widget(0)->objectName(), QStringLiteral("basicSettings_tab"));
    QCOMPARE(panel.widget(1)->objectName(), QStringLiteral("advancedSettings_tab"));
    // Sections sit in their tab.
    QVERIFY(panel.widget(0)->isAncestorOf(child(panel, "generalWBSettings_widget")));
    QVERIFY(panel.widget(1)->isAncestorOf(child(panel, "gamma_widget")));
    // Checked from the other side: being absent from the basic tab shows that the section was not
    // simply put under a parent common to both.
    QVERIFY(!panel.widget(0)->isAncestorOf(child(panel, "rotate_widget")));
    // The table has 24 SliderIgnoreScroll rows, and findChildren() counts subclasses of QSlider
    // too. Equal numbers mean the panel has no slider the table leaves out, so a new slider needs
    // a new row and a new count.
    QCOMPARE(panel.findChildren<QSlider *>().size(), 24);
}

void CamSettingsPanelTest::formSettingsAndGroups()
{
    CamSettings panel;
    panel.resize(400, 800);
    panel.show();
    // Qt holds back the resize event of a hidden widget until it is shown. With the panel on
    // screen, the resize to 520 further down takes effect at once and the tab bar's width can be
    // compared directly.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Without this the loop below would find just the sliders of sections built so far and would
    // pass without looking at the others.
    panel.form()->buildAllSections();
    for (QSlider *slider : panel.findChildren<QSlider *>()) {
        const QString name = slider->objectName();
        // Tracking is switched off everywhere at set-up, the three that
        // report while dragged included.
        QVERIFY2(!slider->hasTracking(), qPrintable(name));
    }
    QCOMPARE(child<QSpinBox>(panel, "ffcNum_spinbox")->value(), 5);
    QCOMPARE(child<QSpinBox>(panel, "ffcNum_spinbox")->minimum(), 1);
    QCOMPARE(child<QSpinBox>(panel, "roiX_spinBox")->buttonSymbols(), QAbstractSpinBox::NoButtons);
    QVERIFY(child<QRadioButton>(panel, "rotate1_rbtn")->isChecked());
    QVERIFY(child<QPushButton>(panel, "pause_btn")->isCheckable());
    QCOMPARE(child<QDoubleSpinBox>(panel, "zoom_spinBox")->decimals(), 3);
    QCOMPARE(child<QComboBox>(panel, "roiRegion_ComboBox")->itemText(2), QStringLiteral("1/4"));
    QCOMPARE(child(panel, "focus_btn")->property("themeID").toString(), QStringLiteral("iconButton"));
    QCOMPARE(child(panel, "roiApply_btn")->property("flag").toString(), QStringLiteral("LinearGradient"));
    QCOMPARE(child(panel, "format_comboBox")->property("flag").toString(), QStringLiteral("Combox"));
    // Compared as an exact string, so even a change of spacing in the style sheet counts as a
    // difference.
    QCOMPARE(child(panel, "localExpColor_tBtn")->styleSheet(), QStringLiteral("background-color: rgb(0,255,0)"));
    QCOMPARE(panel.currentIndex(), 0);
    // The tab bar's minimum width follows the panel's, so the two tabs fill the row. It is checked
    // at the first size and again after a resize, which shows that it is not just set once.
    QCOMPARE(panel.tabBar()->minimumWidth(), panel.width());
    panel.resize(520, 800);
    QCOMPARE(panel.tabBar()->minimumWidth(), 520);

    // Radio buttons: checking one of each row, what stays checked.
    struct Case
    {
        // One pair of radio buttons; exclusive says whether checking the second must uncheck the
        // first.
        const char *first;
        const char *second;
        bool exclusive;
    };
    // Radio buttons under one parent exclude each other by default in Qt, so the rows with false
    // matter as much as those with true: they show that flips, defog and the like are independent
    // switches. The expAuto and enableLocalExp row shows that mode and region are separate groups
    // within the exposure section.
    const Case cases[] = {
        {"expAuto_rBtn", "expManual_rBtn", true},
        {"enableGlobalExp_rBtn", "enableLocalExp_rBtn", true},
        {"colorModeRGB_rBtn", "colorModeMono_rBtn", true},
        {"horizontalFlip_rBtn", "verticalFlip_rBtn", false},
        {"activeDefog_rBtn", "activeCAC_rBtn", false},
        {"expAuto_rBtn", "enableLocalExp_rBtn", false},
        {"rotate2_rbtn", "rotate3_rbtn", true},
    };
    for (const Case &c : cases) {
        auto *first = child<QRadioButton>(panel, c.first);
        auto *second = child<QRadioButton>(panel, c.second);
        first->setChecked(true);
        second->setChecked(true);
        // After both calls the second button is checked, and the first tells the kind of pair.
        // Exclusive: first is false, false != true holds. Independent: first is true, true !=
        // false holds. One comparison covers both cases.
        QVERIFY2(first->isChecked() != c.exclusive, c.first);
    }
    // An independent switch unchecks when clicked again.
    auto *defog = child<QRadioButton>(panel, "activeDefog_rBtn");
    // Still checked from the defog row of the loop above, so this line depends on that row staying
    // in the table.
    QVERIFY(defog->isChecked());
    // Clicking a checked radio button in an exclusive group leaves it checked. That it goes off
    // here shows that the button really is outside such a group.
    defog->click();
    QVERIFY(!defog->isChecked());

    // The paired spin box moves its slider and back.
    child<QSpinBox>(panel, "hue_spinBox")->setRange(0, 100);
    // Both ranges are set first, because setValue() clamps: with a slider maximum below 37 the
    // pair would end on different numbers for a reason that has nothing to do with their link.
    child<QSlider>(panel, "hue_horizontalSlider")->setRange(0, 100);
    child<QSpinBox>(panel, "hue_spinBox")->setValue(37);
    QCOMPARE(child<QSlider>(panel, "hue_horizontalSlider")->value(), 37);

    // Objective buttons: hidden, then rebuilt for four slots.
    QVERIFY(panel.objectiveButtons().at(0)->isHidden());
    // Four slots are asked for but only 0 and 1 get an entry. Buttons 0 to 3 must show all the
    // same and 4 to 6 stay hidden, so it is the slot count that decides. isHidden() reads a
    // button's own flag and is not affected by a folded section or an unselected tab around it.
    panel.rebuildObjectiveButtons(4, {{0, 4.0}, {1, 10.0}});
    for (int i = 0; i < 7; ++i)
        QCOMPARE(panel.objectiveButtons().at(i)->isHidden(), i >= 4);
}

void CamSettingsPanelTest::textsFollowTheLanguage()
{
    // A language in which every text is its id in brackets.
    const QStringList ids = {"id_fps", "id_pause", "id_high_frame_rate_restart_warning", "id_wb", "id_drc",
                             "id_general_settings", "id_advanced_settings", "id_width", "id_none", "id_low",
                             "id_small", "id_linear", "id_speed", "id_lock", "id_camsetting_snap", "id_chooseROI",
                             "id_super_resolution", "id_biology", "id_industry", "id_default", "id_gain_unit_x",
                             "id_factory_settings", "id_gamma_curve", "id_sat", "id_quantity"};
    // The table is built from the list, so id_fps reads "[id_fps]". Brackets in a control prove
    // that its text came through this file. Ids left out on purpose, such as
    // id_high_frame_rate_mode, show the other case: a text without an entry appears as its bare
    // id.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<translations>\n");
    for (const QString &id : ids)
        xml += QStringLiteral("<item id=\"%1\" tr=\"[%1]\"/>\n").arg(id);
    xml += QStringLiteral("</translations>\n");
    const QString path = m_dir.filePath(QStringLiteral("lang_xx.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    // Closed before loading, because QFile buffers what it writes and loadXml() opens the file
    // again by its path.
    file.close();

    CamSettings panel;
    auto *scenes = child<QComboBox>(panel, "scene_comboBox");
    // Added without text: the item's data alone has to be enough for retranslateTexts() to find
    // the right name. Values 1 and 5 are the ones checked under both languages.
    scenes->addItem(QString(), QVariant::fromValue(DisplayMode(1)));
    scenes->addItem(QString(), QVariant::fromValue(DisplayMode(5)));
    scenes->setCurrentIndex(1);
    // Not the first entry, so that a refresh which cleared and refilled the list would be noticed
    // by its changed index at the end of the test.
    child<QComboBox>(panel, "zoomSpeed_comboBox")->setCurrentIndex(2);
    panel.retranslateTexts();
    // English first: the language table, not the form.
    QCOMPARE(child<QLabel>(panel, "dRC_label")->text(), QStringLiteral("Dynamic Range"));
    QCOMPARE(child<QPushButton>(panel, "wB_btn")->text(), QStringLiteral("White Balance"));
    QCOMPARE(scenes->itemText(0), QStringLiteral("Medium Clarity"));
    QCOMPARE(child<QLabel>(panel, "roiX_lab")->text(), QStringLiteral("X:"));

    QVERIFY(TranslationManager::instance()->loadXml(path));
    panel.retranslateTexts();
    const char *const rows[][3] = {
        // control, text or tool tip, expected
        {"fps_label", "text", "[id_fps]"},
        {"pause_btn", "tip", "[id_pause]"},
        {"highPerformance_checkBox", "tip", "[id_high_frame_rate_restart_warning]"},
        {"highPerformance_checkBox", "text", "id_high_frame_rate_mode"},
        {"generalWB_btn", "text", "[id_wb]"},
        {"wB_btn", "text", "[id_wb]"},
        {"dRC_label", "text", "[id_drc]"},
        {"saturation_label", "text", "[id_sat]"},
        {"photoRes_label", "text", "[id_camsetting_snap]"},
        {"chooseRoi_lab", "text", "[id_chooseROI]"},
        {"lockAdvSettings_btn", "text", "[id_lock]"},
        {"gamma_btn", "text", "[id_gamma_curve]"},
        {"ffcNum_label", "text", "[id_quantity]"},
        {"roiWidth_lab", "text", "[id_width]:"},
        {"focusSpeed_label", "text", "[id_speed]"},
        {"superResolution_btn", "tip", "[id_super_resolution]"},
        {"roiY_lab", "text", "Y:"},
        {"focusAdd_btn", "text", "+"},
        {"rotate2_rbtn", "text", "90\u00B0"},
    };
    // Each row names a control, which of its two texts to read, and the expected result. Fixed
    // texts such as "Y:", "+" and the rotation angle stand among the translated ones to show that
    // a language change leaves them alone.
    for (const auto &row : rows) {
        QWidget *w = child(panel, row[0]);
        // Only the word "tip" selects the tool tip; anything else in the second column reads the
        // caption.
        const QString actual = qstrcmp(row[1], "tip") == 0 ? w->toolTip() : textOf(w);
        // Decoded as UTF-8 because of the degree sign in the rotation row, which takes more than
        // one byte in the narrow string.
        QCOMPARE(actual, QString::fromUtf8(row[2]));
    }
    QCOMPARE(panel.tabText(0), QStringLiteral("[id_general_settings]"));
    QCOMPARE(panel.tabText(1), QStringLiteral("[id_advanced_settings]"));
    QCOMPARE(child<QComboBox>(panel, "roiRegion_ComboBox")->itemText(0), QStringLiteral("[id_none]"));
    QCOMPARE(child<QComboBox>(panel, "zoomSpeed_comboBox")->itemText(0), QStringLiteral("[id_low]"));
    QCOMPARE(child<QComboBox>(panel, "focusRegionArea_comboBox")->itemText(0), QStringLiteral("[id_small]"));
    // The fourth channel is a fixed text and carries no brackets even while the bracket language
    // is loaded.
    QCOMPARE(child<QComboBox>(panel, "histogramChannel_comboBox")->itemText(3), QStringLiteral("RGB"));
    // Without a biology item, value 1 is the default scene.
    QCOMPARE(scenes->itemText(0), QStringLiteral("[id_default]"));
    // id_high_dynamic is not in the list of ids, so the scene with value 5 falls back to the bare
    // id.
    QCOMPARE(scenes->itemText(1), QStringLiteral("id_high_dynamic"));
    // The gain units keep the language of the construction.
    QCOMPARE(child<QComboBox>(panel, "gainUnit_comboBox")->itemText(0), QStringLiteral("X"));
    // A refresh changes texts only.
    QCOMPARE(scenes->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(panel, "zoomSpeed_comboBox")->currentIndex(), 2);
    // The item's data has to survive the renaming, since it is what the next refresh goes by.
    QCOMPARE(scenes->itemData(0).value<DisplayMode>(), DisplayMode(1));

    // The translation manager is a singleton; without this the bracket language would carry over
    // into the tests that run later.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void CamSettingsPanelTest::sectionsFoldAndRemember()
{
    SettingIni *settings = SettingIni::instance();
    // The starting states are stored before a panel exists: exposure and focus open, rotate
    // folded. Each of the three is followed through to the second panel at the end of the test.
    settings->setControlInterfaceStateProperty(ControlInterfaceStateProperty::ShowExposureWidget, true);
    settings->setControlInterfaceStateProperty(ControlInterfaceStateProperty::ShowFocusWidget, true);
    settings->setControlInterfaceStateProperty(ControlInterfaceStateProperty::ShowRotateWidget, false);
    // The display options show every section of the record.
    for (const DisplayOptionProperty option :
         {DisplayOptionProperty::EnableOptionRotate, DisplayOptionProperty::EnableOptionNosepiece,
          DisplayOptionProperty::EnableOptionFlatFieldCorrection, DisplayOptionProperty::EnableOptionHistogram,
          DisplayOptionProperty::EnableOptionGammaCurve})
        settings->setDisplayOptionProperty(option, true);
    {
        // Lives in its own block, so it is destroyed before the second panel is built. What the
        // second one shows can then come only from the settings, not from this object.
        CamSettings panel;
        // Folds the sections and disables their headers as if no camera were there. The exposure
        // body is hidden although its stored state is open, and it reappears with
        // applyCameraInfo(), so this call must not write to the stored states.
        panel.hideCameraControls();
        QVERIFY(child(panel, "expSettings_widget")->isHidden());
        QVERIFY(!child(panel, "exp_btn")->isEnabled());
        panel.applyCameraInfo(recordWithSections());
        QVERIFY(!child(panel, "expSettings_widget")->isHidden());
        QVERIFY(child(panel, "rotate_widget")->isHidden());

        // Created after applyCameraInfo(), so that it records clicks and not the restoring. Two
        // clicks on the exposure header give two entries, first false for folded, then true for
        // open.
        QSignalSpy stored(settings, &SettingIni::controlInterfaceStatePropertyChanged);
        QTest::mouseClick(child<QPushButton>(panel, "exp_btn"), Qt::LeftButton);
        QVERIFY(child(panel, "expSettings_widget")->isHidden());
        QTest::mouseClick(child<QPushButton>(panel, "exp_btn"), Qt::LeftButton);
        QVERIFY(!child(panel, "expSettings_widget")->isHidden());
        QCOMPARE(stored.count(), 2);
        QCOMPARE(stored.at(0).at(1).toBool(), false);
        QCOMPARE(stored.at(1).at(1).toBool(), true);
        // Each header folds its own body under its own key.
        const std::tuple<const char *, const char *, int> rows[] = {
            {"nosepiece_btn", "nosepiece_widget", 11}, {"ffc_btn", "ffc_widget", 8},
            {"gamma_btn", "gamma_widget", 12},         {"histogram_btn", "histogram_widget", 10},
            {"ledControls_btn", "led_widget", 6},      {"generalWB_btn", "generalWBSettings_widget", 3},
            {"wB_btn", "wBSettings_widget", 2},        {"func_btn", "func_widget", 9},
        };
        for (const auto &[header, body, key] : rows) {
            // The sections do not all start alike, so each is compared with its own earlier state.
            // A click turns the state round, and what gets stored is "shown": a body that was
            // hidden is now open, and the stored value is true, equal to hiddenBefore.
            const bool hiddenBefore = child(panel, body)->isHidden();
            child<QPushButton>(panel, header)->click();
            QCOMPARE(child(panel, body)->isHidden(), !hiddenBefore);
            // The spy keeps collecting over the loop, so the newest entry is the one for this
            // click. The number in the row is the value of the enum key, which makes a header that
            // stores under a neighbour's key fail here.
            QCOMPARE(stored.last().at(0).value<ControlInterfaceStateProperty>(), ControlInterfaceStateProperty(key));
            QCOMPARE(stored.last().at(1).toBool(), hiddenBefore);
        }
        // Turns both starting states round, focus from open to folded and rotate from folded to
        // open. The second panel could otherwise pass by showing the values set at the top.
        QTest::mouseClick(child<QPushButton>(panel, "focus_btn"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(panel, "rotate_btn"), Qt::LeftButton);
    }
    // The stored states are in the settings file.
    QSettings file(settings->configFilePath(), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("control_interface_state"));
    // Collected as "key=value" strings so that a failed check prints the whole group and not just
    // one missing entry.
    QStringList values;
    for (const QString &key : file.childKeys())
        values << key + QLatin1Char('=') + file.value(key).toString();
    QVERIFY2(values.contains(QStringLiteral("ShowFocusWidget=false")), qPrintable(values.join(' ')));
    QVERIFY2(values.contains(QStringLiteral("ShowRotateWidget=true")), qPrintable(values.join(' ')));

    // The next start shows each section as it was left.
    CamSettings panel;
    // Starts from everything folded, so the sections found open below were opened by
    // applyCameraInfo() from the stored states. Exposure was clicked an even number of times and
    // is open as at the start.
    panel.hideCameraControls();
    panel.applyCameraInfo(recordWithSections());
    QVERIFY(child(panel, "focusSettings_widget")->isHidden());
    QVERIFY(!child(panel, "rotate_widget")->isHidden());
    QVERIFY(!child(panel, "expSettings_widget")->isHidden());
}

void CamSettingsPanelTest::oneSetOfConnectionsPerOpenedCamera()
{
    QTemporaryDir dir;
    // The returned path identifies the simulated device and is used as uniqueName below, both in
    // the search result and when opening. An empty path means that the device could not be set up.
    const QString path = startSimulatedCamera(dir.path(), "panel-cam", "2202", "3-1");
    QVERIFY(!path.isEmpty());
    CamSettings panel;
    QCOMPARE(panel.cameraConnectionCount(), 0);
    QVERIFY(panel.parameterThread()->isRunning());
    // A panel by itself does not search for cameras. The test therefore plays the search too and
    // hands its result to onDetectDevices() directly.
    QVERIFY(!panel.searchThread()->isRunning());

    // The main window's half of opening.
    QSharedPointer<BaseCamera> opened;
    // Panel and receiver live in the same thread, so the lambda runs inside the emit. That is why
    // opened can be checked straight after onDetectDevices() and after the click on the open
    // button, without waiting.
    connect(&panel, &CamSettings::openCam, this, [&](CameraSearcher::SearchInfo info) {
        CameraOpenParams params;
        params.usb.uniqueName = info.uniqueName;
        opened = panel.openCamera(params);
    });
    CameraSearcher::SearchInfo info;
    info.type = CameraTypeUsb;
    info.uniqueName = path;
    info.displayName = QStringLiteral("panel-cam");
    info.model = QStringLiteral("2202");
    // A list with a single device makes the panel open it without any click.
    panel.onDetectDevices({{path, info}});
    QVERIFY(opened);
    const int wired = panel.cameraConnectionCount();
    // The lower limit only guards against wiring that was largely skipped. The exact number is
    // kept in wired, because the reopened camera has to reach the same one.
    QVERIFY(wired > 150);
    QVERIFY(panel.findChild<QWidget *>(QStringLiteral("presetConfig_comboBox"))->isEnabled());

    QSignalSpy focusValues(&panel, &CamSettings::sendCameraFocusValue);
    // Emitted on the camera's behalf and in the panel's own thread, so it arrives at once. A
    // camera wired twice would give 2 here.
    Q_EMIT opened->sendFocusValue(12);
    QCOMPARE(focusValues.count(), 1);

    // Closed on request, then opened again with the button.
    BaseCamera *first = opened.data();
    panel.closeAllCameras();
    QCOMPARE(panel.cameraConnectionCount(), 0);
    QVERIFY(!panel.camera());
    QVERIFY(!panel.findChild<QWidget *>(QStringLiteral("presetConfig_comboBox"))->isEnabled());
    Q_EMIT first->sendFocusValue(13); // a late reply of the closed camera
    QCOMPARE(focusValues.count(), 1);
    opened.reset(); // the device is free again
    panel.cameraOpenButton()->click();
    QVERIFY(opened);
    // A smaller number would mean a connection forgotten on reopening, a larger one a leftover
    // from the first opening.
    QCOMPARE(panel.cameraConnectionCount(), wired);
    Q_EMIT opened->sendFocusValue(14);
    // Two, not three: 12 and 14 were passed on, while 13 came from the camera that had been
    // closed.
    QCOMPARE(focusValues.count(), 2);
    // The slider's range comes from the opened camera and setValue() clamps to it, so the expected
    // value is clamped in the same way. With a maximum of 10, for example, 14 would show as 10.
    QCOMPARE(child<QSlider>(panel, "focusValue_horizontalSlider")->value(),
             qBound(child<QSlider>(panel, "focusValue_horizontalSlider")->minimum(), 14,
                    child<QSlider>(panel, "focusValue_horizontalSlider")->maximum()));

    // A request reaches the camera once: the camera answers a query once.
    QSignalSpy allInfo(&panel, &CamSettings::sendCameraAllInfo);
    Q_EMIT panel.getCameraAllInfo();
    QTRY_COMPARE_WITH_TIMEOUT(allInfo.count(), 1, kLongWaitMs);
    // The wait above ends with the first answer. A second one, from a doubled connection, would
    // come slightly later, so the events are processed a little longer before counting again.
    QTest::qWait(50);
    QCOMPARE(allInfo.count(), 1);
    // All four LED parts: the panel waits for the camera's thread, which
    // first finishes what was queued before.
    QThread cameraThread;
    // An object can be moved only by the thread it lives in. Here that is the test's thread; on
    // the way back the call has to run on the camera's thread.
    opened->moveToThread(&cameraThread);
    cameraThread.start();
    std::atomic<bool> earlierDone{false};
    QMetaObject::invokeMethod(
        opened.data(),
        [&] {
            // Keeps the camera's thread busy. If the emit below did not wait, it would return
            // within these 100 ms and find earlierDone still false.
            QThread::msleep(100);
            earlierDone = true;
        },
        Qt::QueuedConnection);
    // Events for one object are handled in the order they were posted, so the LED request comes
    // after the sleeping call. Returning with earlierDone set shows that the emit waited for the
    // camera's thread.
    Q_EMIT panel.setCameraAllLed(10, 20, 30, 40);
    QVERIFY(earlierDone);

    // Answers the camera's thread sent just before the panel closed the
    // camera arrive after the close: none reaches the panel.
    QSignalSpy focusAfterClose(&panel, &CamSettings::sendCameraFocusValue);
    QSignalSpy infoAfterClose(&panel, &CamSettings::sendCameraAllInfo);
    // Blocks until both signals have been emitted. As they come from another thread, their
    // deliveries to the panel are then waiting in this thread's event queue and nothing has
    // processed them yet, which is the moment the close has to cope with.
    QMetaObject::invokeMethod(
        opened.data(),
        [&] {
            Q_EMIT opened->sendFocusValue(15);
            Q_EMIT opened->sendAllInfo(opened->getCameraInfo());
        },
        Qt::BlockingQueuedConnection);
    panel.closeAllCameras();
    // Gives the waiting deliveries their chance to run; the second round takes in whatever the
    // first one posted. Counting without this would give 0 whether or not the panel ignored them.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(focusAfterClose.count(), 0);
    QCOMPARE(infoAfterClose.count(), 0);

    QThread *gui = QThread::currentThread();
    // The move back runs on the camera's thread, as Qt requires, and blocks so that it is complete
    // before that thread is told to quit.
    QMetaObject::invokeMethod(
        opened.data(), [&] { opened->moveToThread(gui); }, Qt::BlockingQueuedConnection);
    cameraThread.quit();
    // A QThread must not be destroyed while it runs, and this one is a local variable, so its end
    // is awaited here.
    cameraThread.wait();

    panel.closeAllCameras();
    // The test's own reference goes before the SDK is shut down, so that it does not keep a camera
    // object alive past destroySdk().
    opened.reset();
    UvcCamera::destroySdk();
}

void CamSettingsPanelTest::zoomWriterStepsInTheGuiThread()
{
    CamSettings panel;
    // Short periods make the held zoom step quickly, so the waits below end after a few steps
    // instead of running at the normal pace.
    panel.setParameterPeriods(10, 10);
    auto *optical = child<QSlider>(panel, "zoom_horizontalSlider");
    auto *digital = child<QSlider>(panel, "digitalZoom_horizontalSlider");
    optical->setRange(0, 5);
    digital->setRange(0, 3);
    // Keeps the digital part out at first. The optical slider has to reach 5 on its own, and the
    // worker has to go on running there until digital zoom is enabled.
    digital->setEnabled(false);
    QThread *stepThread = nullptr;
    connect(optical, &QSlider::valueChanged, this, [&] { stepThread = QThread::currentThread(); });

    // Held zoom in on a camera without relative zoom: the optical slider
    // steps to its end, then (once digital zoom is usable) the digital one.
    panel.onIncreaseOrDecreaseZoomRelative(ZoomIn);
    QTRY_COMPARE_WITH_TIMEOUT(optical->value(), 5, kLongWaitMs);
    QCOMPARE(stepThread, QThread::currentThread());
    // Enabled while the worker is still running: it must notice the change by itself and carry on
    // from the optical end with the digital slider, up to 3, without a new request.
    digital->setEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(digital->value(), 3, kLongWaitMs);
    panel.onIncreaseOrDecreaseZoomRelative(ZoomStop);
    // Stopping is a request that takes effect a little later. The single steps below set and read
    // the same sliders, so the worker has to be finished first.
    QTRY_VERIFY_WITH_TIMEOUT(!panel.parameterWriter()->isRunning(), kLongWaitMs);

    // Single steps out: the digital slider first, the optical one after.
    struct Step
    {
        // One single step out: the digital slider's state before it, and both positions expected
        // after it. The optical position before it is whatever the previous row left.
        int digitalBefore;
        bool digitalEnabled;
        int opticalAfter;
        int digitalAfter;
    };
    // Leaving the optical end puts digital zoom back to its first step.
    const Step steps[] = {{3, true, 5, 2}, {0, true, 4, 0}, {2, false, 3, 0}};
    for (const Step &s : steps) {
        digital->setEnabled(s.digitalEnabled);
        // The optical slider is not set, so the rows build on each other, starting from 5. Row 1:
        // digital 3 goes to 2, optical stays 5. Row 2: digital is at 0, so optical goes to 4. Row
        // 3: digital is disabled, so optical goes to 3 and digital falls from 2 to 0. Reordering
        // the rows changes the expected numbers.
        digital->setValue(s.digitalBefore);
        panel.onIncreaseOrDecreaseZoomSingleStep(ZoomOut);
        QCOMPARE(optical->value(), s.opticalAfter);
        QCOMPARE(digital->value(), s.digitalAfter);
    }
    // A value that is neither a step in nor a step out leaves the slider where the last row put
    // it. That this position is also 3 is a coincidence.
    panel.onIncreaseOrDecreaseZoomSingleStep(ZoomState(3));
    QCOMPARE(optical->value(), 3);
}

void CamSettingsPanelTest::zoomReaderReadsOnTheCameraThread()
{
    CameraOnThread<ZoomCamera> rig(new ZoomCamera);
    // The rig deletes the camera on its thread.
    const QSharedPointer<BaseCamera> camera(rig.cam, [](BaseCamera *) {});
    // Three threads take part: the test's own, the reader's, and the rig's with the camera on it.
    // The reader must poll from its own thread and still have the read carried out on the
    // camera's.
    QThread readerThread;
    CameraGetParameter reader;
    reader.setPeriod(5);
    reader.moveToThread(&readerThread);
    readerThread.start();
    QSignalSpy values(&reader, &CameraGetParameter::signalCameraGetParameter);

    // Camera and running flag are set before the slot is queued, so its loop finds both at its
    // first pass.
    reader.setCamera(camera);
    reader.setRunning(true);
    QMetaObject::invokeMethod(&reader, "slotGetParameter", Qt::QueuedConnection,
                              Q_ARG(CameraParameterType, ZoomRelativePositionPoll));
    // Three values from one request show that the reader repeats by itself and does not read just
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(values.count() >= 3, kLongWaitMs);
    // The camera noted the calling thread in its own method. It has to be the rig's thread,
    // neither the reader's nor the test's.
    QCOMPARE(rig.cam->readThread.load(), &rig.thread);
    QCOMPARE(values.at(0).at(0).value<CameraParameterType>(), ZoomRelativePositionPoll);
    QCOMPARE(values.at(0).at(1).toInt(), 1);

    // Stopped: the loop ends and lets the camera go.
    reader.setRunning(false);
    QTRY_VERIFY_WITH_TIMEOUT(!reader.hasCamera(), kLongWaitMs);
    // quit() ends an event loop, so it takes effect once the slot has returned to it. That is why
    // the reader is stopped before this and not the other way round.
    readerThread.quit();
    readerThread.wait();
    rig.sync();
}

void CamSettingsPanelTest::readerValuesMoveTheZoomControls_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("magnification");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("digitalEnabled");
    QTest::addColumn<double>("digitalFactor");
    // The numbers follow from the single zoom segment set in the test: it starts at 1.0 and has 10
    // positions per unit. 1.0 + 35 / 10 = 4.5, and one position is a step of 1 / 10 = 0.1.
    QTest::newRow("inside the optical range") << 35 << 4.5 << 0.1 << false << 0.0;
    QTest::newRow("at the optical end") << 100 << 11.0 << 0.1 << true << 1.0;
    // The optical slider ends at 100, which is 1.0 + 100 / 10 = 11.0. The other 20 positions
    // belong to digital zoom: 1.0 + 20 / 10 = 3.0.
    QTest::newRow("beyond it") << 120 << 11.0 << 0.1 << true << 3.0;
}

void CamSettingsPanelTest::readerValuesMoveTheZoomControls()
{
    QFETCH(int, position);
    QFETCH(double, magnification);
    QFETCH(double, step);
    QFETCH(bool, digitalEnabled);
    QFETCH(double, digitalFactor);
    CamSettings panel;
    CameraInfo info;
    // One segment that covers all positions, so the expected numbers rest on a single formula and
    // no position falls outside it.
    info.zoomSegments = {ZoomSegment{0, INT_MAX, 1.0, DBL_MAX, 10}};
    panel.setCameraInfoForPanel(info);
    // These ranges decide where optical zoom ends and digital zoom begins, so they are set before
    // the position arrives.
    child<QSlider>(panel, "zoom_horizontalSlider")->setRange(0, 100);
    child<QSlider>(panel, "digitalZoom_horizontalSlider")->setRange(0, 50);
    QSignalSpy zoom(&panel, &CamSettings::signalZoomValueChange);
    QSignalSpy sent(&panel, &CamSettings::setCameraZoomValue);
    panel.slotCameraGetParameter(ZoomRelativePositionPoll, position);
    QCOMPARE(child<QSlider>(panel, "zoom_horizontalSlider")->value(), qMin(position, 100));
    QCOMPARE(child<QDoubleSpinBox>(panel, "zoom_spinBox")->value(), magnification);
    QCOMPARE(child<QDoubleSpinBox>(panel, "zoom_spinBox")->singleStep(), step);
    QCOMPARE(child(panel, "digitalZoom_horizontalSlider")->isEnabled(), digitalEnabled);
    QCOMPARE(child<QDoubleSpinBox>(panel, "digitalZoom_spinBox")->value(), digitalFactor);
    QCOMPARE(zoom.count(), 1);
    // The position came from the camera. Moving the controls to it must not send it back as a new
    // zoom command.
    QCOMPARE(sent.count(), 0);
    // A different kind of value must not be taken for a position, so no further zoom change is
    // reported.
    panel.slotCameraGetParameter(ZoomStepRepeat, 7);
    QCOMPARE(zoom.count(), 1);
}

void CamSettingsPanelTest::advancedTabLock()
{
    // Stored before the panel is built, together with the switch below it, so that the panel
    // starts locked with a known password whatever was saved earlier.
    AccessCodes(SettingIni::instance()).setAdminPassword(QStringLiteral("tab-secret-4"));
    SettingIni::instance()->setBaseProperty(BaseProperty::StayUnlocked, false);
    CamSettings panel;
    panel.show();
    // The clicks go to the centre of a tab, and that place is reliable only once the tab bar has
    // been laid out on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy unlocked(&panel, &CamSettings::advWdigetUnlockStateChanged);
    auto clickAdvancedTab = [&] {
        QTest::mouseClick(panel.tabBar(), Qt::LeftButton, {}, panel.tabBar()->tabRect(1).center());
    };
    // Returns an answer that runs later, when the dialog is open. The password is captured by
    // copy, because the string passed in is gone by then.
    auto typeAndOk = [](const QString &password) {
        return [password](QWidget *w) {
            w->findChild<QLineEdit *>(QStringLiteral("password_lineEdit"))->setText(password);
            w->findChild<QPushButton *>(QStringLiteral("ok_btn"))->click();
        };
    };

    // Selected by keyboard while locked: back to the basic tab, no prompt.
    panel.setCurrentIndex(1);
    QCOMPARE(panel.currentIndex(), 0);

    // A wrong password: warned, then cancelled; still locked.
    answerModal(&UnlockAdvancedSettings::staticMetaObject, [&](QWidget *dialog) {
        // The answer to the message box is set up before OK is pressed, because that press does
        // not return until the box is closed. The order is: unlock dialog, wrong password,
        // warning, then the unlock dialog again, which is cancelled.
        answerModal(&QMessageBox::staticMetaObject, [&](QWidget *box) {
            QVERIFY(qobject_cast<QMessageBox *>(box));
            // Set up before the box is accepted, since accepting it lets the unlock dialog
            // continue at once.
            answerModal(&UnlockAdvancedSettings::staticMetaObject, [](QWidget *d) { d->findChild<QPushButton *>(QStringLiteral("cancel_btn"))->click(); });
            qobject_cast<QMessageBox *>(box)->accept();
        });
        typeAndOk(QStringLiteral("wrong"))(dialog);
    });
    // Returns after the whole chain of dialogs has ended, so the state can be checked on the next
    // line.
    clickAdvancedTab();
    QCOMPARE(panel.currentIndex(), 0);
    QCOMPARE(unlocked.count(), 0);
    QVERIFY(!panel.advancedUnlocked());

    // The stored password opens it; a second click asks nothing.
    answerModal(&UnlockAdvancedSettings::staticMetaObject, typeAndOk(QStringLiteral("tab-secret-4")));
    clickAdvancedTab();
    QCOMPARE(panel.currentIndex(), 1);
    QCOMPARE(unlocked.count(), 1);
    QCOMPARE(unlocked.at(0).at(0).toBool(), true);
    panel.setCurrentIndex(0);
    // No answer is set up for a dialog here, so reaching the advanced tab shows that none was
    // opened. Going back to the basic tab first makes the change of tab visible.
    clickAdvancedTab();
    QCOMPARE(panel.currentIndex(), 1);

    // The lock button with the right password locks it again.
    answerModal(&UnlockAdvancedSettings::staticMetaObject, typeAndOk(QStringLiteral("tab-secret-4")));
    child<QPushButton>(panel, "lockAdvSettings_btn")->click();
    QCOMPARE(panel.currentIndex(), 0);
    QCOMPARE(unlocked.count(), 2);
    // The second report carries false: the signal tells of locking as well as unlocking, with the
    // new state as its argument.
    QCOMPARE(unlocked.at(1).at(0).toBool(), false);
    QVERIFY(!panel.advancedUnlocked());
    QCOMPARE(panel.unlockDialog()->windowTitle(), translated("id_unlock"));
    // The password lives in the shared settings and is cleared so that the tests after this one do
    // not meet it.
    AccessCodes(SettingIni::instance()).setAdminPassword(QString());
}

void CamSettingsPanelTest::smallOperations()
{
    CamSettings panel;
    // Production-test layouts by product id.
    const std::pair<int, int> layouts[] = {{0x1276, 1}, {0x0448, 2}, {0x0848, 2}, {0x2202, 0}};
    // The last pair is a product id without a special layout and has to give 0. The function is
    // static, so no camera has to be open for it.
    for (const auto &[pid, layout] : layouts)
        QCOMPARE(CamSettings::produceTestLayout(pid), layout);

    // Mirroring in a 1920 x 1080 frame.
    panel.setPreviewResolution(QStringLiteral("1920x1080"));
    // Mirrored left to right, the region keeps its size and height: x = 1920 - 100 - 200 = 1620, y
    // stays 50.
    QCOMPARE(panel.mirrorRegion(100, 50, 200, 100, 0, true), QRect(1620, 50, 200, 100));
    // Wider than the frame: 1920 - 100 - 2000 = -180, which is held at 0 so that the region does
    // not start outside the picture.
    QCOMPARE(panel.mirrorRegion(100, 50, 2000, 100, 0, true).x(), 0);

    // ROI spin boxes.
    panel.setRoiWidgetState(false, 0, 0, 1920, 1080);
    QCOMPARE(child<QSpinBox>(panel, "roiWidth_spinBox")->value(), 1920);
    QCOMPARE(child<QSpinBox>(panel, "roiHeight_spinBox")->value(), 1080);
    QCOMPARE(child<QSpinBox>(panel, "roiX_spinBox")->value(), 0);
    QVERIFY(!child<QCheckBox>(panel, "chooseRoi_checkBox")->isChecked());

    // Stream lists: a current value missing selects the first; no slot runs.
    CameraInfo info;
    info.captureCapability.bitrateList = {10000, 15000, 20000, 30000};
    // Deliberately not in the list above, so that the combo box has no matching entry and has to
    // fall back to the first, 10000.
    info.captureCapability.curBitrate = 50000;
    info.captureCapability.fpsList = {30};
    info.fpsSelectable = true;
    panel.setCameraInfoForPanel(info);
    auto *bitrates = child<QComboBox>(panel, "bitrate_comboBox");
    // Watches the box while it is being filled. A signal here would look like a choice made by the
    // user and could send a bitrate to the camera.
    QSignalSpy changed(bitrates, &QComboBox::currentTextChanged);
    bitrates->setVisible(true);
    panel.setBitrateListforCurRes();
    QCOMPARE(bitrates->currentText(), QStringLiteral("10000"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!bitrates->isHidden());
    panel.setFpsListforCurRes();
    // With one frame rate there is nothing to choose, so the box is hidden even though
    // fpsSelectable is true. Its text is still set, so the current rate can be read from it.
    QVERIFY(child(panel, "fps_comboBox")->isHidden());
    QCOMPARE(child<QComboBox>(panel, "fps_comboBox")->currentText(), QStringLiteral("30"));

    // Gamma controls with the curve chosen on a camera that has curves.
    info.gammaModeSupported = true;
    panel.setCameraInfoForPanel(info);
    child<QCheckBox>(panel, "gammaCurveEnable_cBox")->setChecked(true);
    panel.setGammaControlsEnabled(false);
    QVERIFY(!child(panel, "gammaCurveEnable_cBox")->isEnabled());
    QVERIFY(!child(panel, "gammaReset_btn")->isEnabled());
    panel.setGammaControlsEnabled(true);
    QVERIFY(child(panel, "gammaReset_btn")->isEnabled());
    // Enabling the group does not enable everything: while the curve is in use the plain gamma
    // slider stays off, though the reset button comes back.
    QVERIFY(!child(panel, "gamma_horizontalSlider")->isEnabled());

    QJsonObject scheme{{QStringLiteral("isNosepiece"), false}};
    // The object is changed in place: the existing key is overwritten and the slot is added.
    CamSettings::setNosepieceSchemeKeys(scheme, true, 3);
    QCOMPARE(scheme.value(QStringLiteral("nosepieceSlot")).toInt(), 3);
    QCOMPARE(scheme.value(QStringLiteral("isNosepiece")).toBool(), true);
}

void CamSettingsPanelTest::teardownWithARunningWorker()
{
    // Held by pointer, so that the test can destroy the panel at a chosen moment and look at the
    // result afterwards.
    auto panel = std::make_unique<CamSettings>();
    panel->setParameterPeriods(5, 5);
    QSignalSpy finished(panel->parameterThread(), &QThread::finished);
    // No ZoomStop follows, so the destructor finds a worker that nobody has asked to stop.
    panel->onIncreaseOrDecreaseZoomRelative(ZoomOut);
    // The request is carried out on the parameter thread, so the worker starts slightly later.
    // Destroying the panel before that would test an idle thread instead.
    QTRY_VERIFY_WITH_TIMEOUT(panel->parameterWriter()->isRunning(), kLongWaitMs);
    QVERIFY(panel->parameterThread()->isRunning());
    // Destruction ends the running loop and waits for the thread.
    panel.reset();
    // Counted straight after the reset without processing events: the thread had finished by the
    // time the destructor returned. The spy belongs to the test and keeps its record after the
    // thread object is gone.
    QCOMPARE(finished.count(), 1);
}

QTEST_MAIN(CamSettingsPanelTest)
#include "test_gui_cam_settings_panel.moc"
