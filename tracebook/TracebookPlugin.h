// The Tracebook plug-in object: life cycle for the program, the named host
// messages, the log-in and log-out flows and the per-role map of the
// program's controls that the logged-in user may use.
#pragma once

#include "IPlugin.h"
#include "User.h"

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <future>

class DatabaseManager;
class LoginWidget;
class PeriodicBackup;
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
    // Besides being kept, these keys tune the plug-in at once (milliseconds):
    // "login.first_delayed_failure", "login.first_delay_ms", "login.max_delay_ms" the
    // slow-down of failed log-ins; "backup.first_check_ms",
    // "backup.check_interval_ms" the periodic backup's checks.
    void setConfig(const QString &key, const QVariant &value) override;
    // Kept until the plug-in first shows a text: the host's call comes at
    // its start, when nothing of the plug-in is on the screen yet.
    void applyLanguage(const QString &language, const QString &languageFile) override;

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
    // The connection of this thread once the start's writes are done; false
    // (with its log line) when the database could not be opened or prepared.
    bool ensureDatabase();
    // The log-in window, made when first needed.
    LoginWidget *loginWidget();
    void ensureTexts();
    void applyConfig();
    // The log-in window's fields emptied after a log-in or a log-out.
    void clearLoginInputs();

    // Guarded: the host's main window may go first.
    QPointer<QMainWindow> m_mainWindow;
    // Guarded: the window is a child of the host's main window, which may go first.
    QPointer<LoginWidget> m_loginWidget;
    QPointer<UserMangerWidget> m_userManagerWidget;
    DatabaseManager *m_databaseManager = nullptr;
    UserService *m_userService = nullptr;
    PeriodicBackup *m_periodicBackup = nullptr;
    PluginState m_state = Unloaded;
    QSharedPointer<User> m_currentUser;
    QMap<QString, QVariant> m_config;
    QMap<int, QString> m_displayOptionMapping;
    QString m_iconPath = QStringLiteral(":/qss/blackIcon/");
    // The start's schema and seed writes, done by a worker thread.
    std::future<bool> m_databasePrepared;
    QList<QPair<QString, QString>> m_pendingLanguages;
    bool m_textsShown = false;
};
