// SettingIni: the program's one settings store. Settings are numbered
// properties grouped by topic; each group has an INI group in one of the
// settings files, a key table, a value cache and (mostly) a changed signal.
// Outside this class a setting is addressed only by group and number.
#pragma once

#include <QMap>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>

#include "foundation/BaseProperty.h"
#include "foundation/DrawProperty.h"
#include "foundation/SettingGroups.h"

class QPointF;
class QSettings;
// Calibration store and side files
class QJsonObject;
class VideoFrame;
struct CalibrateData;

class SettingIni : public QObject
{
    Q_OBJECT

public:
    // The process-wide store, built on the first call (on the GUI thread).
    static SettingIni *instance();

    // Builds a store over the given folders; instance() uses the data folder
    // and the program folder. Tests build their own over temporary folders.
    SettingIni(const QString &dataFolder, const QString &programFolder);
    ~SettingIni() override;

    static QString dataFolder();

    // Defaults the program settles at its start (the language it finds, the
    // first edge mode its box offers): a first start writes them with the
    // others, in the one write of the file. Called only for a missing key.
    static void setStartDefault(DrawProperty property, std::function<QVariant()> value);
    static void setStartDefault(EdgeDetectProperty property, std::function<QVariant()> value);

    // Paths for readers of their own: a first start's files are there by then.
    QString configFilePath() const { return settled(File::Config); }
    QString calibrationFilePath() const { return settled(File::Calibration); }

    // A first start writes its two files on a worker while the store answers
    // from what they will hold; this waits for them. Called once the window
    // is shown; every opening of a file waits too.
    void settleFreshFiles() const;

    // Warnings about damaged or unusable settings files found while the store
    // was built, which may be before the log file exists.
    QStringList startUpProblems() const { return m_startUpProblems; }

    // Every setter of an INI file gives false when the file could not be
    // written (a full disk): the value then holds in the cache for this run
    // only, and settingNotSaved tells the windows why.

    // Base group ("base")
    bool getBaseProperty(BaseProperty property, QVariant &value);
    QMap<int, QVariant> getBaseProperties();
    bool setBaseProperty(BaseProperty property, const QVariant &value);

    // Drawing group ("draw")
    bool getDrawProperty(DrawProperty property, QVariant &value);
    QMap<int, QVariant> getDrawProperties();
    QMap<QString, QVariant> getDrawPropertiesByKey();
    bool setDrawProperty(DrawProperty property, const QVariant &value);
    bool setDrawProperties(const QMap<int, QVariant> &values);

    // The INI key of a drawing number (empty for the numbers without one).
    static QString drawKey(DrawProperty property);
    // Number -> value for the key texts of the "draw" key table found in
    // values; key texts the table does not list are dropped.
    static QMap<int, QVariant> drawPropertiesFromKeys(const QMap<QString, QVariant> &values);

