// Interface functions whose camera work is not available yet: controls,
// extension unit, firmware upgrade, frame saving and recording. Each exists
// so that callers link against the whole interface, and fails cleanly.
#include "ktcam.h"

extern "C" {

// The request comes in by value, so the call needs the complete SaveImageRequest type from
// ktcam.h. Neither argument is read, and no image file is created here.
int ktcam_file_save_image(void *, SaveImageRequest) { return KTCAM_FAILED; }
// The handle is not looked at, so a null handle and an open camera get the same result. No
// recorder is attached to the handle and the path in the parameters is not opened.
int ktcam_record_start(CameraHandle *, const RecordParams *) { return KTCAM_FAILED; }
// The frame is neither read nor kept, so its buffers stay entirely with the caller, who may reuse
// them as soon as the call returns.
int ktcam_record_append_frame(CameraHandle *, const SdkFrame *) { return KTCAM_FAILED; }
// Stopping fails as well, so cleanup code that calls this after a failed start must not take the
// failure as a reason to retry.
int ktcam_record_stop(CameraHandle *) { return KTCAM_FAILED; }
// Parameters stay unnamed because the bodies use none of them. The types alone must match the
// declaration in ktcam.h, and leaving out the names avoids unused-parameter warnings.
int ktcam_set_focus_mode(CameraHandle *, int) { return KTCAM_FAILED; }
// Nothing is written through the out pointer: an int that held 7 before the call still holds 7
// afterwards. Callers must check the result before they use the value, and the same goes for the
// other getters here.
int ktcam_get_focus_mode(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_focus(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_focus(CameraHandle *, int *) { return KTCAM_FAILED; }
// None of the four out values is set, so a caller that lays out a slider from them must first see
// a result other than KTCAM_FAILED. The pointers are not dereferenced, so null ones make no
// difference here.
int ktcam_get_focus_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
// This and its decreasing counterpart take no amount, unlike ktcam_set_focus, which is given a
// value.
int ktcam_increase_focus(CameraHandle *) { return KTCAM_FAILED; }
int ktcam_decrease_focus(CameraHandle *) { return KTCAM_FAILED; }
// Negative values are ordinary for this control: its row in PropertyControls.h gives the simulated
// camera -180 to 180. A negative number therefore cannot stand for an error, and failure is
// reported by the return value alone.
int ktcam_set_hue(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_hue(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_hue_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_sharpness(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_sharpness(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_sharpness_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_saturation(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_saturation(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_saturation_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_contrast(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_contrast(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_contrast_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_gamma(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_gamma(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_gamma_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_zoom(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_zoom(CameraHandle *, int *) { return KTCAM_FAILED; }
// Zoom has two range queries but one setter and one getter. This agrees with its row in
// PropertyControls.h, whose exports are "Value", meaning a set and a get without a plain
// ktcam_get_zoom_range.
int ktcam_get_ozoom_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_get_dzoom_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
// The setter takes three ints while the getter below hands back three chars, so the two are not
// symmetrical. A value such as 300 fits the setter's type but not an 8-bit char.
int ktcam_set_zoom_relative(CameraHandle *, int, int, int) { return KTCAM_FAILED; }
int ktcam_get_zoom_relative(CameraHandle *, char *, char *, char *) { return KTCAM_FAILED; }
int ktcam_set_exposure_mode(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_exposure_mode(CameraHandle *, int *) { return KTCAM_FAILED; }
// In PropertyControls.h this stem belongs to the Brightness row, not to Exposure. The simulated
// range there is -64 to 64, so zero and negative numbers are valid settings.
int ktcam_set_exposure_compensation(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_exposure_compensation(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_exposure_compensation_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_exposure_time(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_exposure_time(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_exposure_gain(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_exposure_gain(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_exposure_gain_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_white_balance_mode(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_white_balance_mode(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_white_balance_temperature(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_white_balance_temperature(CameraHandle *, int *) { return KTCAM_FAILED; }
// The matching row gives the simulated camera 2800 to 6500 in steps of 10, so 4600 lies on a step
// and 4605 does not. No such figures are delivered here.
int ktcam_get_white_balance_temperature_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
// A second focus-mode reader with no setter of the same suffix. Its row in SelectorControls.h is
// marked "Get", which stands for a reader only.
int ktcam_get_focus_mode_ex(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_focus_state(CameraHandle *, int *) { return KTCAM_FAILED; }
// C linkage allows no overloading, so region calls with different argument lists need names of
// their own. This version takes two ints, v2 takes four and v3 takes five.
int ktcam_set_focus_region_v1(CameraHandle *, int, int) { return KTCAM_FAILED; }
int ktcam_get_focus_region_v1(CameraHandle *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_focus_region_v2(CameraHandle *, int, int, int, int) { return KTCAM_FAILED; }
int ktcam_get_focus_region_v2(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_get_focus_region_range(CameraHandle *, int *, int *, int *, int *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_focus_region_v3(CameraHandle *, int, int, int, int, int) { return KTCAM_FAILED; }
int ktcam_get_focus_region_v3(CameraHandle *, int *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_focus_speed(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_focus_speed(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_focus_speed_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_zoom_speed(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_zoom_speed(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_exposure_time_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_long_exposure_time(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_long_exposure_time(CameraHandle *, int *) { return KTCAM_FAILED; }
// The exposure time and the long exposure time have separate set, get and range calls. A range
// obtained for one must not be used to check values for the other.
int ktcam_get_long_exposure_time_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_exposure_gain_unit(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_exposure_gain_unit(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_auto_focus_range(CameraHandle *, int, int) { return KTCAM_FAILED; }
int ktcam_get_auto_focus_range(CameraHandle *, int *, int *) { return KTCAM_FAILED; }
// Each colour component has its own setter, getter and range query, so changing all three takes
// three calls, each with its own result to check.
int ktcam_set_white_balance_component_red(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_set_white_balance_component_green(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_set_white_balance_component_blue(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_white_balance_component_red(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_white_balance_component_green(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_white_balance_component_blue(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_white_balance_component_red_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_get_white_balance_component_green_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_get_white_balance_component_blue_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
// SelectorControls.h describes the version as a four-byte integer that can only be read, which is
// why no setter accompanies it.
int ktcam_get_version(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_power_line_frequency(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_power_line_frequency(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_mirror(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_mirror(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_flip(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_flip(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_defog(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_defog(CameraHandle *, int *) { return KTCAM_FAILED; }
// This call and the check below have no out parameter, so the return value is the only thing a
// caller learns from them.
int ktcam_focus_cure_test(CameraHandle *) { return KTCAM_FAILED; }
int ktcam_focus_cure_check(CameraHandle *) { return KTCAM_FAILED; }
// Four ints describe the region here, while the _v2 form further down takes five. Callers have to
// pick the function that fits their argument list, as neither form forwards to the other.
int ktcam_set_auto_exposure_region(CameraHandle *, int, int, int, int) { return KTCAM_FAILED; }
int ktcam_get_auto_exposure_region(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_auto_whitebalance_region(CameraHandle *, int, int, int, int) { return KTCAM_FAILED; }
int ktcam_get_auto_whitebalance_region(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_auto_exposure_region_v2(CameraHandle *, int, int, int, int, int) { return KTCAM_FAILED; }
int ktcam_get_auto_exposure_region_v2(CameraHandle *, int *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_auto_whitebalance_region_v2(CameraHandle *, int, int, int, int, int) { return KTCAM_FAILED; }
int ktcam_get_auto_whitebalance_region_v2(CameraHandle *, int *, int *, int *, int *, int *) { return KTCAM_FAILED; }
// SelectorControls.h lists this stem among the command words, which carry only the low 26 bits of
// a value: 0x4000001 would travel as 1. Here the value is dropped without being encoded.
int ktcam_set_scene(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_scene(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_drc(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_drc(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_cac(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_cac(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_cac_level(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_cac_level(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_cac_level_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_ldci(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_ldci(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_bayer_shp(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_bayer_shp(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_led(CameraHandle *, int, int, int) { return KTCAM_FAILED; }
// The two ints are inputs and only the last pointer is an output, unlike ktcam_get_led_info below,
// where all six pointers are outputs.
int ktcam_get_led(CameraHandle *, int, int, int *) { return KTCAM_FAILED; }
int ktcam_get_led_info(CameraHandle *, int *, int *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_e5xx_all_led(CameraHandle *, int, int, int, int) { return KTCAM_FAILED; }
int ktcam_get_e5xx_all_led(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_e5xx_led(CameraHandle *, int, int, int) { return KTCAM_FAILED; }
// One int goes in and two come out, whereas the setter takes three ints by value.
int ktcam_get_e5xx_led(CameraHandle *, int, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_user_id(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_user_id(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_windows_version(CameraHandle *, int) { return KTCAM_FAILED; }
// The buffer comes without a length, so this signature cannot check its size. Not even a
// terminator is written here, so an uninitialised buffer is not a valid string after the call.
int ktcam_get_model_suffix(CameraHandle *, char *) { return KTCAM_FAILED; }
// The string is not copied or kept, so the caller may release it once the call returns.
int ktcam_set_device_name(CameraHandle *, const char *) { return KTCAM_FAILED; }
// Neither the buffer nor the int behind the last pointer is filled in, so a caller must not use
// that int as a length after a failure.
int ktcam_get_unique_id(CameraHandle *, void *, int, int *) { return KTCAM_FAILED; }
int ktcam_set_gamma_mode(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_gamma_mode(CameraHandle *, int *) { return KTCAM_FAILED; }
// The curve is passed as untyped memory, so the compiler cannot check its layout. The getter below
// takes a writable buffer and one more pointer for an int result.
int ktcam_set_gamma_bezier_curve(CameraHandle *, const void *, int) { return KTCAM_FAILED; }
int ktcam_get_gamma_bezier_curve(CameraHandle *, void *, int, int *) { return KTCAM_FAILED; }
int ktcam_set_sharpness_enhancement(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_sharpness_enhancement(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_high_performance_mode(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_high_performance_mode(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_gpio(CameraHandle *, int, int) { return KTCAM_FAILED; }
int ktcam_get_gpio(CameraHandle *, int, int *) { return KTCAM_FAILED; }
// Temperatures may be below zero. The block table codes them as a sign byte followed by the
// magnitude, so -5 would be carried as 1 and then 5.
int ktcam_set_target_temperature(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_target_temperature(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_current_temperature(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_target_temperature_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
// The block table gives the interval two bytes, so 65535 is the largest number its coding can hold
// although the parameter is an int.
int ktcam_set_detect_temperature_interval(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_detect_temperature_interval(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_detect_temperature_interval_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
int ktcam_set_external_exposure(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_set_external_exposure_status(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_external_exposure(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_external_exposure_status(CameraHandle *, int *) { return KTCAM_FAILED; }
// A measurement rather than a setting: the block table marks it "Get", so there is no setter or
// range query.
int ktcam_get_distance(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_set_contrast_enhancement(CameraHandle *, int) { return KTCAM_FAILED; }
int ktcam_get_contrast_enhancement(CameraHandle *, int *) { return KTCAM_FAILED; }
int ktcam_get_contrast_enhancement_range(CameraHandle *, int *, int *, int *, int *) { return KTCAM_FAILED; }
// The support query fails like the controls do, so it cannot be used to find out which of them
// work.
int ktcam_get_support(CameraHandle *, int *, void *) { return KTCAM_FAILED; }
// The progress callback is never invoked and the user pointer is not kept. A caller must go by the
// return value and not wait for a last progress report. The firmware path is not opened.
int ktcam_upgrade(CameraHandle *, const char *, UpgradeProgressCallback, void *) { return KTCAM_FAILED; }

} // extern "C"
