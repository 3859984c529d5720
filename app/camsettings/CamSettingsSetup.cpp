// CamSettings: set-up after the form is built (style hooks, radio groups,
// combo items, histogram plot, objective buttons, paired sliders), section
// folding remembered in the settings, and hiding or showing the camera
// sections.
#include "camsettings/CamSettings.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

#include "calibration/SObjectiveButton.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/HistogramSection.h"
#include "camsettings/NosepieceSection.h"
#include "dialogs/UnlockAdvancedSettings.h"
#include "foundation/ECustomPlot.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

namespace {

using CIS = ControlInterfaceStateProperty;

// Style-sheet hooks of the theme.
const char *const kGradientButtons[] = {
    "focusSub_btn", "focusAdd_btn", "montorCenter_btn", "focusOnce_btn", "wBOnce_btn", "objectiveBtn1",
    "objectiveBtn2", "objectiveBtn3", "objectiveBtn4", "objectiveBtn5", "objectiveBtn6", "objectiveBtn7",
    "basicSettingsAdd_btn", "basicSettingsSave_btn", "cameraUpgrade_btn", "advancedSettingsSave_btn",
    "focusReset_btn", "expReset_btn", "wBReset_btn", "funcReset_btn", "gammaReset_btn", "ledReset_btn",
    "bBOnce_btn", "bBReset_btn", "localWBReset_btn", "lockAdvSettings_btn", "captureForFFC_btn",
    "exportFFCData_btn", "importFFCData_btn", "roiApply_btn", "crop_btn", "roiDefaults_btn", "histogramOnce_btn",
};
const char *const kIconButtons[] = {
    "focus_btn", "nosepiece_btn", "exp_btn", "wB_btn", "generalWB_btn", "zoom_btn", "bB_btn",
    "ledControls_btn", "roi_btn", "ffc_btn", "histogram_btn", "func_btn", "gamma_btn", "rotate_btn",
    "cameraOpen_btn", "pause_btn", "changeIP_btn", "presetSettings_btn", "nosepieceSetting_tBtn",
};
const char *const kLeftAlignedHeaders[] = {"focus_btn", "zoom_btn", "exp_btn", "generalWB_btn",
                                           "bB_btn", "wB_btn", "func_btn"};

// The radio buttons that exclude each other; all others switch on and off alone.
const std::vector<std::vector<const char *>> kRadioGroups = {
    {"focusAuto_rBtn", "focusOnce_rBtn", "focusManual_rBtn"},
    {"expAuto_rBtn", "expManual_rBtn"},
    {"wBAuto_rBtn", "wBManual_rBtn"},
    {"colorModeRGB_rBtn", "colorModeMono_rBtn"},
    {"pLF50Hz_rBtn", "pLF60Hz_rBtn"},
    {"enableGlobalFocus_rBtn", "enableLocalFocus_rBtn"},
    {"enableGlobalExp_rBtn", "enableLocalExp_rBtn"},
    {"enableGlobalWB_rBtn", "enableLocalWB_rBtn"},
    {"enableGlobalBB_rBtn", "enableLocalBB_rBtn"},
};

struct ComboItems
{
    const char *combo;
    std::vector<std::pair<const char *, int>> items; // text id (or letter), data
    bool translate;
};

const ComboItems kComboItems[] = {
    {"zoomSpeed_comboBox", {{"id_low", 0}, {"id_medium", 1}, {"id_high", 2}}, true},
    {"focusRegionArea_comboBox", {{"id_small", 0}, {"id_large", 1}}, true},
    {"histogramChannel_comboBox", {{"R", 0}, {"G", 1}, {"B", 2}, {"RGB", 3}}, false},
    {"histogramDisplayMode_comboBox", {{"id_linear", 0}}, true},
};

// Region colour buttons: button, drawing setting, colour without one.
struct RegionColour
{
    const char *button;
    DrawProperty key;
    QColor fallback;
};

// Slider and spin box pairs that show one value.
const std::pair<const char *, const char *> kPairs[] = {
    {"focusValue_horizontalSlider", "focusValue_spinBox"},
    {"focusRegionX_horizontalSlider", "focusRegionX_spinBox"},
    {"focusRegionY_horizontalSlider", "focusRegionY_spinBox"},
    {"brightness_horizontalSlider", "brightness_spinBox"},
    {"gain_horizontalSlider", "gain_spinBox"},
    {"wBTemperature_horizontalSlider", "wBTemperature_spinBox"},
    {"wBRed_horizontalSlider", "wBRed_spinBox"},
    {"wBGreen_horizontalSlider", "wBGreen_spinBox"},
    {"wBBlue_horizontalSlider", "wBBlue_spinBox"},
    {"hue_horizontalSlider", "hue_spinBox"},
    {"saturation_horizontalSlider", "saturation_spinBox"},
    {"contrast_horizontalSlider", "contrast_spinBox"},
    {"sharpness_horizontalSlider", "sharpness_spinBox"},
    {"gamma_horizontalSlider", "gamma_spinBox"},
    {"dRC_horizontalSlider", "dRC_spinBox"},
    {"bBRed_horizontalSlider", "bBRed_spinBox"},
    {"bBGreen_horizontalSlider", "bBGreen_spinBox"},
    {"bBBlue_horizontalSlider", "bBBlue_spinBox"},
    {"led_horizontalSlider", "led_spinBox"},
    {"contrastEnhance_horizontalSlider", "contrastEnhance_spinBox"},
    {"cacLevel_horizontalSlider", "cacLevel_spinBox"},
};

// Header and body pairs whose arrows show the body's state.
const std::pair<const char *, const char *> kArrowPairs[] = {
    {"nosepiece_btn", "nosepiece_widget"}, {"focus_btn", "focusSettings_widget"},
    {"exp_btn", "expSettings_widget"},     {"wB_btn", "wBSettings_widget"},
    {"generalWB_btn", "generalWBSettings_widget"}, {"zoom_btn", "zoomSettings_widget"},
    {"bB_btn", "bBSettings_widget"},       {"ledControls_btn", "led_widget"},
    {"roi_btn", "roi_widget"},             {"ffc_btn", "ffc_widget"},
    {"histogram_btn", "histogram_widget"}, {"func_btn", "func_widget"},
    {"gamma_btn", "gamma_widget"},         {"rotate_btn", "rotate_widget"},
};

// Hidden while no camera is open.
const char *const kHiddenWithoutCamera[] = {
    "nosepiece_btn", "nosepieceSetting_tBtn", "nosepiece_widget", "nosepiece_line", "focus_line", "focus_btn",
    "exp_line", "bB_line", "generalWB_btn", "generalWBSettings_widget", "bB_btn", "focusSettings_widget",
    "zoom_btn", "zoomSettings_widget", "zoom_line", "expSettings_widget", "wBSettings_widget", "func_widget",
    "bBSettings_widget", "ledControls_btn", "led_widget", "led_line", "wBOnce_btn", "roi_btn", "roi_widget",
    "roi_line", "ffc_btn", "ffc_widget", "ffc_line", "histogram_btn", "histogram_widget", "histogram_line",
    "gammaCurve_line", "previewRes_label", "photoRes_label", "fps_label", "format_label", "bitrate_label",
    "previewRes_comboBox", "pause_btn", "photoRes_comboBox", "superResolution_btn", "fps_comboBox",
    "format_comboBox", "changeIP_btn", "bitrate_comboBox", "gamma_btn", "gamma_widget", "rotate_btn",
    "rotate_widget", "rotate_line", "highPerformance_checkBox",
};
// Disabled while no camera is open (some stay visible).
const char *const kDisabledWithoutCamera[] = {"focus_btn", "exp_btn", "generalWB_btn", "wB_btn", "func_btn", "bB_btn"};

// Every folding section with its state key, the folded default included.
const std::pair<const char *, ControlInterfaceStateProperty> kFoldKeys[] = {
    {"focusSettings_widget", CIS::ShowFocusWidget},
    {"expSettings_widget", CIS::ShowExposureWidget},
    {"wBSettings_widget", CIS::ShowWhiteBalanceWidget},
    {"generalWBSettings_widget", CIS::ShowGeneralWhiteBalanceWidget},
    {"zoomSettings_widget", CIS::ShowZoomWidget},
    {"bBSettings_widget", CIS::ShowBlackBalanceWidget},
    {"led_widget", CIS::ShowLedWidget},
    {"roi_widget", CIS::ShowROIWidget},
    {"ffc_widget", CIS::ShowFFCWidget},
    {"func_widget", CIS::ShowFunctionWidget},
    {"histogram_widget", CIS::ShowHistogramWidget},
    {"nosepiece_widget", CIS::ShowNosepieceWidget},
    {"gamma_widget", CIS::ShowGammaWidget},
    {"rotate_widget", CIS::ShowRotateWidget},
};

QIcon arrowIcon(bool shown)
{
    return CamSettingsForm::icon(ThemeIconPath
                                 + (shown ? QStringLiteral("cc_arrow_down.svg") : QStringLiteral("cc_arrow_right.svg")));
}

// A click at the end of a box with a unit (" ms") puts the cursor after the
// unit, where the spin box takes no typing: it is kept before the unit.
void keepCursorBeforeSuffix(QDoubleSpinBox *box)
{
    QLineEdit *edit = box->findChild<QLineEdit *>();
    if (!edit)
        return;
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, box, [box, edit](int, int position) {
        const int end = edit->text().size() - box->suffix().size();
        if (position > end && !edit->hasSelectedText())
            edit->setCursorPosition(end);
    });
}

} // namespace

