// The Tracebook plug-in object: life cycle for the program, the named host
// messages, the log-in and log-out flows and the per-role map of the
// program's controls that the logged-in user may use.
#pragma once

#include "IPlugin.h"
#include "User.h"

#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class DatabaseManager;
class LoginWidget;
class UserMangerWidget;
class UserService;

class TracebookPlugin : public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvant.IPlugin" FILE "Tracebook.json")
    Q_INTERFACES(IPlugin)
public:
    explicit TracebookPlugin(QObject *parent = nullptr);
    ~TracebookPlugin() override;

    PluginMetadata getMetadata() const override;
    bool initialize(QMainWindow *mainWindow) override;
    bool start() override;
    void stop() override;
    void unload() override;
    PluginState getState() const override;
    QWidget *getMainWidget() override;
    QVariant handleMessage(const QString &message, const QVariant &data) override;
    QVariant getConfig(const QString &key, const QVariant &defaultValue) const override;
    void setConfig(const QString &key, const QVariant &value) override;

    void retranslateUi();

public slots:
    void onLoginRequested(const QString &username, const QString &password);
    void onLoginCancelled();
    void onAutoLoginRequested(const QString &username, const QString &token);

private slots:
    void onLogoutRequested();

private:
    void initializeDisplayOptionPropertyMapping();
    QMap<QString, QVariant> loadUserUIPermissions(QSharedPointer<User> user);
    void setupComponents();
    void setState(PluginState state);
    void finishLogin(QSharedPointer<User> user);
    void handleLanguageChange(int language, const QString &languageString);

    QMainWindow *m_mainWindow = nullptr;
    // Guarded: the window is a child of the host's main window, which may go first.
    QPointer<LoginWidget> m_loginWidget;
    QPointer<UserMangerWidget> m_userManagerWidget;
    DatabaseManager *m_databaseManager = nullptr;
    UserService *m_userService = nullptr;
    PluginState m_state = Unloaded;
    QSharedPointer<User> m_currentUser;
    QMap<QString, QVariant> m_config;
    QMap<int, QString> m_displayOptionMapping;
    QString m_iconPath = QStringLiteral(":/qss/blackIcon/");
};
