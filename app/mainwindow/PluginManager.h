// PluginManager: loads the program's run-time plug-ins (Qt plug-in files
// implementing IPlugin), checks their metadata and dependencies, drives
// their life cycle and relays messages between the main window and them.
#pragma once

#include "IPlugin.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QJsonObject;
class QMainWindow;
class QPluginLoader;

// One loaded plug-in as the host knows it.
struct PluginInfo
{
    QString filePath;
    QPluginLoader *loader = nullptr; // owned by the manager
    IPlugin *instance = nullptr;     // belongs to the loader
    PluginMetadata metadata;
    PluginState state = Unloaded;
};

class PluginManager : public QObject
{
    Q_OBJECT
public:
    explicit PluginManager(QObject *parent = nullptr);
    ~PluginManager() override;

    void setMainWindow(QMainWindow *window) { m_mainWindow = window; }
    void setLanguage(const QString &code) { m_language = code; }
    QString language() const { return m_language; }

    bool loadPlugin(const QString &filePath);
    bool startPlugin(const QString &name);
    void stopPlugin(const QString &name);
    bool unloadPlugin(const QString &name);
    IPlugin *getPlugin(const QString &name) const;
    QVariant sendMessageToPlugin(const QString &name, const QString &message, const QVariant &data);
    QStringList loadedPluginNames() const { return m_plugins.keys(); }
    // The host's record of a plug-in; a default record for an unknown name.
    PluginInfo pluginInfo(const QString &name) const { return m_plugins.value(name); }

Q_SIGNALS:
    void pluginStateChanged(QString pluginName, PluginState state);
    void messageFromPlugin(QString pluginName, QString message, QVariant data);

public Q_SLOTS:
    void handlePluginMessage(QString pluginName, QString message, QVariant data = QVariant());
    void handlePluginStateChanged(PluginState state);

private:
    static PluginMetadata parsePluginMetadata(const QJsonObject &metaData);
    static bool isMetadataValid(const PluginMetadata &metadata);
    bool checkDependencies(const PluginMetadata &metadata) const;

    QMainWindow *m_mainWindow = nullptr;
    QMap<QString, PluginInfo> m_plugins;
    QString m_language = QStringLiteral("en");
};
