/*
 * ktcam: the C interface of Orvant's USB camera library.
 *
 * This header is the only part of the library that callers see: the records
 * it fills or reads and its 164 functions. Every function returns 0 on
 * success and KTCAM_FAILED (0x80000000) on any failure; nothing else.
 * Call ktcam_api_init once first and ktcam_api_destroy last; calls on one
 * handle must not overlap, except that ktcam_read_frame may run beside the
 * region-of-interest and control functions.
 */
#ifndef KTCAM_H
#define KTCAM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KTCAM_BUILDING)
#define KTCAM_API __attribute__((visibility("default")))
#else
#define KTCAM_API
#endif

#define KTCAM_OK 0
#define KTCAM_FAILED ((int)0x80000000)

#define KTCAM_MAX_DEVICES 16
#define KTCAM_MAX_CAPABILITIES 32
#define KTCAM_MAX_FRAME_RATES 32
#define KTCAM_NAME_SIZE 128

/* ---- Records ---------------------------------------------------------- */

/* Stream format asked of a camera. */
typedef int32_t CaptureFormat;
enum {
    KTCAM_CAPTURE_YUV420P = 0,
    KTCAM_CAPTURE_YUVJ420P = 1,
    KTCAM_CAPTURE_IYUV = 2,
    KTCAM_CAPTURE_RGB24 = 3,
    KTCAM_CAPTURE_BGR24 = 4,
    KTCAM_CAPTURE_ABGR = 5,
    KTCAM_CAPTURE_ARGB = 6,
    KTCAM_CAPTURE_RGBA = 7,
    KTCAM_CAPTURE_BGRA = 8,
    KTCAM_CAPTURE_RGB565LE = 9,
    KTCAM_CAPTURE_YUYV422 = 10,
    KTCAM_CAPTURE_UYVY422 = 11,
    KTCAM_CAPTURE_MJPEG = 12,
    KTCAM_CAPTURE_H264 = 13,
    KTCAM_CAPTURE_H265 = 14,
    KTCAM_CAPTURE_NV12 = 15
};

/* Pixel layout of a delivered frame (and the outputFormat of a context). */
typedef int32_t SdkPixelFormat;
enum {
    KTCAM_PIXEL_UNSUPPORTED = -1,
    KTCAM_PIXEL_YUV420P = 0,
    KTCAM_PIXEL_YUVJ420P = 1,
    KTCAM_PIXEL_YUV420P_ALT = 2, /* accepted as an outputFormat only */
    KTCAM_PIXEL_RGB24 = 3,
    KTCAM_PIXEL_BGR24 = 4,
    KTCAM_PIXEL_ABGR = 5,
    KTCAM_PIXEL_ARGB = 6,
    KTCAM_PIXEL_RGBA = 7,
    KTCAM_PIXEL_BGRA = 8,
    KTCAM_PIXEL_RGB565LE = 9,
    KTCAM_PIXEL_YUYV422 = 10,
    KTCAM_PIXEL_UYVY422 = 11,
    KTCAM_PIXEL_NV12 = 12,
    KTCAM_PIXEL_GRAY8 = 13
};

/* One listed camera. path is the unique name that ktcam_open expects:
 * "usb#vid_xxxx&pid_xxxx&mi_xx#..." with lower-case hexadecimal. */
typedef struct DeviceInfo {
    char name[KTCAM_NAME_SIZE];
    char path[KTCAM_NAME_SIZE];
    uint16_t vid;
    uint16_t pid;
    int32_t usbSpeed;     /* 0 low, 1 full, 2 high, 3 SuperSpeed or faster */
    int32_t bulkTransfer; /* 1 bulk, 0 isochronous or unknown */
} DeviceInfo;

typedef struct DeviceList {
    DeviceInfo devices[KTCAM_MAX_DEVICES];
    int32_t count;
} DeviceList;

/* One capture mode: fps is the highest of the listed frame rates. */
typedef struct SdkCaptureCapability {
    int32_t width;
    int32_t height;
    int32_t fps;
    CaptureFormat format;
    int32_t frameRates[KTCAM_MAX_FRAME_RATES];
    int32_t frameRateCount;
} SdkCaptureCapability;