    // Capture, recording, input, measurement, processing and device groups
    // (implemented in SettingIniGroups.cpp). Get-all maps are keyed by number.
    QMap<int, QVariant> getCameraProperties();
    bool getCalibrateProperty(CalibrateProperty property, QVariant &value);
    QMap<int, QVariant> getCalibrateProperties();
    bool setCalibrateProperty(CalibrateProperty property, const QVariant &value);
    bool getSnapProperty(SnapProperty property, QVariant &value);
    QMap<int, QVariant> getSnapProperties();
    bool setSnapProperty(SnapProperty property, const QVariant &value);
    QMap<int, QVariant> getBurstModeProperties();
    bool setBurstModeProperty(BurstModeProperty property, const QVariant &value);
    bool getRecordProperty(RecordProperty property, QVariant &value);
    QMap<int, QVariant> getRecordProperties();
    bool setRecordProperty(RecordProperty property, const QVariant &value);
    QMap<int, QVariant> getVideoPlayProperties();
    bool setVideoPlayProperty(VideoPlayProperty property, const QVariant &value);
    bool getKeyBindProperty(KeyBindProperty property, QVariant &value);
    QMap<int, QVariant> getKeyBindProperties();
    bool setKeyBindProperty(KeyBindProperty property, const QVariant &value);
    bool getWatermarkProperty(WatermarkProperty property, QVariant &value);
    QMap<int, QVariant> getWatermarkProperties();
    bool setWatermarkProperty(WatermarkProperty property, const QVariant &value);
    bool getShortcutProperty(ShortcutProperty property, QVariant &value);
    QMap<int, QVariant> getShortcutProperties();
    bool setShortcutProperty(ShortcutProperty property, const QVariant &value);
    QMap<int, QVariant> getImageProcessProperties();
    bool setImageProcessProperty(ImageProcessProperty property, const QVariant &value);
    bool getReportProperty(ReportProperty property, QVariant &value);
    QMap<int, QVariant> getReportProperties();
    bool setReportProperty(ReportProperty property, const QVariant &value);
    QMap<int, QVariant> getControlInterfaceStateProperties();
    bool setControlInterfaceStateProperty(ControlInterfaceStateProperty property, const QVariant &value);
    QMap<int, QVariant> getEdgeDetectProperties();
    bool setEdgeDetectProperty(EdgeDetectProperty property, const QVariant &value);
    bool getFFCProperty(FFCProperty property, QVariant &value);
    QMap<int, QVariant> getFFCProperties();
    bool setFFCProperty(FFCProperty property, const QVariant &value);
    QMap<int, QVariant> getUserInfoProperties();
    QMap<int, QVariant> getRoiRegionProperties();
    bool setRoiRegionProperty(RoiRegionProperty property, const QVariant &value);
    QMap<int, QVariant> getScanRegionProperties();
    bool setScanRegionProperty(ScanRegionProperty property, const QVariant &value);
    QMap<int, QVariant> getMeasurementSheetProperties();
    bool setMeasurementSheetProperties(const QMap<int, QVariant> &values);
    // Filter name ("AllItem", "AllLayer") -> statistics number -> shown.
    QMap<QString, QMap<int, bool>> getStatisticsProperties();
    bool setStatisticsProperties(const QMap<QString, QMap<int, bool>> &values);
    bool getImageSortProperty(ImageSortProperty property, QVariant &value);
    bool setImageSortProperty(ImageSortProperty property, const QVariant &value);

    // The key sequence readers use when a shortcut key is absent.
    static QString defaultShortcut(ShortcutProperty property);
    // The value the store writes for an absent snap key (invalid: none).
    static QVariant defaultSnapProperty(SnapProperty property);
    // "x,y" of UserInfo's ResetScalePosition; false unless exactly two numbers.
    static bool parseResetScalePosition(const QVariant &value, QPointF &point);

    // Interface styles and the display options of the current style.
    UIStyle getUIStyle() const;
    void setUIStyle(UIStyle style);
    void changeUIStyle(UIStyle style);
    QMap<int, QVariant> getDisplayOptionProperties();
    bool setDisplayOptionProperty(const DisplayOptionProperty &property, const QVariant &value);
    static bool defaultDisplayOption(UIStyle style, DisplayOptionProperty property);

Q_SIGNALS:
    // An INI file was not written: file is its path, reason the system's.
    void settingNotSaved(const QString &file, const QString &reason);
    void basePropertyChanged(BaseProperty property, QVariant var);
    void drawPropertyChanged(DrawProperty property, QVariant var);
    void cameraPropertyChanged(CameraProperty property, QVariant var);
    void calibratePropertyChanged(CalibrateProperty property, QVariant var);
    void snapPropertyChanged(SnapProperty property, QVariant var);
    void burstModePropertyChanged(BurstModeProperty property, QVariant var);
    void recordPropertyChanged(RecordProperty property, QVariant var);
    void keyBindPropertyChanged(KeyBindProperty property, QVariant var);
    void watermarkPropertyChanged(WatermarkProperty property, QVariant var);
    void shortcutPropertyChanged(ShortcutProperty property, QVariant var);
    void imageProcessPropertyChanged(ImageProcessProperty property, QVariant var);
    void displayOptionPropertyChanged(DisplayOptionProperty property, QVariant var);
    void controlInterfaceStatePropertyChanged(ControlInterfaceStateProperty property, QVariant var);
    void edgeDetectPropertyChanged(EdgeDetectProperty property, QVariant var);
    void ffcPropertyChanged(FFCProperty property, QVariant var);
    void userInfoPropertyChanged(UserInfoProperty property, QVariant var);
    void scanRegionPropertyChanged(ScanRegionProperty property, QVariant var);
    void measurementSheetPropertiesChanged();
    void statisticsPropertiesChanged();
    void imageSortPropertyChanged(ImageSortProperty property, QVariant var);
    void uiStyleChanged(UIStyle style);

private:
    enum Group {
        BaseGroup, DrawGroup, CameraGroup, CalibrateGroup, SnapGroup, BurstModeGroup, RecordGroup,
        VideoPlayGroup, KeyBindGroup, WatermarkGroup, ShortcutGroup, ImageProcessGroup, ReportGroup,
        DisplayOptionGroup, ControlInterfaceStateGroup, EdgeDetectGroup, FFCGroup, UserInfoGroup,
        NosepieceGroup, RoiRegionGroup, ScanRegionGroup, MeasurementSheetGroup, StatisticsGroup,
        ImageSortGroup, GroupCount
    };
    enum class File { Config, Calibration, UserInfo };

