// CamSettings: which camera controls are shown. A control group is shown
// exactly when the camera has the function and the display options enable
// it; both the user's profile and a permission map handed in by the main
// window go through the same table of rules.
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <algorithm>
#include <functional>

#include "camera/control/ControlSupport.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/NosepieceSection.h"
#include "camsettings/RegionsSection.h"
#include "foundation/SettingIni.h"

namespace {

using Supported = bool (*)(const CameraInfo &);

struct VisibilityRule
{
    int option; // display-option key
    Supported supported;
    std::vector<Ctl> widgets;
};

// In the order applied; rows sharing widgets later override earlier ones.
// The plain controls' rows follow from the form table (plainControls).
const std::vector<VisibilityRule> &visibilityRules()
{
    static const std::vector<VisibilityRule> rules = {
        {17, [](const CameraInfo &i) { return i.flipMirrorSupported; },
         {Ctl::flip_label, Ctl::horizontalFlip_rBtn, Ctl::verticalFlip_rBtn}},
        {2, [](const CameraInfo &i) { return i.nosepieceSupported; },
         {Ctl::nosepiece_btn, Ctl::nosepieceSetting_tBtn, Ctl::nosepiece_widget, Ctl::nosepiece_line}},
        {3, [](const CameraInfo &i) { return i.focus.value.supported; },
         {Ctl::focus_btn, Ctl::focusSettings_widget, Ctl::focus_line}},
        {4, [](const CameraInfo &i) { return i.exposure.supported; },
         {Ctl::expSettings_widget, Ctl::exp_btn, Ctl::exp_line}},
        {5, [](const CameraInfo &i) { return i.whiteBalance.supported; },
         {Ctl::generalWBSettings_widget, Ctl::generalWB_btn}},
        {5, [](const CameraInfo &i) { return i.whiteBalance.supported && !i.whiteBalance.settingsHidden; },
         {Ctl::wBSettings_widget, Ctl::wB_line, Ctl::wB_btn}},
        {6, [](const CameraInfo &i) { return i.blackBalance.supported; },
         {Ctl::bB_btn, Ctl::bBSettings_widget, Ctl::bB_line}},
        {11, [](const CameraInfo &i) { return i.saturation.supported; },
         {Ctl::saturation_label, Ctl::saturation_horizontalSlider, Ctl::saturation_spinBox}},
        {7, [](const CameraInfo &i) { return i.zoom.supported; }, {Ctl::zoomSettings_widget, Ctl::zoom_btn}},
        {16, [](const CameraInfo &i) { return i.monochromeSupported; },
         {Ctl::colorMode_label, Ctl::colorModeRGB_rBtn, Ctl::colorModeMono_rBtn}},
        {18, [](const CameraInfo &i) { return i.powerlineFrequencySupported; },
         {Ctl::powerLineFrequency_label, Ctl::pLF50Hz_rBtn, Ctl::pLF60Hz_rBtn}},
        {19, [](const CameraInfo &i) { return i.defogSupported; }, {Ctl::defog_label, Ctl::activeDefog_rBtn}},
        {20, [](const CameraInfo &i) { return i.cacSupported; }, {Ctl::cAC_label, Ctl::activeCAC_rBtn}},
        {21, [](const CameraInfo &i) { return i.ldciSupported; }, {Ctl::lDCI_label, Ctl::activeLDCI_rBtn}},
        {22, [](const CameraInfo &i) { return i.negativeSupported; }, {Ctl::negative_label, Ctl::activeNegative_rBtn}},
        {36, [](const CameraInfo &i) { return i.sharpnessEnhancementSupported; },
         {Ctl::shaEnhance_label, Ctl::shaEnhance_rBtn}},
        {8, [](const CameraInfo &i) { return i.led.supported; },
         {Ctl::ledControls_btn, Ctl::led_widget, Ctl::led_line}},
        {9, [](const CameraInfo &i) { return i.roiRegion.enable; }, {Ctl::roi_btn, Ctl::roi_widget, Ctl::roi_line}},
        {23, [](const CameraInfo &i) { return i.ffcSupported; }, {Ctl::ffc_btn, Ctl::ffc_widget, Ctl::ffc_line}},
        {33, [](const CameraInfo &i) { return i.histogramSupported; },
         {Ctl::histogram_btn, Ctl::histogram_widget, Ctl::histogram_line}},
        {34, [](const CameraInfo &i) { return i.rotateSupported; },
         {Ctl::rotate_btn, Ctl::rotate_widget, Ctl::rotate_line}},
        {35, [](const CameraInfo &i) { return i.sceneSupported; }, {Ctl::scene_lab, Ctl::scene_comboBox}},
    };
    return rules;
}

bool showsFunctions(Ctl id)
{
    const CamSettingsForm::Item *item = CamSettingsForm::item(id);
    return item && (item->flags & CamSettingsForm::ShowsFunctions);
}

// The function section's header and reset buttons: shown while a row the
// form marks ShowsFunctions is offered by the camera and enabled by its
// display option. It reads the option values themselves (an empty profile
// does not count as enabling them).
bool anyFunctionShown(const CameraInfo &i, const QMap<int, QVariant> &options)
{
    const auto on = [&options](int key) { return options.value(key, false).toBool(); };
    for (const CamSettingsForm::PlainControl &row : CamSettingsForm::plainControls())
        if ((row.slider->flags & CamSettingsForm::ShowsFunctions) && on(row.option) &&
            controlSupport(i, static_cast<CameraControl>(row.control)).supported)
            return true;
    for (const VisibilityRule &rule : visibilityRules())
        if (on(rule.option) && rule.supported(i) &&
            std::any_of(rule.widgets.begin(), rule.widgets.end(), showsFunctions))
            return true;
    return false;
}

} // namespace