typedef struct SdkCaptureCapabilityTable {
    SdkCaptureCapability capabilities[KTCAM_MAX_CAPABILITIES];
    int32_t count;
} SdkCaptureCapabilityTable;

/* Stream request of ktcam_set_capture_context. */
typedef struct CaptureContext {
    char deviceName[KTCAM_NAME_SIZE];
    int32_t width;
    int32_t height;
    CaptureFormat format;
    SdkPixelFormat outputFormat; /* 0..13 */
    int32_t fps;
} CaptureContext;

/* A delivered frame. data[0] starts the one block holding all planes; give
 * it back with ktcam_free_frame, on any thread, also after the camera was
 * closed. The block may be the decoder's own picture, shared rather than
 * copied, so the planes are only to be read. pts is in 100-nanosecond units. */
typedef struct SdkFrame {
    uint8_t *data[4];
    SdkPixelFormat format;
    int32_t width;
    int32_t height;
    int32_t stride[4];
    int64_t pts;
} SdkFrame;

/* Still image to write: imageType 0 PNG, 1 JPEG, 2 BMP; path without extension. */
typedef struct SaveImageRequest {
    int32_t imageType;
    const char *path;
    const SdkFrame *frame;
} SaveImageRequest;

/* Recording request; the extension of path selects the container. */
typedef struct RecordParams {
    const char *path;
    int32_t width;
    int32_t height;
    int32_t fps;
} RecordParams;

/* Receives one formatted library log line: level 0 trace .. 5 critical.
 * The text is valid only during the call; calls may come from any thread. */
typedef void (*LogCallback)(int level, const char *text);

/* Firmware upload progress 0..100, or -1 when the camera reports a failure. */
typedef void (*UpgradeProgressCallback)(int progress, void *user);

/* One open camera; only ever passed back to the library. */
typedef struct CameraHandle CameraHandle;

/* ---- Library lifetime and logging ------------------------------------- */

KTCAM_API int ktcam_api_init(void);
KTCAM_API int ktcam_api_destroy(void);

/* 0 trace, 1 debug, 3 warn, 4 error, 5 critical, 6 off; anything else is info.
 * Always returns 0. */
KTCAM_API int ktcam_log_set_level(int level);
/* spdlog pattern syntax ("[%n] %v"); fails for a null pattern. */
KTCAM_API int ktcam_log_set_pattern(const char *pattern);
/* Adds a sink that hands every line to the callback; each call adds another
 * one. The sink keeps the level in force when it is added. Fails for null. */
KTCAM_API int ktcam_log_set_callback(LogCallback callback);

/* ---- Devices, handle, capabilities, capture --------------------------- */

/* Zeroes and fills the list; fails when no camera is listed. */
KTCAM_API int ktcam_enum_devices(DeviceList *list);
/* Opens the camera whose listed path equals devicePath; *out is untouched on failure. */
KTCAM_API int ktcam_open(const char *devicePath, CameraHandle **out);
KTCAM_API int ktcam_close(CameraHandle *h);
KTCAM_API int ktcam_get_capture_capabilities(CameraHandle *h, SdkCaptureCapabilityTable *table);
/* Stops any running stream and starts one with the context. */
KTCAM_API int ktcam_set_capture_context(CameraHandle *h, const CaptureContext *context);
/* Hands out the oldest queued frame; fails when none is due. */
KTCAM_API int ktcam_read_frame(CameraHandle *h, SdkFrame *frame);
/* Frees the frame's block and zeroes the record; always 0. */
KTCAM_API int ktcam_free_frame(SdkFrame *frame);
KTCAM_API int ktcam_set_roi_region(CameraHandle *h, int enable, int x, int y, int width, int height);
KTCAM_API int ktcam_get_roi_region(CameraHandle *h, int *enable, int *x, int *y, int *width, int *height);

/* ---- Frame saving and recording --------------------------------------- */

