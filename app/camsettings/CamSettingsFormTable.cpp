// The camera settings panel's form as data: one row per object, parents
// before children. Columns: object name, kind, parent, row, column, row
// span, column span, flags, form source text, icon, and for a plain
// camera control its control id (label, slider, spin box of one grid row)
// and on the slider the display option that shows it.
#include "camsettings/CamSettingsForm.h"

#include "camera/control/CameraControls.h"

#include <cstring>

namespace {
using F = CamSettingsForm;
// Short name for the grid layout bit, value 1, used in the flags column of container rows. With it
// a child's row, column and spans are real grid cells; under HBox or VBox the row number is just
// the child's place in the line, as in nosepiece_widget, whose buttons count 0 to 6. The constant
// is a plain unsigned, so it combines with other flags by | and still fits the flags field without
// a cast: G | NoMargins is 1 | 16 = 17. A container takes one of the three layout bits.
constexpr unsigned G = F::Grid;
// A flag bit, not a height: its value is 32 (1 << 5), while the height it asks for is 30. It must
// stay in the flags column, where it is or-ed with other bits, and must never be passed as a size.
// It sits mostly on the combo boxes and push buttons of the stream block, the scheme block and the
// advanced tab's bottom row.
constexpr unsigned H30 = F::MinHeight30;
// Qt makes radio buttons with the same parent exclude one another by default, and a lone one
// cannot be switched off by a click. This bit (512) marks the rows exempt from that. Both flip
// buttons carry it, so horizontal and vertical flip can be on together; activeDefog_rBtn and
// activeCAC_rBtn carry it because they are independent switches that share func_widget with the
// colour mode and power line choices. Without it, turning on defog would clear whichever of its
// auto-exclusive siblings was checked.
constexpr unsigned NAE = F::NotAutoExclusive;
// Stands for ShowsFunctions (1 << 16 = 65536), not for StrongFocus, whose initials are the same;
// the LED rows write F::StrongFocus in full for that reason of clarity. It goes on one row per
// function, the slider or the first radio button, and not on the label or spin box beside it. It
// combines with the other bits: cacLevel_horizontalSlider has TrackingOn | SF, 256 + 65536 =
// 65792, and horizontalFlip_rBtn has NAE | SF, 512 + 65536 = 66048.
constexpr unsigned SF = F::ShowsFunctions;
// Turns a camera control into the int that Item::control holds; the form's header stores an int so
// that it needs no include of the camera's control list. Not to be confused with Ctl, the enum of
// widget ids: ctl(CameraControl::Hue) names a setting of the camera, Ctl::hue_spinBox names a
// widget. The slider and the spin box of one setting must be given the same control, because that
// shared number is what pairs them in a PlainControl.
constexpr int ctl(CameraControl id)
{
    // The enumerator's number passes through unchanged, so a row's control can be compared with
    // any other CameraControl cast to int. The number -1 is taken: it is the default of
    // Item::control and means that the row is no plain control.
    return static_cast<int>(id);
}
} // namespace

