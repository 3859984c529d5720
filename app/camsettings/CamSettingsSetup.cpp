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
#include "camsettings/ExposureSection.h"
#include "camsettings/HistogramSection.h"
#include "camsettings/NosepieceSection.h"
#include "camsettings/RegionsSection.h"
#include "dialogs/UnlockAdvancedSettings.h"
#include "foundation/ECustomPlot.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "foundation/UnlaidPage.h"

namespace {

using CIS = ControlInterfaceStateProperty;

// Style-sheet hooks of the theme.
const Ctl kGradientButtons[] = {
    Ctl::focusSub_btn, Ctl::focusAdd_btn, Ctl::montorCenter_btn, Ctl::focusOnce_btn, Ctl::wBOnce_btn,
    Ctl::objectiveBtn1, Ctl::objectiveBtn2, Ctl::objectiveBtn3, Ctl::objectiveBtn4, Ctl::objectiveBtn5,
    Ctl::objectiveBtn6, Ctl::objectiveBtn7, Ctl::basicSettingsAdd_btn, Ctl::basicSettingsSave_btn,
    Ctl::cameraUpgrade_btn, Ctl::advancedSettingsSave_btn, Ctl::focusReset_btn, Ctl::expReset_btn, Ctl::wBReset_btn,
    Ctl::funcReset_btn, Ctl::gammaReset_btn, Ctl::ledReset_btn, Ctl::bBOnce_btn, Ctl::bBReset_btn,
    Ctl::localWBReset_btn, Ctl::lockAdvSettings_btn, Ctl::captureForFFC_btn, Ctl::exportFFCData_btn,
    Ctl::importFFCData_btn, Ctl::roiApply_btn, Ctl::crop_btn, Ctl::roiDefaults_btn, Ctl::histogramOnce_btn,
};
// A button may stand in this table and in the one above, because the two set different properties.
// Controls outside the scope being set up are skipped, so the tables can name controls of pages
// that are made later.
const Ctl kIconButtons[] = {
    Ctl::focus_btn, Ctl::nosepiece_btn, Ctl::exp_btn, Ctl::wB_btn, Ctl::generalWB_btn, Ctl::zoom_btn, Ctl::bB_btn,
    Ctl::ledControls_btn, Ctl::roi_btn, Ctl::ffc_btn, Ctl::histogram_btn, Ctl::func_btn, Ctl::gamma_btn,
    Ctl::rotate_btn, Ctl::cameraOpen_btn, Ctl::pause_btn, Ctl::changeIP_btn, Ctl::presetSettings_btn,
    Ctl::nosepieceSetting_tBtn,
};
// These headers also stand in kIconButtons; the alignment comes as a style sheet of their own on
// top of that hook.
const Ctl kLeftAlignedHeaders[] = {Ctl::focus_btn, Ctl::zoom_btn, Ctl::exp_btn, Ctl::generalWB_btn,
                                   Ctl::bB_btn, Ctl::wB_btn, Ctl::func_btn};

// The radio buttons that exclude each other; all others switch on and off alone.
const std::vector<std::vector<Ctl>> kRadioGroups = {
    {Ctl::focusAuto_rBtn, Ctl::focusOnce_rBtn, Ctl::focusManual_rBtn},
    {Ctl::expAuto_rBtn, Ctl::expManual_rBtn},
    {Ctl::wBAuto_rBtn, Ctl::wBManual_rBtn},
    {Ctl::colorModeRGB_rBtn, Ctl::colorModeMono_rBtn},
    {Ctl::pLF50Hz_rBtn, Ctl::pLF60Hz_rBtn},
    {Ctl::enableGlobalFocus_rBtn, Ctl::enableLocalFocus_rBtn},
    {Ctl::enableGlobalExp_rBtn, Ctl::enableLocalExp_rBtn},
    {Ctl::enableGlobalWB_rBtn, Ctl::enableLocalWB_rBtn},
    {Ctl::enableGlobalBB_rBtn, Ctl::enableLocalBB_rBtn},
};

// The number becomes the item's data, so code can read a choice without comparing texts that
// change with the language. With translate false the text is shown as written, as for "RGB".
struct ComboItems
{
    Ctl combo;
    std::vector<std::pair<const char *, int>> items; // text id (or letter), data
    bool translate;
};

// In each row the data equals the item's position, so index and data agree. An item put in the
// middle breaks that for those after it.
const ComboItems kComboItems[] = {
    {Ctl::zoomSpeed_comboBox, {{"id_low", 0}, {"id_medium", 1}, {"id_high", 2}}, true},
    {Ctl::focusRegionArea_comboBox, {{"id_small", 0}, {"id_large", 1}}, true},
    {Ctl::histogramChannel_comboBox, {{"R", 0}, {"G", 1}, {"B", 2}, {"RGB", 3}}, false},
    {Ctl::histogramDisplayMode_comboBox, {{"id_linear", 0}}, true},
};

// Region colour buttons: button, drawing setting, colour without one.
struct RegionColour
{
    Ctl button;
    DrawProperty key;
    QColor fallback;
};

// Slider and spin box pairs that show one value, besides the plain
// controls' pairs, which the form table pairs by their control id.
const std::pair<Ctl, Ctl> kPairs[] = {
    {Ctl::focusValue_horizontalSlider, Ctl::focusValue_spinBox},
    {Ctl::focusRegionX_horizontalSlider, Ctl::focusRegionX_spinBox},
    {Ctl::focusRegionY_horizontalSlider, Ctl::focusRegionY_spinBox},
    {Ctl::wBRed_horizontalSlider, Ctl::wBRed_spinBox},
    {Ctl::wBGreen_horizontalSlider, Ctl::wBGreen_spinBox},
    {Ctl::wBBlue_horizontalSlider, Ctl::wBBlue_spinBox},
    {Ctl::saturation_horizontalSlider, Ctl::saturation_spinBox},
    {Ctl::bBRed_horizontalSlider, Ctl::bBRed_spinBox},
    {Ctl::bBGreen_horizontalSlider, Ctl::bBGreen_spinBox},
    {Ctl::bBBlue_horizontalSlider, Ctl::bBBlue_spinBox},
    {Ctl::led_horizontalSlider, Ctl::led_spinBox},
};

// Header and body pairs whose arrows show the body's state.
const std::pair<Ctl, Ctl> kArrowPairs[] = {
    {Ctl::nosepiece_btn, Ctl::nosepiece_widget}, {Ctl::focus_btn, Ctl::focusSettings_widget},
    {Ctl::exp_btn, Ctl::expSettings_widget},     {Ctl::wB_btn, Ctl::wBSettings_widget},
    {Ctl::generalWB_btn, Ctl::generalWBSettings_widget}, {Ctl::zoom_btn, Ctl::zoomSettings_widget},
    {Ctl::bB_btn, Ctl::bBSettings_widget},       {Ctl::ledControls_btn, Ctl::led_widget},
    {Ctl::roi_btn, Ctl::roi_widget},             {Ctl::ffc_btn, Ctl::ffc_widget},
    {Ctl::histogram_btn, Ctl::histogram_widget}, {Ctl::func_btn, Ctl::func_widget},
    {Ctl::gamma_btn, Ctl::gamma_widget},         {Ctl::rotate_btn, Ctl::rotate_widget},
};

// Hidden while no camera is open.
const Ctl kHiddenWithoutCamera[] = {
    Ctl::nosepiece_btn, Ctl::nosepieceSetting_tBtn, Ctl::nosepiece_widget, Ctl::nosepiece_line, Ctl::focus_line,
    Ctl::focus_btn, Ctl::exp_line, Ctl::bB_line, Ctl::generalWB_btn, Ctl::generalWBSettings_widget, Ctl::bB_btn,
    Ctl::focusSettings_widget, Ctl::zoom_btn, Ctl::zoomSettings_widget, Ctl::zoom_line, Ctl::expSettings_widget,
    Ctl::wBSettings_widget, Ctl::func_widget, Ctl::bBSettings_widget, Ctl::ledControls_btn, Ctl::led_widget,
    Ctl::led_line, Ctl::wBOnce_btn, Ctl::roi_btn, Ctl::roi_widget, Ctl::roi_line, Ctl::ffc_btn, Ctl::ffc_widget,
    Ctl::ffc_line, Ctl::histogram_btn, Ctl::histogram_widget, Ctl::histogram_line, Ctl::gammaCurve_line,
    Ctl::previewRes_label, Ctl::photoRes_label, Ctl::fps_label, Ctl::format_label, Ctl::bitrate_label,
    Ctl::previewRes_comboBox, Ctl::pause_btn, Ctl::photoRes_comboBox, Ctl::superResolution_btn, Ctl::fps_comboBox,
    Ctl::format_comboBox, Ctl::changeIP_btn, Ctl::bitrate_comboBox, Ctl::gamma_btn, Ctl::gamma_widget, Ctl::rotate_btn,
    Ctl::rotate_widget, Ctl::rotate_line, Ctl::highPerformance_checkBox,
};
// Disabled while no camera is open (some stay visible).
const Ctl kDisabledWithoutCamera[] = {Ctl::focus_btn, Ctl::exp_btn, Ctl::generalWB_btn, Ctl::wB_btn, Ctl::func_btn,
                                      Ctl::bB_btn};

// Every folding section with its state key, the folded default included.
const std::pair<Ctl, ControlInterfaceStateProperty> kFoldKeys[] = {
    {Ctl::focusSettings_widget, CIS::ShowFocusWidget},
    {Ctl::expSettings_widget, CIS::ShowExposureWidget},
    {Ctl::wBSettings_widget, CIS::ShowWhiteBalanceWidget},
    {Ctl::generalWBSettings_widget, CIS::ShowGeneralWhiteBalanceWidget},
    {Ctl::zoomSettings_widget, CIS::ShowZoomWidget},
    {Ctl::bBSettings_widget, CIS::ShowBlackBalanceWidget},
    {Ctl::led_widget, CIS::ShowLedWidget},
    {Ctl::roi_widget, CIS::ShowROIWidget},
    {Ctl::ffc_widget, CIS::ShowFFCWidget},
    {Ctl::func_widget, CIS::ShowFunctionWidget},
    {Ctl::histogram_widget, CIS::ShowHistogramWidget},
    {Ctl::nosepiece_widget, CIS::ShowNosepieceWidget},
    {Ctl::gamma_widget, CIS::ShowGammaWidget},
    {Ctl::rotate_widget, CIS::ShowRotateWidget},
};

// The flag says whether the body is shown, so callers that hold isHidden() must negate it.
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
    // The box is the context object, so the connection ends with the box and the captured pointers
    // are not used after it is gone.
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, box, [box, edit](int, int position) {
        // For "12.5 ms" with the suffix " ms" this gives 7 - 3 = 4, so a click at position 7 is
        // moved back to 4, just after the 5.
        const int end = edit->text().size() - box->suffix().size();
        // Moving the cursor calls this handler again, now with position equal to end, so the test
        // fails and it stops there. A selection is left alone because setting the cursor would
        // drop it, for example after selecting the whole text.
        if (position > end && !edit->hasSelectedText())
            edit->setCursorPosition(end);
    });
}

} // namespace

