// TracebookPlugin: life cycle, host messages and the log-in flow. Runs in
// the program's GUI thread; the program calls in directly and receives the
// plug-in's messages through sendMessage.
#include "TracebookPlugin.h"

#include "DatabaseManager.h"
#include "LoginThrottle.h"
#include "LoginWidget.h"
#include "PeriodicBackup.h"
#include "UserMangerWidget.h"
#include "UserService.h"

#include "PluginMessageNames.h"

#include "foundation/TranslationManager.h"

#include <QDebug>
#include <QMainWindow>
#include <QMessageBox>
#include <QSet>

#include <algorithm>
#include <climits>

#include <utility>

namespace {

// Takes the plug-in through its states and turns host messages and log-in signals into calls on
// the user service. initialize only starts the schema work on a worker thread; ensureDatabase
// collects the result when something first needs the database, and loginWidget builds the dialog
// on demand behind it. Manual and automatic log-in both end in finishLogin, which sets
// m_currentUser, hands the same user to UserService and informs the host. Questions about name,
// role and permissions are answered from m_currentUser, so code that clears it must also clear the
// service's current user.
const char *const kDisplayOptionKeys[] = {
    "EnableSwapMainInterfaceControls", "EnableLabelPagePos", "EnableOptionNosepiece", "EnableOptionFocus",
    "EnableOptionExposure", "EnableOptionWhiteBalance", "EnableOptionBlackBalance", "EnableOptionZoom",
    "EnableOptionLED", "EnableOptionROI", "EnableOptionHue", "EnableOptionSaturation", "EnableOptionContrast",
    "EnableOptionSharpness", "EnableOptionGamma", "EnableOptionDRC", "EnableOptionColorMode", "EnableOptionFlip",
    "EnableOptionPowerLineFrequency", "EnableOptionDefog", "EnableOptionChromaticAberrationCorrection",
    "EnableOptionLocalDisplayContrastImprovement", "EnableOptionNegative", "EnableOptionFlatFieldCorrection",
    "EnableOptionAcquisitionModule", "EnableOptionStitching", "EnableOptionExtendedDepthOfField",
    "EnableOptionColorComposite", "EnableOptionCount", "EnableOptionMeasureModule",
    "EnableShowMeasurementToolsInFullScreen", "EnableOptionAnnotateModule", "EnableOptionReportModule",
    "EnableOptionHistogram", "EnableOptionRotate", "EnableSceneSwitch", "EnableSharpnessEnhancement",
    "EnableContrastEnhancement", "EnableOptionFoldersModule", "EnableOptionAuditModule",
    "EnableOptionLayerOperation", "EnableOptionPhotoAdvancedSettings", "EnableOptionGammaCurve",
};

const QString kPluginName = QStringLiteral("Tracebook");

} // namespace

TracebookPlugin::TracebookPlugin(QObject *parent) : IPlugin(parent)
{
    qRegisterMetaType<PluginState>("PluginState");
    initializeDisplayOptionPropertyMapping();
}

TracebookPlugin::~TracebookPlugin()
{
    unload();
}

// A key's position in the table becomes the number the host sees: EnableSwapMainInterfaceControls
// is 0 and EnableOptionNosepiece is 2. A key inserted in the middle would shift the numbers of all
// that follow, so the order of the table is part of the interface.
void TracebookPlugin::initializeDisplayOptionPropertyMapping()
{
    m_displayOptionMapping.clear();
    int number = 0;
    for (const char *key : kDisplayOptionKeys)
        m_displayOptionMapping.insert(number++, QString::fromLatin1(key));
}

PluginMetadata TracebookPlugin::getMetadata() const
{
    PluginMetadata metadata;
    metadata.name = kPluginName;
    metadata.version = QStringLiteral("1.0.0");
    metadata.description = QStringLiteral("Audit Tracking Plugin");
    metadata.author = QStringLiteral("Orvant Team");
    metadata.category = QStringLiteral("Security");
    return metadata;
}

// The member is set before the signal, so a slot that calls getState already sees the new state.
void TracebookPlugin::setState(PluginState state)
{
    m_state = state;
    emit stateChanged(state);
}

