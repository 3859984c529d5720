// The settings groups besides "base" and "draw": their key tables and
// defaults (taken from SettingGroupTables.def), the defaults writers, the
// per-group entry points over the shared get/set rules of SettingIni.cpp,
// and the interface styles with the display options of the current style.
#include "foundation/SettingIni.h"

#include "constants/LayerConstants.h"
#include "foundation/IniFileFormat.h"

#include <QColor>
#include <QGuiApplication>
#include <QPointF>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTime>

#include <vector>

namespace {

using DefaultMaker = QVariant (*)();

// Turns the rows of SettingGroupTables.def into static key tables and copies them into m_groups,
// where a property's number leads to its INI key and its default maker. buildGroupKeyTables does
// this and has to run before the getters and setters, which look keys up there. The plain entry
// points only name a group and may hand setOne a callback that sends the group's signal; the
// results table and the statistics write their whole group themselves. Display options depend on
// the stored interface style: changing one under a preset can move the user to the custom style.
struct KeyDef
{
    int number;
    const char *key;
    DefaultMaker makeDefault; // returns an invalid variant when nothing is written
};
using KeyTable = std::vector<KeyDef>;

// One option with a default for each of the two presets. The custom style has no column, because
// its values come from the user or from the options in force when it is first chosen.
struct DisplayOptionDef
{
    int number;
    const char *key;
    DefaultMaker concise;
    DefaultMaker professional;
};

// The application name is read at the time a default is made. The tables are filled during static
// initialisation, normally before an application object exists, so a path computed there could
// lack the name.
QString videosPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + "/"
        + QGuiApplication::applicationDisplayName();
}

#define NO_DEFAULT QVariant()
#define VIDEOS_PATH videosPath()
// Each default is wrapped in a function so that it is built only when needed.
#define TABLE_ROW(name, number, ...) {number, #name, [] { return QVariant(__VA_ARGS__); }},

// Each table defines its own row macro and includes the .def again, so a single row there supplies
// number, key and default together. The vectors are filled at program start in no fixed order
// relative to other source files, so buildGroupKeyTables must not run from a static object
// elsewhere.
const KeyTable cameraTable = {
#define CAMERA_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable calibrateTable = {
#define CALIBRATE_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable snapTable = {
#define SNAP_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable burstModeTable = {
#define BURST_MODE_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable recordTable = {
#define RECORD_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable videoPlayTable = {
#define VIDEO_PLAY_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable keyBindTable = {
#define KEY_BIND_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable watermarkTable = {
#define WATERMARK_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable shortcutTable = {
#define SHORTCUT_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable imageProcessTable = {
#define IMAGE_PROCESS_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable reportTable = {
#define REPORT_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable controlInterfaceStateTable = {
#define CONTROL_INTERFACE_STATE_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable edgeDetectTable = {
#define EDGE_DETECT_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable ffcTable = {
#define FFC_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable userInfoTable = {
#define USER_INFO_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable nosepieceTable = {
#define NOSEPIECE_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable roiRegionTable = {
#define ROI_REGION_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable scanRegionTable = {
#define SCAN_REGION_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable measurementSheetTable = {
#define MEASUREMENT_SHEET_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable statisticsTable = {
#define STATISTICS_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const KeyTable imageSortTable = {
#define IMAGE_SORT_PROPERTY TABLE_ROW
#include "foundation/SettingGroupTables.def"
};
const std::vector<DisplayOptionDef> displayOptionTable = {
#define DISPLAY_OPTION_PROPERTY(name, number, concise, professional) \
    {number, #name, [] { return QVariant(concise); }, [] { return QVariant(professional); }},
#include "foundation/SettingGroupTables.def"
};

#undef TABLE_ROW
#undef VIDEOS_PATH
#undef NO_DEFAULT

const QString currentStyleKey = QStringLiteral("ui_style/current_style");
const QString customOptionsGroup = QStringLiteral("custom_display_options");
// The filter name is put in front of each statistics key in the file; a changed text would no
// longer find the flags stored under the old one.
const QString &allItemsFilter = AllItemsName;
const QString &allLayersFilter = AllLayersName;

// The display-option group of a style; empty for a value outside the three styles.
QString displayOptionGroupOf(UIStyle style)
{
    // getUIStyle casts a number from the file without checking it, so a value that matches no case
    // can arrive here and ends in the empty name after the switch.
    switch (style) {
    case UIStyle::Concise: return QStringLiteral("concise_display_options");
    case UIStyle::Professional: return QStringLiteral("professional_display_options");
    case UIStyle::Custom: return customOptionsGroup;
    }
    return QString();
}

bool isPreset(UIStyle style)
{
    return style == UIStyle::Concise || style == UIStyle::Professional;
}

const DisplayOptionDef *displayOptionDef(int number)
{
    for (const DisplayOptionDef &def : displayOptionTable) {
        if (def.number == number)
            return &def;
    }
    return nullptr;
}

// The value the defaults writer puts into a preset group (0 false, 1 the int 2).
QVariant displayOptionDefault(UIStyle style, int number)
{
    const DisplayOptionDef *def = displayOptionDef(number);
    if (!def)
        return QVariant();
    // Any style but Concise takes the professional column, Custom included.
    return style == UIStyle::Concise ? def->concise() : def->professional();
}

} // namespace