// The list is built on the first call and shared afterwards. Its order does not matter, since the
// fold slots search by header, but a header may appear only once: the search does not stop at the
// first match. A new section needs a row here, one in kArrowPairs, one in kFoldKeys with the same
// key, and a fold slot.
const std::vector<CamSettings::Section> &CamSettings::foldingSections()
{
    static const std::vector<Section> sections = {
        {Ctl::focus_btn, Ctl::focusSettings_widget, CIS::ShowFocusWidget},
        {Ctl::exp_btn, Ctl::expSettings_widget, CIS::ShowExposureWidget},
        {Ctl::wB_btn, Ctl::wBSettings_widget, CIS::ShowWhiteBalanceWidget},
        {Ctl::generalWB_btn, Ctl::generalWBSettings_widget, CIS::ShowGeneralWhiteBalanceWidget},
        {Ctl::zoom_btn, Ctl::zoomSettings_widget, CIS::ShowZoomWidget},
        {Ctl::bB_btn, Ctl::bBSettings_widget, CIS::ShowBlackBalanceWidget},
        {Ctl::ledControls_btn, Ctl::led_widget, CIS::ShowLedWidget},
        {Ctl::roi_btn, Ctl::roi_widget, CIS::ShowROIWidget},
        {Ctl::func_btn, Ctl::func_widget, CIS::ShowFunctionWidget},
        {Ctl::histogram_btn, Ctl::histogram_widget, CIS::ShowHistogramWidget},
        {Ctl::rotate_btn, Ctl::rotate_widget, CIS::ShowRotateWidget},
        // The flat-field, nosepiece and gamma sections fold the same way.
        {Ctl::ffc_btn, Ctl::ffc_widget, CIS::ShowFFCWidget},
        {Ctl::nosepiece_btn, Ctl::nosepiece_widget, CIS::ShowNosepieceWidget},
        {Ctl::gamma_btn, Ctl::gamma_widget, CIS::ShowGammaWidget},
    };
    return sections;
}