void CamSettings::refreshControlVisibility(const CameraInfo &info)
{
    const QMap<int, QVariant> options = SettingIni::instance()->getDisplayOptionProperties();
    const bool all = options.isEmpty();
    applyVisibilityRules(
        info, [&](int key) { return all || options.value(key, false).toBool(); }, options, false);
}

void CamSettings::applyControlVisibility(const QMap<int, QVariant> &options, const CameraInfo &info)
{
    if (!m_camera)
        return;
    applyVisibilityRules(
        info, [&](int key) { return options.value(key, false).toBool(); }, options, true);
}

void CamSettings::applyVisibilityRules(const CameraInfo &info, const std::function<bool(int)> &enabled,
                                       const QMap<int, QVariant> &options, bool permissions)
{
    m_flags.controlsHidden = false;
    for (QWidget *control : QWidgetList{ui->focus_btn(), ui->exp_btn(), ui->generalWB_btn(), ui->wB_btn(),
                                        ui->func_btn(), ui->bB_btn()})
        control->setEnabled(true);
    bool focus = false, exposure = false, whiteBalance = false, blackBalance = false, gamma = false;
    for (const VisibilityRule &rule : visibilityRules()) {
        const bool shown = rule.supported(info) && enabled(rule.option);
        for (Ctl name : rule.widgets)
            setControlVisible(name, shown);
        switch (rule.option) {
        case 2:
            // The main window's objective bar follows the section.
            m_nosepiece->setBarVisible(shown);
            break;
        case 3: focus = shown; break;
        case 4: exposure = shown; break;
        case 5: whiteBalance = shown; break; // the second row: manual settings shown
        case 6: blackBalance = shown; break;
        default: break;
        }
    }
    for (const CamSettingsForm::PlainControl &row : CamSettingsForm::plainControls()) {
        const auto id = static_cast<CameraControl>(row.control);
        const bool shown = controlSupport(info, id).supported && enabled(row.option);
        for (const CamSettingsForm::Item *item : row.widgets)
            ui->setControlVisible(*item, shown);
        if (id == CameraControl::Gamma)
            gamma = shown;
    }
    const bool curve = gamma && info.gammaModeSupported && enabled(42);
    for (QWidget *control : QWidgetList{ui->gamma_btn(), ui->gamma_widget(), ui->gammaCurve_line()})
        control->setVisible(curve);
    const bool functions = anyFunctionShown(info, options);
    setControlVisible(Ctl::funcReset_btn, functions);
    ui->func_btn()->setVisible(functions);

    // The view draws a local region only while its section is shown. A
    // section not made yet reads as its reset leaves it.
    const bool autoFocus = controlChecked(Ctl::focusAuto_rBtn, true);
    const bool focusRegionShown = focus && controlChecked(Ctl::displayFocusRegion_checkBox, false) && autoFocus &&
                                  controlChecked(Ctl::enableLocalFocus_rBtn, false);
    if (m_regions->focusRegionVersion() == 2 && m_regions->focusRegionV2().enable) {
        CameraControlRegion region = m_regions->focusRegionV2();
        region.displayRegion = focusRegionShown;
        Q_EMIT focusRegionV2StatusChanged(region);
    } else if (m_regions->focusRegionVersion() == 1 && m_regions->focusGrid().enable) {
        const auto *areas = qobject_cast<QComboBox *>(ui->existing(Ctl::focusRegionArea_comboBox));
        const bool large = areas && areas->currentData().toInt() == 1;
        Q_EMIT focusRegionChanged(focusRegionShown && !m_regions->focusGrid().legacy, large, focusRegionShown);
    }
    Q_EMIT cursorModeChanged(focus, autoFocus);
    if (m_regions->record(RegionKind::Exposure).enable) {
        CameraControlRegion region = m_regions->record(RegionKind::Exposure);
        region.displayRegion = exposure && controlChecked(Ctl::displayExpRegion_checkBox, false) &&
                               (!permissions || controlChecked(Ctl::expAuto_rBtn, true));
        Q_EMIT expRegionStatusChanged(region);
    }
    if (m_regions->record(RegionKind::WhiteBalance).enable) {
        CameraControlRegion region = m_regions->record(RegionKind::WhiteBalance);
        region.displayRegion = whiteBalance && controlChecked(Ctl::displaylWBRegion_checkBox, false);
        Q_EMIT wBRegionStatusChanged(region);
    }
    if (m_regions->record(RegionKind::BlackBalance).enable) {
        CameraControlRegion region = m_regions->record(RegionKind::BlackBalance);
        region.displayRegion = blackBalance && controlChecked(Ctl::displayBBRegion_checkBox, false);
        Q_EMIT bBRegionStatusChanged(region);
    }
    restoreSectionFolding();
}