// Works only from Unloaded: a stopped plug-in has to be unloaded before it can be initialized
// again. A true result does not mean the database is usable, because the worker may still be busy;
// that shows at the first ensureDatabase.
bool TracebookPlugin::initialize(QMainWindow *mainWindow)
{
    if (!mainWindow || m_state != Unloaded)
        return false;
    m_mainWindow = mainWindow;
    // The schema and seed writes run beside the building of the host's
    // window; this thread's connection opens when the plug-in starts or is
    // first asked for something that needs it.
    m_databasePrepared = std::async(std::launch::async, &DatabaseManager::prepareInBackground);
    m_userService = new UserService(this);
    // The throttle is one object for the whole process and outlives this plug-in, so it is reset
    // for each new initialization.
    LoginThrottle::instance().reset();
    applyConfig();
    setState(Initialized);
    qDebug() << "TracebookPlugin: Initialization successful";
    return true;
}

// Opens this thread's connection once and remembers it; later calls return at the first test.
// Callers must be ready for false and for a wait.
bool TracebookPlugin::ensureDatabase()
{
    if (m_databaseManager)
        return true;
    if (!m_databasePrepared.valid())
        return false; // unloaded, or failed and reported already
    // get blocks until the worker is done and leaves the future invalid. After a failure later
    // calls therefore stop at the valid test above and return false without a second report, until
    // initialize starts a new worker.
    const bool prepared = m_databasePrepared.get();
    DatabaseManager *database = DatabaseManager::instance();
    if (!prepared || !database->openDatabase()) {
        qDebug() << "TracebookPlugin: Database initialization failed";
        database->closeDatabase();
        return false;
    }
    // Set only after the connection opened, so a non-null pointer means the database is ready for
    // use.
    m_databaseManager = database;
    return true;
}

// Until the plug-in shows its first text, requests are only queued, which spares loading tables
// nobody reads yet. Once m_textsShown is set, each request is applied at once.
void TracebookPlugin::applyLanguage(const QString &language, const QString &languageFile)
{
    m_pendingLanguages.append(qMakePair(language, languageFile));
    if (m_textsShown)
        ensureTexts();
}

void TracebookPlugin::ensureTexts()
{
    m_textsShown = true;
    // In the order the host asked: each call replaces the table.
    const QList<QPair<QString, QString>> pending = std::exchange(m_pendingLanguages, {});
    // The member list was emptied before this loop, so no entry is applied twice, even if
    // applyLanguage is called again from inside it.
    for (const QPair<QString, QString> &language : pending)
        IPlugin::applyLanguage(language.first, language.second);
}

LoginWidget *TracebookPlugin::loginWidget()
{
    // Gives null when there is no main window or the database cannot be opened, so callers test
    // the result before using it. An existing dialog is returned without touching the database.
    if (!m_loginWidget && m_mainWindow && ensureDatabase())
        setupComponents();
    return m_loginWidget.data();
}

void TracebookPlugin::setupComponents()
{
    // The queued languages must be loaded before the dialog is built, because its constructor
    // already sets translated labels.
    ensureTexts();
    m_loginWidget = new LoginWidget(m_mainWindow);
    m_loginWidget->setWindowModality(Qt::ApplicationModal);
    m_loginWidget->retranslateTexts();
    connect(m_loginWidget, &LoginWidget::loginRequested, this, &TracebookPlugin::onLoginRequested);
    // The dialog's constructor may already have started the automatic log-in delay. The request
    // comes from a timer, so it cannot arrive before this connection is made, as long as no event
    // loop runs in between.
    connect(m_loginWidget, &LoginWidget::autoLoginRequested, this, &TracebookPlugin::onAutoLoginRequested);
    connect(m_loginWidget, &QDialog::rejected, this, &TracebookPlugin::onLoginCancelled);
    m_loginWidget->setIconPath(m_iconPath);
}

bool TracebookPlugin::start()
{
    // Only Initialized leads to Running. After stop the state is Stopped, so starting again means
    // unload and initialize first.
    if (m_state != Initialized || !ensureDatabase())
        return false;
    // The state has to be Running before applyConfig is called below, because that method starts
    // the backup timers only in this state and only once m_periodicBackup exists.
    setState(Running);
    // The periodic backup runs whether or not anyone opens the user manager.
    if (!m_periodicBackup)
        m_periodicBackup = new PeriodicBackup(this);
    applyConfig();
    // The log-in window logs the remembered user in shortly after it is made.
    if (m_userService->getSystemConfig(UserService::kAutoLoginKey, false).toBool())
        loginWidget();
    qDebug() << "TracebookPlugin: Startup successful";
    return true;
}

