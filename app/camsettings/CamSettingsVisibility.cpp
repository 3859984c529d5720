// CamSettings: which camera controls are shown. A control group is shown
// exactly when the camera has the function and the display options enable
// it; both the user's profile and a permission map handed in by the main
// window go through the same table of rules.
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <functional>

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
    std::vector<const char *> widgets;
};

// In the order applied; rows sharing widgets later override earlier ones.
const std::vector<VisibilityRule> &visibilityRules()
{
    static const std::vector<VisibilityRule> rules = {
        {17, [](const CameraInfo &i) { return i.flipMirrorSupported; },
         {"flip_label", "horizontalFlip_rBtn", "verticalFlip_rBtn"}},
        {2, [](const CameraInfo &i) { return i.nosepieceSupported; },
         {"nosepiece_btn", "nosepieceSetting_tBtn", "nosepiece_widget", "nosepiece_line"}},
        {3, [](const CameraInfo &i) { return i.focus.value.supported; },
         {"focus_btn", "focusSettings_widget", "focus_line"}},
        {4, [](const CameraInfo &i) { return i.exposure.supported; }, {"expSettings_widget", "exp_btn", "exp_line"}},
        {5, [](const CameraInfo &i) { return i.whiteBalance.supported; },
         {"generalWBSettings_widget", "generalWB_btn"}},
        {5, [](const CameraInfo &i) { return i.whiteBalance.supported && !i.whiteBalance.settingsHidden; },
         {"wBSettings_widget", "wB_line", "wB_btn"}},
        {6, [](const CameraInfo &i) { return i.blackBalance.supported; }, {"bB_btn", "bBSettings_widget", "bB_line"}},
        {10, [](const CameraInfo &i) { return i.hue.supported; }, {"hue_label", "hue_horizontalSlider", "hue_spinBox"}},
        {11, [](const CameraInfo &i) { return i.saturation.supported; },
         {"saturation_label", "saturation_horizontalSlider", "saturation_spinBox"}},
        {12, [](const CameraInfo &i) { return i.contrast.supported; },
         {"contrast_label", "contrast_horizontalSlider", "contrast_spinBox"}},
        {13, [](const CameraInfo &i) { return i.sharpness.supported; },
         {"sharpness_label", "sharpness_horizontalSlider", "sharpness_spinBox"}},
        {7, [](const CameraInfo &i) { return i.zoom.supported; }, {"zoomSettings_widget", "zoom_btn"}},
        {14, [](const CameraInfo &i) { return i.gamma.supported; },
         {"gamma_label", "gamma_horizontalSlider", "gamma_spinBox"}},
        {15, [](const CameraInfo &i) { return i.drc.supported; }, {"dRC_label", "dRC_horizontalSlider", "dRC_spinBox"}},
        {16, [](const CameraInfo &i) { return i.monochromeSupported; },
         {"colorMode_label", "colorModeRGB_rBtn", "colorModeMono_rBtn"}},
        {18, [](const CameraInfo &i) { return i.powerlineFrequencySupported; },
         {"powerLineFrequency_label", "pLF50Hz_rBtn", "pLF60Hz_rBtn"}},
        {19, [](const CameraInfo &i) { return i.defogSupported; }, {"defog_label", "activeDefog_rBtn"}},
        {20, [](const CameraInfo &i) { return i.cacSupported; }, {"cAC_label", "activeCAC_rBtn"}},
        {20, [](const CameraInfo &i) { return i.cacLevel.supported; },
         {"cacLevel_label", "cacLevel_horizontalSlider", "cacLevel_spinBox"}},
        {21, [](const CameraInfo &i) { return i.ldciSupported; }, {"lDCI_label", "activeLDCI_rBtn"}},
        {22, [](const CameraInfo &i) { return i.negativeSupported; }, {"negative_label", "activeNegative_rBtn"}},
        {36, [](const CameraInfo &i) { return i.sharpnessEnhancementSupported; }, {"shaEnhance_label", "shaEnhance_rBtn"}},
        {37, [](const CameraInfo &i) { return i.contrastEnhancement.supported; },
         {"contrastEnhance_label", "contrastEnhance_horizontalSlider", "contrastEnhance_spinBox"}},
        {8, [](const CameraInfo &i) { return i.led.supported; }, {"ledControls_btn", "led_widget", "led_line"}},
        {9, [](const CameraInfo &i) { return i.roiRegion.enable; }, {"roi_btn", "roi_widget", "roi_line"}},
        {23, [](const CameraInfo &i) { return i.ffcSupported; }, {"ffc_btn", "ffc_widget", "ffc_line"}},
        {33, [](const CameraInfo &i) { return i.histogramSupported; },
         {"histogram_btn", "histogram_widget", "histogram_line"}},
        {34, [](const CameraInfo &i) { return i.rotateSupported; }, {"rotate_btn", "rotate_widget", "rotate_line"}},
        {35, [](const CameraInfo &i) { return i.sceneSupported; }, {"scene_lab", "scene_comboBox"}},
    };
    return rules;
}