    struct GroupState
    {
        QString iniName;
        File file = File::Config;
        QMap<int, QString> keys;
        QMap<int, QVariant> cache;
        QMap<int, QVariant (*)()> defaults; // built only when a key is missing
        bool utf8 = false;                  // read with the UTF-8 text codec
        bool writeAsFlag = false;           // the file gets value.toBool()
        QVariant absentValue;               // get-all fills absent keys with it when valid
    };

    using DefaultFor = std::function<QVariant(int number)>;
    using Emitter = std::function<void(int number, const QVariant &value)>;

    QString pathOf(File file) const;
    // The file's path, once a first start's write of it has ended.
    QString settled(File file) const;
    // While the first write of file runs: true, with what it will hold.
    bool freshContent(File file, QSettings::SettingsMap *content) const;
    // A fresh file's defaults, written on a worker; false when not started.
    bool writeFreshFile(File file, const QSettings::SettingsMap &values);
    // The INI group of a group; empty when none (display options of an unknown style).
    QString iniNameOf(Group group) const;
    std::unique_ptr<QSettings> openFile(File file, bool utf8 = false) const;
    void buildKeyTables();
    void buildGroupKeyTables();
    void writeDefaults(File file, const QString &iniName, const QMap<int, QString> &keys,
                       const DefaultFor &defaultFor);
    // Writes the defaults of config.ini gathered while the store is built,
    // in one write of the file.
    void writePendingDefaults();
    void writeTableDefaults(Group group);
    void writeSnapDefaults();
    void writeRecordDefaults();
    void writeWatermarkDefaults();
    void writeCameraDefaults();
    void writeVideoPlayDefaults();
    void writeImageSortDefaults();
    void writeEdgeDetectDefaults();
    void writeImageProcessDefaults();
    void writeReportDefaults();
    void writeNosepieceDefaults();
    void writeDisplayOptionDefaults();
    void writeControlInterfaceStateDefaults();
    void initInterfaceStyle();
    void primeGroupCaches();
    void writeDefaults(Group group, const DefaultFor &defaultFor);
    void writeBaseDefaults();
    void writeDrawDefaults();

    bool getOne(Group group, int number, QVariant &value);
    QMap<int, QVariant> getAll(Group group);
    // Applies one set to an open settings object; returns false when the
    // value equals the cached one and nothing happened.
    bool setOneIn(QSettings &settings, Group group, int number, const QVariant &value, const Emitter &emitter);
    bool setOne(Group group, int number, const QVariant &value, const Emitter &emitter);
    // Writes what settings holds; false, with settingNotSaved, when the file
    // was not replaced.
    bool finishWrite(QSettings &settings);

    QString m_configPath;
    QString m_calibrationPath;
    QString m_configurationSchemePath;
    QString m_cameraConfigurationPath;
    QString m_cameraZoomConfigurationPath;
    QString m_wirelessPasswordsPath;
    QString m_userInfoPath;
    QStringList m_startUpProblems;
    // While the store is built, the defaults that config.ini lacks ("group/key").
    bool m_gatherDefaults = false;
    QMap<QString, QVariant> m_pendingDefaults;
    // Files of a first start whose write runs on a worker.
    struct FreshFile
    {
        QSettings::SettingsMap values;  // as handed to the writer
        QSettings::SettingsMap content; // as the written file reads
        std::future<QString> write;     // the reason it failed, or empty
    };
    mutable std::mutex m_freshMutex;
    mutable std::map<int, FreshFile> m_freshFiles;