// The group names and key texts entered here are the ones in users' files; a changed name leaves
// the saved values behind, unread.
void SettingIni::buildGroupKeyTables()
{
    // Returns the filled state by reference so that a call can set a flag on it in the same
    // statement, as is done for three of the groups.
    const auto setup = [this](Group group, const char *iniName, File file, const KeyTable &table) -> GroupState & {
        GroupState &g = m_groups[group];
        g.iniName = QString::fromLatin1(iniName);
        g.file = file;
        for (const KeyDef &def : table) {
            g.keys.insert(def.number, QString::fromLatin1(def.key));
            // The function itself is stored, not its result, so nothing is computed until a
            // default is asked for.
            g.defaults.insert(def.number, def.makeDefault);
        }
        return g;
    };
    setup(CameraGroup, "camera", File::Config, cameraTable);
    setup(CalibrateGroup, "settings", File::Calibration, calibrateTable);
    setup(SnapGroup, "snap", File::Config, snapTable);
    setup(BurstModeGroup, "burst_mode", File::Config, burstModeTable);
    setup(RecordGroup, "record", File::Config, recordTable);
    setup(VideoPlayGroup, "videoPlay", File::Config, videoPlayTable);
    setup(KeyBindGroup, "key_bind", File::Config, keyBindTable);
    setup(WatermarkGroup, "watermask", File::Config, watermarkTable);
    setup(ShortcutGroup, "shortcut", File::Config, shortcutTable);
    setup(ImageProcessGroup, "img_process", File::Config, imageProcessTable);
    setup(ReportGroup, "report_property", File::Config, reportTable);
    setup(ControlInterfaceStateGroup, "control_interface_state", File::Config, controlInterfaceStateTable)
        .writeAsFlag = true;
    setup(EdgeDetectGroup, "edge_detect", File::Config, edgeDetectTable);
    setup(FFCGroup, "ffc", File::Config, ffcTable);
    setup(UserInfoGroup, "UserInfo", File::UserInfo, userInfoTable).utf8 = true;
    setup(NosepieceGroup, "nosepiece", File::Calibration, nosepieceTable);
    setup(RoiRegionGroup, "roiRegion", File::Config, roiRegionTable);
    setup(ScanRegionGroup, "scanRegion", File::Config, scanRegionTable);
    // every result column shows until the user hides it
    setup(MeasurementSheetGroup, "MeasurementSheetProperty", File::Config, measurementSheetTable).absentValue = true;
    setup(StatisticsGroup, "StatisticsProperty", File::Config, statisticsTable);
    setup(ImageSortGroup, "imageSort", File::Config, imageSortTable);

    // The INI group of the display options follows the current style (iniNameOf).
    GroupState &options = m_groups[DisplayOptionGroup];
    options.file = File::Config;
    // No default maker is entered for these, since one number has two defaults;
    // writeDisplayOptionDefaults supplies them instead.
    for (const DisplayOptionDef &def : displayOptionTable)
        options.keys.insert(def.number, QString::fromLatin1(def.key));
}

