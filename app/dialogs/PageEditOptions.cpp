// The page-edit page's table of display options.
#include "dialogs/PageEditOptions.h"

#include <iterator>

namespace {
using P = DisplayOptionProperty;
const char *const Camera = "groupBox_3";
const char *const Acquire = "acquireModule_groupBox";
} // namespace

const PageEditGroup PageEditGroups[] = {
    {"groupBox_3", "verticalLayout_6", "id_toggle_camera_controls"},
    {"acquireModule_groupBox", "verticalLayout_7", "id_show_acquisition_info"},
    {"groupBox_6", "verticalLayout_8", "id_show_measure_info"},
    {"groupBox_4", "verticalLayout_9", "id_show_annotate_info"},
    {"groupBox_7", "verticalLayout_10", "id_show_report_info"},
    {"groupBox_12", "verticalLayout_21", "id_show_folders_info"},
    {"groupBox_misc", "verticalLayout_misc", "id_other_settings"},
};
const int PageEditGroupCount = int(std::size(PageEditGroups));

const PageEditOption PageEditOptions[] = {
    {"nosepiece_cBox", P::EnableOptionNosepiece, "id_nosepiece", Camera,
     [](const CameraInfo &c) { return c.nosepieceSupported; }},
    {"focus_cBox", P::EnableOptionFocus, "id_focus", Camera, [](const CameraInfo &c) { return c.focus.value.supported; }},
    {"zoom_cBox", P::EnableOptionZoom, "id_zoom", Camera, [](const CameraInfo &c) { return c.zoom.supported; }},
    {"exposure_cBox", P::EnableOptionExposure, "id_exposure", Camera,
     [](const CameraInfo &c) { return c.exposure.supported; }},
    {"WB_cBox", P::EnableOptionWhiteBalance, "id_wb", Camera, [](const CameraInfo &c) { return c.whiteBalance.supported; }},
    {"BlackB_cBox", P::EnableOptionBlackBalance, "id_black_balance", Camera,
     [](const CameraInfo &c) { return c.blackBalance.supported; }},
    {"Led_cBox", P::EnableOptionLED, "id_led", Camera, [](const CameraInfo &c) { return c.led.supported; }},
    {"ROI_cBox", P::EnableOptionROI, "id_roi", Camera, [](const CameraInfo &c) { return c.roiRegion.enable; }},
    {"histogram_cBox", P::EnableOptionHistogram, "id_histogram", Camera,
     [](const CameraInfo &c) { return c.histogramSupported; }},
    {"FFC_cBox", P::EnableOptionFlatFieldCorrection, "id_flat_field_correction", Camera,
     [](const CameraInfo &c) { return c.ffcSupported; }},
    {"rotate_cBox", P::EnableOptionRotate, "id_rotate", Camera, [](const CameraInfo &c) { return c.rotateSupported; }},
    {"Hue_cBox", P::EnableOptionHue, "id_hue", Camera, [](const CameraInfo &c) { return c.hue.supported; }},
    {"saturation_cBox", P::EnableOptionSaturation, "id_sat", Camera,
     [](const CameraInfo &c) { return c.saturation.supported; }},
    {"contrast_cBox", P::EnableOptionContrast, "id_contrast", Camera,
     [](const CameraInfo &c) { return c.contrast.supported; }},
    {"sharpness_cBox", P::EnableOptionSharpness, "id_sharpness", Camera,
     [](const CameraInfo &c) { return c.sharpness.supported; }},
    {"gamma_cBox", P::EnableOptionGamma, "id_gamma", Camera, [](const CameraInfo &c) { return c.gamma.supported; }},
    {"gammaCurve_cBox", P::EnableOptionGammaCurve, "id_gamma_curve", Camera,
     [](const CameraInfo &c) { return c.gammaModeSupported; }},
    {"DRC_cBox", P::EnableOptionDRC, "id_drc", Camera, [](const CameraInfo &c) { return c.drc.supported; }},
    {"colorMode_cBox", P::EnableOptionColorMode, "id_color_mode", Camera,
     [](const CameraInfo &c) { return c.monochromeSupported; }},
    {"PLF_cBox", P::EnableOptionPowerLineFrequency, "id_power_line_frequency", Camera,
     [](const CameraInfo &c) { return c.powerlineFrequencySupported; }},
    {"flip_cBox", P::EnableOptionFlip, "id_flip", Camera, [](const CameraInfo &c) { return c.flipMirrorSupported; }},
    {"defog_cBox", P::EnableOptionDefog, "id_defog", Camera, [](const CameraInfo &c) { return c.defogSupported; }},
    {"CAC_cBox", P::EnableOptionChromaticAberrationCorrection, "id_chromatic_aberration_correction", Camera,
     [](const CameraInfo &c) { return c.cacSupported || c.cacLevel.supported; }},
    {"LDCI_cBox", P::EnableOptionLocalDisplayContrastImprovement, "id_local_display_contrast_improvement", Camera,
     [](const CameraInfo &c) { return c.ldciSupported; }},
    {"negative_cBox", P::EnableOptionNegative, "id_negative", Camera,
     [](const CameraInfo &c) { return c.negativeSupported; }},
    {"scene_cBox", P::EnableSceneSwitch, "id_scene_switch", Camera, [](const CameraInfo &c) { return c.sceneSupported; }},
    {"shaEnhance_cBox", P::EnableSharpnessEnhancement, "id_sharpness_enhancement", Camera,
     [](const CameraInfo &c) { return c.sharpnessEnhancementSupported; }},
    {"contrastEnhancement_cBox", P::EnableContrastEnhancement, "id_contrast_enhancement", Camera,
     [](const CameraInfo &c) { return c.contrastEnhancement.supported; }},
    {"acquireModule_cBox", P::EnableOptionAcquisitionModule, "id_acquisition_module", Acquire, nullptr},
    {"stitching_cBox", P::EnableOptionStitching, "id_stitching", Acquire, nullptr},
    {"EDF_cBox", P::EnableOptionExtendedDepthOfField, "id_extended_depth_of_field", Acquire, nullptr},
    {"colorComposite_cBox", P::EnableOptionColorComposite, "id_color_composite", Acquire, nullptr},
    {"count_cBox", P::EnableOptionCount, "id_count", Acquire, nullptr},
    {"measureModule_cBox", P::EnableOptionMeasureModule, "id_measure_module", "groupBox_6", nullptr},
    {"showMeasurementTool_cBox", P::EnableShowMeasurementToolsInFullScreen, "id_show_measure_tools_fullscreen",
     "groupBox_6", nullptr},
    {"annotateModule_cBox", P::EnableOptionAnnotateModule, "id_annotate_module", "groupBox_4", nullptr},
    {"reportModule_cBox", P::EnableOptionReportModule, "id_report_module", "groupBox_7", nullptr},
    {"foldersModule_cBox", P::EnableOptionFoldersModule, "id_folders_module", "groupBox_12", nullptr},
    {"auditModule_cBox", P::EnableOptionAuditModule, "id_audit_function", "groupBox_misc", nullptr},
    {"layerOperation_cBox", P::EnableOptionLayerOperation, "id_layer_operation", "groupBox_misc", nullptr},
    {"advCamSettings_cBox", P::EnableOptionPhotoAdvancedSettings, "id_photo_advanced_settings", "groupBox_misc", nullptr},
};
const int PageEditOptionCount = int(std::size(PageEditOptions));
