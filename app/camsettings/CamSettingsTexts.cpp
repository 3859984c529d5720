// CamSettings: the panel's texts in the current language. Every visible
// text is looked up by its text id; the table below is the contract with
// the language files.
#include "camsettings/CamSettings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

#include "calibration/TurntableProtocol.h"
#include "calibration/objectiveTurretSettingsDialog.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/FirmwareUpgradeSection.h"
#include "camsettings/NosepieceSection.h"
#include "camsettings/SchemesSection.h"
#include "dialogs/ConfigurationSchemeDialog.h"
#include "dialogs/IpSetting.h"
#include "foundation/ECustomPlot.h"
#include "foundation/TranslationManager.h"

namespace {

enum Property { Text, ToolTip };

struct TextRow
{
    const char *name;
    Property property;
    const char *id;
};

const TextRow kTexts[] = {
    {"fps_label", Text, "id_fps"},
    {"bitrate_label", Text, "id_bitrate"},
    {"pause_btn", ToolTip, "id_pause"},
    {"cameraOpen_btn", ToolTip, "id_open"},
    {"previewRes_label", Text, "id_live"},
    {"label", Text, "id_camera"},
    {"format_label", Text, "id_format"},
    {"highPerformance_checkBox", ToolTip, "id_high_frame_rate_restart_warning"},
    {"highPerformance_checkBox", Text, "id_high_frame_rate_mode"},
    {"photoRes_label", Text, "id_camsetting_snap"},
    {"nosepiece_btn", Text, "id_nosepiece"},
    {"focus_btn", Text, "id_focus"},
    {"focusRegionX_label", Text, "id_horizontal"},
    {"focusRegion_label", Text, "id_region"},
    {"focusRegionY_label", Text, "id_vertical"},
    {"enableGlobalFocus_rBtn", Text, "id_global"},
    {"regionSizeEditable_label", Text, "id_size_editable"},
    {"enableLocalFocus_rBtn", Text, "id_local"},
    {"displayFocusRegion_label", Text, "id_display_region"},
    {"label_4", Text, "id_camsetting_value"},
    {"focusManual_rBtn", Text, "id_manual"},
    {"focusAuto_rBtn", Text, "id_auto"},
    {"montorCenter_btn", Text, "id_center"},
    {"focusOnce_btn", Text, "id_once"},
    {"focusReset_btn", Text, "id_reset"},
    {"zoom_btn", Text, "id_zoom"},
    {"zoom_label", Text, "id_zoom"},
    {"digitalZoom_label", Text, "id_digital_zoom"},
    {"zoomSpeed_label", Text, "id_speed"},
    {"tof_lab", Text, "id_quick_focus"},
    {"auxiliaryObjectiveLens_checkBox", Text, "id_auxiliary_objective_lens"},
    {"exp_btn", Text, "id_exposure"},
    {"label_8", Text, "id_brightness"},
    {"label_10", Text, "id_gain"},
    {"enableGlobalExp_rBtn", Text, "id_global"},
    {"expReset_btn", Text, "id_reset"},
    {"label_9", Text, "id_shutter"},
    {"displayExpRegion_label", Text, "id_display_region"},
    {"expAuto_rBtn", Text, "id_auto"},
    {"expManual_rBtn", Text, "id_manual"},
    {"enableLocalExp_rBtn", Text, "id_local"},
    {"generalWB_btn", Text, "id_wb"},
    {"wBOnce_btn", Text, "id_once"},
    {"localWBReset_btn", Text, "id_reset"},
    {"displaylWBRegion_label", Text, "id_display_region"},
    {"enableGlobalWB_rBtn", Text, "id_global"},
    {"enableLocalWB_rBtn", Text, "id_local"},
    {"wB_btn", Text, "id_wb"},
    {"label_13", Text, "id_green"},
    {"label_15", Text, "id_red"},
    {"label_14", Text, "id_blue"},
    {"wBReset_btn", Text, "id_reset"},
    {"wBAuto_rBtn", Text, "id_auto"},
    {"wBManual_rBtn", Text, "id_manual"},
    {"wBTemperature_label", Text, "id_temperature"},
    {"bB_btn", Text, "id_black_balance"},
    {"label_16", Text, "id_green"},
    {"displayBBRegion_label", Text, "id_display_region"},
    {"bBOnce_btn", Text, "id_once"},
    {"label_18", Text, "id_blue"},
    {"label_17", Text, "id_red"},
    {"bBReset_btn", Text, "id_reset"},
    {"enableGlobalBB_rBtn", Text, "id_global"},
    {"enableLocalBB_rBtn", Text, "id_local"},
    {"config_label", Text, "id_configuration"},
    {"basicSettingsAdd_btn", Text, "id_add"},
    {"basicSettingsSave_btn", Text, "id_camsetting_save"},
    {"ledControls_btn", Text, "id_led_controls"},
    {"ledSelectAll_checkBox", Text, "id_led_link"},
    {"led_label", Text, "id_led"},
    {"ledReset_btn", Text, "id_reset"},
    {"roi_btn", Text, "id_roi"},
    {"roiApply_btn", Text, "id_apply"},
    {"crop_btn", Text, "id_crop"},
    {"roiDefaults_btn", Text, "id_defaults"},
    {"chooseRoi_lab", Text, "id_chooseROI"},
    {"histogram_btn", Text, "id_histogram"},
    {"histogramEnable_checkBox", Text, "id_enable"},
    {"histogramLeft_label", Text, "id_left"},
    {"histogramRight_label", Text, "id_right"},
    {"histogramOnce_btn", Text, "id_once"},
    {"ffc_btn", Text, "id_ffc"},
    {"importFFCData_btn", Text, "id_import"},
    {"ffcEnable_cBox", Text, "id_enable"},
    {"exportFFCData_btn", Text, "id_export"},
    {"ffcNum_label", Text, "id_quantity"},
    {"captureForFFC_btn", Text, "id_capture"},
    {"rotate_btn", Text, "id_rotate"},
    {"func_btn", Text, "id_function"},
    {"colorModeRGB_rBtn", Text, "id_rgb"},
    {"powerLineFrequency_label", Text, "id_power_line_frequency"},
    {"defog_label", Text, "id_defog"},
    {"colorModeMono_rBtn", Text, "id_monochrome"},
    {"activeLDCI_rBtn", Text, "id_active"},
    {"shaEnhance_label", Text, "id_sharpness_enhancement"},
    {"activeCAC_rBtn", Text, "id_active"},
    {"activeNegative_rBtn", Text, "id_active"},
    {"pLF60Hz_rBtn", Text, "id_60Hz"},
    {"pLF50Hz_rBtn", Text, "id_50Hz"},
    {"funcReset_btn", Text, "id_reset"},
    {"activeDefog_rBtn", Text, "id_active"},
    {"flip_label", Text, "id_flip"},
    {"horizontalFlip_rBtn", Text, "id_horizontal"},
    {"scene_lab", Text, "id_scene"},
    {"negative_label", Text, "id_negative"},
    {"cAC_label", Text, "id_cac"},
    {"cacLevel_label", Text, "id_cac"},
    {"colorMode_label", Text, "id_color_mode"},
    {"shaEnhance_rBtn", Text, "id_active"},
    {"lDCI_label", Text, "id_ldci"},
    {"hue_label", Text, "id_hue"},
    {"contrast_label", Text, "id_contrast"},
    {"saturation_label", Text, "id_sat"},
    {"dRC_label", Text, "id_drc"},
    {"sharpness_label", Text, "id_sharpness"},
    {"gamma_label", Text, "id_gamma"},
    {"contrastEnhance_label", Text, "id_contrast_enhancement"},
    {"verticalFlip_rBtn", Text, "id_vertical"},
    {"gamma_btn", Text, "id_gamma_curve"},
    {"gammaCurveEnable_cBox", Text, "id_enable"},
    {"gammaCurveImport_btn", Text, "id_import"},
    {"gammaCurveExport_btn", Text, "id_export"},
    {"gammaReset_btn", Text, "id_reset"},
    {"cameraUpgrade_btn", Text, "id_upgrade"},
    {"lockAdvSettings_btn", Text, "id_lock"},
    {"advancedSettingsSave_btn", Text, "id_camsetting_save"},
};

// Items relabelled by index (step 7).
struct ItemTexts
{
    const char *combo;
    std::initializer_list<const char *> ids;
};

// Scene items by their data value; value 1 reads "industry" only beside a
// biology item.
const char *const kSceneIds[] = {"id_biology", "id_industry", "id_metallography",
                                 "id_monocular", "id_previous_default", "id_high_dynamic"};

void setText(QWidget *w, Property property, const QString &text)
{
    if (property == ToolTip)
        w->setToolTip(text);
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
}

} // namespace