// The style is looked up anew on each call for the display options, so after a change of style the
// same option number leads to another INI group. Values cached under the old style must then be
// dropped, which changeUIStyle does.
QString SettingIni::iniNameOf(Group group) const
{
    if (group == DisplayOptionGroup)
        return displayOptionGroupOf(getUIStyle());
    return m_groups[group].iniName;
}

// Calls whole-group getters and drops the maps they return. Groups such as video play, report and
// image sort are not touched here. The key tables must have been built before.
void SettingIni::primeGroupCaches()
{
    getCameraProperties();
    getCalibrateProperties();
    getSnapProperties();
    getBurstModeProperties();
    getRecordProperties();
    getKeyBindProperties();
    getWatermarkProperties();
    getShortcutProperties();
    getImageProcessProperties();
    getControlInterfaceStateProperties();
    getEdgeDetectProperties();
    getDisplayOptionProperties();
    getFFCProperties();
}

// ---- defaults writers ----

void SettingIni::writeTableDefaults(Group group)
{
    const GroupState &g = m_groups[group];
    writeDefaults(group, [&g](int number) {
        // A number without a maker gives a null function pointer, and the check below turns that
        // into an invalid variant instead of calling through it.
        const DefaultMaker make = g.defaults.value(number);
        return make ? make() : QVariant();
    });
}

void SettingIni::writeSnapDefaults() { writeTableDefaults(SnapGroup); }
void SettingIni::writeRecordDefaults() { writeTableDefaults(RecordGroup); }
void SettingIni::writeWatermarkDefaults() { writeTableDefaults(WatermarkGroup); }
void SettingIni::writeCameraDefaults() { writeTableDefaults(CameraGroup); }
void SettingIni::writeVideoPlayDefaults() { writeTableDefaults(VideoPlayGroup); }
void SettingIni::writeImageSortDefaults() { writeTableDefaults(ImageSortGroup); }
void SettingIni::writeEdgeDetectDefaults() { writeTableDefaults(EdgeDetectGroup); }
void SettingIni::writeImageProcessDefaults() { writeTableDefaults(ImageProcessGroup); }
void SettingIni::writeReportDefaults() { writeTableDefaults(ReportGroup); }
void SettingIni::writeNosepieceDefaults() { writeTableDefaults(NosepieceGroup); }
void SettingIni::writeControlInterfaceStateDefaults() { writeTableDefaults(ControlInterfaceStateGroup); }

void SettingIni::writeDisplayOptionDefaults()
{
    // The custom group has no built-in defaults.
    for (UIStyle style : {UIStyle::Concise, UIStyle::Professional}) {
        // Names the group directly rather than through iniNameOf, which would give only the group
        // of the current style; both presets need their defaults, whichever is in force.
        writeDefaults(File::Config, displayOptionGroupOf(style), m_groups[DisplayOptionGroup].keys,
                      [style](int number) { return displayOptionDefault(style, number); });
    }
}

// ---- groups with the plain get/set rules ----

QMap<int, QVariant> SettingIni::getCameraProperties() { return getAll(CameraGroup); }

// The enumeration value serves as the number under which the table row was entered in
// buildGroupKeyTables, so the two must agree; a property without a row has no key.
bool SettingIni::getCalibrateProperty(CalibrateProperty property, QVariant &value)
{
    return getOne(CalibrateGroup, static_cast<int>(property), value);
}
QMap<int, QVariant> SettingIni::getCalibrateProperties() { return getAll(CalibrateGroup); }
bool SettingIni::setCalibrateProperty(CalibrateProperty property, const QVariant &value)
{
    // setOne works with numbers and variants. The callback casts the number back, so that the
    // change goes out as this group's own typed signal.
    return setOne(CalibrateGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT calibratePropertyChanged(static_cast<CalibrateProperty>(n), v);
    });
}