const std::vector<CamSettings::Section> &CamSettings::foldingSections()
{
    static const std::vector<Section> sections = {
        {"focus_btn", "focusSettings_widget", CIS::ShowFocusWidget},
        {"exp_btn", "expSettings_widget", CIS::ShowExposureWidget},
        {"wB_btn", "wBSettings_widget", CIS::ShowWhiteBalanceWidget},
        {"generalWB_btn", "generalWBSettings_widget", CIS::ShowGeneralWhiteBalanceWidget},
        {"zoom_btn", "zoomSettings_widget", CIS::ShowZoomWidget},
        {"bB_btn", "bBSettings_widget", CIS::ShowBlackBalanceWidget},
        {"ledControls_btn", "led_widget", CIS::ShowLedWidget},
        {"roi_btn", "roi_widget", CIS::ShowROIWidget},
        {"func_btn", "func_widget", CIS::ShowFunctionWidget},
        {"histogram_btn", "histogram_widget", CIS::ShowHistogramWidget},
        {"rotate_btn", "rotate_widget", CIS::ShowRotateWidget},
        // The flat-field, nosepiece and gamma sections fold the same way.
        {"ffc_btn", "ffc_widget", CIS::ShowFFCWidget},
        {"nosepiece_btn", "nosepiece_widget", CIS::ShowNosepieceWidget},
        {"gamma_btn", "gamma_widget", CIS::ShowGammaWidget},
    };
    return sections;
}

