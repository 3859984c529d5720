// CamSettings: the panel's texts in the current language. Every visible
// text is looked up by its text id; the table below is the contract with
// the language files. A plain control's label takes its text id from the
// camera's control table, beside the control's other facts.
#include "camsettings/CamSettings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

#include "calibration/TurntableProtocol.h"
#include "calibration/objectiveTurretSettingsDialog.h"
#include "camera/control/CameraControls.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/FirmwareUpgradeSection.h"
#include "camsettings/NosepieceSection.h"
#include "camsettings/SchemesSection.h"
#include "dialogs/ConfigurationSchemeDialog.h"
#include "dialogs/IpSetting.h"
#include "foundation/ECustomPlot.h"
#include "foundation/TranslationManager.h"

namespace {

// Writes translated texts onto the panel's controls, across the whole panel or within one given
// scope widget. retranslateTexts() is the whole-panel entry: it refreshes the form, the dialogs
// and sections that hold their own texts and the tab titles, then calls retranslateControls(this).
// That method works through the table rows, then the labels found by way of the camera's control
// table, then the combo boxes and plot graphs whose texts depend on item position or data. A
// control the scoped lookup doesn't return is skipped, so it can run while parts of the panel
// don't exist.
enum Property { Text, ToolTip };

// One text of one control. A control with both a caption and a tooltip takes two rows, as
// highPerformance_checkBox does.
struct TextRow
{
    Ctl name;
    Property property;
    const char *id;
};

// Rows don't depend on each other, so their order is free unless two name the same control and
// property, when the later one wins. Several controls can share an id: "id_reset" labels the
// exposure, LED and gamma reset buttons among others, so a new wording for it shows on all of
// them.
const TextRow kTexts[] = {
    {Ctl::fps_label, Text, "id_fps"},
    {Ctl::bitrate_label, Text, "id_bitrate"},
    {Ctl::pause_btn, ToolTip, "id_pause"},
    {Ctl::cameraOpen_btn, ToolTip, "id_open"},
    {Ctl::previewRes_label, Text, "id_live"},
    {Ctl::label, Text, "id_camera"},
    {Ctl::format_label, Text, "id_format"},
    {Ctl::highPerformance_checkBox, ToolTip, "id_high_frame_rate_restart_warning"},
    {Ctl::highPerformance_checkBox, Text, "id_high_frame_rate_mode"},
    {Ctl::photoRes_label, Text, "id_camsetting_snap"},
    {Ctl::nosepiece_btn, Text, "id_nosepiece"},
    {Ctl::focus_btn, Text, "id_focus"},
    {Ctl::focusRegionX_label, Text, "id_horizontal"},
    {Ctl::focusRegion_label, Text, "id_region"},
    {Ctl::focusRegionY_label, Text, "id_vertical"},
    {Ctl::enableGlobalFocus_rBtn, Text, "id_global"},
    {Ctl::regionSizeEditable_label, Text, "id_size_editable"},
    {Ctl::enableLocalFocus_rBtn, Text, "id_local"},
    {Ctl::displayFocusRegion_label, Text, "id_display_region"},
    {Ctl::label_4, Text, "id_camsetting_value"},
    {Ctl::focusManual_rBtn, Text, "id_manual"},
    {Ctl::focusAuto_rBtn, Text, "id_auto"},
    {Ctl::montorCenter_btn, Text, "id_center"},
    {Ctl::focusOnce_btn, Text, "id_once"},
    {Ctl::focusReset_btn, Text, "id_reset"},
    {Ctl::zoom_btn, Text, "id_zoom"},
    {Ctl::zoom_label, Text, "id_zoom"},
    {Ctl::digitalZoom_label, Text, "id_digital_zoom"},
    {Ctl::zoomSpeed_label, Text, "id_speed"},
    {Ctl::tof_lab, Text, "id_quick_focus"},
    {Ctl::auxiliaryObjectiveLens_checkBox, Text, "id_auxiliary_objective_lens"},
    {Ctl::exp_btn, Text, "id_exposure"},
    {Ctl::enableGlobalExp_rBtn, Text, "id_global"},
    {Ctl::expReset_btn, Text, "id_reset"},
    {Ctl::label_9, Text, "id_shutter"},
    {Ctl::displayExpRegion_label, Text, "id_display_region"},
    {Ctl::expAuto_rBtn, Text, "id_auto"},
    {Ctl::expManual_rBtn, Text, "id_manual"},
    {Ctl::enableLocalExp_rBtn, Text, "id_local"},
    {Ctl::generalWB_btn, Text, "id_wb"},
    {Ctl::wBOnce_btn, Text, "id_once"},
    {Ctl::localWBReset_btn, Text, "id_reset"},
    {Ctl::displaylWBRegion_label, Text, "id_display_region"},
    {Ctl::enableGlobalWB_rBtn, Text, "id_global"},
    {Ctl::enableLocalWB_rBtn, Text, "id_local"},
    {Ctl::wB_btn, Text, "id_wb"},
    {Ctl::label_13, Text, "id_green"},
    {Ctl::label_15, Text, "id_red"},
    {Ctl::label_14, Text, "id_blue"},
    {Ctl::wBReset_btn, Text, "id_reset"},
    {Ctl::wBAuto_rBtn, Text, "id_auto"},
    {Ctl::wBManual_rBtn, Text, "id_manual"},
    {Ctl::bB_btn, Text, "id_black_balance"},
    {Ctl::label_16, Text, "id_green"},
    {Ctl::displayBBRegion_label, Text, "id_display_region"},
    {Ctl::bBOnce_btn, Text, "id_once"},
    {Ctl::label_18, Text, "id_blue"},
    {Ctl::label_17, Text, "id_red"},
    {Ctl::bBReset_btn, Text, "id_reset"},
    {Ctl::enableGlobalBB_rBtn, Text, "id_global"},
    {Ctl::enableLocalBB_rBtn, Text, "id_local"},
    {Ctl::config_label, Text, "id_configuration"},
    {Ctl::basicSettingsAdd_btn, Text, "id_add"},
    {Ctl::basicSettingsSave_btn, Text, "id_camsetting_save"},
    {Ctl::ledControls_btn, Text, "id_led_controls"},
    {Ctl::ledSelectAll_checkBox, Text, "id_led_link"},
    {Ctl::led_label, Text, "id_led"},
    {Ctl::ledReset_btn, Text, "id_reset"},
    {Ctl::roi_btn, Text, "id_roi"},
    {Ctl::roiApply_btn, Text, "id_apply"},
    {Ctl::crop_btn, Text, "id_crop"},
    {Ctl::roiDefaults_btn, Text, "id_defaults"},
    {Ctl::chooseRoi_lab, Text, "id_chooseROI"},
    {Ctl::histogram_btn, Text, "id_histogram"},
    {Ctl::histogramEnable_checkBox, Text, "id_enable"},
    {Ctl::histogramLeft_label, Text, "id_left"},
    {Ctl::histogramRight_label, Text, "id_right"},
    {Ctl::histogramOnce_btn, Text, "id_once"},
    {Ctl::ffc_btn, Text, "id_ffc"},
    {Ctl::importFFCData_btn, Text, "id_import"},
    {Ctl::ffcEnable_cBox, Text, "id_enable"},
    {Ctl::exportFFCData_btn, Text, "id_export"},
    {Ctl::ffcNum_label, Text, "id_quantity"},
    {Ctl::captureForFFC_btn, Text, "id_capture"},
    {Ctl::rotate_btn, Text, "id_rotate"},
    {Ctl::func_btn, Text, "id_function"},
    {Ctl::colorModeRGB_rBtn, Text, "id_rgb"},
    {Ctl::powerLineFrequency_label, Text, "id_power_line_frequency"},
    {Ctl::defog_label, Text, "id_defog"},
    {Ctl::colorModeMono_rBtn, Text, "id_monochrome"},
    {Ctl::activeLDCI_rBtn, Text, "id_active"},
    {Ctl::shaEnhance_label, Text, "id_sharpness_enhancement"},
    {Ctl::activeCAC_rBtn, Text, "id_active"},
    {Ctl::activeNegative_rBtn, Text, "id_active"},
    {Ctl::pLF60Hz_rBtn, Text, "id_60Hz"},
    {Ctl::pLF50Hz_rBtn, Text, "id_50Hz"},
    {Ctl::funcReset_btn, Text, "id_reset"},
    {Ctl::activeDefog_rBtn, Text, "id_active"},
    {Ctl::flip_label, Text, "id_flip"},
    {Ctl::horizontalFlip_rBtn, Text, "id_horizontal"},
    {Ctl::scene_lab, Text, "id_scene"},
    {Ctl::negative_label, Text, "id_negative"},
    {Ctl::cAC_label, Text, "id_cac"},
    {Ctl::colorMode_label, Text, "id_color_mode"},
    {Ctl::shaEnhance_rBtn, Text, "id_active"},
    {Ctl::lDCI_label, Text, "id_ldci"},
    {Ctl::saturation_label, Text, "id_sat"},
    {Ctl::verticalFlip_rBtn, Text, "id_vertical"},
    {Ctl::gamma_btn, Text, "id_gamma_curve"},
    {Ctl::gammaCurveEnable_cBox, Text, "id_enable"},
    {Ctl::gammaCurveImport_btn, Text, "id_import"},
    {Ctl::gammaCurveExport_btn, Text, "id_export"},
    {Ctl::gammaReset_btn, Text, "id_reset"},
    {Ctl::cameraUpgrade_btn, Text, "id_upgrade"},
    {Ctl::lockAdvSettings_btn, Text, "id_lock"},
    {Ctl::advancedSettingsSave_btn, Text, "id_camsetting_save"},
};

// Items relabelled by index (step 7).
struct ItemTexts
{
    Ctl combo;
    // The id at position i labels combo item i. The list doesn't own its strings' array, which
    // lives as long as the byIndex table that is initialised with it, so don't keep a copy of an
    // ItemTexts beyond that.
    std::initializer_list<const char *> ids;
};

// Scene items by their data value; value 1 reads "industry" only beside a
// biology item.
const char *const kSceneIds[] = {"id_biology", "id_industry", "id_metallography",
                                 "id_monocular", "id_previous_default", "id_high_dynamic"};

// Works for labels and for anything derived from QAbstractButton, which covers push buttons, check
// boxes and radio buttons. With Text, a widget of another type is left unchanged without a
// warning, so a table row for such a control would have no effect.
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

// Can be run again at each language change, since it replaces texts and adds no items.
// m_ipSetting, m_upgrade and m_nosepiece may still be null here, but m_schemes is used unchecked
// and must have been made.
void CamSettings::retranslateTexts()
{
    // Runs first so that the lookups below have the last word on any text that both of them set.
    ui->retranslateUi(this);

    // The network dialog, once built, follows the language too.
    if (m_ipSetting)
        m_ipSetting->retranslateTexts();
    if (m_upgrade)
        m_upgrade->retranslateTexts();
    m_schemes->retranslateTexts();

    // Tabs are found by their page widget and not by a fixed number, so a changed tab order can't
    // swap the titles. indexOf() gives -1 for a page that isn't in the tab widget, and that title
    // is then skipped.
    for (const auto &[page, id] : {std::pair{Ctl::basicSettings_tab, "id_general_settings"},
                                   std::pair{Ctl::advancedSettings_tab, "id_advanced_settings"}}) {
        const int index = indexOf(ui->control(page));
        if (index >= 0)
            setTabText(index, translated(id));
    }

    // Only item 0, the factory settings, has a translated name; the other schemes keep the names
    // they have.
    auto *schemes = ui->presetConfig_comboBox();
    if (schemes->count() > 0)
        schemes->setItemText(0, translated("id_factory_settings"));
    if (m_nosepiece)
        m_nosepiece->retranslateTexts();
    // Sections not made yet take their texts when made.
    retranslateControls(this);

    ui->superResolution_btn()->setToolTip(translated("id_super_resolution"));
}

// Relabels just the controls that belong to scope, so a newly made part can be given its texts
// without touching the rest of the panel.
void CamSettings::retranslateControls(QWidget *scope)
{
    const auto at = [this, scope](Ctl id) { return ui->scoped(id, scope); };
    for (const TextRow &row : kTexts)
        if (QWidget *control = at(row.name))
            setText(control, row.property, translated(row.id));
    // A plain control's label: the label in its slider's grid row.
    const std::vector<CamSettingsForm::Item> &items = CamSettingsForm::items();
    // Matches each camera slider with its caption by position in the form's item list. A slider in
    // row 3 of a parent gives its control's text to the label in row 3, column 0 of the same
    // parent. The parent names must be compared too, because row numbers can repeat from one
    // parent to the next.
    for (const CamSettingsForm::Item &slider : items) {
        // A negative control number means the slider has no entry in the camera's control table,
        // so it is dropped before the cast to CameraControl.
        if (slider.control < 0 || slider.kind != CamSettingsForm::Slider)
            continue;
        // A control without a row or without a text id leaves its label as it is.
        const CameraControlRow *control = cameraControlRow(static_cast<CameraControl>(slider.control));
        if (!control || !control->textId)
            continue;
        for (const CamSettingsForm::Item &label : items) {
            if (label.kind != CamSettingsForm::Label || label.row != slider.row || label.column != 0
                || qstrcmp(label.parent, slider.parent) != 0)
                continue;
            QWidget *w = ui->existing(label);
            if (CamSettingsForm::inScope(w, scope))
                setText(w, Text, translated(control->textId));
        }
    }

    // These two labels carry a colon after the translated word, which a table row can't add, so
    // they are set by hand.
    if (auto *label = qobject_cast<QLabel *>(at(Ctl::roiWidth_lab)))
        label->setText(translated("id_width") + QLatin1Char(':'));
    if (auto *label = qobject_cast<QLabel *>(at(Ctl::roiHeight_lab)))
        label->setText(translated("id_height") + QLatin1Char(':'));
    // Item 0 is the "none" choice; the entries after it are not language texts and stay untouched.
    if (auto *combo = qobject_cast<QComboBox *>(at(Ctl::roiRegion_ComboBox)))
        combo->setItemText(0, translated("id_none"));

    const ItemTexts byIndex[] = {
        {Ctl::zoomSpeed_comboBox, {"id_low", "id_medium", "id_high"}},
        {Ctl::focusRegionArea_comboBox, {"id_small", "id_large"}},
        {Ctl::histogramDisplayMode_comboBox, {"id_linear"}},
    };
    // Stops at the shorter of the two lists. With two items in the zoom speed box, "id_high" would
    // go unused; histogram display modes after the first keep their text because one id is given.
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
    // Channel letters are the same in each language and so skip the lookup. Their order has to
    // match the order of the combo items.
    if (auto *channels = qobject_cast<QComboBox *>(at(Ctl::histogramChannel_comboBox))) {
        const char *channelTexts[] = {"R", "G", "B", "RGB"};
        for (int i = 0; i < 4 && i < channels->count(); ++i)
            channels->setItemText(i, QLatin1String(channelTexts[i]));
    }
    if (auto *label = qobject_cast<QLabel *>(at(Ctl::focusSpeed_label)))
        label->setText(translated("id_speed"));

    if (auto *plot = qobject_cast<ECustomPlot *>(at(Ctl::histogram_customPlot))) {
        const char *graphNames[] = {"R", "G", "B"};
        for (int i = 0; i < 3 && i < plot->graphCount(); ++i)
            plot->setGraphName(i, QLatin1String(graphNames[i]));
    }

    // The return leaves the whole method when the scene box is out of scope, so work on other
    // controls has to go above this point.
    auto *scenes = qobject_cast<QComboBox *>(at(Ctl::scene_comboBox));
    if (!scenes)
        return;
    // An item's data may be held as a DisplayMode or as a plain int, and the two may not compare
    // equal as variants, so both forms are tried here and in the loop.
    const bool hasBiology = scenes->findData(QVariant::fromValue(DisplayMode(0))) >= 0
                            || scenes->findData(0) >= 0;
    // The upper bound 5 is the last index of kSceneIds; a new scene value needs both extended.
    // Values with no item are passed over.
    for (int value = 0; value <= 5; ++value) {
        int index = scenes->findData(QVariant::fromValue(DisplayMode(value)));
        if (index < 0)
            index = scenes->findData(value);
        if (index < 0)
            continue;
        const char *id = kSceneIds[value];
        // With items 0, 1 and 2, value 1 reads "id_industry"; with just 1 and 2 it reads
        // "id_default", as there is no biology scene to tell it from.
        if (value == 1 && !hasBiology)
            id = "id_default";
        scenes->setItemText(index, translated(id));
    }
}