bool SettingIni::getSnapProperty(SnapProperty property, QVariant &value)
{
    return getOne(SnapGroup, static_cast<int>(property), value);
}
QMap<int, QVariant> SettingIni::getSnapProperties() { return getAll(SnapGroup); }
bool SettingIni::setSnapProperty(SnapProperty property, const QVariant &value)
{
    return setOne(SnapGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT snapPropertyChanged(static_cast<SnapProperty>(n), v);
    });
}

QMap<int, QVariant> SettingIni::getBurstModeProperties() { return getAll(BurstModeGroup); }
bool SettingIni::setBurstModeProperty(BurstModeProperty property, const QVariant &value)
{
    return setOne(BurstModeGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT burstModePropertyChanged(static_cast<BurstModeProperty>(n), v);
    });
}

bool SettingIni::getRecordProperty(RecordProperty property, QVariant &value)
{
    return getOne(RecordGroup, static_cast<int>(property), value);
}
QMap<int, QVariant> SettingIni::getRecordProperties() { return getAll(RecordGroup); }
bool SettingIni::setRecordProperty(RecordProperty property, const QVariant &value)
{
    return setOne(RecordGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT recordPropertyChanged(static_cast<RecordProperty>(n), v);
    });
}

QMap<int, QVariant> SettingIni::getVideoPlayProperties() { return getAll(VideoPlayGroup); }
bool SettingIni::setVideoPlayProperty(VideoPlayProperty property, const QVariant &value)
{
    // No callback is given, so this setter supplies no signal for a change; the same holds for the
    // report, ROI region and image sort setters.
    return setOne(VideoPlayGroup, static_cast<int>(property), value, nullptr);
}

bool SettingIni::getKeyBindProperty(KeyBindProperty property, QVariant &value)
{
    return getOne(KeyBindGroup, static_cast<int>(property), value);
}
QMap<int, QVariant> SettingIni::getKeyBindProperties() { return getAll(KeyBindGroup); }
bool SettingIni::setKeyBindProperty(KeyBindProperty property, const QVariant &value)
{
    return setOne(KeyBindGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT keyBindPropertyChanged(static_cast<KeyBindProperty>(n), v);
    });
}

bool SettingIni::getWatermarkProperty(WatermarkProperty property, QVariant &value)
{
    return getOne(WatermarkGroup, static_cast<int>(property), value);
}
QMap<int, QVariant> SettingIni::getWatermarkProperties() { return getAll(WatermarkGroup); }
bool SettingIni::setWatermarkProperty(WatermarkProperty property, const QVariant &value)
{
    return setOne(WatermarkGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT watermarkPropertyChanged(static_cast<WatermarkProperty>(n), v);
    });
}

bool SettingIni::getShortcutProperty(ShortcutProperty property, QVariant &value)
{
    return getOne(ShortcutGroup, static_cast<int>(property), value);
}
QMap<int, QVariant> SettingIni::getShortcutProperties() { return getAll(ShortcutGroup); }
bool SettingIni::setShortcutProperty(ShortcutProperty property, const QVariant &value)
{
    return setOne(ShortcutGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT shortcutPropertyChanged(static_cast<ShortcutProperty>(n), v);
    });
}

// Reads the built-in table and not the file, so the answer ignores what the user has set. An
// unknown number and a row without a default both give an empty text.
QString SettingIni::defaultShortcut(ShortcutProperty property)
{
    for (const KeyDef &def : shortcutTable) {
        if (def.number == static_cast<int>(property))
            return def.makeDefault().toString();
    }
    return QString();
}

QVariant SettingIni::defaultSnapProperty(SnapProperty property)
{
    for (const KeyDef &def : snapTable) {
        if (def.number == static_cast<int>(property))
            return def.makeDefault();
    }
    return QVariant();
}