// Ends the session but keeps the objects: the dialog is hidden and emptied and the backup timers
// are halted, while deleting them is left to unload. In any state but Running nothing happens.
void TracebookPlugin::stop()
{
    if (m_state != Running)
        return;
    if (m_currentUser) {
        // With automatic log-in the session stays open for the next start.
        if (!m_userService->getSystemConfig(UserService::kAutoLoginKey, false).toBool())
            m_userService->logout(m_currentUser->id());
        // Cleared even when the stored session stays open, so within this process nobody counts as
        // logged in any more.
        m_currentUser.clear();
        UserService::setCurrentUser({});
    }
    if (m_periodicBackup)
        m_periodicBackup->stop();
    if (m_loginWidget) {
        m_loginWidget->hide();
        m_loginWidget->clearInputs();
    }
    setState(Stopped);
    qDebug() << "TracebookPlugin: stop";
}

// The order matters: stop still needs the user service, and the dialog and the periodic backup
// each hold a UserService of their own, so all of these go before the connection is closed.
// Members are left null or empty, which lets the destructor call this again after an explicit
// unload.
void TracebookPlugin::unload()
{
    if (m_state == Running)
        stop();
    delete m_userManagerWidget.data();
    delete m_loginWidget.data();
    m_loginWidget.clear();
    delete m_periodicBackup;
    m_periodicBackup = nullptr;
    delete m_userService;
    m_userService = nullptr;
    // The worker's connection is gone before the file is let go.
    if (m_databasePrepared.valid())
        m_databasePrepared.wait();
    // An empty future makes ensureDatabase answer false until the next initialize.
    m_databasePrepared = std::future<bool>();
    m_pendingLanguages.clear();
    m_textsShown = false;
    if (m_databaseManager) {
        m_databaseManager->closeDatabase();
        m_databaseManager = nullptr;
    }
    m_mainWindow.clear();
    m_currentUser.clear();
    UserService::setCurrentUser({});
    setState(Unloaded);
    qDebug() << "TracebookPlugin: Unloaded";
}

PluginState TracebookPlugin::getState() const
{
    return m_state;
}

QWidget *TracebookPlugin::getMainWidget()
{
    return loginWidget();
}

QVariant TracebookPlugin::getConfig(const QString &key, const QVariant &defaultValue) const
{
    return m_config.value(key, defaultValue);
}

// Any change is applied at once, whatever the key. While the plug-in is running this also starts
// both backup timers anew, so their waiting time begins again.
void TracebookPlugin::setConfig(const QString &key, const QVariant &value)
{
    m_config.insert(key, value);
    applyConfig();
}

void TracebookPlugin::applyConfig()
{
    // Reads one setting as a whole number. A missing, non-numeric or negative value gives the
    // standard one; 0 is accepted, so -5 falls back while 0 stays 0.
    auto number = [this](const char *key, qint64 standard) {
        bool ok = false;
        const qint64 value = m_config.value(QString::fromLatin1(key)).toLongLong(&ok);
        return ok && value >= 0 ? value : standard;
    };
    const LoginThrottle::Policy standard;
    LoginThrottle::Policy policy;
    // Held between 1 and 100: a configured 0 becomes 1 and 250 becomes 100. The comparison is done
    // in 64 bits, so a huge value is cut down before it is narrowed to int.
    policy.firstDelayedFailure =
        int(std::max<qint64>(1, std::min<qint64>(number("login.first_delayed_failure", standard.firstDelayedFailure), 100)));
    policy.firstDelayMs = number("login.first_delay_ms", standard.firstDelayMs);
    policy.maxDelayMs = number("login.max_delay_ms", standard.maxDelayMs);
    LoginThrottle::instance().setPolicy(policy);
    // QTimer takes an int, so larger values are capped first: 3000000000 ms becomes 2147483647.
    // Without the cap the conversion could yield a negative interval.
    if (m_periodicBackup && m_state == Running)
        m_periodicBackup->start(int(std::min<qint64>(number("backup.first_check_ms", PeriodicBackup::kFirstCheckMs), INT_MAX)),
                                int(std::min<qint64>(number("backup.check_interval_ms", PeriodicBackup::kCheckIntervalMs),
                                                     INT_MAX)));
}

void TracebookPlugin::clearLoginInputs()
{
    if (m_loginWidget)
        m_loginWidget->clearInputs();
}

