// SettingIni: the program's one settings store. Settings are numbered
// properties grouped by topic; each group has an INI group in one of the
// settings files, a key table, a value cache and (mostly) a changed signal.
// Outside this class a setting is addressed only by group and number.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

#include "foundation/BaseProperty.h"
#include "foundation/DrawProperty.h"

class QSettings;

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

    QString configFilePath() const { return m_configPath; }
    QString calibrationFilePath() const { return m_calibrationPath; }
    QString userInfoFilePath() const { return m_userInfoPath; }

    // Base group ("base")
    bool getBaseProperty(BaseProperty property, QVariant &value);
    QMap<int, QVariant> getBaseProperties();
    void setBaseProperty(BaseProperty property, const QVariant &value);

    // Drawing group ("draw")
    bool getDrawProperty(DrawProperty property, QVariant &value);
    QMap<int, QVariant> getDrawProperties();
    QMap<QString, QVariant> getDrawPropertiesByKey();
    void setDrawProperty(DrawProperty property, const QVariant &value);
    void setDrawProperties(const QMap<int, QVariant> &values);

    // The INI key of a drawing number (empty for the numbers without one).
    static QString drawKey(DrawProperty property);

Q_SIGNALS:
    void basePropertyChanged(BaseProperty property, QVariant var);
    void drawPropertyChanged(DrawProperty property, QVariant var);

private:
    enum Group { BaseGroup, DrawGroup, GroupCount };
    enum class File { Config, Calibration, UserInfo };

    struct GroupState
    {
        QString iniName;
        File file = File::Config;
        QMap<int, QString> keys;
        QMap<int, QVariant> cache;
    };

    using DefaultFor = std::function<QVariant(int number)>;
    using Emitter = std::function<void(int number, const QVariant &value)>;

    QString pathOf(File file) const;
    void buildKeyTables();
    void writeDefaults(Group group, const DefaultFor &defaultFor);
    void writeBaseDefaults();
    void writeDrawDefaults();

    bool getOne(Group group, int number, QVariant &value);
    QMap<int, QVariant> getAll(Group group);
    // Applies one set to an open settings object; returns false when the
    // value equals the cached one and nothing happened.
    bool setOneIn(QSettings &settings, Group group, int number, const QVariant &value, const Emitter &emitter);
    void setOne(Group group, int number, const QVariant &value, const Emitter &emitter);

    QString m_configPath;
    QString m_calibrationPath;
    QString m_configurationSchemePath;
    QString m_cameraConfigurationPath;
    QString m_cameraZoomConfigurationPath;
    QString m_wirelessPasswordsPath;
    QString m_userInfoPath;

    GroupState m_groups[GroupCount];
    QMap<QString, QVariant> m_drawCacheByKey;
};