QMap<int, QVariant> SettingIni::getImageProcessProperties() { return getAll(ImageProcessGroup); }
bool SettingIni::setImageProcessProperty(ImageProcessProperty property, const QVariant &value)
{
    return setOne(ImageProcessGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT imageProcessPropertyChanged(static_cast<ImageProcessProperty>(n), v);
    });
}

bool SettingIni::getReportProperty(ReportProperty property, QVariant &value)
{
    return getOne(ReportGroup, static_cast<int>(property), value);
}
QMap<int, QVariant> SettingIni::getReportProperties() { return getAll(ReportGroup); }
bool SettingIni::setReportProperty(ReportProperty property, const QVariant &value)
{
    return setOne(ReportGroup, static_cast<int>(property), value, nullptr);
}

QMap<int, QVariant> SettingIni::getControlInterfaceStateProperties() { return getAll(ControlInterfaceStateGroup); }
bool SettingIni::setControlInterfaceStateProperty(ControlInterfaceStateProperty property, const QVariant &value)
{
    return setOne(ControlInterfaceStateGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT controlInterfaceStatePropertyChanged(static_cast<ControlInterfaceStateProperty>(n), v);
    });
}

QMap<int, QVariant> SettingIni::getEdgeDetectProperties() { return getAll(EdgeDetectGroup); }
bool SettingIni::setEdgeDetectProperty(EdgeDetectProperty property, const QVariant &value)
{
    return setOne(EdgeDetectGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT edgeDetectPropertyChanged(static_cast<EdgeDetectProperty>(n), v);
    });
}

bool SettingIni::getFFCProperty(FFCProperty property, QVariant &value)
{
    return getOne(FFCGroup, static_cast<int>(property), value);
}
QMap<int, QVariant> SettingIni::getFFCProperties() { return getAll(FFCGroup); }
bool SettingIni::setFFCProperty(FFCProperty property, const QVariant &value)
{
    return setOne(FFCGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT ffcPropertyChanged(static_cast<FFCProperty>(n), v);
    });
}

QMap<int, QVariant> SettingIni::getUserInfoProperties() { return getAll(UserInfoGroup); }

// Accepts two numbers parted by a comma: "12.5, 40" gives the point (12.5, 40), whether it arrives
// as one text or as a list. The point is written only after both halves have parsed, so a failure
// leaves it alone.
bool SettingIni::parseResetScalePosition(const QVariant &value, QPointF &point)
{
    // An unquoted "x,y" comes back from the INI layer as a list of two texts.
    const QStringList parts = value.userType() == QMetaType::QStringList
        ? value.toStringList()
        : value.toString().split(QLatin1Char(','));
    // The decimal mark has to be a dot: "12,5,40" falls into three parts and is refused.
    if (parts.size() != 2)
        return false;
    bool xOk = false;
    bool yOk = false;
    const double x = parts.at(0).trimmed().toDouble(&xOk);
    const double y = parts.at(1).trimmed().toDouble(&yOk);
    if (!xOk || !yOk)
        return false;
    point = QPointF(x, y);
    return true;
}

QMap<int, QVariant> SettingIni::getRoiRegionProperties() { return getAll(RoiRegionGroup); }
bool SettingIni::setRoiRegionProperty(RoiRegionProperty property, const QVariant &value)
{
    return setOne(RoiRegionGroup, static_cast<int>(property), value, nullptr);
}

QMap<int, QVariant> SettingIni::getScanRegionProperties() { return getAll(ScanRegionGroup); }
bool SettingIni::setScanRegionProperty(ScanRegionProperty property, const QVariant &value)
{
    return setOne(ScanRegionGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT scanRegionPropertyChanged(static_cast<ScanRegionProperty>(n), v);
    });
}

bool SettingIni::getImageSortProperty(ImageSortProperty property, QVariant &value)
{
    return getOne(ImageSortGroup, static_cast<int>(property), value);
}
bool SettingIni::setImageSortProperty(ImageSortProperty property, const QVariant &value)
{
    return setOne(ImageSortGroup, static_cast<int>(property), value, nullptr);
}