// To add a control, put its row after its parent's row and give it a name no other row has, since
// names key the form's widget map and item() stops at the first match. A ScrollArea row must be
// followed directly by its content widget. If the panel's code reaches the control, it also needs
// an entry in CAMSETTINGS_CONTROLS with a class that fits the row's kind, because control<T>()
// uses qobject_cast and yields null on a mismatch. Parent names are plain strings, so the compiler
// does not notice a misspelt one.
const std::vector<CamSettingsForm::Item> &CamSettingsForm::items()
{
    // Built once, on the first call, and const from then on, so the rows never move and their
    // addresses hold until the program exits. Text and icon are both const char pointers and the
    // four cell columns are all ints, so swapped values still compile. Example:
    // ledControls_roundBtn has 1, 0, 3, 2, meaning rows 1 to 3 and columns 0 to 1, which leaves
    // column 2 for the check box in row 1 and the reset button in row 3. Control and option may be
    // left out and are then -1: gain_horizontalSlider names a control but no option, so
    // plainControls() does not list it, while hue_horizontalSlider names both and is listed.
    static const std::vector<Item> table = {
        // Tabs.
        {"basicSettings_tab", Tab, "", 0, 0, 1, 1, G, nullptr, nullptr},
        {"advancedSettings_tab", Tab, "", 1, 0, 1, 1, G, nullptr, nullptr},

        // Basic tab, top to bottom.
        {"widget_5", Widget, "basicSettings_tab", 0, 0, 1, 1, G, nullptr, nullptr},
        {"device_line", Line, "basicSettings_tab", 1, 0, 1, 1, 0, nullptr, nullptr},
        {"scrollArea", ScrollArea, "basicSettings_tab", 2, 0, 1, 1, 0, nullptr, nullptr},
        {"scrollAreaWidgetContents", Widget, "scrollArea", 0, 0, 1, 1, G | NoSideMargins, nullptr, nullptr},
        {"config_widget", Widget, "basicSettings_tab", 3, 0, 1, 1, G | NoMargins, nullptr, nullptr},

        // Stream block.
        {"label", Label, "widget_5", 0, 0, 1, 1, 0, "Camera", nullptr},
        {"camera_comboBox", ComboBox, "widget_5", 0, 1, 1, 1, H30, nullptr, nullptr},
        {"cameraOpen_btn", PushButton, "widget_5", 0, 2, 1, 1, IconButton, nullptr, "join.svg"},
        {"changeIP_btn", PushButton, "widget_5", 0, 3, 1, 1, IconButton, nullptr, "netSet.svg"},
        {"previewRes_label", Label, "widget_5", 1, 0, 1, 1, 0, "Live", nullptr},
        {"previewRes_comboBox", ComboBox, "widget_5", 1, 1, 1, 1, H30, nullptr, nullptr},
        {"pause_btn", PushButton, "widget_5", 1, 2, 1, 1, IconButton, nullptr, "pause.svg"},
        {"photoRes_label", Label, "widget_5", 2, 0, 1, 1, 0, "Snap", nullptr},
        {"photoRes_comboBox", ComboBox, "widget_5", 2, 1, 1, 1, H30, nullptr, nullptr},
        {"superResolution_btn", PushButton, "widget_5", 2, 2, 1, 1, IconButton | Checkable, nullptr,
         "superResolution.svg"},
        {"format_label", Label, "widget_5", 3, 0, 1, 1, 0, "Format", nullptr},
        {"format_comboBox", ComboBox, "widget_5", 3, 1, 1, 1, H30, nullptr, nullptr},
        {"fps_label", Label, "widget_5", 4, 0, 1, 1, 0, "FPS", nullptr},
        {"fps_comboBox", ComboBox, "widget_5", 4, 1, 1, 1, H30, nullptr, nullptr},
        {"bitrate_label", Label, "widget_5", 5, 0, 1, 1, 0, "Bitrate", nullptr},
        {"bitrate_comboBox", ComboBox, "widget_5", 5, 1, 1, 1, H30, nullptr, nullptr},
        {"highPerformance_checkBox", CheckBox, "widget_5", 6, 0, 1, 2, 0, "High Frame Rate Mode", nullptr},

        // Basic sections in the scroll area (three columns: header, gap, tool).
        {"nosepiece_btn", Header, "scrollAreaWidgetContents", 0, 0, 1, 1, 0, "Nosepiece", nullptr},
        {"nosepieceSetting_tBtn", PushButton, "scrollAreaWidgetContents", 0, 2, 1, 1, 0, nullptr, "set.svg"},
        {"nosepiece_widget", Widget, "scrollAreaWidgetContents", 1, 0, 1, 3, F::HBox, nullptr, nullptr},
        {"nosepiece_line", Line, "scrollAreaWidgetContents", 2, 0, 1, 3, 0, nullptr, nullptr},
        {"focus_btn", Header, "scrollAreaWidgetContents", 3, 0, 1, 3, 0, "Focus", nullptr},
        {"focusSettings_widget", Widget, "scrollAreaWidgetContents", 4, 0, 1, 3, G, nullptr, nullptr},
        {"focus_line", Line, "scrollAreaWidgetContents", 5, 0, 1, 3, 0, nullptr, nullptr},
        {"zoom_btn", Header, "scrollAreaWidgetContents", 6, 0, 1, 3, 0, "Zoom", nullptr},
        {"zoomSettings_widget", Widget, "scrollAreaWidgetContents", 7, 0, 1, 3, G, nullptr, nullptr},
        {"zoom_line", Line, "scrollAreaWidgetContents", 8, 0, 1, 3, 0, nullptr, nullptr},
        {"exp_btn", Header, "scrollAreaWidgetContents", 9, 0, 1, 3, 0, "Exposure", nullptr},
        {"expSettings_widget", Widget, "scrollAreaWidgetContents", 10, 0, 1, 3, G, nullptr, nullptr},
        {"exp_line", Line, "scrollAreaWidgetContents", 11, 0, 1, 3, 0, nullptr, nullptr},
        {"generalWB_btn", Header, "scrollAreaWidgetContents", 12, 0, 1, 3, 0, "White Balance", nullptr},
        {"generalWBSettings_widget", Widget, "scrollAreaWidgetContents", 13, 0, 1, 3, G, nullptr, nullptr},

        // Nosepiece: the seven objective buttons in one line.
        {"objectiveBtn1", Objective, "nosepiece_widget", 0, 0, 1, 1, 0, nullptr, nullptr},
        {"objectiveBtn2", Objective, "nosepiece_widget", 1, 0, 1, 1, 0, nullptr, nullptr},
        {"objectiveBtn3", Objective, "nosepiece_widget", 2, 0, 1, 1, 0, nullptr, nullptr},
        {"objectiveBtn4", Objective, "nosepiece_widget", 3, 0, 1, 1, 0, nullptr, nullptr},
        {"objectiveBtn5", Objective, "nosepiece_widget", 4, 0, 1, 1, 0, nullptr, nullptr},
        {"objectiveBtn6", Objective, "nosepiece_widget", 5, 0, 1, 1, 0, nullptr, nullptr},
        {"objectiveBtn7", Objective, "nosepiece_widget", 6, 0, 1, 1, 0, nullptr, nullptr},

        // Focus.
        {"label_4", Label, "focusSettings_widget", 0, 0, 1, 1, 0, "Value", nullptr},
        {"focusValue_horizontalSlider", Slider, "focusSettings_widget", 0, 1, 1, 2, 0, nullptr, nullptr},
        {"focusValue_spinBox", SpinBox, "focusSettings_widget", 0, 3, 1, 1, 0, nullptr, nullptr},
        {"montorCenter_btn", PushButton, "focusSettings_widget", 0, 4, 1, 1, 0, "Center", nullptr},
        {"focusAdd_btn", PushButton, "focusSettings_widget", 1, 0, 1, 1, H30, "+", nullptr},
        {"focusSub_btn", PushButton, "focusSettings_widget", 1, 1, 1, 1, H30, "-", nullptr},
        {"focusAuto_rBtn", RadioButton, "focusSettings_widget", 2, 0, 1, 1, 0, "Auto", nullptr},
        {"focusManual_rBtn", RadioButton, "focusSettings_widget", 2, 1, 1, 1, 0, "Manual", nullptr},
        {"focusOnce_widget", Widget, "focusSettings_widget", 3, 0, 1, 1, F::HBox | NoMargins, nullptr, nullptr},
        {"focusOnce_rBtn", RadioButton, "focusOnce_widget", 0, 0, 1, 1, 0, nullptr, nullptr},
        {"focusOnce_btn", PushButton, "focusOnce_widget", 1, 0, 1, 1, 0, "Once", nullptr},
        {"focusReset_btn", PushButton, "focusSettings_widget", 3, 1, 1, 1, 0, "Reset", nullptr},
        {"focusRegion_widget", Widget, "focusSettings_widget", 4, 0, 1, 5, G | NoMargins, nullptr, nullptr},
        {"focusRegion_label", Label, "focusRegion_widget", 0, 0, 2, 1, 0, "Region", nullptr},
        {"focusRegionArea_comboBox", ComboBox, "focusRegion_widget", 0, 1, 2, 1, 0, nullptr, nullptr},
        {"focusRegionX_label", Label, "focusRegion_widget", 2, 0, 1, 1, 0, "Horizontal", nullptr},
        {"focusRegionX_horizontalSlider", Slider, "focusRegion_widget", 2, 1, 1, 1, 0, nullptr, nullptr},
        {"focusRegionX_spinBox", SpinBox, "focusRegion_widget", 2, 2, 1, 1, 0, nullptr, nullptr},
        {"focusRegionY_label", Label, "focusRegion_widget", 3, 0, 1, 1, 0, "Vertical", nullptr},
        {"focusRegionY_horizontalSlider", Slider, "focusRegion_widget", 3, 1, 1, 1, 0, nullptr, nullptr},
        {"focusRegionY_spinBox", SpinBox, "focusRegion_widget", 3, 2, 1, 1, 0, nullptr, nullptr},
        {"enableGlobalFocus_rBtn", RadioButton, "focusRegion_widget", 4, 0, 1, 1, 0, "Global", nullptr},
        {"enableLocalFocus_rBtn", RadioButton, "focusRegion_widget", 4, 1, 1, 1, NAE, "Local", nullptr},
        {"regionSizeEditable_label", Label, "focusRegion_widget", 5, 0, 1, 1, 0, "Size Editable", nullptr},
        {"regionSizeEditable_checkBox", CheckBox, "focusRegion_widget", 5, 1, 1, 1, 0, nullptr, nullptr},
        {"displayFocusRegion_label", Label, "focusRegion_widget", 6, 0, 1, 1, 0, "Display Region", nullptr},
        {"displayFocusRegion_checkBox", CheckBox, "focusRegion_widget", 6, 1, 1, 1, 0, nullptr, nullptr},
        {"localFocusColor_tBtn", ToolButton, "focusRegion_widget", 6, 2, 1, 1, 0, nullptr, nullptr},
        {"focusSpeed_label", Label, "focusRegion_widget", 7, 0, 1, 1, 0, "Speed", nullptr},
        {"focusSpeed_comboBox", ComboBox, "focusRegion_widget", 7, 1, 1, 1, 0, nullptr, nullptr},

        // Zoom.
        {"zoom_label", Label, "zoomSettings_widget", 0, 0, 1, 1, 0, "Zoom", nullptr},
        {"zoom_horizontalSlider", Slider, "zoomSettings_widget", 0, 1, 1, 1, 0, nullptr, nullptr},
        {"zoom_spinBox", DoubleSpinBox, "zoomSettings_widget", 0, 2, 1, 1, F::OneDecimal, nullptr, nullptr},
        {"digitalZoom_label", Label, "zoomSettings_widget", 1, 0, 1, 1, 0, "Digital Zoom", nullptr},
        {"digitalZoom_horizontalSlider", Slider, "zoomSettings_widget", 1, 1, 1, 1, 0, nullptr, nullptr},
        {"digitalZoom_spinBox", DoubleSpinBox, "zoomSettings_widget", 1, 2, 1, 1, F::OneDecimal, nullptr, nullptr},
        {"zoomSpeed_label", Label, "zoomSettings_widget", 2, 0, 1, 1, 0, "Speed", nullptr},
        {"zoomSpeed_comboBox", ComboBox, "zoomSettings_widget", 2, 1, 1, 1, 0, nullptr, nullptr},
        {"tof_lab", Label, "zoomSettings_widget", 3, 0, 1, 1, 0, "Quick Focus", nullptr},
        {"tof_progressBar", ProgressBar, "zoomSettings_widget", 3, 1, 1, 1, F::TextHidden, nullptr, nullptr},
        {"tofValue_lab", Label, "zoomSettings_widget", 3, 2, 1, 1, 0, "0", nullptr},
        {"auxiliaryObjectiveLens_checkBox", CheckBox, "zoomSettings_widget", 4, 0, 1, 2, 0,
         "Auxiliary Objective Lens", nullptr},

        // Exposure.
        {"label_8", Label, "expSettings_widget", 0, 0, 1, 1, 0, "Brightness", nullptr},
        {"brightness_horizontalSlider", Slider, "expSettings_widget", 0, 1, 1, 2, 0, nullptr, nullptr,
         ctl(CameraControl::ExposureCompensation)},
        {"brightness_spinBox", SpinBox, "expSettings_widget", 0, 3, 1, 2, 0, nullptr, nullptr,
         ctl(CameraControl::ExposureCompensation)},
        {"label_9", Label, "expSettings_widget", 1, 0, 1, 1, 0, "Shutter", nullptr},
        {"shutter_horizontalSlider", Slider, "expSettings_widget", 1, 1, 1, 2, 0, nullptr, nullptr},
        {"shutter_doubleSpinBox", DoubleSpinBox, "expSettings_widget", 1, 3, 1, 2, 0, nullptr, nullptr},
        {"label_10", Label, "expSettings_widget", 2, 0, 1, 1, 0, "Gain", nullptr},
        {"gain_horizontalSlider", Slider, "expSettings_widget", 2, 1, 1, 2, 0, nullptr, nullptr,
         ctl(CameraControl::ExposureGain)},
        {"gain_spinBox", SpinBox, "expSettings_widget", 2, 3, 1, 1, 0, nullptr, nullptr,
         ctl(CameraControl::ExposureGain)},
        {"gainUnit_comboBox", ComboBox, "expSettings_widget", 2, 4, 1, 1, 0, nullptr, nullptr},
        {"expAuto_rBtn", RadioButton, "expSettings_widget", 3, 0, 1, 1, 0, "Auto", nullptr},
        {"expManual_rBtn", RadioButton, "expSettings_widget", 3, 1, 1, 1, 0, "Manual", nullptr},
        {"enableGlobalExp_rBtn", RadioButton, "expSettings_widget", 4, 0, 1, 1, 0, "Global", nullptr},
        {"enableLocalExp_rBtn", RadioButton, "expSettings_widget", 4, 1, 1, 1, 0, "Local", nullptr},
        {"displayExpRegion_label", Label, "expSettings_widget", 5, 0, 1, 1, 0, "Display Region", nullptr},
        {"displayExpRegion_checkBox", CheckBox, "expSettings_widget", 5, 1, 1, 1, 0, nullptr, nullptr},
        {"localExpColor_tBtn", ToolButton, "expSettings_widget", 5, 2, 1, 1, 0, nullptr, nullptr},
        {"expReset_btn", PushButton, "expSettings_widget", 5, 3, 1, 2, 0, "Reset", nullptr},

        // Regional white balance.
        {"enableGlobalWB_rBtn", RadioButton, "generalWBSettings_widget", 0, 0, 1, 1, 0, "Global", nullptr},
        {"enableLocalWB_rBtn", RadioButton, "generalWBSettings_widget", 0, 1, 1, 1, 0, "Local", nullptr},
        {"displaylWBRegion_label", Label, "generalWBSettings_widget", 1, 0, 1, 1, 0, "Display Region", nullptr},
        {"displaylWBRegion_checkBox", CheckBox, "generalWBSettings_widget", 1, 1, 1, 1, 0, nullptr, nullptr},
        {"localWBColor_tBtn", ToolButton, "generalWBSettings_widget", 1, 2, 1, 1, 0, nullptr, nullptr},
        {"wBOnce_btn", PushButton, "generalWBSettings_widget", 2, 0, 1, 1, 0, "Once", nullptr},
        {"localWBReset_btn", PushButton, "generalWBSettings_widget", 2, 1, 1, 1, 0, "Reset", nullptr},

        // Scheme block, always visible below the scroll area.
        {"config_line", Line, "config_widget", 0, 0, 1, 4, 0, nullptr, nullptr},
        {"config_label", Label, "config_widget", 1, 0, 1, 1, 0, "Configuration", nullptr},
        {"presetConfig_comboBox", ComboBox, "config_widget", 1, 1, 1, 2, H30, nullptr, nullptr},
        {"presetSettings_btn", PushButton, "config_widget", 1, 3, 1, 1, 0, nullptr, "set.svg"},
        {"basicSettingsAdd_btn", PushButton, "config_widget", 2, 0, 1, 2, H30, "Add", nullptr},
        {"basicSettingsSave_btn", PushButton, "config_widget", 2, 2, 1, 2, H30, "Save", nullptr},

        // Advanced tab: the sections' scroll area, a line, the bottom row.
        {"scrollArea_2", ScrollArea, "advancedSettings_tab", 0, 0, 1, 3, 0, nullptr, nullptr},
        {"scrollAreaWidgetContents_2", Widget, "scrollArea_2", 0, 0, 1, 1, F::VBox, nullptr, nullptr},
        {"func_line", Line, "advancedSettings_tab", 1, 0, 1, 3, 0, nullptr, nullptr},
        {"cameraUpgrade_btn", PushButton, "advancedSettings_tab", 2, 0, 1, 1, H30, "Upgrade", nullptr},
        {"lockAdvSettings_btn", PushButton, "advancedSettings_tab", 2, 1, 1, 1, H30, "Lock", nullptr},
        {"advancedSettingsSave_btn", PushButton, "advancedSettings_tab", 2, 2, 1, 1, H30, "Save", nullptr},

        {"bB_btn", Header, "scrollAreaWidgetContents_2", 0, 0, 1, 1, 0, "Black Balance", nullptr},
        {"bBSettings_widget", Widget, "scrollAreaWidgetContents_2", 1, 0, 1, 1, G, nullptr, nullptr},
        {"bB_line", Line, "scrollAreaWidgetContents_2", 2, 0, 1, 1, 0, nullptr, nullptr},
        {"wB_btn", Header, "scrollAreaWidgetContents_2", 3, 0, 1, 1, 0, "White Balance", nullptr},
        {"wBSettings_widget", Widget, "scrollAreaWidgetContents_2", 4, 0, 1, 1, G, nullptr, nullptr},
        {"wB_line", Line, "scrollAreaWidgetContents_2", 5, 0, 1, 1, 0, nullptr, nullptr},
        {"ledControls_btn", Header, "scrollAreaWidgetContents_2", 6, 0, 1, 1, 0, "LED Controls", nullptr},
        {"led_widget", Widget, "scrollAreaWidgetContents_2", 7, 0, 1, 1, G | F::StrongFocus, nullptr, nullptr},
        {"led_line", Line, "scrollAreaWidgetContents_2", 8, 0, 1, 1, 0, nullptr, nullptr},
        {"roi_btn", Header, "scrollAreaWidgetContents_2", 9, 0, 1, 1, 0, "ROI", nullptr},
        {"roi_widget", Widget, "scrollAreaWidgetContents_2", 10, 0, 1, 1, G, nullptr, nullptr},
        {"roi_line", Line, "scrollAreaWidgetContents_2", 11, 0, 1, 1, 0, nullptr, nullptr},
        {"histogram_btn", Header, "scrollAreaWidgetContents_2", 12, 0, 1, 1, 0, "Histogram", nullptr},
        {"histogram_widget", Widget, "scrollAreaWidgetContents_2", 13, 0, 1, 1, G, nullptr, nullptr},
        {"histogram_line", Line, "scrollAreaWidgetContents_2", 14, 0, 1, 1, 0, nullptr, nullptr},
        {"ffc_btn", Header, "scrollAreaWidgetContents_2", 15, 0, 1, 1, 0, "FFC", nullptr},
        {"ffc_widget", Widget, "scrollAreaWidgetContents_2", 16, 0, 1, 1, G, nullptr, nullptr},
        {"ffc_line", Line, "scrollAreaWidgetContents_2", 17, 0, 1, 1, 0, nullptr, nullptr},
        {"rotate_btn", Header, "scrollAreaWidgetContents_2", 18, 0, 1, 1, 0, "Rotate", nullptr},
        {"rotate_widget", Widget, "scrollAreaWidgetContents_2", 19, 0, 1, 1, F::VBox, nullptr, nullptr},
        {"rotate_line", Line, "scrollAreaWidgetContents_2", 20, 0, 1, 1, 0, nullptr, nullptr},
        {"func_btn", Header, "scrollAreaWidgetContents_2", 21, 0, 1, 1, 0, "Function", nullptr},
        {"func_widget", Widget, "scrollAreaWidgetContents_2", 22, 0, 1, 1, G, nullptr, nullptr},
        {"gammaCurve_line", Line, "scrollAreaWidgetContents_2", 23, 0, 1, 1, 0, nullptr, nullptr},
        {"gamma_btn", Header, "scrollAreaWidgetContents_2", 24, 0, 1, 1, 0, "Gamma Curve", nullptr},
        {"gamma_widget", Widget, "scrollAreaWidgetContents_2", 25, 0, 1, 1, G, nullptr, nullptr},

        // Black balance.
        {"label_17", Label, "bBSettings_widget", 0, 0, 1, 1, 0, "Red", nullptr},
        {"bBRed_horizontalSlider", Slider, "bBSettings_widget", 0, 1, 1, 2, 0, nullptr, nullptr},
        {"bBRed_spinBox", SpinBox, "bBSettings_widget", 0, 3, 1, 1, 0, nullptr, nullptr},
        {"label_16", Label, "bBSettings_widget", 1, 0, 1, 1, 0, "Green", nullptr},
        {"bBGreen_horizontalSlider", Slider, "bBSettings_widget", 1, 1, 1, 2, 0, nullptr, nullptr},
        {"bBGreen_spinBox", SpinBox, "bBSettings_widget", 1, 3, 1, 1, 0, nullptr, nullptr},
        {"label_18", Label, "bBSettings_widget", 2, 0, 1, 1, 0, "Blue", nullptr},
        {"bBBlue_horizontalSlider", Slider, "bBSettings_widget", 2, 1, 1, 2, 0, nullptr, nullptr},
        {"bBBlue_spinBox", SpinBox, "bBSettings_widget", 2, 3, 1, 1, 0, nullptr, nullptr},
        {"enableGlobalBB_rBtn", RadioButton, "bBSettings_widget", 3, 0, 1, 1, 0, "Global", nullptr},
        {"enableLocalBB_rBtn", RadioButton, "bBSettings_widget", 3, 1, 1, 1, NAE, "Local", nullptr},
        {"displayBBRegion_label", Label, "bBSettings_widget", 4, 0, 1, 1, 0, "Display Region", nullptr},
        {"displayBBRegion_checkBox", CheckBox, "bBSettings_widget", 4, 1, 1, 1, 0, nullptr, nullptr},
        {"localBBColor_tBtn", ToolButton, "bBSettings_widget", 4, 2, 1, 1, 0, nullptr, nullptr},
        {"bBOnce_btn", PushButton, "bBSettings_widget", 5, 0, 1, 1, 0, "Once", nullptr},
        {"bBReset_btn", PushButton, "bBSettings_widget", 5, 3, 1, 1, 0, "Reset", nullptr},

        // White balance.
        {"wBTemperature_label", Label, "wBSettings_widget", 0, 0, 1, 1, 0, "Temperature", nullptr},
        {"wBTemperature_horizontalSlider", Slider, "wBSettings_widget", 0, 1, 1, 2, 0, nullptr, nullptr,
         ctl(CameraControl::WhiteBalanceTemperature)},
        {"wBTemperature_spinBox", SpinBox, "wBSettings_widget", 0, 3, 1, 1, 0, nullptr, nullptr,
         ctl(CameraControl::WhiteBalanceTemperature)},
        {"label_15", Label, "wBSettings_widget", 1, 0, 1, 1, 0, "Red", nullptr},
        {"wBRed_horizontalSlider", Slider, "wBSettings_widget", 1, 1, 1, 2, 0, nullptr, nullptr},
        {"wBRed_spinBox", SpinBox, "wBSettings_widget", 1, 3, 1, 1, 0, nullptr, nullptr},
        {"label_13", Label, "wBSettings_widget", 2, 0, 1, 1, 0, "Green", nullptr},
        {"wBGreen_horizontalSlider", Slider, "wBSettings_widget", 2, 1, 1, 2, 0, nullptr, nullptr},
        {"wBGreen_spinBox", SpinBox, "wBSettings_widget", 2, 3, 1, 1, 0, nullptr, nullptr},
        {"label_14", Label, "wBSettings_widget", 3, 0, 1, 1, 0, "Blue", nullptr},
        {"wBBlue_horizontalSlider", Slider, "wBSettings_widget", 3, 1, 1, 2, 0, nullptr, nullptr},
        {"wBBlue_spinBox", SpinBox, "wBSettings_widget", 3, 3, 1, 1, 0, nullptr, nullptr},
        {"wBAuto_rBtn", RadioButton, "wBSettings_widget", 4, 0, 1, 1, 0, "Auto", nullptr},
        {"wBManual_rBtn", RadioButton, "wBSettings_widget", 4, 1, 1, 1, 0, "Manual", nullptr},
        {"wBReset_btn", PushButton, "wBSettings_widget", 4, 3, 1, 1, 0, "Reset", nullptr},

        // LED.
        {"led_label", Label, "led_widget", 0, 0, 1, 1, 0, "LED", nullptr},
        {"led_horizontalSlider", Slider, "led_widget", 0, 1, 1, 1, F::TrackingOn, nullptr, nullptr},
        {"led_spinBox", PlainSpinBox, "led_widget", 0, 2, 1, 1, 0, nullptr, nullptr},
        {"ledControls_roundBtn", RoundButton, "led_widget", 1, 0, 3, 2, F::StrongFocus, nullptr, nullptr},
        {"ledSelectAll_checkBox", CheckBox, "led_widget", 1, 2, 1, 1, 0, "LED Link", nullptr},
        {"ledReset_btn", PushButton, "led_widget", 3, 2, 1, 1, 0, "Reset", nullptr},

        // Region of interest.
        {"chooseRoi_lab", Label, "roi_widget", 0, 0, 1, 1, 0, "Choose ROI:", nullptr},
        {"chooseRoi_checkBox", CheckBox, "roi_widget", 0, 1, 1, 1, 0, nullptr, nullptr},
        {"roiRegion_ComboBox", ComboBox, "roi_widget", 0, 2, 1, 1, 0, nullptr, nullptr},
        {"chooseRoi_widget", Widget, "roi_widget", 1, 0, 1, 4, G, nullptr, nullptr},
        {"roiWidth_lab", Label, "chooseRoi_widget", 0, 0, 1, 1, 0, "Width:", nullptr},
        {"roiWidth_spinBox", PlainSpinBox, "chooseRoi_widget", 0, 1, 1, 1, F::NoStepButtons, nullptr, nullptr},
        {"roiHeight_lab", Label, "chooseRoi_widget", 0, 2, 1, 1, 0, "Height:", nullptr},
        {"roiHeight_spinBox", PlainSpinBox, "chooseRoi_widget", 0, 3, 1, 1, F::NoStepButtons, nullptr, nullptr},
        {"roiX_lab", Label, "chooseRoi_widget", 1, 0, 1, 1, 0, "X:", nullptr},
        {"roiX_spinBox", PlainSpinBox, "chooseRoi_widget", 1, 1, 1, 1, F::NoStepButtons, nullptr, nullptr},
        {"roiY_lab", Label, "chooseRoi_widget", 1, 2, 1, 1, 0, "Y:", nullptr},
        {"roiY_spinBox", PlainSpinBox, "chooseRoi_widget", 1, 3, 1, 1, F::NoStepButtons, nullptr, nullptr},
        {"roiApply_btn", PushButton, "chooseRoi_widget", 2, 0, 1, 1, 0, "Apply", nullptr},
        {"crop_btn", PushButton, "chooseRoi_widget", 2, 1, 1, 1, 0, "Crop", nullptr},
        {"roiDefaults_btn", PushButton, "chooseRoi_widget", 2, 2, 1, 2, 0, "Defaults", nullptr},

        // Histogram.
        {"histogram_customPlot", Plot, "histogram_widget", 0, 0, 1, 4, 0, nullptr, nullptr},
        {"histogramEnable_checkBox", CheckBox, "histogram_widget", 1, 0, 1, 1, 0, "Enable", nullptr},
        {"histogramLeft_label", Label, "histogram_widget", 1, 2, 1, 1, 0, "Left", nullptr},
        {"histogramLeft_spinBox", SpinBox, "histogram_widget", 1, 3, 1, 1, 0, nullptr, nullptr},
        {"histogramChannel_comboBox", ComboBox, "histogram_widget", 2, 0, 1, 1, 0, nullptr, nullptr},
        {"histogramRight_label", Label, "histogram_widget", 2, 2, 1, 1, 0, "Right", nullptr},
        {"histogramRight_spinBox", SpinBox, "histogram_widget", 2, 3, 1, 1, 0, nullptr, nullptr},
        {"histogramDisplayMode_comboBox", ComboBox, "histogram_widget", 3, 0, 1, 1, 0, nullptr, nullptr},
        {"histogramOnce_btn", PushButton, "histogram_widget", 3, 2, 1, 2, 0, "Once", nullptr},

        // Flat field.
        {"ffcEnable_cBox", CheckBox, "ffc_widget", 0, 0, 1, 1, 0, "Enable", nullptr},
        {"ffcCurrentNum_lab", Label, "ffc_widget", 0, 2, 1, 1, 0, "0/0", nullptr},
        {"captureForFFC_btn", PushButton, "ffc_widget", 1, 0, 1, 1, 0, "Capture", nullptr},
        {"ffcNum_label", Label, "ffc_widget", 1, 1, 1, 1, F::RightAligned, "Quantity", nullptr},
        {"ffcNum_spinbox", SpinBox, "ffc_widget", 1, 2, 1, 1, 0, nullptr, nullptr},
        {"importFFCData_btn", PushButton, "ffc_widget", 2, 0, 1, 1, 0, "Import", nullptr},
        {"exportFFCData_btn", PushButton, "ffc_widget", 2, 1, 1, 2, 0, "Export", nullptr},

        // Rotation: in the form's exclusive group, 0 degrees checked.
        {"rotate1_rbtn", RadioButton, "rotate_widget", 0, 0, 1, 1, F::Checked, "0\u00B0", nullptr},
        {"rotate2_rbtn", RadioButton, "rotate_widget", 1, 0, 1, 1, 0, "90\u00B0", nullptr},
        {"rotate3_rbtn", RadioButton, "rotate_widget", 2, 0, 1, 1, 0, "180\u00B0", nullptr},
        {"rotate4_rbtn", RadioButton, "rotate_widget", 3, 0, 1, 1, 0, "270\u00B0", nullptr},

        // Image functions: the value grid, then the switches. SF marks the
        // rows that show the section's header and reset buttons; contrast
        // and sharpness enhancement and the scene do not on their own.
        {"widget_2", Widget, "func_widget", 0, 0, 1, 3, G | NoMargins, nullptr, nullptr},
        {"hue_label", Label, "widget_2", 0, 0, 1, 1, 0, "Hue", nullptr},
        {"hue_horizontalSlider", Slider, "widget_2", 0, 1, 1, 1, SF, nullptr, nullptr, ctl(CameraControl::Hue), 10},
        {"hue_spinBox", SpinBox, "widget_2", 0, 2, 1, 1, 0, nullptr, nullptr, ctl(CameraControl::Hue)},
        {"saturation_label", Label, "widget_2", 1, 0, 1, 1, 0, "Saturation", nullptr},
        {"saturation_horizontalSlider", Slider, "widget_2", 1, 1, 1, 1, SF, nullptr, nullptr},
        {"saturation_spinBox", SpinBox, "widget_2", 1, 2, 1, 1, 0, nullptr, nullptr},
        {"contrast_label", Label, "widget_2", 2, 0, 1, 1, 0, "Contrast", nullptr},
        {"contrast_horizontalSlider", Slider, "widget_2", 2, 1, 1, 1, SF, nullptr, nullptr,
         ctl(CameraControl::Contrast), 12},
        {"contrast_spinBox", SpinBox, "widget_2", 2, 2, 1, 1, 0, nullptr, nullptr, ctl(CameraControl::Contrast)},
        {"sharpness_label", Label, "widget_2", 3, 0, 1, 1, 0, "Sharpness", nullptr},
        {"sharpness_horizontalSlider", Slider, "widget_2", 3, 1, 1, 1, SF, nullptr, nullptr,
         ctl(CameraControl::Sharpness), 13},
        {"sharpness_spinBox", SpinBox, "widget_2", 3, 2, 1, 1, 0, nullptr, nullptr, ctl(CameraControl::Sharpness)},
        {"gamma_label", Label, "widget_2", 4, 0, 1, 1, 0, "Gamma", nullptr},
        {"gamma_horizontalSlider", Slider, "widget_2", 4, 1, 1, 1, SF, nullptr, nullptr, ctl(CameraControl::Gamma), 14},
        {"gamma_spinBox", SpinBox, "widget_2", 4, 2, 1, 1, 0, nullptr, nullptr, ctl(CameraControl::Gamma)},
        {"dRC_label", Label, "widget_2", 5, 0, 1, 1, 0, "DRC", nullptr},
        {"dRC_horizontalSlider", Slider, "widget_2", 5, 1, 1, 1, SF, nullptr, nullptr, ctl(CameraControl::Drc), 15},
        {"dRC_spinBox", SpinBox, "widget_2", 5, 2, 1, 1, 0, nullptr, nullptr, ctl(CameraControl::Drc)},
        {"contrastEnhance_label", Label, "widget_2", 6, 0, 1, 1, 0, "Contrast Enhancement", nullptr},
        {"contrastEnhance_horizontalSlider", Slider, "widget_2", 6, 1, 1, 1, F::TrackingOn, nullptr, nullptr,
         ctl(CameraControl::ContrastEnhancement), 37},
        {"contrastEnhance_spinBox", PlainSpinBox, "widget_2", 6, 2, 1, 1, 0, nullptr, nullptr,
         ctl(CameraControl::ContrastEnhancement)},
        {"cacLevel_label", Label, "widget_2", 7, 0, 1, 1, 0, "CAC", nullptr},
        {"cacLevel_horizontalSlider", Slider, "widget_2", 7, 1, 1, 1, F::TrackingOn | SF, nullptr, nullptr,
         ctl(CameraControl::CacLevel), 20},
        {"cacLevel_spinBox", SpinBox, "widget_2", 7, 2, 1, 1, 0, nullptr, nullptr, ctl(CameraControl::CacLevel)},
        {"colorMode_label", Label, "func_widget", 1, 0, 1, 1, 0, "Color Mode", nullptr},
        {"colorModeRGB_rBtn", RadioButton, "func_widget", 1, 1, 1, 1, SF, "RGB", nullptr},
        {"colorModeMono_rBtn", RadioButton, "func_widget", 1, 2, 1, 1, 0, "Monochrome", nullptr},
        {"powerLineFrequency_label", Label, "func_widget", 2, 0, 1, 1, 0, "Power Line Frequency", nullptr},
        {"pLF50Hz_rBtn", RadioButton, "func_widget", 2, 1, 1, 1, SF, "50Hz", nullptr},
        {"pLF60Hz_rBtn", RadioButton, "func_widget", 2, 2, 1, 1, 0, "60Hz", nullptr},
        {"flip_label", Label, "func_widget", 3, 0, 1, 1, 0, "Flip", nullptr},
        {"horizontalFlip_rBtn", RadioButton, "func_widget", 3, 1, 1, 1, NAE | SF, "Horizontal", nullptr},
        {"verticalFlip_rBtn", RadioButton, "func_widget", 3, 2, 1, 1, NAE, "Vertical", nullptr},
        {"defog_label", Label, "func_widget", 4, 0, 1, 1, 0, "Defog", nullptr},
        {"activeDefog_rBtn", RadioButton, "func_widget", 4, 1, 1, 1, NAE | SF, "Active", nullptr,
         ctl(CameraControl::Defog)},
        {"cAC_label", Label, "func_widget", 5, 0, 1, 1, 0, "CAC", nullptr},
        {"activeCAC_rBtn", RadioButton, "func_widget", 5, 1, 1, 1, NAE | SF, "Active", nullptr,
         ctl(CameraControl::Cac)},
        {"lDCI_label", Label, "func_widget", 6, 0, 1, 1, 0, "LDCI", nullptr},
        {"activeLDCI_rBtn", RadioButton, "func_widget", 6, 1, 1, 1, NAE | SF, "Active", nullptr,
         ctl(CameraControl::Ldci)},
        {"shaEnhance_label", Label, "func_widget", 7, 0, 1, 1, 0, "Sharpness Enhancement", nullptr},
        {"shaEnhance_rBtn", RadioButton, "func_widget", 7, 1, 1, 1, NAE, "Active", nullptr,
         ctl(CameraControl::SharpnessEnhancement)},
        {"negative_label", Label, "func_widget", 8, 0, 1, 1, 0, "Negative", nullptr},
        {"activeNegative_rBtn", RadioButton, "func_widget", 8, 1, 1, 1, SF, "Active", nullptr},
        {"scene_lab", Label, "func_widget", 9, 0, 1, 1, 0, "Scene", nullptr},
        {"scene_comboBox", ComboBox, "func_widget", 9, 1, 1, 2, 0, nullptr, nullptr},
        {"funcReset_btn", PushButton, "func_widget", 10, 2, 1, 1, 0, "Reset", nullptr},

        // Gamma curve.
        {"gammaCurveEnable_cBox", CheckBox, "gamma_widget", 0, 0, 1, 3, 0, "Enable", nullptr},
        {"gamma_graphicsView", CurveView, "gamma_widget", 1, 0, 1, 3, 0, nullptr, nullptr},
        {"gammaCurveImport_btn", PushButton, "gamma_widget", 2, 0, 1, 1, 0, "Import", nullptr},
        {"gammaCurveExport_btn", PushButton, "gamma_widget", 2, 1, 1, 1, 0, "Export", nullptr},
        {"gammaReset_btn", PushButton, "gamma_widget", 2, 2, 1, 1, 0, "Reset", nullptr},
    };
    // Returned by reference, so callers see the one table and may keep pointers to its rows, as
    // item() and PlainControl do. A caller that copies the vector gets rows at other addresses,
    // with which those pointers cannot be compared.
    return table;
}