void CamSettings::retranslateTexts()
{
    ui->retranslateUi(this);

    // The network dialog, once built, follows the language too.
    if (m_ipSetting)
        m_ipSetting->retranslateTexts();
    if (m_upgrade)
        m_upgrade->retranslateTexts();
    m_schemes->retranslateTexts();

    for (const auto &[page, id] : {std::pair{"basicSettings_tab", "id_general_settings"},
                                   std::pair{"advancedSettings_tab", "id_advanced_settings"}}) {
        const int index = indexOf(ui->widget(QLatin1String(page)));
        if (index >= 0)
            setTabText(index, translated(id));
    }

    auto *schemes = ui->presetConfig_comboBox();
    if (schemes->count() > 0)
        schemes->setItemText(0, translated("id_factory_settings"));
    if (m_nosepiece)
        m_nosepiece->retranslateTexts();
    // Sections not made yet take their texts when made.
    retranslateControls(this);

    ui->superResolution_btn()->setToolTip(translated("id_super_resolution"));
}

void CamSettings::retranslateControls(QWidget *scope)
{
    const auto at = [this, scope](const char *name) { return ui->scoped(name, scope); };
    for (const TextRow &row : kTexts)
        if (QWidget *control = at(row.name))
            setText(control, row.property, translated(row.id));

    if (auto *label = qobject_cast<QLabel *>(at("roiWidth_lab")))
        label->setText(translated("id_width") + QLatin1Char(':'));
    if (auto *label = qobject_cast<QLabel *>(at("roiHeight_lab")))
        label->setText(translated("id_height") + QLatin1Char(':'));
    if (auto *combo = qobject_cast<QComboBox *>(at("roiRegion_ComboBox")))
        combo->setItemText(0, translated("id_none"));

    const ItemTexts byIndex[] = {
        {"zoomSpeed_comboBox", {"id_low", "id_medium", "id_high"}},
        {"focusRegionArea_comboBox", {"id_small", "id_large"}},
        {"histogramDisplayMode_comboBox", {"id_linear"}},
    };
    for (const ItemTexts &items : byIndex) {
        auto *combo = qobject_cast<QComboBox *>(at(items.combo));
        if (!combo)
            continue;
        int index = 0;
        for (const char *id : items.ids) {
            if (index < combo->count())
                combo->setItemText(index, translated(id));
            ++index;
        }
    }
    if (auto *channels = qobject_cast<QComboBox *>(at("histogramChannel_comboBox"))) {
        const char *channelTexts[] = {"R", "G", "B", "RGB"};
        for (int i = 0; i < 4 && i < channels->count(); ++i)
            channels->setItemText(i, QLatin1String(channelTexts[i]));
    }
    if (auto *label = qobject_cast<QLabel *>(at("focusSpeed_label")))
        label->setText(translated("id_speed"));

    if (auto *plot = qobject_cast<ECustomPlot *>(at("histogram_customPlot"))) {
        const char *graphNames[] = {"R", "G", "B"};
        for (int i = 0; i < 3 && i < plot->graphCount(); ++i)
            plot->graph(i)->setName(QLatin1String(graphNames[i]));
    }

    auto *scenes = qobject_cast<QComboBox *>(at("scene_comboBox"));
    if (!scenes)
        return;
    const bool hasBiology = scenes->findData(QVariant::fromValue(DisplayMode(0))) >= 0
                            || scenes->findData(0) >= 0;
    for (int value = 0; value <= 5; ++value) {
        int index = scenes->findData(QVariant::fromValue(DisplayMode(value)));
        if (index < 0)
            index = scenes->findData(value);
        if (index < 0)
            continue;
        const char *id = kSceneIds[value];
        if (value == 1 && !hasBiology)
            id = "id_default";
        scenes->setItemText(index, translated(id));
    }
}