void CamSettings::setupObjectiveButtons(QWidget *scope) { m_nosepiece->setupButtons(scope); }

// Runs with scope equal to the panel at construction, and with a smaller scope for a part made
// later. Lookups through at give null for a control outside the scope, which is why nearly every
// step tests its result. Steps under scope == this set up what belongs to the whole panel and must
// not be repeated for a part.
void CamSettings::initPanelUi(QWidget *scope)
{
    // Looks a control up only inside scope, never making one.
    const auto at = [this, scope](Ctl id) { return ui->scoped(id, scope); };
    // For the whole panel this also resets the region of interest and sends an exposure time of
    // 0.0, so the regions section must already exist.
    resetControlValues(scope);
    if (auto *shutter = qobject_cast<QDoubleSpinBox *>(at(Ctl::shutter_doubleSpinBox)))
        keepCursorBeforeSuffix(shutter);
    // Without tracking, valueChanged waits until the handle is released. A drag from 10 to 80
    // gives one change to 80 and not a stream of values in between.
    for (QAbstractSlider *slider : scope->findChildren<QAbstractSlider *>())
        slider->setTracking(false);
    for (Ctl name : {Ctl::presetConfig_comboBox, Ctl::presetSettings_btn, Ctl::basicSettingsSave_btn,
                     Ctl::basicSettingsAdd_btn, Ctl::advancedSettingsSave_btn})
        if (QWidget *control = at(name))
            control->setEnabled(false);

    const QWidget *basic = ui->basicSettings_tab();
    // Found by ancestry and not from a table, so a combo box added to the basic tab gets the hook
    // without a change here; those elsewhere are left out.
    for (QComboBox *combo : scope->findChildren<QComboBox *>())
        if (basic->isAncestorOf(combo))
            combo->setProperty("flag", QStringLiteral("Combox"));
    // Style-sheet selectors match on these properties when Qt applies the style to a widget.
    // Changing one later does not by itself restyle a widget already shown.
    for (Ctl name : kGradientButtons)
        if (QWidget *control = at(name))
            control->setProperty("flag", QStringLiteral("LinearGradient"));
    for (Ctl name : kIconButtons)
        if (QWidget *control = at(name))
            control->setProperty("themeID", QStringLiteral("iconButton"));
    // Made while no camera is open: disabled as hideCameraControls leaves the others.
    if (scope != this && m_flags.controlsHidden)
        for (Ctl name : kDisabledWithoutCamera)
            if (QWidget *control = at(name))
                control->setEnabled(false);

    const RegionColour colours[] = {
        {Ctl::localFocusColor_tBtn, DrawProperty::LocalFocusColor, QColor(85, 0, 255)},
        {Ctl::localExpColor_tBtn, DrawProperty::LocalExpColor, QColor(0, 255, 0)},
        {Ctl::localWBColor_tBtn, DrawProperty::LocalWBColor, QColor(85, 255, 255)},
        {Ctl::localBBColor_tBtn, DrawProperty::LocalBBColor, QColor(255, 255, 0)},
    };
    for (const RegionColour &c : colours) {
        // Read once, at construction: a section made later shows the colour
        // the panel started with.
        if (scope == this) {
            QVariant stored;
            QColor colour = c.fallback;
            // The fallback stays in force when the settings hold no colour for this key, since
            // stored is read only on success.
            if (SettingIni::instance()->getDrawProperty(c.key, stored))
                colour = stored.value<QColor>();
            // Kept before the test for the button, because the button's page may not exist yet; a
            // later call for that page then finds its colour here.
            m_regions->keepStartColour(c.button, colour);
        }
        QWidget *button = at(c.button);
        if (!button)
            continue;
        // Read back from the section in both cases, so the first pass and later ones take the same
        // path. The local focus fallback gives "background-color: rgb(85,0,255)".
        const QColor colour = m_regions->startColour(c.button);
        button->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)")
                                       .arg(colour.red())
                                       .arg(colour.green())
                                       .arg(colour.blue()));
    }

    if (scope == this)
        selectPageUnlaidOut(this, ui->basicSettings_tab());

    // setStyleSheet replaces the whole style sheet of the widget itself, so any further rule for a
    // header has to go into this same string.
    for (Ctl name : kLeftAlignedHeaders)
        if (QWidget *header = at(name))
            header->setStyleSheet(QStringLiteral("QPushButton{text-align: left;}"));

    // Qt makes radio buttons with the same parent exclude each other by default. Unless that is
    // switched off, a lone one used as an on/off switch could not be turned off and would clear
    // its neighbours. Members of ui->buttonGroup keep their setting.
    for (QRadioButton *radio : scope->findChildren<QRadioButton *>())
        if (!ui->buttonGroup->buttons().contains(radio))
            radio->setAutoExclusive(false);
    // Only the first member is tested; the others are then added without a null test. All members
    // of a row must therefore lie in the same scope, and all must be radio buttons.
    for (const auto &members : kRadioGroups) {
        // Each group lies inside one section.
        if (!at(members.front()))
            continue;
        // Owned by the panel, so the group lives on even if it was made for a smaller scope.
        auto *group = new QButtonGroup(this);
        group->setExclusive(true);
        for (Ctl name : members)
            group->addButton(qobject_cast<QRadioButton *>(at(name)));
    }

    for (const ComboItems &c : kComboItems) {
        auto *combo = qobject_cast<QComboBox *>(at(c.combo));
        if (!combo)
            continue;
        // The first item added to an empty combo box becomes the current one, which would emit an
        // index change and run slots such as the histogram channel's.
        const QSignalBlocker block(combo);
        for (const auto &[text, data] : c.items)
            combo->addItem(c.translate ? translated(text) : QString::fromLatin1(text), data);
    }
    // The gain units keep the language of the construction.
    if (scope == this)
        m_exposure->setGainUnitTexts({translated("id_gain_unit_x"), translated("id_gain_unit_db")});
    // The texts are set just above on the first pass and only read here, so a later pass depends
    // on the first having run. The enum is stored as item data, so a unit can be found whatever
    // its text.
    if (auto *gainUnits = qobject_cast<QComboBox *>(at(Ctl::gainUnit_comboBox))) {
        gainUnits->addItem(m_exposure->gainUnitTexts().value(0), QVariant::fromValue(ExposureGainUnitTimes));
        gainUnits->addItem(m_exposure->gainUnitTexts().value(1), QVariant::fromValue(ExposureGainUnitDecibel));
    }
    if (scope == this)
        setupPauseButton();

    if (auto *plot = qobject_cast<ECustomPlot *>(at(Ctl::histogram_customPlot)))
        HistogramSection::initPlot(plot);

    if (auto *zoom = qobject_cast<QDoubleSpinBox *>(at(Ctl::zoom_spinBox)))
        zoom->setDecimals(3);
    m_nosepiece->hideButtons(scope);
}

