// The main window as host of the Tracebook plug-in: finding it while the
// window is built, loading it once the window is on the screen and starting
// it in the pass after (or at once when the title bar asks first), its
// log-in and log-out messages, the title bar's user actions, and reporting
// saved pictures to the audit trail.
// Without the plug-in nobody is ever logged in: no permission limits apply
// and nothing is audited.
#include "mainwindow/MainWindow2.h"

#include "PluginMessageNames.h"
#include "dialogs/BasicSettings.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/PluginManager.h"
#include "mainwindow/TitleBar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <QtDebug>

#include <utility>

namespace Msg = PluginMessageNames;

namespace {
const QString kTracebook = QStringLiteral("Tracebook");
QString &pluginFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

void MainWindow2::setPluginFolder(const QString &folder) { pluginFolderOverride() = folder; }

QString MainWindow2::pluginFolder()
{
    const QString folder = pluginFolderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/plugins") : folder;
}

void MainWindow2::setupAuditPlugin()
{
    connect(ui->titleBar, &TitleBar::auditActionTriggered, this, &MainWindow2::onAuditActionTriggered);
    m_pluginManager = new PluginManager(this);
    m_pluginManager->setMainWindow(this);
    connect(m_pluginManager, &PluginManager::messageFromPlugin, this, &MainWindow2::onPluginMessageReceived);

    const QString file = pluginFolder() + QStringLiteral("/libTracebook.so");
    if (!QFileInfo::exists(file)) {
        qWarning().noquote() << "Tracebook plugin file not found:" << file;
        return;
    }
    // The title bar's user button is part of the first window. The library
    // (with Qt's SQL module and SQLite) is loaded once the window is on the
    // screen: nobody can be logged in before, and a user action that needs
    // the plug-in sooner loads it then.
    m_auditPluginFile = file;
    m_auditPluginLoaded = true;
    Q_EMIT auditPluginLoadedChanged(true);
    if (!m_loggedIn) {
        m_pageEditAllowed = true;
        if (m_basicSettings)
            m_basicSettings->showPageEditOptions();
    }
}

void MainWindow2::loadAuditPlugin()
{
    if (m_auditPluginFile.isEmpty())
        return; // no file, or loaded (or refused) already
    const QString file = std::exchange(m_auditPluginFile, QString());
    QVariant language;
    SettingIni::instance()->getDrawProperty(DrawProperty::Language, language);
    m_pluginManager->setLanguage(languageCodeFromIndex(language.toInt()));
    if (!m_pluginManager->loadPlugin(file)) {
        qWarning("Failed to load Tracebook plugin from DLL.");
        dropAuditPlugin();
        return;
    }
    m_auditPlugin = m_pluginManager->getPlugin(kTracebook);
    if (!m_auditPlugin) {
        qWarning("Failed to get Tracebook plugin instance!");
        // Left registered, as loaded; the window goes on without it.
        m_auditPluginLoaded = false;
        Q_EMIT auditPluginLoadedChanged(false);
        return;
    }
    // Its worker writes the database meanwhile, so that the start only
    // opens a connection.
    QTimer::singleShot(0, this, [this] { startAuditPlugin(); });
}

void MainWindow2::dropAuditPlugin()
{
    if (m_auditPlugin)
        m_pluginManager->unloadPlugin(kTracebook);
    m_auditPlugin = nullptr;
    m_auditPluginLoaded = false;
    Q_EMIT auditPluginLoadedChanged(false);
}

bool MainWindow2::startAuditPlugin()
{
    loadAuditPlugin();
    if (!m_auditPlugin)
        return false;
    if (m_auditPluginStarted)
        return true;
    m_pluginManager->sendMessageToPlugin(kTracebook, Msg::themeChanged,
                                         CurrentThemeIndex == 1 ? QStringLiteral(":/qss/whiteIcon/")
                                                                : QStringLiteral(":/qss/blackIcon/"));
    if (!m_pluginManager->startPlugin(kTracebook)) {
        qWarning("Failed to start Tracebook plugin!");
        // As without the plug-in (its database cannot be used): nobody logs
        // in, nothing is audited, no user button.
        dropAuditPlugin();
        return false;
    }
    m_auditPluginStarted = true;
    qDebug("Tracebook plugin started successfully.");
    return true;
}

void MainWindow2::unloadPlugins()
{
    if (!m_pluginManager)
        return;
    for (const QString &name : m_pluginManager->loadedPluginNames())
        m_pluginManager->unloadPlugin(name);
    m_auditPlugin = nullptr;
    delete m_pluginManager;
    m_pluginManager = nullptr;
}

void MainWindow2::onPluginMessageReceived(QString, QString message, QVariant data)
{
    if (message == Msg::userLogin) {
        m_loggedIn = true;
        Q_EMIT auditUserLogin(true);
        m_pageEditAllowed = false;
        if (m_basicSettings)
            m_basicSettings->hidePageEditOptions();
        refreshUiPermissions();
    } else if (message == Msg::uiPermissionsChanged) {
        applyUiPermissions(data.toMap());
    } else if (message == Msg::userLoggedOut) {
        m_loggedIn = false;
        m_userPermissions.clear();
        Q_EMIT auditUserLogin(false);
        onPageEditSettingsChanged(); // the display options decide again
        m_pageEditAllowed = true;
        if (m_basicSettings)
            m_basicSettings->showPageEditOptions();
    }
}

void MainWindow2::onAuditActionTriggered(QString action)
{
    if (!startAuditPlugin())
        return;
    if (action == Msg::showLogin || action == Msg::showUserSettings || action == Msg::logout)
        m_auditPlugin->handleMessage(action, QVariant());
}

bool MainWindow2::isUserLoggedIn()
{
    if (!m_auditPlugin) {
        qDebug("Tracebook plugin is not available");
        return false;
    }
    const QVariant answer = m_auditPlugin->handleMessage(Msg::isLoggedIn, QVariant());
    if (answer.isValid() && answer.toBool())
        return true;
    qDebug("User authentication required");
    return false;
}

void MainWindow2::reportSavedPicture(const QString &path, PhotoReport kind)
{
    // A tab written to disk has its login asked by its caller; a snapshot
    // asks here and also reports the operation.
    if (kind == PhotoReport::Snapshot && !isUserLoggedIn())
        return;
    const QFileInfo file(path);
    if (kind == PhotoReport::Snapshot)
        m_auditPlugin->handleMessage(Msg::userOperation, path);
    const QString suffix = kind == PhotoReport::Snapshot ? file.suffix().toUpper() : file.suffix().toLower();
    m_auditPlugin->handleMessage(Msg::userPhoto, QVariantMap{{QStringLiteral("format"), suffix},
                                                             {QStringLiteral("fileName"), file.completeBaseName()},
                                                             {QStringLiteral("fileSize"), qint64(file.size())},
                                                             {QStringLiteral("filePath"), file.absoluteFilePath()}});
}
