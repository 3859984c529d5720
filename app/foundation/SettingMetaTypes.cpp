// The one place that registers the settings types with Qt's meta-type system.
#include "foundation/SettingMetaTypes.h"

#include "foundation/BaseProperty.h"
#include "foundation/DrawProperty.h"
#include "foundation/SettingGroups.h"

// Gives each settings type a run-time id that Qt can look up by name, which a queued signal needs
// in order to copy its arguments into an event. The calls do not depend on each other, so their
// order is free, and a repeated run finds the same ids again. It has to run before the first
// queued delivery that looks one of these names up.
void registerSettingMetaTypes()
{
    qRegisterMetaType<BaseProperty>("BaseProperty");
    qRegisterMetaType<DrawProperty>("DrawProperty");
    // The name is the written-out template, not the alias: a lookup by text finds
    // "QMap<DrawProperty,QVariant>", while this call adds no entry spelled "DrawPropertyMap".
    qRegisterMetaType<DrawPropertyMap>("QMap<DrawProperty,QVariant>");
    qRegisterMetaType<CameraProperty>("CameraProperty");
    qRegisterMetaType<CalibrateProperty>("CalibrateProperty");
    qRegisterMetaType<SnapProperty>("SnapProperty");
    qRegisterMetaType<BurstModeProperty>("BurstModeProperty");
    qRegisterMetaType<RecordProperty>("RecordProperty");
    qRegisterMetaType<VideoPlayProperty>("VideoPlayProperty");
    qRegisterMetaType<KeyBindProperty>("KeyBindProperty");
    qRegisterMetaType<WatermarkProperty>("WatermarkProperty");
    qRegisterMetaType<ShortcutProperty>("ShortcutProperty");
    qRegisterMetaType<ImageProcessProperty>("ImageProcessProperty");
    qRegisterMetaType<ReportProperty>("ReportProperty");
    qRegisterMetaType<DisplayOptionProperty>("DisplayOptionProperty");
    qRegisterMetaType<ControlInterfaceStateProperty>("ControlInterfaceStateProperty");
    qRegisterMetaType<EdgeDetectProperty>("EdgeDetectProperty");
    qRegisterMetaType<FFCProperty>("FFCProperty");
    qRegisterMetaType<UserInfoProperty>("UserInfoProperty");
    qRegisterMetaType<NosepieceProperty>("NosepieceProperty");
    qRegisterMetaType<RoiRegionProperty>("RoiRegionProperty");
    qRegisterMetaType<ScanRegionProperty>("ScanRegionProperty");
    qRegisterMetaType<MeasurementSheetProperty>("MeasurementSheetProperty");
    qRegisterMetaType<StatisticsProperty>("StatisticsProperty");
    qRegisterMetaType<ImageSortProperty>("ImageSortProperty");
    qRegisterMetaType<UIStyle>("UIStyle");
}