// ---- whole-group operations of the results table ----

QMap<int, QVariant> SettingIni::getMeasurementSheetProperties() { return getAll(MeasurementSheetGroup); }

// Writes a batch through one settings object and sends one signal for all of it. Properties
// missing from the map keep their stored and cached values.
bool SettingIni::setMeasurementSheetProperties(const QMap<int, QVariant> &values)
{
    GroupState &g = m_groups[MeasurementSheetGroup];
    QSettings settings(settled(File::Config), IniFileFormat::format());
    settings.beginGroup(g.iniName);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QString key = g.keys.value(it.key());
        if (!key.isEmpty())
            settings.setValue(key, it.value());
        g.cache.insert(it.key(), it.value());
    }
    settings.endGroup();
    Q_EMIT measurementSheetPropertiesChanged();
    return finishWrite(settings);
}

QMap<QString, QMap<int, bool>> SettingIni::getStatisticsProperties()
{
    // An empty cache sends the call to the file. A finished read holds an entry per filter even
    // with every flag false, so the next call is answered from memory.
    if (!m_statisticsCache.isEmpty())
        return m_statisticsCache;
    const GroupState &g = m_groups[StatisticsGroup];
    QSettings settings(settled(File::Config), IniFileFormat::format());
    settings.beginGroup(g.iniName);
    QMap<QString, QMap<int, bool>> result;
    for (const QString &filter : {allItemsFilter, allLayersFilter}) {
        QMap<int, bool> flags;
        // The key in the file is the filter name followed directly by the table key, with no
        // separator, so each property has one flag per filter. A flag that is missing counts as
        // false.
        for (auto it = g.keys.cbegin(); it != g.keys.cend(); ++it)
            flags.insert(it.key(), settings.value(filter + it.value(), false).toBool());
        result.insert(filter, flags);
    }
    m_statisticsCache = result;
    return result;
}

bool SettingIni::setStatisticsProperties(const QMap<QString, QMap<int, bool>> &values)
{
    const GroupState &g = m_groups[StatisticsGroup];
    QSettings settings(settled(File::Config), IniFileFormat::format());
    settings.beginGroup(g.iniName);
    for (const QString &filter : {allItemsFilter, allLayersFilter}) {
        // A filter the caller leaves out keeps its stored flags. Other names in the map are
        // ignored, since the loop visits only the two known filters.
        const auto entry = values.constFind(filter);
        if (entry == values.cend())
            continue;
        for (auto it = entry->cbegin(); it != entry->cend(); ++it) {
            const QString key = g.keys.value(it.key());
            if (!key.isEmpty())
                settings.setValue(filter + key, it.value());
        }
        m_statisticsCache.insert(filter, entry.value());
    }
    settings.endGroup();
    Q_EMIT statisticsPropertiesChanged();
    return finishWrite(settings);
}

// ---- interface styles and display options ----

UIStyle SettingIni::getUIStyle() const
{
    // The style is looked for in three places in order: defaults gathered but not yet written,
    // content that freshContent supplies, and last the file. The pending one must win, because
    // initInterfaceStyle may have chosen a style that is not in the file so far.
    const auto pending = m_pendingDefaults.constFind(currentStyleKey);
    if (pending != m_pendingDefaults.cend())
        return static_cast<UIStyle>(pending.value().toInt());
    QSettings::SettingsMap fresh;
    // A missing style reads as 0. The number is cast unchecked, here and below, so callers have to
    // cope with a value outside the three styles.
    if (freshContent(File::Config, &fresh))
        return static_cast<UIStyle>(fresh.value(currentStyleKey, 0).toInt());
    QSettings settings(settled(File::Config), IniFileFormat::format());
    return static_cast<UIStyle>(settings.value(currentStyleKey, 0).toInt());
}

