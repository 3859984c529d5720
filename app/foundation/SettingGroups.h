// The numbers of the settings groups besides "base" and "draw": one scoped
// enumeration per group, each enumerator named after its INI key. Numbers,
// keys and defaults live in one table, SettingGroupTables.def. UIStyle is the
// interface style that picks the group of display options in force.
#pragma once

#include <QMetaType>

#define SETTING_ENUMERATOR(name, number, ...) name = number,

enum class CameraProperty : int {
#define CAMERA_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class CalibrateProperty : int {
#define CALIBRATE_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class SnapProperty : int {
#define SNAP_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class BurstModeProperty : int {
#define BURST_MODE_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class RecordProperty : int {
#define RECORD_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class VideoPlayProperty : int {
#define VIDEO_PLAY_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class KeyBindProperty : int {
#define KEY_BIND_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class WatermarkProperty : int {
#define WATERMARK_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class ShortcutProperty : int {
#define SHORTCUT_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class ImageProcessProperty : int {
#define IMAGE_PROCESS_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class ReportProperty : int {
#define REPORT_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class DisplayOptionProperty : int {
#define DISPLAY_OPTION_PROPERTY(name, number, concise, professional) name = number,
#include "SettingGroupTables.def"
};

enum class ControlInterfaceStateProperty : int {
#define CONTROL_INTERFACE_STATE_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class EdgeDetectProperty : int {
#define EDGE_DETECT_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class FFCProperty : int {
#define FFC_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class UserInfoProperty : int {
#define USER_INFO_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class NosepieceProperty : int {
#define NOSEPIECE_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class RoiRegionProperty : int {
#define ROI_REGION_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class ScanRegionProperty : int {
#define SCAN_REGION_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

// 0 and 1 exist as numbers but have no key and no enumerator.
enum class MeasurementSheetProperty : int {
#define MEASUREMENT_SHEET_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class StatisticsProperty : int {
#define STATISTICS_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

enum class ImageSortProperty : int {
#define IMAGE_SORT_PROPERTY SETTING_ENUMERATOR
#include "SettingGroupTables.def"
};

#undef SETTING_ENUMERATOR

// Interface styles; each has its own group of display options.
enum class UIStyle : int {
    Concise = 0,
    Professional = 1,
    Custom = 2,
};

Q_DECLARE_METATYPE(CameraProperty)
Q_DECLARE_METATYPE(CalibrateProperty)
Q_DECLARE_METATYPE(SnapProperty)
Q_DECLARE_METATYPE(BurstModeProperty)
Q_DECLARE_METATYPE(RecordProperty)
Q_DECLARE_METATYPE(VideoPlayProperty)
Q_DECLARE_METATYPE(KeyBindProperty)
Q_DECLARE_METATYPE(WatermarkProperty)
Q_DECLARE_METATYPE(ShortcutProperty)
Q_DECLARE_METATYPE(ImageProcessProperty)
Q_DECLARE_METATYPE(ReportProperty)
Q_DECLARE_METATYPE(DisplayOptionProperty)
Q_DECLARE_METATYPE(ControlInterfaceStateProperty)
Q_DECLARE_METATYPE(EdgeDetectProperty)
Q_DECLARE_METATYPE(FFCProperty)
Q_DECLARE_METATYPE(UserInfoProperty)
Q_DECLARE_METATYPE(NosepieceProperty)
Q_DECLARE_METATYPE(RoiRegionProperty)
Q_DECLARE_METATYPE(ScanRegionProperty)
Q_DECLARE_METATYPE(MeasurementSheetProperty)
Q_DECLARE_METATYPE(StatisticsProperty)
Q_DECLARE_METATYPE(ImageSortProperty)
Q_DECLARE_METATYPE(UIStyle)