void CamSettings::setupObjectiveButtons(QWidget *scope) { m_nosepiece->setupButtons(scope); }

void CamSettings::initPanelUi(QWidget *scope)
{
    // Looks a control up only inside scope, never making one.
    const auto at = [this, scope](const char *name) { return ui->scoped(name, scope); };
    resetControlValues(scope);
    if (auto *shutter = qobject_cast<QDoubleSpinBox *>(at("shutter_doubleSpinBox")))
        keepCursorBeforeSuffix(shutter);
    for (QAbstractSlider *slider : scope->findChildren<QAbstractSlider *>())
        slider->setTracking(false);
    for (const char *name : {"presetConfig_comboBox", "presetSettings_btn", "basicSettingsSave_btn",
                             "basicSettingsAdd_btn", "advancedSettingsSave_btn"})
        if (QWidget *control = at(name))
            control->setEnabled(false);

    const QWidget *basic = ui->basicSettings_tab();
    for (QComboBox *combo : scope->findChildren<QComboBox *>())
        if (basic->isAncestorOf(combo))
            combo->setProperty("flag", QStringLiteral("Combox"));
    for (const char *name : kGradientButtons)
        if (QWidget *control = at(name))
            control->setProperty("flag", QStringLiteral("LinearGradient"));
    for (const char *name : kIconButtons)
        if (QWidget *control = at(name))
            control->setProperty("themeID", QStringLiteral("iconButton"));
    // Made while no camera is open: disabled as hideCameraControls leaves the others.
    if (scope != this && m_controlsHidden)
        for (const char *name : kDisabledWithoutCamera)
            if (QWidget *control = at(name))
                control->setEnabled(false);

    const RegionColour colours[] = {
        {"localFocusColor_tBtn", DrawProperty::LocalFocusColor, QColor(85, 0, 255)},
        {"localExpColor_tBtn", DrawProperty::LocalExpColor, QColor(0, 255, 0)},
        {"localWBColor_tBtn", DrawProperty::LocalWBColor, QColor(85, 255, 255)},
        {"localBBColor_tBtn", DrawProperty::LocalBBColor, QColor(255, 255, 0)},
    };
    for (const RegionColour &c : colours) {
        // Read once, at construction: a section made later shows the colour
        // the panel started with.
        if (scope == this) {
            QVariant stored;
            QColor colour = c.fallback;
            if (SettingIni::instance()->getDrawProperty(c.key, stored))
                colour = stored.value<QColor>();
            m_startColours.insert(QLatin1String(c.button), colour);
        }
        QWidget *button = at(c.button);
        if (!button)
            continue;
        const QColor colour = m_startColours.value(QLatin1String(c.button));
        button->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)")
                                       .arg(colour.red())
                                       .arg(colour.green())
                                       .arg(colour.blue()));
    }

    if (scope == this)
        setCurrentWidget(ui->basicSettings_tab());

    for (const char *name : kLeftAlignedHeaders)
        if (QWidget *header = at(name))
            header->setStyleSheet(QStringLiteral("QPushButton{text-align: left;}"));

    for (QRadioButton *radio : scope->findChildren<QRadioButton *>())
        if (!ui->buttonGroup->buttons().contains(radio))
            radio->setAutoExclusive(false);
    for (const auto &members : kRadioGroups) {
        // Each group lies inside one section.
        if (!at(members.front()))
            continue;
        auto *group = new QButtonGroup(this);
        group->setExclusive(true);
        for (const char *name : members)
            group->addButton(qobject_cast<QRadioButton *>(at(name)));
    }

    for (const ComboItems &c : kComboItems) {
        auto *combo = qobject_cast<QComboBox *>(at(c.combo));
        if (!combo)
            continue;
        const QSignalBlocker block(combo);
        for (const auto &[text, data] : c.items)
            combo->addItem(c.translate ? translated(text) : QString::fromLatin1(text), data);
    }
    // The gain units keep the language of the construction.
    if (scope == this)
        m_gainUnitTexts = QStringList{translated("id_gain_unit_x"), translated("id_gain_unit_db")};
    if (auto *gainUnits = qobject_cast<QComboBox *>(at("gainUnit_comboBox"))) {
        gainUnits->addItem(m_gainUnitTexts.value(0), QVariant::fromValue(ExposureGainUnitTimes));
        gainUnits->addItem(m_gainUnitTexts.value(1), QVariant::fromValue(ExposureGainUnitDecibel));
    }
    if (scope == this)
        setupPauseButton();

    if (auto *plot = qobject_cast<ECustomPlot *>(at("histogram_customPlot")))
        HistogramSection::initPlot(plot);

    if (auto *zoom = qobject_cast<QDoubleSpinBox *>(at("zoom_spinBox")))
        zoom->setDecimals(3);
    m_nosepiece->hideButtons(scope);
}