// The block closes the settings object before the signal goes out, so slots run after the write.
// The display-option cache is not touched here; changeUIStyle is the call that clears it.
void SettingIni::setUIStyle(UIStyle style)
{
    {
        QSettings settings(settled(File::Config), IniFileFormat::format());
        settings.setValue(currentStyleKey, static_cast<int>(style));
        finishWrite(settings);
    }
    Q_EMIT uiStyleChanged(style);
}

bool SettingIni::defaultDisplayOption(UIStyle style, DisplayOptionProperty property)
{
    return displayOptionDefault(style, static_cast<int>(property)).toBool();
}

// Chooses the style for an installation that has none stored. Old per-scene options come first,
// then custom options from the user-info file; either makes the style Custom, and finding neither
// gives Concise.
void SettingIni::initInterfaceStyle()
{
    const QMap<int, QString> &keys = m_groups[DisplayOptionGroup].keys;
    QMap<QString, QVariant> custom;
    {
        // Without a codec, as every other reader of config.ini: the file's
        // format parses it whole, once, for all of them.
        const auto config = openFile(File::Config);
        // A stored style ends the method at once, so options are not carried over a second time
        // and the user's choice stands.
        if (config->contains(currentStyleKey))
            return;
        // Options of the per-scene groups of earlier versions become the custom style.
        const int sceneMode = config->value(QStringLiteral("camera/SceneMode"), 0).toInt();
        // Only a scene mode of exactly 1 selects the industry group; a missing key and any other
        // number select biology.
        config->beginGroup(sceneMode == 1 ? QStringLiteral("industry_display_options")
                                          : QStringLiteral("biology_display_options"));
        // An empty group means there is nothing to carry over. Otherwise every option in the key
        // table gets a value, and apart from the one forced to true it is the stored value, or
        // false when the old group lacks it.
        if (!config->childKeys().isEmpty()) {
            for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
                const bool photoAdvanced = it.key() == static_cast<int>(DisplayOptionProperty::EnableOptionPhotoAdvancedSettings);
                custom.insert(it.value(), photoAdvanced ? QVariant(true) : config->value(it.value(), false));
            }
        }
    }
    if (custom.isEmpty()) {
        // A customised installation may bring its own custom options.
        const auto userInfo = openFile(File::UserInfo, true);
        userInfo->beginGroup(customOptionsGroup);
        const QStringList userKeys = userInfo->childKeys();
        for (const QString &key : userKeys)
            custom.insert(key, userInfo->value(key));
    }
    const UIStyle style = custom.isEmpty() ? UIStyle::Concise : UIStyle::Custom;
    // While defaults are being gathered, this method writes nothing to the file itself. The
    // options and the style go into m_pendingDefaults under full paths, where getUIStyle can find
    // the style before the signal goes out.
    if (m_gatherDefaults) {
        // Written with the defaults.
        for (auto it = custom.cbegin(); it != custom.cend(); ++it)
            m_pendingDefaults.insert(customOptionsGroup + QLatin1Char('/') + it.key(), it.value());
        m_pendingDefaults.insert(currentStyleKey, static_cast<int>(style));
        Q_EMIT uiStyleChanged(style);
        return;
    }
    // The options are written and the object closed before setUIStyle runs, so the custom group is
    // filled when slots learn of the style.
    if (!custom.isEmpty()) {
        QSettings config(settled(File::Config), IniFileFormat::format());
        config.beginGroup(customOptionsGroup);
        for (auto it = custom.cbegin(); it != custom.cend(); ++it)
            config.setValue(it.key(), it.value());
    }
    setUIStyle(style);
}

QMap<int, QVariant> SettingIni::getDisplayOptionProperties() { return getAll(DisplayOptionGroup); }