    GroupState m_groups[GroupCount];
    QMap<QString, QVariant> m_drawCacheByKey;
    QMap<QString, QMap<int, bool>> m_statisticsCache;

    // ---- Calibration store and side files ----
public:
    // calibration.ini: ordinary calibrations ("calibrate") and objective
    // calibrations ("nosepieceCalibrate"), read afresh on every call.
    QList<CalibrateData> getCalibrations(bool nosepiece);
    bool addCalibration(const CalibrateData &data);
    bool updateCalibration(const CalibrateData &data, int index);
    void saveCalibrations(QList<CalibrateData> list);
    // Drops every ordinary calibration whose display text equals the text.
    bool removeCalibration(const QString &displayText);
    void clearCalibrations();
    void clearNosepieceCalibrations();
    // The "nosepiece" group has no cache: every call reads or writes the file.
    bool getNosepieceProperty(NosepieceProperty property, QVariant &value);
    void setNosepieceProperty(NosepieceProperty property, const QVariant &value);
    bool getNosepieceScaleTemplate(CalibrateData &data);
    void setNosepieceScaleTemplate(const CalibrateData &data);

    // Calibration export file (".cali") and flat-field file (".ffc").
    bool exportCalibrations(const QString &path, const QList<CalibrateData> &list);
    bool importCalibrations(const QString &path, QList<CalibrateData> &list);
    VideoFrame readFFCAverageFrameFromFile(const QString &path);
    bool writeFFCAverageFrameToFile(const VideoFrame &frame, const QString &path);

    // JSON side files: camera parameter schemes, camera and zoom
    // configurations, router passwords.
    void getConfigurationSchemeNames(const QString &cameraKey, QStringList &names);
    QJsonObject getConfigurationScheme(const QString &cameraKey, const QString &schemeName);
    // The scheme writers give false when the file was not replaced (the old
    // one is then as it was), with the reason in error when given. An empty
    // key, name or scheme is ignored and counts as done.
    bool saveConfigurationScheme(const QString &cameraKey, const QString &schemeName, const QJsonObject &scheme,
                                 QString *error = nullptr);
    // Several schemes in one write (an import).
    bool saveConfigurationSchemes(const QString &cameraKey, const QMap<QString, QJsonObject> &schemes,
                                  QString *error = nullptr);
    // One write: the scheme is never gone under both names.
    bool renameConfigurationScheme(const QString &cameraKey, const QString &oldName, const QString &newName,
                                   QString *error = nullptr);
    bool removeConfigurationScheme(const QString &cameraKey, const QStringList &schemeNames, QString *error = nullptr);
    QJsonObject readCameraConfiguration(const QString &cameraName);
    bool saveCameraConfiguration(const QString &cameraName, const QJsonObject &configuration);
    QJsonObject readCameraZoomConfiguration(const QString &cameraName);
    QString getRouterPassword(const QString &ssid);
    QMap<QString, QString> getRouterPasswords();
    bool saveRouterPassword(const QString &ssid, const QString &password, QString *error = nullptr);
    bool removeRouterPassword(const QString &ssid, QString *error = nullptr);
    static QString pointsToJson(const QList<QPointF> &points);
    static QList<QPointF> pointsFromJson(const QString &text);

    // userInfo.ini camera-model map (read once per run) and the single
    // entries "CommonTool" and "CurConfigurationName" of config.ini.
    QMap<QString, QString> getCameraModelMap();
    void getCommonTools(QMap<QString, QVariant> &tools);
    bool setCommonTools(const QMap<QString, QVariant> &tools);
    void getCurrentConfigurationName(QString &name);
    bool setCurrentConfigurationName(const QString &name);

Q_SIGNALS:
    void nosepiecePropertyChanged(NosepieceProperty property, QVariant var);
    // Emitted on the store by the calibration manager after it re-saved the
    // list; listeners reload it with getCalibrations.
    void calibrateDataPropertyChanged();

private:
    // Read, change and write back one camera's schemes under the file lock.
    bool updateConfigurationSchemes(const QString &cameraKey, const std::function<void(QJsonObject &camera)> &change,
                                    QString *error);

    QMap<QString, QString> m_cameraModelMap;
    // ---- end of calibration store and side files ----
};