void CamSettings::resetControlValues(QWidget *scope)
{
    // Without a scope: every control made so far (the rest start reset),
    // the region of interest made if need be, as a camera's close asks.
    const bool cameraClosed = !scope;
    if (!scope)
        scope = this;
    const auto at = [this, scope](const char *name) { return ui->scoped(name, scope); };
    const auto check = [&at](const char *name, bool checked) {
        if (auto *button = qobject_cast<QAbstractButton *>(at(name)))
            button->setChecked(checked);
    };
    // Every number control stands below any camera range, so that the next
    // record moves each of them exactly once (see fillRange).
    for (QAbstractSlider *slider : scope->findChildren<QAbstractSlider *>()) {
        const QSignalBlocker block(slider);
        slider->setRange(-999, slider->maximum());
        slider->setValue(slider->minimum());
    }
    for (QSpinBox *spin : scope->findChildren<QSpinBox *>()) {
        // The flat-field frame count is the user's choice, not a camera value.
        if (spin->objectName() == QLatin1String("ffcNum_spinbox"))
            continue;
        const QSignalBlocker block(spin);
        spin->setRange(-999, spin->maximum());
        spin->setValue(spin->minimum());
    }
    for (QDoubleSpinBox *spin : scope->findChildren<QDoubleSpinBox *>()) {
        const QSignalBlocker block(spin);
        spin->setRange(-999.0, spin->maximum());
        spin->setValue(spin->minimum());
    }
    check("focusAuto_rBtn", true);
    check("displayFocusRegion_checkBox", false);
    for (const char *name : {"enableGlobalFocus_rBtn", "expAuto_rBtn", "wBAuto_rBtn", "enableGlobalExp_rBtn",
                             "enableGlobalWB_rBtn", "enableGlobalBB_rBtn", "colorModeRGB_rBtn", "pLF60Hz_rBtn"})
        check(name, true);
    for (const char *name : {"displayExpRegion_checkBox", "displaylWBRegion_checkBox", "displayBBRegion_checkBox"})
        check(name, false);
    for (const char *name : {"localFocusColor_tBtn", "localExpColor_tBtn", "localWBColor_tBtn", "localBBColor_tBtn"})
        if (QWidget *button = at(name))
            button->hide();
    for (const char *name : {"verticalFlip_rBtn", "horizontalFlip_rBtn", "activeDefog_rBtn", "activeCAC_rBtn",
                             "activeLDCI_rBtn", "activeNegative_rBtn", "shaEnhance_rBtn"})
        check(name, false);
    for (const char *name : {"zoomSpeed_comboBox", "focusRegionArea_comboBox"})
        if (auto *combo = qobject_cast<QComboBox *>(at(name)))
            combo->setCurrentIndex(-1);
    auto *roi = cameraClosed ? ui->chooseRoi_checkBox()
                             : qobject_cast<QCheckBox *>(at("chooseRoi_checkBox"));
    if (roi) {
        m_savedRoiChecked = roi->isChecked();
        roi->setChecked(false);
        if (scope == this) {
            resetRoiRegion();
        } else {
            // Made after the panel's start, whose reset reached no camera:
            // the controls as a reset leaves them, nothing sent.
            CameraResolution frame = m_previewResolution;
            if (m_rotateAngle == 90 || m_rotateAngle == 270)
                std::swap(frame.width, frame.height);
            setRoiWidgetState(false, 0, 0, frame.width, frame.height);
        }
    }
    check("histogramEnable_checkBox", false);
    if (scope == this)
        Q_EMIT exposureTimeChanged(0.0);
}