void CamSettings::resetControlValues(QWidget *scope)
{
    // Without a scope: every control made so far (the rest start reset),
    // the region of interest made if need be, as a camera's close asks.
    const bool cameraClosed = !scope;
    // cameraClosed has to be taken before this line. Afterwards a camera's close and the
    // construction look alike, both with scope equal to the panel, and only the flag tells whether
    // the region check box may be made.
    if (!scope)
        scope = this;
    const auto at = [this, scope](Ctl id) { return ui->scoped(id, scope); };
    const auto check = [&at](Ctl name, bool checked) {
        if (auto *button = qobject_cast<QAbstractButton *>(at(name)))
            button->setChecked(checked);
    };
    // Every number control stands below any camera range, so that the next
    // record moves each of them exactly once (see fillRange).
    for (QAbstractSlider *slider : scope->findChildren<QAbstractSlider *>()) {
        // Blocked, the reset runs no slots and so is not passed on as a user's change. The paired
        // spin box is not moved either, which is why the spin boxes have a loop of their own.
        const QSignalBlocker block(slider);
        // A slider with range 0 to 100 standing at 40 gets -999 to 100 and stands at -999. When
        // the next camera also reports 40, that is a real change and is signalled; left at 40, it
        // would pass unnoticed.
        slider->setRange(-999, slider->maximum());
        slider->setValue(slider->minimum());
    }
    for (QSpinBox *spin : scope->findChildren<QSpinBox *>()) {
        // The flat-field frame count is the user's choice, not a camera value.
        if (spin == ui->existing(Ctl::ffcNum_spinbox))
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
    // From here on signals are live, unlike in the number loops: a button that changes runs its
    // slots, one already in the wanted state does nothing.
    check(Ctl::focusAuto_rBtn, true);
    check(Ctl::displayFocusRegion_checkBox, false);
    // Together with focusAuto_rBtn these are one member of each row in kRadioGroups, so every
    // group starts with a definite choice. A new group needs its default added here.
    for (Ctl name : {Ctl::enableGlobalFocus_rBtn, Ctl::expAuto_rBtn, Ctl::wBAuto_rBtn, Ctl::enableGlobalExp_rBtn,
                     Ctl::enableGlobalWB_rBtn, Ctl::enableGlobalBB_rBtn, Ctl::colorModeRGB_rBtn, Ctl::pLF60Hz_rBtn})
        check(name, true);
    for (Ctl name : {Ctl::displayExpRegion_checkBox, Ctl::displaylWBRegion_checkBox, Ctl::displayBBRegion_checkBox})
        check(name, false);
    for (Ctl name :
         {Ctl::localFocusColor_tBtn, Ctl::localExpColor_tBtn, Ctl::localWBColor_tBtn, Ctl::localBBColor_tBtn})
        if (QWidget *button = at(name))
            button->hide();
    for (Ctl name : {Ctl::verticalFlip_rBtn, Ctl::horizontalFlip_rBtn, Ctl::activeDefog_rBtn, Ctl::activeCAC_rBtn,
                     Ctl::activeLDCI_rBtn, Ctl::activeNegative_rBtn, Ctl::shaEnhance_rBtn})
        check(name, false);
    // An index of -1 leaves a filled combo box with nothing chosen; on an empty one it changes
    // nothing.
    for (Ctl name : {Ctl::zoomSpeed_comboBox, Ctl::focusRegionArea_comboBox})
        if (auto *combo = qobject_cast<QComboBox *>(at(name)))
            combo->setCurrentIndex(-1);
    auto *roi = cameraClosed ? ui->chooseRoi_checkBox()
                             : qobject_cast<QCheckBox *>(at(Ctl::chooseRoi_checkBox));
    if (roi) {
        // The tick has to be saved before the next line clears it; the other way round, false
        // would be stored each time.
        m_regions->savedRoiChecked() = roi->isChecked();
        roi->setChecked(false);
        // True at construction and also at a camera's close, because a null scope was replaced by
        // the panel above.
        if (scope == this) {
            resetRoiRegion();
        } else {
            // Made after the panel's start, whose reset reached no camera:
            // the controls as a reset leaves them, nothing sent.
            CameraResolution frame = m_previewResolution;
            // A quarter turn swaps the sides: a 3840x2160 preview turned by 90 degrees has a frame
            // of 2160x3840. frame is a copy, so the stored preview size keeps its unturned sides.
            if (rotateAngle() == 90 || rotateAngle() == 270)
                std::swap(frame.width, frame.height);
            // The region starts at 0, 0 and covers the whole frame, and is marked as switched off.
            setRoiWidgetState(false, 0, 0, frame.width, frame.height);
        }
    }
    check(Ctl::histogramEnable_checkBox, false);
    // Only for the whole panel: a section made later resets its own controls and must not tell
    // listeners that the exposure time is 0.
    if (scope == this)
        Q_EMIT exposureTimeChanged(0.0);
}

// Each pair is connected both ways. This does not run in circles, because setting a value that is
// already there emits nothing.
void CamSettings::pairSlidersWithSpinBoxes(QWidget *scope)
{
    const auto pair = [this](QAbstractSlider *slider, QSpinBox *spin) {
        // Either half is null when it lies outside the scope, was not made or is of another class;
        // such a pair is simply left out.
        if (!slider || !spin)
            return;
        // If the ranges differ, the narrower one wins: a slider moved to 120 beside a spin box
        // with maximum 100 makes the box show 100, and the box then pulls the slider back to 100.
        connect(slider, &QAbstractSlider::valueChanged, spin, &QSpinBox::setValue);
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QAbstractSlider::setValue);
    };
    for (const auto &[sliderId, spinId] : kPairs)
        pair(qobject_cast<QAbstractSlider *>(ui->scoped(sliderId, scope)),
             qobject_cast<QSpinBox *>(ui->scoped(spinId, scope)));
    // A plain control's slider and the spin box of the same control id.
    const auto at = [this, scope](const CamSettingsForm::Item &item) {
        QWidget *w = ui->existing(item);
        return CamSettingsForm::inScope(w, scope) ? w : nullptr;
    };
    const std::vector<CamSettingsForm::Item> &items = CamSettingsForm::items();
    for (const CamSettingsForm::Item &slider : items) {
        // A negative control id marks an item that belongs to no plain control, so two such items
        // are never matched with each other.
        if (slider.control < 0 || slider.kind != CamSettingsForm::Slider)
            continue;
        // The same control id may occur under another parent, so the parents are compared too. The
        // kind of the second item is not tested; anything that is not a QSpinBox becomes null in
        // the cast and is dropped by pair.
        for (const CamSettingsForm::Item &spin : items)
            if (spin.control == slider.control && &spin != &slider && qstrcmp(spin.parent, slider.parent) == 0)
                pair(qobject_cast<QAbstractSlider *>(at(slider)), qobject_cast<QSpinBox *>(at(spin)));
    }
}