// The log-in dialog is not touched here; showLogin translates it again each time before it is
// shown.
void TracebookPlugin::retranslateUi()
{
    if (m_userManagerWidget)
        m_userManagerWidget->retranslateTexts();
}

void TracebookPlugin::handleLanguageChange(int, const QString &)
{
    // The plug-in keeps the language it was started with.
}

// Answers for each display option, allowed or not, so the host need not treat a missing number as
// a refusal. Without a user the map is empty.
QMap<QString, QVariant> TracebookPlugin::loadUserUIPermissions(QSharedPointer<User> user)
{
    QMap<QString, QVariant> permissions;
    if (!user || !m_userService)
        return permissions;
    // The role's element names are gathered in a set first, so each option below costs one lookup
    // instead of a pass over the rows.
    QSet<QString> allowed;
    for (const QVariantMap &row : m_userService->getUiPermissionsByRole(user->role()))
        allowed.insert(row.value(QStringLiteral("ui_element")).toString());
    // The option's number becomes the key as text. If the role's rows contain
    // EnableOptionNosepiece, the entry "2" is true; otherwise it is present and false.
    for (auto it = m_displayOptionMapping.cbegin(); it != m_displayOptionMapping.cend(); ++it)
        permissions.insert(QString::number(it.key()), allowed.contains(it.value()));
    return permissions;
}

// Messages are tried one after another and the first match answers. An unknown message gives an
// invalid QVariant, which the host can tell apart from false or an empty text.
QVariant TracebookPlugin::handleMessage(const QString &message, const QVariant &data)
{
    using namespace PluginMessageNames;
    if (message == getCurrentUser)
        return m_currentUser ? m_currentUser->username() : QString();
    // With nobody logged in the role is -1, whereas the user name above is an empty text.
    if (message == getCurrentUserRole)
        return m_currentUser ? m_currentUser->role() : -1;
    if (message == isLoggedIn)
        return !m_currentUser.isNull();
    if (message == getUiPermissions)
        return QVariant(loadUserUIPermissions(m_currentUser));
    if (message == logout) {
        if (m_currentUser) {
            // The name is copied first because the user object may be gone once m_currentUser is
            // cleared, and the message to the host still needs it.
            const QString name = m_currentUser->username();
            m_userService->logout(m_currentUser->id());
            m_currentUser.clear();
            UserService::setCurrentUser({});
            clearLoginInputs();
            emit sendMessage(kPluginName, userLoggedOut, name);
            qDebug().noquote() << "TracebookPlugin: User" << name << "has logged out";
        }
        // Logging out with nobody logged in also counts as done, but then no message is sent.
        return true;
    }
    if (message == showLogin) {
        // The state is tested first, so a request outside Running neither builds the dialog nor
        // waits for the database.
        if (m_state != Running || !loginWidget())
            return false;
        // Only when somebody is logged in are the fields emptied; otherwise text already typed
        // into an open dialog survives a repeated request.
        if (m_currentUser)
            m_loginWidget->clearInputs();
        m_loginWidget->retranslateTexts();
        m_loginWidget->show();
        m_loginWidget->raise();
        m_loginWidget->activateWindow();
        return true;
    }
    if (message == userPhoto) {
        if (!m_currentUser || !m_userService)
            return false;
        const QVariantMap photo = data.toMap();
        // A missing entry is an empty text (not NULL, which the log refuses).
        auto text = [&photo](const char *key) {
            const QString value = photo.value(QString::fromLatin1(key)).toString();
            return value.isNull() ? QStringLiteral("") : value;
        };
        // The format is normalised before logging, so " png " is recorded as PNG. A missing file
        // size becomes 0.
        return m_userService->logUserPhoto(m_currentUser->username(), text("format").trimmed().toUpper(),
                                           text("fileName"), text("filePath"),
                                           photo.value(QStringLiteral("fileSize")).toLongLong());
    }
    if (message == showUserSettings) {
        if (!m_currentUser)
            return false;
        ensureTexts();
        // A window left from an earlier request is deleted before the new one is made, so at most
        // one exists and it starts with the present user and icons.
        delete m_userManagerWidget.data();
        m_userManagerWidget = new UserMangerWidget(m_mainWindow);
        m_userManagerWidget->setIconPath(m_iconPath);
        m_userManagerWidget->setCurrentUser(m_currentUser);
        connect(m_userManagerWidget, &UserMangerWidget::logoutRequested, this, &TracebookPlugin::onLogoutRequested);
        // exec runs its own event loop and returns only when the window closes, so the icon path,
        // the user and the log-out connection must all be in place before it.
        m_userManagerWidget->exec();
        return true;
    }
    if (message == languageChanged) {
        const QVariantMap language = data.toMap();
        handleLanguageChange(language.value(QStringLiteral("language")).toInt(),
                             language.value(QStringLiteral("languageString")).toString());
        return true;
    }
    if (message == themeChanged) {
        // The path is kept as well as passed on, because a dialog or user manager created later
        // takes its icons from it.
        m_iconPath = data.toString();
        if (m_loginWidget)
            m_loginWidget->setIconPath(m_iconPath);
        if (m_userManagerWidget)
            m_userManagerWidget->setIconPath(m_iconPath);
        return true;
    }
    return QVariant();
}

