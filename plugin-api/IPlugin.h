// The interface between the program and its run-time plug-ins: life cycle,
// named messages in both directions and plug-in-local configuration.
// Compiled into every module that uses it, so applyLanguage works on the
// translation manager of the module it runs in.
#pragma once

#include "PluginMetadata.h"
#include "PluginState.h"

#include "foundation/TranslationManager.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtPlugin>

class QMainWindow;
class QWidget;

#define ORVANT_IPLUGIN_IID "com.orvant.IPlugin/1.0"

class IPlugin : public QObject
{
    Q_OBJECT
public:
    explicit IPlugin(QObject *parent = nullptr) : QObject(parent) {}
    ~IPlugin() override = default;

    virtual PluginMetadata getMetadata() const = 0;
    virtual bool initialize(QMainWindow *mainWindow) = 0;
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual void unload() = 0;
    virtual PluginState getState() const = 0;
    virtual QWidget *getMainWidget() = 0;
    virtual QVariant handleMessage(const QString &message, const QVariant &data) = 0;
    virtual QVariant getConfig(const QString &key, const QVariant &defaultValue) const = 0;
    virtual void setConfig(const QString &key, const QVariant &value) = 0;

    // Loads "lang/lang_<code>.xml" beside the program when present, else the
    // built-in language resource the program registered; then an extra file.
    virtual void applyLanguage(const QString &language, const QString &languageFile)
    {
        TranslationManager *translations = TranslationManager::instance();
        if (!language.isEmpty())
            translations->setLanguage(language, QStringLiteral("lang"));
        if (!languageFile.isEmpty())
            translations->loadXml(languageFile);
    }

signals:
    void stateChanged(PluginState state);
    void sendMessage(const QString &pluginName, const QString &message,
                     const QVariant &data = QVariant());
    void errorOccurred(const QString &error);
};

Q_DECLARE_INTERFACE(IPlugin, ORVANT_IPLUGIN_IID)