void SettingIni::changeUIStyle(UIStyle style)
{
    GroupState &g = m_groups[DisplayOptionGroup];
    setUIStyle(style);
    if (isPreset(style)) {
        // A preset always comes back with its built-in options; layout stays.
        const UIStyle stored = getUIStyle();
        // Works from the style read back from the store, since slots of uiStyleChanged may have
        // run in between; if a custom style is found here, no options are reset.
        if (isPreset(stored)) {
            QSettings settings(settled(File::Config), IniFileFormat::format());
            settings.beginGroup(displayOptionGroupOf(stored));
            for (auto it = g.keys.cbegin(); it != g.keys.cend(); ++it) {
                // Options numbered below 2 keep what the user set; from 2 upward the built-in
                // value is written back as a bool.
                if (it.key() >= 2)
                    settings.setValue(it.value(), displayOptionDefault(stored, it.key()).toBool());
            }
        }
    } else if (style == UIStyle::Custom) {
        // The first move to the custom style starts from the options in force.
        QSettings settings(settled(File::Config), IniFileFormat::format());
        settings.beginGroup(customOptionsGroup);
        // Only an empty group is filled. On a later return to the custom style the user's own
        // options are there and must not be overwritten.
        if (settings.childKeys().isEmpty()) {
            // The copy takes the former style's options from the cache, which is why this method
            // clears the cache only at its end.
            for (auto it = g.cache.cbegin(); it != g.cache.cend(); ++it) {
                const QString key = g.keys.value(it.key());
                if (!key.isEmpty())
                    settings.setValue(key, it.value());
            }
        }
    }
    g.cache.clear();
}

// Changing an ordinary option under a preset turns the style into Custom. Example: Concise is in
// force, the cache holds option 2 as false and 3 as true, and 3 is set to false; the custom group
// receives false for both, the style becomes Custom and the Concise group stays as it was.
bool SettingIni::setDisplayOptionProperty(const DisplayOptionProperty &property, const QVariant &value)
{
    GroupState &g = m_groups[DisplayOptionGroup];
    const int number = static_cast<int>(property);
    const UIStyle style = getUIStyle();
    const auto cached = g.cache.constFind(number);
    // An unchanged value ends here with true: no write, no signal and no move to the custom style.
    if (cached != g.cache.cend() && cached.value() == value)
        return true;
    // Has to come before the copying below, which takes the new value from the cache along with
    // the others.
    g.cache.insert(number, value);
    const QString key = g.keys.value(number);
    if (key.isEmpty())
        return true;

    QSettings settings(settled(File::Config), IniFileFormat::format());
    const bool layout = number == static_cast<int>(DisplayOptionProperty::EnableSwapMainInterfaceControls)
        || number == static_cast<int>(DisplayOptionProperty::EnableLabelPagePos);
    if (layout) {
        // Layout options are shared by all styles and never change the style.
        for (UIStyle preset : {UIStyle::Concise, UIStyle::Professional})
            settings.setValue(displayOptionGroupOf(preset) + "/" + key, value);
        // A custom group without keys is left empty: a lone layout key in it would look like a
        // filled group, and changeUIStyle would then not copy the options in force on the first
        // move.
        settings.beginGroup(customOptionsGroup);
        if (!settings.childKeys().isEmpty())
            settings.setValue(key, value);
        settings.endGroup();
        Q_EMIT displayOptionPropertyChanged(property, value);
        return finishWrite(settings);
    }

    if (isPreset(style)) {
        // A preset group never holds user changes: the options in force
        // (already including the new value) become the custom style.
        settings.beginGroup(customOptionsGroup);
        for (auto it = g.cache.cbegin(); it != g.cache.cend(); ++it) {
            const QString cachedKey = g.keys.value(it.key());
            if (!cachedKey.isEmpty())
                settings.setValue(cachedKey, it.value());
        }
        settings.endGroup();
        // A failed write stops before the switch, so the style does not become Custom without its
        // options.
        if (!finishWrite(settings))
            return false;
        setUIStyle(UIStyle::Custom);
    }
    // Asked for only now, after a possible switch: coming from a preset, the name should be that
    // of the custom group, so the preset group is not written.
    const QString group = iniNameOf(DisplayOptionGroup);
    // A style outside the three has no group; the value stays in the cache and is signalled, but
    // is not written.
    if (!group.isEmpty())
        settings.setValue(group + "/" + key, value);
    Q_EMIT displayOptionPropertyChanged(property, value);
    return finishWrite(settings);
}