void CamSettings::foldSection(const Section &section)
{
    QWidget *body = ui->control(section.body);
    // isHidden tells the body's own state. isVisible would also be false whenever the page around
    // it is not on screen, and the click would then be read wrongly.
    const bool shown = body->isHidden();
    // The content is built before the body becomes visible, so the section does not open empty.
    // Folding needs no build.
    if (shown)
        ui->buildSection(section.body);
    body->setVisible(shown);
    ui->control<QAbstractButton>(section.header)->setIcon(arrowIcon(shown));
    // Saved at each click: opening a hidden body stores true, folding it stores false, and
    // restoreSectionFolding reads the same key.
    SettingIni::instance()->setControlInterfaceStateProperty(section.key, shown);
}

// Makes one click slot per header. The argument serves both as part of the slot's name and as the
// Ctl value searched for, so it must be spelled as in Ctl; a header without a row in
// foldingSections gives a slot that does nothing.
#define CAMSETTINGS_FOLD_SLOT(button)                                                                                 \
    void CamSettings::on_##button##_clicked()                                                                         \
    {                                                                                                                 \
        for (const Section &section : foldingSections())                                                              \
            if (section.header == Ctl::button)                                                                \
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
        // existing returns null for a control not made yet, and both halves are needed: the header
        // takes the icon, the body tells which one.
        auto *button = qobject_cast<QAbstractButton *>(ui->existing(header));
        const QWidget *section = ui->existing(body);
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
    // Kept as a flag so that initPanelUi can disable the headers of a part made while no camera is
    // open; the loop below reaches only those that exist now.
    m_flags.controlsHidden = true;
    for (Ctl name : kHiddenWithoutCamera)
        setControlVisible(name, false);
    // Controls not made yet are disabled when made (initPanelUi).
    for (Ctl name : kDisabledWithoutCamera)
        if (QWidget *control = ui->existing(name))
            control->setEnabled(false);
    // The bodies have just been hidden without a click, so the arrows must be brought in line. It
    // matters for exp_btn, wB_btn and func_btn, which are disabled above but not in the hidden
    // table.
    updateSectionArrows();
}

void CamSettings::restoreSectionFolding()
{
    // A missing key counts as folded.
    const QMap<int, QVariant> folds = SettingIni::instance()->getControlInterfaceStateProperties();
    // This only hides. A section stored as open keeps whatever state it has, so showing it is left
    // to other code.
    for (const auto &[body, key] : kFoldKeys)
        if (!folds.value(int(key), false).toBool())
            setControlVisible(body, false);
    // Comes last, since setControlVisible is used here without setting the arrows and they are
    // read from the final state of the bodies.
    updateSectionArrows();
}

void CamSettings::resizeEvent(QResizeEvent *event)
{
    // Set before the base class lays out the tab bar, so the bar gets the panel's full width in
    // this same resize and not one resize later.
    tabBar()->setMinimumWidth(width());
    QTabWidget::resizeEvent(event);
}