KTCAM_API int ktcam_file_save_image(void *unused, SaveImageRequest request);
KTCAM_API int ktcam_record_start(CameraHandle *h, const RecordParams *params);
KTCAM_API int ktcam_record_append_frame(CameraHandle *h, const SdkFrame *frame);
KTCAM_API int ktcam_record_stop(CameraHandle *h);

/* ---- Standard image controls ------------------------------------------ */
/* Ranges are handed back as minimum, maximum, default, step. */

KTCAM_API int ktcam_set_focus_mode(CameraHandle *h, int mode);
KTCAM_API int ktcam_get_focus_mode(CameraHandle *h, int *mode);
KTCAM_API int ktcam_set_focus(CameraHandle *h, int value);
KTCAM_API int ktcam_get_focus(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_focus_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_increase_focus(CameraHandle *h);
KTCAM_API int ktcam_decrease_focus(CameraHandle *h);
KTCAM_API int ktcam_set_hue(CameraHandle *h, int value);
KTCAM_API int ktcam_get_hue(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_hue_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_sharpness(CameraHandle *h, int value);
KTCAM_API int ktcam_get_sharpness(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_sharpness_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_saturation(CameraHandle *h, int value);
KTCAM_API int ktcam_get_saturation(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_saturation_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_contrast(CameraHandle *h, int value);
KTCAM_API int ktcam_get_contrast(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_contrast_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_gamma(CameraHandle *h, int value);
KTCAM_API int ktcam_get_gamma(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_gamma_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_zoom(CameraHandle *h, int value);
KTCAM_API int ktcam_get_zoom(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_ozoom_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_get_dzoom_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_zoom_relative(CameraHandle *h, int zoomRel, int digitalZoom, int speed);
KTCAM_API int ktcam_get_zoom_relative(CameraHandle *h, char *zoomRel, char *digitalZoom, char *speed);
KTCAM_API int ktcam_set_exposure_mode(CameraHandle *h, int mode);
KTCAM_API int ktcam_get_exposure_mode(CameraHandle *h, int *mode);
KTCAM_API int ktcam_set_exposure_compensation(CameraHandle *h, int value);
KTCAM_API int ktcam_get_exposure_compensation(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_exposure_compensation_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_exposure_time(CameraHandle *h, int value);
KTCAM_API int ktcam_get_exposure_time(CameraHandle *h, int *value);
KTCAM_API int ktcam_set_exposure_gain(CameraHandle *h, int value);
KTCAM_API int ktcam_get_exposure_gain(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_exposure_gain_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_white_balance_mode(CameraHandle *h, int mode);
KTCAM_API int ktcam_get_white_balance_mode(CameraHandle *h, int *mode);
KTCAM_API int ktcam_set_white_balance_temperature(CameraHandle *h, int value);
KTCAM_API int ktcam_get_white_balance_temperature(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_white_balance_temperature_range(CameraHandle *h, int *min, int *max, int *def, int *step);

/* ---- Extension controls ----------------------------------------------- */

KTCAM_API int ktcam_get_focus_mode_ex(CameraHandle *h, int *mode);
KTCAM_API int ktcam_get_focus_state(CameraHandle *h, int *state);
KTCAM_API int ktcam_set_focus_region_v1(CameraHandle *h, int x, int y);
KTCAM_API int ktcam_get_focus_region_v1(CameraHandle *h, int *x, int *y);
KTCAM_API int ktcam_set_focus_region_v2(CameraHandle *h, int enable, int mode, int x, int y);
KTCAM_API int ktcam_get_focus_region_v2(CameraHandle *h, int *enable, int *mode, int *x, int *y);
KTCAM_API int ktcam_get_focus_region_range(CameraHandle *h, int *xMin, int *yMin, int *xMax, int *yMax,
                                           int *xDef, int *yDef, int *xStep, int *yStep);
KTCAM_API int ktcam_set_focus_region_v3(CameraHandle *h, int enable, int x, int y, int width, int height);
KTCAM_API int ktcam_get_focus_region_v3(CameraHandle *h, int *enable, int *x, int *y, int *width, int *height);
KTCAM_API int ktcam_set_focus_speed(CameraHandle *h, int speed);
KTCAM_API int ktcam_get_focus_speed(CameraHandle *h, int *speed);
KTCAM_API int ktcam_get_focus_speed_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_zoom_speed(CameraHandle *h, int speed);
KTCAM_API int ktcam_get_zoom_speed(CameraHandle *h, int *speed);
KTCAM_API int ktcam_get_exposure_time_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_long_exposure_time(CameraHandle *h, int value);
KTCAM_API int ktcam_get_long_exposure_time(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_long_exposure_time_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_exposure_gain_unit(CameraHandle *h, int unit);
KTCAM_API int ktcam_get_exposure_gain_unit(CameraHandle *h, int *unit);
KTCAM_API int ktcam_set_auto_focus_range(CameraHandle *h, int min, int max);
KTCAM_API int ktcam_get_auto_focus_range(CameraHandle *h, int *min, int *max);
KTCAM_API int ktcam_set_white_balance_component_red(CameraHandle *h, int value);
KTCAM_API int ktcam_set_white_balance_component_green(CameraHandle *h, int value);
KTCAM_API int ktcam_set_white_balance_component_blue(CameraHandle *h, int value);
KTCAM_API int ktcam_get_white_balance_component_red(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_white_balance_component_green(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_white_balance_component_blue(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_white_balance_component_red_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_get_white_balance_component_green_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_get_white_balance_component_blue_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_get_version(CameraHandle *h, int *version);
KTCAM_API int ktcam_set_power_line_frequency(CameraHandle *h, int flag);
KTCAM_API int ktcam_get_power_line_frequency(CameraHandle *h, int *flag);
KTCAM_API int ktcam_set_mirror(CameraHandle *h, int enable);
KTCAM_API int ktcam_get_mirror(CameraHandle *h, int *enable);
KTCAM_API int ktcam_set_flip(CameraHandle *h, int enable);
KTCAM_API int ktcam_get_flip(CameraHandle *h, int *enable);
KTCAM_API int ktcam_set_defog(CameraHandle *h, int enable);
KTCAM_API int ktcam_get_defog(CameraHandle *h, int *enable);
KTCAM_API int ktcam_focus_cure_test(CameraHandle *h);
KTCAM_API int ktcam_focus_cure_check(CameraHandle *h);
KTCAM_API int ktcam_set_auto_exposure_region(CameraHandle *h, int x, int y, int w, int hgt);
KTCAM_API int ktcam_get_auto_exposure_region(CameraHandle *h, int *x, int *y, int *w, int *hgt);
KTCAM_API int ktcam_set_auto_whitebalance_region(CameraHandle *h, int x, int y, int w, int hgt);
KTCAM_API int ktcam_get_auto_whitebalance_region(CameraHandle *h, int *x, int *y, int *w, int *hgt);
KTCAM_API int ktcam_set_auto_exposure_region_v2(CameraHandle *h, int enable, int x, int y, int w, int hgt);
KTCAM_API int ktcam_get_auto_exposure_region_v2(CameraHandle *h, int *enable, int *x, int *y, int *w, int *hgt);
KTCAM_API int ktcam_set_auto_whitebalance_region_v2(CameraHandle *h, int enable, int x, int y, int w, int hgt);
KTCAM_API int ktcam_get_auto_whitebalance_region_v2(CameraHandle *h, int *enable, int *x, int *y, int *w, int *hgt);
KTCAM_API int ktcam_set_scene(CameraHandle *h, int flag);
KTCAM_API int ktcam_get_scene(CameraHandle *h, int *flag);
KTCAM_API int ktcam_set_drc(CameraHandle *h, int value);
KTCAM_API int ktcam_get_drc(CameraHandle *h, int *value);
KTCAM_API int ktcam_set_cac(CameraHandle *h, int enable);
KTCAM_API int ktcam_get_cac(CameraHandle *h, int *enable);
KTCAM_API int ktcam_set_cac_level(CameraHandle *h, int level);
KTCAM_API int ktcam_get_cac_level(CameraHandle *h, int *level);
KTCAM_API int ktcam_get_cac_level_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_ldci(CameraHandle *h, int enable);
KTCAM_API int ktcam_get_ldci(CameraHandle *h, int *enable);
KTCAM_API int ktcam_set_bayer_shp(CameraHandle *h, int enable);
KTCAM_API int ktcam_get_bayer_shp(CameraHandle *h, int *enable);
KTCAM_API int ktcam_set_led(CameraHandle *h, int ledIndex, int partIndex, int level);
KTCAM_API int ktcam_get_led(CameraHandle *h, int ledIndex, int partIndex, int *level);
KTCAM_API int ktcam_get_led_info(CameraHandle *h, int *ledCount, int *partCount, int *min, int *max, int *def,
                                 int *step);
KTCAM_API int ktcam_set_e5xx_all_led(CameraHandle *h, int up, int left, int right, int down);
KTCAM_API int ktcam_get_e5xx_all_led(CameraHandle *h, int *up, int *left, int *right, int *down);
KTCAM_API int ktcam_set_e5xx_led(CameraHandle *h, int index, int on, int level);
KTCAM_API int ktcam_get_e5xx_led(CameraHandle *h, int index, int *on, int *level);
KTCAM_API int ktcam_set_user_id(CameraHandle *h, int userId);
KTCAM_API int ktcam_get_user_id(CameraHandle *h, int *userId);
KTCAM_API int ktcam_set_windows_version(CameraHandle *h, int version);
KTCAM_API int ktcam_get_model_suffix(CameraHandle *h, char *suffix);
KTCAM_API int ktcam_set_device_name(CameraHandle *h, const char *name);
KTCAM_API int ktcam_get_unique_id(CameraHandle *h, void *buf, int capacity, int *length);
KTCAM_API int ktcam_set_gamma_mode(CameraHandle *h, int mode);
KTCAM_API int ktcam_get_gamma_mode(CameraHandle *h, int *mode);
KTCAM_API int ktcam_set_gamma_bezier_curve(CameraHandle *h, const void *points, int count);
KTCAM_API int ktcam_get_gamma_bezier_curve(CameraHandle *h, void *points, int capacity, int *count);
KTCAM_API int ktcam_set_sharpness_enhancement(CameraHandle *h, int value);
KTCAM_API int ktcam_get_sharpness_enhancement(CameraHandle *h, int *value);
KTCAM_API int ktcam_set_high_performance_mode(CameraHandle *h, int value);
KTCAM_API int ktcam_get_high_performance_mode(CameraHandle *h, int *value);
KTCAM_API int ktcam_set_gpio(CameraHandle *h, int line, int value);
KTCAM_API int ktcam_get_gpio(CameraHandle *h, int line, int *value);
KTCAM_API int ktcam_set_target_temperature(CameraHandle *h, int temperature);
KTCAM_API int ktcam_get_target_temperature(CameraHandle *h, int *temperature);
KTCAM_API int ktcam_get_current_temperature(CameraHandle *h, int *temperature);
KTCAM_API int ktcam_get_target_temperature_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_detect_temperature_interval(CameraHandle *h, int interval);
KTCAM_API int ktcam_get_detect_temperature_interval(CameraHandle *h, int *interval);
KTCAM_API int ktcam_get_detect_temperature_interval_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_set_external_exposure(CameraHandle *h, int value);
KTCAM_API int ktcam_set_external_exposure_status(CameraHandle *h, int status);
KTCAM_API int ktcam_get_external_exposure(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_external_exposure_status(CameraHandle *h, int *status);
KTCAM_API int ktcam_get_distance(CameraHandle *h, int *distance);
KTCAM_API int ktcam_set_contrast_enhancement(CameraHandle *h, int value);
KTCAM_API int ktcam_get_contrast_enhancement(CameraHandle *h, int *value);
KTCAM_API int ktcam_get_contrast_enhancement_range(CameraHandle *h, int *min, int *max, int *def, int *step);
KTCAM_API int ktcam_get_support(CameraHandle *h, int *count, void *bytes);
/* Blocks until the whole file is sent; progress arrives through the callback. */
KTCAM_API int ktcam_upgrade(CameraHandle *h, const char *file, UpgradeProgressCallback callback, void *user);

#ifdef __cplusplus
}
#endif

#endif /* KTCAM_H */