// The function-section rule reads the option values themselves (an empty
// profile does not count as enabling them).
bool anyFunctionShown(const CameraInfo &i, const QMap<int, QVariant> &options)
{
    const auto on = [&options](int key) { return options.value(key, false).toBool(); };
    return (i.hue.supported && on(10)) || (i.saturation.supported && on(11)) || (i.contrast.supported && on(12)) ||
           (i.sharpness.supported && on(13)) || (i.gamma.supported && on(14)) || (i.drc.supported && on(15)) ||
           (i.monochromeSupported && on(16)) || (i.powerlineFrequencySupported && on(18)) ||
           (i.flipMirrorSupported && on(17)) || (i.defogSupported && on(19)) ||
           ((i.cacSupported || i.cacLevel.supported) && on(20)) || (i.ldciSupported && on(21)) ||
           (i.negativeSupported && on(22));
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
    m_controlsHidden = false;
    for (QWidget *control : QWidgetList{ui->focus_btn(), ui->exp_btn(), ui->generalWB_btn(), ui->wB_btn(),
                                        ui->func_btn(), ui->bB_btn()})
        control->setEnabled(true);
    bool focus = false, exposure = false, whiteBalance = false, blackBalance = false, gamma = false;
    for (const VisibilityRule &rule : visibilityRules()) {
        const bool shown = rule.supported(info) && enabled(rule.option);
        for (const char *name : rule.widgets)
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
        case 14: gamma = shown; break;
        default: break;
        }
    }
    const bool curve = gamma && info.gammaModeSupported && enabled(42);
    for (QWidget *control : QWidgetList{ui->gamma_btn(), ui->gamma_widget(), ui->gammaCurve_line()})
        control->setVisible(curve);
    const bool functions = anyFunctionShown(info, options);
    setControlVisible("funcReset_btn", functions);
    ui->func_btn()->setVisible(functions);

    // The view draws a local region only while its section is shown. A
    // section not made yet reads as its reset leaves it.
    const bool autoFocus = controlChecked("focusAuto_rBtn", true);
    const bool focusRegionShown = focus && controlChecked("displayFocusRegion_checkBox", false) && autoFocus &&
                                  controlChecked("enableLocalFocus_rBtn", false);
    if (m_regions->focusRegionVersion() == 2 && m_regions->focusRegionV2().enable) {
        CameraControlRegion region = m_regions->focusRegionV2();
        region.displayRegion = focusRegionShown;
        Q_EMIT focusRegionV2StatusChanged(region);
    } else if (m_regions->focusRegionVersion() == 1 && m_regions->focusGrid().enable) {
        const auto *areas = qobject_cast<QComboBox *>(ui->existing(QStringLiteral("focusRegionArea_comboBox")));
        const bool large = areas && areas->currentData().toInt() == 1;
        Q_EMIT focusRegionChanged(focusRegionShown && !m_regions->focusGrid().legacy, large, focusRegionShown);
    }
    Q_EMIT cursorModeChanged(focus, autoFocus);
    if (m_regions->record(RegionKind::Exposure).enable) {
        CameraControlRegion region = m_regions->record(RegionKind::Exposure);
        region.displayRegion = exposure && controlChecked("displayExpRegion_checkBox", false) &&
                               (!permissions || controlChecked("expAuto_rBtn", true));
        Q_EMIT expRegionStatusChanged(region);
    }
    if (m_regions->record(RegionKind::WhiteBalance).enable) {
        CameraControlRegion region = m_regions->record(RegionKind::WhiteBalance);
        region.displayRegion = whiteBalance && controlChecked("displaylWBRegion_checkBox", false);
        Q_EMIT wBRegionStatusChanged(region);
    }
    if (m_regions->record(RegionKind::BlackBalance).enable) {
        CameraControlRegion region = m_regions->record(RegionKind::BlackBalance);
        region.displayRegion = blackBalance && controlChecked("displayBBRegion_checkBox", false);
        Q_EMIT bBRegionStatusChanged(region);
    }
    restoreSectionFolding();
}