void CamSettings::pairSlidersWithSpinBoxes(QWidget *scope)
{
    for (const auto &[sliderName, spinName] : kPairs) {
        auto *slider = qobject_cast<QAbstractSlider *>(ui->scoped(sliderName, scope));
        auto *spin = qobject_cast<QSpinBox *>(ui->scoped(spinName, scope));
        if (!slider || !spin)
            continue;
        connect(slider, &QAbstractSlider::valueChanged, spin, &QSpinBox::setValue);
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QAbstractSlider::setValue);
    }
}

void CamSettings::foldSection(const Section &section)
{
    QWidget *body = w(section.body);
    const bool shown = body->isHidden();
    if (shown)
        ui->buildSection(QLatin1String(section.body));
    body->setVisible(shown);
    ui->get<QAbstractButton>(section.header)->setIcon(arrowIcon(shown));
    SettingIni::instance()->setControlInterfaceStateProperty(section.key, shown);
}

#define CAMSETTINGS_FOLD_SLOT(button)                                                                                 \
    void CamSettings::on_##button##_clicked()                                                                         \
    {                                                                                                                 \
        for (const Section &section : foldingSections())                                                              \
            if (qstrcmp(section.header, #button) == 0)                                                                \
                foldSection(section);                                                                                 \
    }
CAMSETTINGS_FOLD_SLOT(focus_btn)
CAMSETTINGS_FOLD_SLOT(exp_btn)
CAMSETTINGS_FOLD_SLOT(wB_btn)
CAMSETTINGS_FOLD_SLOT(generalWB_btn)
CAMSETTINGS_FOLD_SLOT(zoom_btn)
CAMSETTINGS_FOLD_SLOT(bB_btn)
CAMSETTINGS_FOLD_SLOT(ledControls_btn)
CAMSETTINGS_FOLD_SLOT(roi_btn)
CAMSETTINGS_FOLD_SLOT(func_btn)
CAMSETTINGS_FOLD_SLOT(histogram_btn)
CAMSETTINGS_FOLD_SLOT(rotate_btn)
CAMSETTINGS_FOLD_SLOT(ffc_btn)
CAMSETTINGS_FOLD_SLOT(nosepiece_btn)
CAMSETTINGS_FOLD_SLOT(gamma_btn)
#undef CAMSETTINGS_FOLD_SLOT

void CamSettings::updateSectionArrows()
{
    // Headers of a page not made yet get theirs when it is made.
    for (const auto &[header, body] : kArrowPairs) {
        auto *button = qobject_cast<QAbstractButton *>(ui->existing(QLatin1String(header)));
        const QWidget *section = ui->existing(QLatin1String(body));
        if (button && section)
            button->setIcon(arrowIcon(!section->isHidden()));
    }
}

void CamSettings::rebuildObjectiveButtons(int count, QMap<int, qreal> magnifications)
{
    m_nosepiece->rebuildButtons(count, magnifications);
}

void CamSettings::hideCameraControls()
{
    m_controlsHidden = true;
    for (const char *name : kHiddenWithoutCamera)
        setControlVisible(name, false);
    // Controls not made yet are disabled when made (initPanelUi).
    for (const char *name : kDisabledWithoutCamera)
        if (QWidget *control = ui->existing(QLatin1String(name)))
            control->setEnabled(false);
    updateSectionArrows();
}

void CamSettings::restoreSectionFolding()
{
    // A missing key counts as folded.
    const QMap<int, QVariant> folds = SettingIni::instance()->getControlInterfaceStateProperties();
    for (const auto &[body, key] : kFoldKeys)
        if (!folds.value(int(key), false).toBool())
            setControlVisible(body, false);
    updateSectionArrows();
}

void CamSettings::resizeEvent(QResizeEvent *event)
{
    tabBar()->setMinimumWidth(width());
    QTabWidget::resizeEvent(event);
}