// Goes from id to object name and from there to the row by a linear search, so each call costs up
// to one string comparison per row; keep the result rather than asking again in a tight loop. The
// pointer refers into the static table: it stays valid for the whole run and must not be deleted.
// Example: Ctl::gain_spinBox gives the name gain_spinBox, and the search ends at the exposure row
// with cell 2, 3 and the ExposureGain control. It reads only the table, so it makes no widget or
// section and works before setupUi().
const CamSettingsForm::Item *CamSettingsForm::item(Ctl id)
{
    // The id cannot serve as an index into the table, because the two lists have different orders
    // and lengths. Ids follow CAMSETTINGS_CONTROLS, where activeCAC_rBtn is 0, while row 0 of the
    // table is basicSettings_tab; rows such as widget_5, device_line and roiX_lab have no id at
    // all. The name is the one thing both share. The id should be that of a real control, not None
    // or Count, as strcmp needs a non-null string.
    const char *name = objectName(id);
    // The row must be taken by reference: with a copy, &row would point at a loop variable that is
    // gone after the return. strcmp compares the characters, as equal names written in two places
    // need not share an address. The match is whole and case-sensitive, so label does not hit
    // label_4 or label_10, and odd spellings such as ffcNum_spinbox and roiRegion_ComboBox must be
    // the same in the table and in the control list. The last row, gammaReset_btn, takes the
    // longest to find.
    for (const Item &row : items())
        if (std::strcmp(row.name, name) == 0)
            return &row;
    // Reached when no row bears the name, that is, when a control is listed in
    // CAMSETTINGS_CONTROLS but has no row in the table. Callers should test for null before
    // reading a field. This differs from a row that exists with control -1, which is a normal
    // widget that is simply not tied to one camera setting.
    return nullptr;
}