void TracebookPlugin::onLoginRequested(const QString &username, const QString &password)
{
    if (!m_userService || !ensureDatabase())
        return;
    ensureTexts();
    QSharedPointer<User> user;
    QString errorText;
    // On failure the current user stays untouched, so a failed attempt does not end a session that
    // is already open.
    if (!m_userService->login(username, password, user, errorText)) {
        // Shown without blocking so the program's event loop keeps running.
        auto *box = new QMessageBox(QMessageBox::Warning,
                                    TranslationManager::instance()->translate(QStringLiteral("id_login_failed")),
                                    errorText, QMessageBox::Ok, m_mainWindow);
        // open returns at once and nothing here keeps the pointer, so the box has to delete itself
        // when it is closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("loginFailedMessageBox"));
        box->open();
        qDebug() << "TracebookPlugin: Login failed";
        return;
    }
    finishLogin(user);
}

void TracebookPlugin::onAutoLoginRequested(const QString &username, const QString &token)
{
    if (!m_userService || !ensureDatabase())
        return;
    ensureTexts();
    QSharedPointer<User> user;
    QString errorText;
    if (!m_userService->loginWithToken(username, token, user, errorText)) {
        // Not an error the user caused: the window is there for a manual log-in.
        qDebug() << "TracebookPlugin: Automatic login not possible";
        return;
    }
    finishLogin(user);
}

// Common end of both kinds of log-in; user must not be null, since it is used without a test. The
// member and the service are updated before any message goes out, so a host that asks back from
// its slot already gets the new user.
void TracebookPlugin::finishLogin(QSharedPointer<User> user)
{
    // A different user still logged in is logged out first; the same user
    // logging in again keeps the session just opened.
    if (m_currentUser && m_currentUser->id() != user->id())
        m_userService->logout(m_currentUser->id());
    m_currentUser = user;
    UserService::setCurrentUser(user);
    m_userService->saveLastLogin(user->username(), user->id());
    if (m_loginWidget) {
        m_loginWidget->hide();
        m_loginWidget->setCurrentUser(user);
        // Nothing of this log-in is left for the next person at the window.
        m_loginWidget->clearInputs();
    }
    QVariantMap login;
    login.insert(QStringLiteral("username"), user->username());
    login.insert(QStringLiteral("role"), user->role());
    login.insert(QStringLiteral("realName"), user->realName());
    // The log-in is announced before the permissions, so the host knows the user by the time it
    // receives what that user may see.
    emit sendMessage(kPluginName, PluginMessageNames::userLogin, login);
    emit sendMessage(kPluginName, PluginMessageNames::uiPermissionsChanged, QVariant(loadUserUIPermissions(user)));
    qDebug().noquote() << "TracebookPlugin: User" << user->username() << "logged in successfully";
}

void TracebookPlugin::onLoginCancelled()
{
    if (m_loginWidget)
        m_loginWidget->hide();
}

// Reached from the user manager while its exec may still be running. The steps match the logout
// message, but the log-in dialog is requested afterwards.
void TracebookPlugin::onLogoutRequested()
{
    if (m_currentUser) {
        const QString name = m_currentUser->username();
        m_userService->logout(m_currentUser->id());
        UserService::setCurrentUser({});
        m_currentUser.clear();
        clearLoginInputs();
        emit sendMessage(kPluginName, PluginMessageNames::userLoggedOut, name);
    }
    // Stands outside the test, so the dialog is requested even if nobody was logged in. showLogin
    // itself refuses when the plug-in is not running.
    handleMessage(PluginMessageNames::showLogin, QVariant());
}
