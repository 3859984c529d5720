// Loads the built plug-in the way the program does (QPluginLoader from the
// plug-in folder, cast to the interface id) and drives it as a host: life
// cycle, every host message logged out, logged in as each role and logged
// out again, the messages the plug-in sends, automatic log-in and the
// user-manager log-out request; what the plug-in leaves until first needed
// (connection, log-in window, texts) acting as if made at initialisation.
// Checks the database with its own connection.
#include "IPlugin.h"
#include "PluginMessageNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPluginLoader>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace Msg = PluginMessageNames;

// One plug-in object, loaded once, serves the whole run, so what lives in that object (such as
// values given to setConfig()) passes from test to test. The database does not: init() builds it
// anew before a test function or data row. Qt Test runs the private slots by itself and takes the
// rows of a test from the slot of the same name ending in _data.
class TestPluginHost : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test knows these four names: the first two run once around the whole set, init() and
    // cleanup() around a test function, or around a single row where it has data.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void metadataAndInterface();
    void lifeCycle();
    void configIsKeptInMemory();
    void messagesWhileLoggedOut_data();
    void messagesWhileLoggedOut();
    void showLoginNeedsRunningPlugin();
    void loginAsEachRole_data();
    void loginAsEachRole();
    void failedLoginShowsReason();
    void loginWindowKeepsNothing_data();
    void loginWindowKeepsNothing();
    void failedLoginsWaitAndAreRecorded();
    void periodicBackupWithoutUserManager();
    void userPhotoAnswersRealResult();
    void secondLoginLogsPreviousUserOut();
    void stopWithoutAutoLoginLogsOut();
    void automaticLoginAfterRestart();
    void userSettingsLogoutRequest();
    void tickingAfterLoginRevivesNoSession();
    void savedRoleChangesNextPermissionMap();
    void themeAndLanguage();
    void deferredPartsActAsBefore_data();
    void deferredPartsActAsBefore();

private:
    // Uses the widgets as a user would and answers whether anybody is logged in afterwards, not
    // who; a test that switches users asks getCurrentUser as well.
    bool loginThroughWindow(const QString &name, const QString &password);
    QVariant ask(const QString &message, const QVariant &data = QVariant());
    // First column of the first row. No row or a failing statement gives an invalid QVariant,
    // which reads as 0 or as an empty text.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    QStringList operations();
    // Takes the plug-in down and up again on the same database, unlike init(), which deletes it.
    void restart();

    QPluginLoader m_loader;
    // Points to the loader's instance and is not owned here; null until initTestCase() has cast
    // it.
    IPlugin *m_plugin = nullptr;
    // Stands for the host's main window. The plug-in's message boxes are looked up among its
    // children, and it outlives the single tests, so cleanup() has to clear them away.
    QMainWindow m_window;
    // The file that the plug-in and the test's own connection share. init() deletes whatever lies
    // at this path.
    QString m_dbPath;
};

namespace {

// A named connection keeps the checks apart from the default connection and lets the helpers fetch
// it by name instead of holding a handle.
const QString kConnection = QStringLiteral("host-check");

// Asked for afresh on each call, because getMainWidget() answers null after unload(); a widget
// pointer taken before a restart must not be used after it.
QWidget *loginWindow(IPlugin *plugin)
{
    return plugin->getMainWidget();
}

// Finds a widget at any depth by object name and type. The result is null when either does not
// match and the callers use it directly, so renaming a widget in the log-in window means changing
// the name here too.
template<typename T> T *part(IPlugin *plugin, const char *name)
{
    return loginWindow(plugin)->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

void TestPluginHost::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariants, so the enum must be a registered type
    // before lifeCycle() can record stateChanged.
    qRegisterMetaType<PluginState>("PluginState");
    m_loader.setFileName(QStringLiteral(TRACEBOOK_PLUGIN_DIR "/libTracebook.so"));
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
    // The cast gives null, not a wrong pointer, when the library's object does not implement the
    // interface; the next check then ends the set-up.
    m_plugin = qobject_cast<IPlugin *>(m_loader.instance());
    QVERIFY(m_plugin);
    // The location depends on the application's name. Plug-in and test run in one process, so both
    // get the same folder.
    m_dbPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/audit.db");
}

// As the program does when its main window goes away.
void TestPluginHost::cleanupTestCase()
{
    m_plugin->stop();
    m_plugin->unload();
    // Comes last and with no query left in scope: Qt warns when a connection is removed while
    // something still uses it.
    QSqlDatabase::removeDatabase(kConnection);
}

// Leaves the plug-in Running, nobody logged in, with a new database holding the plug-in's own
// admin account (role 1) and three more. The order matters: the plug-in and the old check
// connection let go of the file before it is deleted, and start() has made the tables before the
// accounts are inserted.
void TestPluginHost::init()
{
    m_plugin->unload();
    QSqlDatabase::removeDatabase(kConnection);
    QFile::remove(m_dbPath);
    QVERIFY(m_plugin->initialize(&m_window));
    // The tests compare English texts such as "Login Failed", so the language is fixed here and
    // not left to the surroundings.
    m_plugin->applyLanguage(QStringLiteral("en"), QString());
    QVERIFY(m_plugin->start());

    // Opened only after start(), when the users table exists; the inserts below depend on it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(m_dbPath);
    QVERIFY(db.open());
    // Accounts of roles 2 to 4 with digests of the older single-SHA-256
    // form, as an existing database holds them.
    const QStringList names = {"sys", "mgr", "op"};
    // The index gives salt and role. For i = 1 the account is mgr with salt "5a1t1", real name
    // "MGR" and role 1 + 2 = 3.
    for (int i = 0; i < names.size(); ++i) {
        const QString salt = QStringLiteral("5a1t%1").arg(i);
        // Password and salt are joined in this order, hashed once and stored as lower-case hex.
        // loginAsEachRole() relies on this old form to see the log-in replace it.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(QStringLiteral("pass#123%1").arg(salt).toUtf8(), QCryptographicHash::Sha256).toHex());
        QSqlQuery insert(db);
        insert.prepare("INSERT INTO users (username, password_hash, salt, real_name, role, status) VALUES (?, ?, ?, ?, ?, 1)");
        insert.addBindValue(names[i]);
        insert.addBindValue(digest);
        insert.addBindValue(salt);
        insert.addBindValue(names[i].toUpper());
        insert.addBindValue(i + 2);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
}

// Runs after failed tests too. Boxes left behind would be counted by the next test, for example by
// failedLoginShowsReason(), which expects exactly one. findChildren() returns a list of its own,
// so deleting while looping does not disturb the loop.
void TestPluginHost::cleanup()
{
    for (QMessageBox *box : m_window.findChildren<QMessageBox *>())
        delete box;
    // Closes the connection but keeps its name registered; init() removes the name before adding
    // it again.
    QSqlDatabase::database(kConnection).close();
}

// The reply is the return value of a direct call, so a message's effects can be checked on the
// next line. An invalid QVariant means that the plug-in does not answer that message.
QVariant TestPluginHost::ask(const QString &message, const QVariant &data)
{
    return m_plugin->handleMessage(message, data);
}

QVariant TestPluginHost::scalar(const QString &sql, const QVariantList &values)
{
    // database() opens the named connection again if it was closed, so the helper also works after
    // a test has closed it.
    QSqlQuery query(QSqlDatabase::database(kConnection));
    query.prepare(sql);
    // Values are bound by position, so their order must follow the question marks in the
    // statement.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

// Gives the audit trail as "name:operation" texts, such as "op:user.login", so that a test can
// compare a whole sequence at once.
QStringList TestPluginHost::operations()
{
    QStringList result;
    QSqlQuery query(QSqlDatabase::database(kConnection));
    // Sorting by id gives the order of writing, which secondLoginLogsPreviousUserOut() depends on.
    query.exec("SELECT username || ':' || operation FROM audit_logs ORDER BY id");
    while (query.next())
        result << query.value(0).toString();
    return result;
}

// click() runs the connected code before it returns, so the outcome can be asked for straight
// away. It works on a hidden window too, which is why several tests log in without sending
// showLogin first.
bool TestPluginHost::loginThroughWindow(const QString &name, const QString &password)
{
    part<QLineEdit>(m_plugin, "userName_lineEdit")->setText(name);
    part<QLineEdit>(m_plugin, "password_lineEdit")->setText(password);
    part<QPushButton>(m_plugin, "ok_pushButton")->click();
    return ask(Msg::isLoggedIn).toBool();
}

// A failed check in here leaves only this helper; the calling test carries on with its next line.
void TestPluginHost::restart()
{
    m_plugin->unload();
    QVERIFY(m_plugin->initialize(&m_window));
    m_plugin->applyLanguage(QStringLiteral("en"), QString());
    QVERIFY(m_plugin->start());
}

void TestPluginHost::metadataAndInterface()
{
    // The factory password is not in the library, only its hash.
    QFile library(m_loader.fileName());
    QVERIFY(library.open(QIODevice::ReadOnly));
    const QByteArray image = library.readAll();
    // An empty image would pass both searches below without proving anything.
    QVERIFY(!image.isEmpty());
    QVERIFY(!image.contains("pilot725#"));
    // The same text in the two-byte form in which Qt string literals lie in a library. Five
    // characters make ten bytes, and the length is given because the zero bytes would otherwise
    // end the string after the first letter.
    QVERIFY(!image.contains(QByteArray::fromRawData("p\0i\0l\0o\0t\0", 10)));

    const QJsonObject meta = m_loader.metaData();
    QCOMPARE(meta.value("IID").toString(), QString("com.orvant.IPlugin"));
    QCOMPARE(meta.value("className").toString(), QString("TracebookPlugin"));
    // Two levels share the name "MetaData": the outer one is added by Qt around the plug-in's JSON
    // file, the inner one is an object inside that file.
    const QJsonObject file = meta.value("MetaData").toObject();
    QCOMPARE(file.value("Keys").toArray(), QJsonArray{"com.orvant.IPlugin"});
    const QJsonObject inner = file.value("MetaData").toObject();
    QCOMPARE(inner.value("name").toString(), QString("Tracebook"));
    QCOMPARE(inner.value("version").toString(), QString("1.0.0"));
    QCOMPARE(inner.value("author").toString(), QString("Orvant Team"));
    QCOMPARE(inner.value("category").toString(), QString("Security"));
    QCOMPARE(inner.value("description").toString(), QString("Tracebook Plugin for User Management and Operation Tracking"));
    QCOMPARE(inner.value("dependencies").toArray(), QJsonArray());

    QCOMPARE(m_loader.instance(), static_cast<QObject *>(m_plugin)); // one object per process
    // Asks the object by the interface id string, the same question that the cast to IPlugin
    // relies on.
    QVERIFY(m_loader.instance()->qt_metacast(ORVANT_IPLUGIN_IID));

    const PluginMetadata metadata = m_plugin->getMetadata();
    QCOMPARE(metadata.name, QString("Tracebook"));
    QCOMPARE(metadata.version, QString("1.0.0"));
    // Differs on purpose of the check from the description in the JSON: the two texts come from
    // separate places and are compared separately.
    QCOMPARE(metadata.description, QString("Audit Tracking Plugin"));
    QCOMPARE(metadata.author, QString("Orvant Team"));
    QCOMPARE(metadata.category, QString("Security"));
    QVERIFY(metadata.dependencies.isEmpty());
    QVERIFY(metadata.config.isEmpty());
}

// Walks through the states and checks both the return values and the announcements. A refused call
// must leave the state as it was and announce nothing.
void TestPluginHost::lifeCycle()
{
    QSignalSpy states(m_plugin, &IPlugin::stateChanged);
    // Returns the states announced since the previous call and empties the spy, so each comparison
    // covers just the steps before it.
    auto seen = [&states]() {
        QList<int> list;
        for (const QList<QVariant> &args : states)
            list << args.first().value<PluginState>();
        states.clear();
        return list;
    };

    QCOMPARE(m_plugin->getState(), Running);
    QVERIFY(!m_plugin->initialize(&m_window)); // not Unloaded
    QVERIFY(!m_plugin->start());               // not Initialized
    QVERIFY(seen().isEmpty());

    m_plugin->stop();
    QCOMPARE(m_plugin->getState(), Stopped);
    // A stopped plug-in cannot be started directly; it has to go through unload() and initialize()
    // first.
    QVERIFY(!m_plugin->start());
    m_plugin->stop(); // silent outside Running
    QCOMPARE(seen(), QList<int>{Stopped});

    m_plugin->unload();
    QVERIFY(!m_plugin->getMainWidget());
    m_plugin->unload(); // announced again even when already unloaded
    QCOMPARE(seen(), (QList<int>{Unloaded, Unloaded}));

    // Refused without a window, and the state stays Unloaded: that is why the next initialize()
    // with a window succeeds.
    QVERIFY(!m_plugin->initialize(nullptr));
    QVERIFY(!m_plugin->start());
    QVERIFY(seen().isEmpty());
    QVERIFY(m_plugin->initialize(&m_window));
    QVERIFY(m_plugin->getMainWidget());
    // Initialising provides the window but does not show it; showing is left to showLogin.
    QVERIFY(!m_plugin->getMainWidget()->isVisible());
    QVERIFY(!m_plugin->initialize(&m_window));
    QVERIFY(m_plugin->start());
    QCOMPARE(seen(), (QList<int>{Initialized, Running}));

    // Unloading a running plug-in stops it first.
    m_plugin->unload();
    QCOMPARE(seen(), (QList<int>{Stopped, Unloaded}));
}

// The second argument of getConfig() is the answer for a key that was not set. The value survives
// unload() and initialize(), so tests that change the plug-in's timing put an invalid value back
// at their end.
void TestPluginHost::configIsKeptInMemory()
{
    QCOMPARE(m_plugin->getConfig("never", 5), QVariant(5));
    m_plugin->setConfig("never", "set");
    QCOMPARE(m_plugin->getConfig("never", 5), QVariant("set"));
    restart();
    QCOMPARE(m_plugin->getConfig("never", 5), QVariant("set")); // lives with the object
}

void TestPluginHost::messagesWhileLoggedOut_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QVariant>("data");
    // A valid reply, even an empty text or false, means the message was answered; an invalid one
    // means the plug-in left it alone.
    QTest::addColumn<QVariant>("reply");
    QTest::newRow("getCurrentUser") << Msg::getCurrentUser << QVariant() << QVariant(QString());
    // With nobody logged in the role is -1, which lies outside the account roles 1 to 4.
    QTest::newRow("getCurrentUserRole") << Msg::getCurrentUserRole << QVariant() << QVariant(-1);
    QTest::newRow("isLoggedIn") << Msg::isLoggedIn << QVariant() << QVariant(false);
    QTest::newRow("getUiPermissions") << Msg::getUiPermissions << QVariant() << QVariant(QVariantMap());
    // Logging out with nobody logged in counts as success, yet the test below expects neither a
    // message nor an audit row for it.
    QTest::newRow("logout") << Msg::logout << QVariant() << QVariant(true);
    QTest::newRow("showUserSettings") << Msg::showUserSettings << QVariant() << QVariant(false);
    QTest::newRow("userPhoto") << Msg::userPhoto << QVariant(QVariantMap{{"format", "png"}}) << QVariant(false);
    QTest::newRow("languageChanged") << Msg::languageChanged
                                     << QVariant(QVariantMap{{"language", 1}, {"languageString", "zh_CN"}}) << QVariant(true);
    QTest::newRow("hasPermission") << Msg::hasPermission << QVariant() << QVariant();
    QTest::newRow("userOperation") << Msg::userOperation << QVariant("/p/a.png") << QVariant();
    // Message names are matched with their exact case.
    QTest::newRow("wrong case") << QString("isloggedin") << QVariant() << QVariant();
    // A name the plug-in sends is not one that it accepts.
    QTest::newRow("plug-in's own message") << Msg::userLogin << QVariant() << QVariant();
}

void TestPluginHost::messagesWhileLoggedOut()
{
    QFETCH(QString, message);
    QFETCH(QVariant, data);
    QFETCH(QVariant, reply);
    QSignalSpy sent(m_plugin, &IPlugin::sendMessage);
    const QVariant answer = ask(message, data);
    // Validity is compared on its own, so that a missing answer cannot be taken for an empty one.
    QCOMPARE(answer.isValid(), reply.isValid());
    QCOMPARE(answer, reply);
    QCOMPARE(sent.count(), 0);
    // The userPhoto row brings a format, but without a user no picture may be recorded.
    QCOMPARE(scalar("SELECT COUNT(*) FROM data_access_logs").toInt(), 0);
    // Searches the joined text for a log-out instead of asking for an empty trail, so other rows
    // would not matter here.
    QVERIFY(!operations().join(",").contains("user.logout"));
}

void TestPluginHost::showLoginNeedsRunningPlugin()
{
    m_plugin->unload();
    QVERIFY(m_plugin->initialize(&m_window));
    // Initialized is not enough: the window may be shown only between start() and stop().
    QCOMPARE(ask(Msg::showLogin), QVariant(false));
    QVERIFY(!loginWindow(m_plugin)->isVisible());
    QVERIFY(m_plugin->start());
    QCOMPARE(ask(Msg::showLogin), QVariant(true));
    QVERIFY(loginWindow(m_plugin)->isVisible());
    m_plugin->stop();
    QVERIFY(!loginWindow(m_plugin)->isVisible());
    QCOMPARE(ask(Msg::showLogin), QVariant(false));

    // Closing the window (rejected) hides it and tells the host nothing.
    restart();
    // Created after the restart, so it counts only what closing the window causes.
    QSignalSpy sent(m_plugin, &IPlugin::sendMessage);
    ask(Msg::showLogin);
    // reject() is what a dialog runs when the user presses Escape or closes it.
    qobject_cast<QDialog *>(loginWindow(m_plugin))->reject();
    QVERIFY(!loginWindow(m_plugin)->isVisible());
    QCOMPARE(sent.count(), 0);
}

void TestPluginHost::loginAsEachRole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("role");
    // This account comes with the new database; the other three are inserted by init().
    QTest::newRow("super administrator") << "admin" << "pilot725#" << 1;
    QTest::newRow("system administrator") << "sys" << "pass#123" << 2;
    QTest::newRow("operation manager") << "mgr" << "pass#123" << 3;
    QTest::newRow("operator") << "op" << "pass#123" << 4;
}

void TestPluginHost::loginAsEachRole()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, role);
    // Limits one option to role 2 so that the permission maps differ between the roles: roles 1
    // and 2 get it, 3 and 4 do not. It must be written before the log-in, which sends the map.
    QSqlQuery(QSqlDatabase::database(kConnection))
        .exec("UPDATE ui_permissions SET role = 2 WHERE ui_element = 'EnableOptionFocus'");

    QSignalSpy sent(m_plugin, &IPlugin::sendMessage);
    QVERIFY(ask(Msg::showLogin).toBool());
    // The blanks around the name test that it is trimmed: the message and the database rows below
    // carry the bare name.
    QVERIFY(loginThroughWindow(QStringLiteral("  %1 ").arg(name), password));
    QVERIFY(!loginWindow(m_plugin)->isVisible());

    // One log-in gives two messages in a fixed order, first who it is, then the permissions.
    QCOMPARE(sent.count(), 2);
    QCOMPARE(sent[0][0].toString(), QString("Tracebook"));
    QCOMPARE(sent[0][1].toString(), Msg::userLogin);
    const QVariantMap login = sent[0][2].toMap();
    QCOMPARE(login.value("username").toString(), name);
    QCOMPARE(login.value("role").toInt(), role);
    QCOMPARE(login.value("realName").toString(), name == "admin" ? QString("Super Administrator") : name.toUpper());
    QCOMPARE(sent[1][1].toString(), Msg::uiPermissionsChanged);
    const QVariantMap permissions = sent[1][2].toMap();
    // The keys are option numbers written as text, such as "3" or "42".
    QCOMPARE(permissions.size(), 43);
    // An option is granted when the user's role number is not above the one stored for it, as
    // lower numbers mean more rights. With 2 stored, role 2 passes (2 <= 2) and role 3 does not.
    QCOMPARE(permissions.value("3").toBool(), role <= 2); // EnableOptionFocus
    QCOMPARE(permissions.value("2").toBool(), true);       // EnableOptionNosepiece, role 4
    // These two options are denied to all four roles, the super administrator included.
    for (const char *unseeded : {"0", "1"})
        QCOMPARE(permissions.value(unseeded).toBool(), false);
    QCOMPARE(permissions.value("24").toBool(), true);      // EnableOptionAcquisitionModule, role 4
    QCOMPARE(permissions.value("42").toBool(), true);

    // The host's questions while logged in.
    QCOMPARE(ask(Msg::getCurrentUser), QVariant(name));
    QCOMPARE(ask(Msg::getCurrentUserRole), QVariant(role));
    QCOMPARE(ask(Msg::isLoggedIn), QVariant(true));
    QCOMPARE(ask(Msg::getUiPermissions).toMap(), permissions);
    QVERIFY(!ask(Msg::hasPermission).isValid());
    QVERIFY(!ask(Msg::userOperation, "/p/a.png").isValid());
    // The format is given in lower case with blanks around it; the row read next must hold it
    // trimmed and in capitals.
    QCOMPARE(ask(Msg::userPhoto, QVariantMap{{"format", " png "}, {"fileName", "a.png"}, {"fileSize", qint64(4096)},
                                             {"filePath", "/pics/a.png"}}),
             QVariant(true));
    QCOMPARE(scalar("SELECT username || '|' || photo_format || '|' || filename || '|' || file_path || '|' || file_size "
                    "FROM data_access_logs")
                 .toString(),
             QString("%1|PNG|a.png|/pics/a.png|4096").arg(name));
    // A legacy digest was upgraded by this log-in.
    QVERIFY(scalar("SELECT password_hash FROM users WHERE username = ?", {name}).toString().startsWith("pbkdf2-sha256$"));

    // Logging out again.
    sent.clear();
    QCOMPARE(ask(Msg::logout), QVariant(true));
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent[0][1].toString(), Msg::userLoggedOut);
    // The data of this message is the bare name, not a map as with userLogin.
    QCOMPARE(sent[0][2].toString(), name);
    QCOMPARE(ask(Msg::isLoggedIn), QVariant(false));
    QCOMPARE(ask(Msg::getCurrentUser), QVariant(QString()));
    QCOMPARE(ask(Msg::getUiPermissions).toMap(), QVariantMap());
    // The middle row comes from userPhoto. The unanswered userOperation message before it left no
    // row.
    QCOMPARE(operations(), (QStringList{name + ":user.login", name + ":user.operation", name + ":user.logout"}));
    // The session row stays after the log-out, but its token is overwritten with "-1".
    QCOMPARE(scalar("SELECT session_token FROM user_sessions").toString(), QString("-1"));
}

void TestPluginHost::failedLoginShowsReason()
{
    QSignalSpy sent(m_plugin, &IPlugin::sendMessage);
    ask(Msg::showLogin);
    QVERIFY(!loginThroughWindow("op", "wrong#123"));
    // The box does not block: the click that caused it has already returned. The check runs the
    // event loop and tries again until the box is there or the time is up.
    QTRY_COMPARE(m_window.findChildren<QMessageBox *>().size(), 1);
    QMessageBox *box = m_window.findChildren<QMessageBox *>().first();
    QCOMPARE(box->windowTitle(), QString("Login Failed"));
    QCOMPARE(box->text(), QString("Invalid username or password"));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QVERIFY(loginWindow(m_plugin)->isVisible());
    // After a failure the typed password stays in the field, in contrast to a successful log-in
    // (see loginWindowKeepsNothing).
    QCOMPARE(part<QLineEdit>(m_plugin, "password_lineEdit")->text(), QString("wrong#123"));
    QCOMPARE(sent.count(), 0);
    QCOMPARE(operations(), QStringList{"op:user.login"}); // the failure, recorded
    // Needs no condition, as the line above has shown that the trail holds a single row.
    QCOMPARE(scalar("SELECT details FROM audit_logs").toString(), QString("Failed login for op"));
}

void TestPluginHost::loginWindowKeepsNothing_data()
{
    QTest::addColumn<QString>("end"); // how the session ends, or "login" for the log-in itself
    QTest::addColumn<bool>("autoLogin");
    // Three ways to end times two box settings give six rows.
    for (const char *end : {"login", "logout", "forced logout"}) {
        QTest::newRow(qPrintable(QString("%1, automatic log-in off").arg(end))) << QString(end) << false;
        QTest::newRow(qPrintable(QString("%1, automatic log-in ticked").arg(end))) << QString(end) << true;
    }
}

// After a log-in, a log-out and the forced log-out of a password change the
// window holds no name and no password (the remembered name only with
// automatic log-in ticked), and shows no password in clear.
void TestPluginHost::loginWindowKeepsNothing()
{
    QFETCH(QString, end);
    QFETCH(bool, autoLogin);
    QLineEdit *name = part<QLineEdit>(m_plugin, "userName_lineEdit");
    QLineEdit *password = part<QLineEdit>(m_plugin, "password_lineEdit");
    QToolButton *eye = part<QToolButton>(m_plugin, "passwordShow_toolButton");
    // Ticked before the log-in, because the name is remembered only from a log-in made with the
    // box ticked.
    if (autoLogin)
        part<QCheckBox>(m_plugin, "autoLogin_checkBox")->click();
    QVERIFY(ask(Msg::showLogin).toBool());
    name->setText("sys");
    password->setText("pass#123");
    eye->click(); // the password in clear
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    part<QPushButton>(m_plugin, "ok_pushButton")->click();
    QVERIFY(ask(Msg::isLoggedIn).toBool());
    if (end != "login") {
        // Typed again while logged in, then the session ends.
        QVERIFY(ask(Msg::showLogin).toBool());
        name->setText("someone");
        password->setText("typed#123");
        eye->click();
        if (end == "logout") {
            QVERIFY(ask(Msg::logout).toBool());
        } else {
            // showUserSettings does not return until its modal window closes, so the steps that
            // act on that window are queued beforehand and run in the window's own event loop.
            QTimer::singleShot(0, this, []() {
                if (QWidget *manager = QApplication::activeModalWidget()) {
                    // Called by name, so the test needs no header of the user manager's class.
                    // Emitting the signal stands for the user's wish to log out.
                    QMetaObject::invokeMethod(manager, "logoutRequested");
                    // Closes the window and so ends its event loop; without it the
                    // showUserSettings call below would not return.
                    QMetaObject::invokeMethod(manager, "reject");
                }
            });
            QVERIFY(ask(Msg::showUserSettings).toBool());
            QVERIFY(loginWindow(m_plugin)->isVisible()); // asked for the next log-in
        }
        QVERIFY(!ask(Msg::isLoggedIn).toBool());
    }
    // The remembered name is the one that logged in, "sys", not "someone", which was typed later
    // without logging in.
    QCOMPARE(name->text(), autoLogin ? QString("sys") : QString());
    QVERIFY(password->text().isEmpty());
    // The eye button was left on "show", so both the field and the icon must have been set back to
    // hidden.
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(eye->property("iconFile").toString(), QString(":/qss/blackIcon/eyes_hide.svg"));
    // Pressing Login with the fields as left logs nobody in.
    part<QPushButton>(m_plugin, "ok_pushButton")->click();
    // In the "login" rows the earlier user is still logged in, so the answer stays true. In the
    // others the empty password must log nobody in, even with the remembered name in place.
    QCOMPARE(ask(Msg::isLoggedIn).toBool(), end == "login");
    if (autoLogin)
        part<QCheckBox>(m_plugin, "autoLogin_checkBox")->click();
}

// Five failed log-ins of one account through the window: the first three
// cost nothing more, then each further try waits a doubling delay (short
// here, set through the plug-in's configuration), the message says so, every
// failure is an audit row and the account's failure count is written; the
// right password after the wait logs in.
void TestPluginHost::failedLoginsWaitAndAreRecorded()
{
    // The delays are 400 ms after the third failure, 800 ms after the fourth, and 1600 ms cut to
    // the ceiling of 1000 ms after the fifth.
    m_plugin->setConfig("login.first_delay_ms", 400);
    m_plugin->setConfig("login.max_delay_ms", 1000);
    ask(Msg::showLogin);
    // Returns the newest box's text and deletes all boxes, so the next call sees only what came
    // after. Without a box it gives an empty text, which matches none of the expected messages.
    auto message = [this]() {
        QList<QMessageBox *> boxes = m_window.findChildren<QMessageBox *>();
        const QString text = boxes.isEmpty() ? QString() : boxes.last()->text();
        qDeleteAll(boxes);
        return text;
    };
    const QString invalid = "Invalid username or password";
    // The text gives whole seconds, rounded up: 400, 800 and 1000 ms all read as 1.
    const QString wait = "Too many failed logins. Please wait 1 seconds before trying again.";
    QElapsedTimer clock;
    for (int failure = 1; failure <= 5; ++failure) {
        if (failure > 3) {
            // The right password during the wait is refused unchecked.
            QVERIFY(!loginThroughWindow("op", "pass#123"));
            QCOMPARE(message(), wait);
            // Waits for the rest of the delay plus 50 ms of margin. For failure 4 that is 400 << 0
            // = 400 ms, for failure 5 it is 400 << 1 = 800 ms, less the time passed since the last
            // failure. The refused try in between must not start the delay again, or the next
            // password would not be checked.
            QTest::qWait(int(400 << (failure - 4)) + 50 - int(clock.elapsed()));
        }
        QVERIFY(!loginThroughWindow("op", "wrong#123"));
        // Started after the click has returned, hence never earlier than the plug-in's own count,
        // so the wait above cannot come out too short.
        clock.start();
        // Failures 1 and 2 show the reason alone; from the third on a second line announces the
        // wait.
        QCOMPARE(message(), failure < 3 ? invalid : invalid + '\n' + wait);
    }
    // Only checked passwords count: the two refused tries so far have not raised the number above
    // 5.
    QCOMPARE(scalar("SELECT login_attempts FROM users WHERE username = 'op'").toInt(), 5);
    QVERIFY(!loginThroughWindow("op", "pass#123"));
    QCOMPARE(message(), wait);
    // Doubling would ask for 1600 ms here; that the log-in succeeds after about 1050 ms proves the
    // ceiling.
    QTest::qWait(1000 + 50 - int(clock.elapsed())); // the ceiling
    QVERIFY(loginThroughWindow("op", "pass#123"));
    // A successful log-in sets the count back to zero.
    QCOMPARE(scalar("SELECT login_attempts FROM users WHERE username = 'op'").toInt(), 0);
    QStringList details;
    QSqlQuery query(QSqlDatabase::database(kConnection));
    query.exec("SELECT details FROM audit_logs WHERE operation = 'user.login' ORDER BY id");
    while (query.next())
        details << query.value(0).toString();
    const QString failed = "Failed login for op";
    const QString refused = "Login for op refused during the wait after failed logins";
    // Nine rows in order of writing: five failures, three refusals and the log-in. A refusal has a
    // text of its own, so the trail tells it from a wrong password.
    QCOMPARE(details, (QStringList{failed, failed, failed, refused, failed, refused, failed, refused, "User op logged"}));
    // The plug-in object outlives this test, so the short delays would otherwise apply to the
    // tests after it.
    m_plugin->setConfig("login.first_delay_ms", QVariant());
    m_plugin->setConfig("login.max_delay_ms", QVariant());
}

// The periodic backup comes from the plug-in's start: with the setting on
// and a backup due, the file appears with nobody logged in and the user
// manager never opened (its first check brought forward by configuration).
void TestPluginHost::periodicBackupWithoutUserManager()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(loginThroughWindow("op", "pass#123")); // rows to back up
    QVERIFY(ask(Msg::logout).toBool());
    QSqlQuery query(QSqlDatabase::database(kConnection));
    // Together these make a backup due: the feature on, a folder to write to, and a last backup
    // far in the past.
    for (const auto &setting : {qMakePair(QString("system.auto.backup"), QString("true")),
                                qMakePair(QString("system.default.backup_path"), folder.path()),
                                qMakePair(QString("system.last.backup_time"), QString("2020-01-01 00:00:00"))}) {
        // Replaces a setting that already has a row under the same key instead of failing on it.
        query.prepare("INSERT OR REPLACE INTO system_configs (config_key, config_value, config_type, category) "
                      "VALUES (?, ?, 'string', 'System')");
        query.addBindValue(setting.first);
        query.addBindValue(setting.second);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
    // The plug-in is already running, so the new delay has to take effect without a restart. It is
    // set only after the three settings are stored, since the check comes 50 ms later and reads
    // them.
    m_plugin->setConfig("backup.first_check_ms", 50);
    QTRY_COMPARE_WITH_TIMEOUT(QDir(folder.path()).entryList({"auto_backup_*.dat"}, QDir::Files).size(), 1, 5000);
    // Polled as well, since the file may be visible before the new time has been stored.
    QTRY_VERIFY(scalar("SELECT config_value FROM system_configs WHERE config_key = 'system.last.backup_time'")
                    .toString() != "2020-01-01 00:00:00");
    const QFileInfo file(folder.filePath(QDir(folder.path()).entryList({"auto_backup_*.dat"}, QDir::Files).first()));
    QVERIFY(file.size() > 0);
    // No read or write right may be set for group or others; only the owner gets at the backup.
    QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                   | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(!QApplication::activeModalWidget()); // unattended: no window, no message
    m_plugin->setConfig("backup.first_check_ms", QVariant());
}

void TestPluginHost::userPhotoAnswersRealResult()
{
    QVERIFY(loginThroughWindow("op", "pass#123"));
    QSqlDatabase db = QSqlDatabase::database(kConnection);
    // With the table away the plug-in's insert has to fail, and the answer must show that failure
    // instead of a plain yes.
    QVERIFY(QSqlQuery(db).exec("ALTER TABLE data_access_logs RENAME TO photos_elsewhere"));
    QCOMPARE(ask(Msg::userPhoto, QVariantMap{{"format", "jpg"}, {"fileName", "b.jpg"}, {"filePath", "/b.jpg"}}),
             QVariant(false));
    QVERIFY(QSqlQuery(db).exec("ALTER TABLE photos_elsewhere RENAME TO data_access_logs"));
    // Missing size and path become 0 and an empty text.
    QCOMPARE(ask(Msg::userPhoto, QVariantMap{{"format", "jpg"}, {"fileName", "b.jpg"}}), QVariant(true));
    // An empty path gives "|0". Were the path NULL, SQLite's || would make the whole result NULL
    // and the text empty, so this also proves that an empty text was stored.
    QCOMPARE(scalar("SELECT file_path || '|' || file_size FROM data_access_logs").toString(), QString("|0"));
}

void TestPluginHost::secondLoginLogsPreviousUserOut()
{
    QVERIFY(loginThroughWindow("admin", "pilot725#"));
    // Created after the first log-in, so it holds only the messages of the change of user.
    QSignalSpy sent(m_plugin, &IPlugin::sendMessage);
    QVERIFY(ask(Msg::showLogin).toBool());
    QVERIFY(part<QLineEdit>(m_plugin, "userName_lineEdit")->text().isEmpty()); // cleared for the next user
    QVERIFY(loginThroughWindow("op", "pass#123"));
    QCOMPARE(ask(Msg::getCurrentUser), QVariant("op"));
    // The host hears of the new user only; no userLoggedOut is sent for the replaced one, although
    // the audit trail records that log-out.
    QCOMPARE(sent.count(), 2);
    QCOMPARE(sent[0][1].toString(), Msg::userLogin);
    QCOMPARE(sent[1][1].toString(), Msg::uiPermissionsChanged);
    // The previous session ends after the new log-in has been recorded, which gives this order.
    QCOMPARE(operations(), (QStringList{"admin:user.login", "op:user.login", "admin:user.logout"}));
}

void TestPluginHost::stopWithoutAutoLoginLogsOut()
{
    QVERIFY(loginThroughWindow("mgr", "pass#123"));
    QSignalSpy sent(m_plugin, &IPlugin::sendMessage);
    m_plugin->stop();
    QCOMPARE(ask(Msg::isLoggedIn), QVariant(false));
    QCOMPARE(operations(), (QStringList{"mgr:user.login", "mgr:user.logout"}));
    // A stop ends the session in the audit trail but sends the host nothing.
    QCOMPARE(sent.count(), 0);
}

void TestPluginHost::automaticLoginAfterRestart()
{
    // The token comes only with a log-in made while the box is ticked.
    part<QCheckBox>(m_plugin, "autoLogin_checkBox")->click(); // stored at once
    QCOMPARE(scalar("SELECT config_value FROM system_configs WHERE config_key = 'system.auto.login'").toString(), QString("true"));
    QVERIFY(loginThroughWindow("op", "pass#123"));

    m_plugin->stop(); // session kept for the next start
    QCOMPARE(ask(Msg::isLoggedIn), QVariant(false));
    // With the box ticked, stop() writes no log-out row, in contrast to
    // stopWithoutAutoLoginLogsOut().
    QCOMPARE(operations(), QStringList{"op:user.login"});

    // Created before the restart so that no message of the automatic log-in can be missed.
    QSignalSpy sent(m_plugin, &IPlugin::sendMessage);
    restart();
    QVERIFY(!loginWindow(m_plugin)->isVisible());
    // The automatic log-in comes some time after start(), from the event loop, so the test waits
    // for its two messages.
    QTRY_COMPARE_WITH_TIMEOUT(sent.count(), 2, 3000);
    QCOMPARE(sent[0][2].toMap().value("username").toString(), QString("op"));
    QCOMPARE(ask(Msg::getCurrentUser), QVariant("op"));
    QVERIFY(!loginWindow(m_plugin)->isVisible());

    // After an explicit log-out there is no automatic log-in.
    QVERIFY(ask(Msg::logout).toBool());
    // An explicit log-out empties the stored token, which is why the restart below finds nothing
    // to log in with.
    QCOMPARE(scalar("SELECT config_value FROM system_configs WHERE config_key = 'system.last.login_token'").toString(), QString());
    sent.clear();
    restart();
    // Proving that nothing happens takes a wait longer than the automatic log-in's delay.
    QTest::qWait(1300);
    QCOMPARE(sent.count(), 0);
    QCOMPARE(ask(Msg::isLoggedIn), QVariant(false));
}

void TestPluginHost::userSettingsLogoutRequest()
{
    QVERIFY(loginThroughWindow("sys", "pass#123"));
    QSignalSpy sent(m_plugin, &IPlugin::sendMessage);
    QString seenTitle;
    // Queued before the blocking showUserSettings call below, which runs it while the user manager
    // is open.
    QTimer::singleShot(0, this, [&seenTitle]() {
        QWidget *manager = QApplication::activeModalWidget();
        if (!manager)
            return;
        seenTitle = manager->windowTitle();
        QMetaObject::invokeMethod(manager, "logoutRequested");
        QMetaObject::invokeMethod(manager, "reject");
    });
    // Answers true once the window has been closed, also when the user logged out from inside it.
    QCOMPARE(ask(Msg::showUserSettings), QVariant(true));
    QCOMPARE(seenTitle, QString("User Info"));
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent[0][1].toString(), Msg::userLoggedOut);
    QCOMPARE(sent[0][2].toString(), QString("sys"));
    QCOMPARE(ask(Msg::isLoggedIn), QVariant(false));
    // After a log-out asked for in the user manager the log-in window comes up by itself; a
    // log-out by host message is not checked for this.
    QVERIFY(loginWindow(m_plugin)->isVisible());
}

void TestPluginHost::tickingAfterLoginRevivesNoSession()
{
    // Logged in without the box; the box is ticked afterwards and the
    // program ends (as a crash would) with the session still open.
    QVERIFY(loginThroughWindow("op", "pass#123"));
    part<QCheckBox>(m_plugin, "autoLogin_checkBox")->click();
    m_plugin->stop();
    // Ticking the box stores the setting but makes no token, so the open session cannot be taken
    // up again.
    QVERIFY(scalar("SELECT config_value FROM system_configs WHERE config_key = 'system.last.login_token'").toString().isEmpty());
    QSignalSpy sent(m_plugin, &IPlugin::sendMessage);
    restart();
    QTest::qWait(1300); // past the automatic log-in delay
    QCOMPARE(sent.count(), 0);
    QCOMPARE(ask(Msg::isLoggedIn), QVariant(false));

    // Unticking after a ticked log-in retires the token at once.
    QVERIFY(loginThroughWindow("op", "pass#123"));
    // The tick made before the restart was stored, so this second log-in does get a token.
    QVERIFY(!scalar("SELECT config_value FROM system_configs WHERE config_key = 'system.last.login_token'").toString().isEmpty());
    QVERIFY(ask(Msg::showLogin).toBool());
    // click() toggles, so this one takes the tick away again.
    part<QCheckBox>(m_plugin, "autoLogin_checkBox")->click();
    QVERIFY(scalar("SELECT config_value FROM system_configs WHERE config_key = 'system.last.login_token'").toString().isEmpty());
}

void TestPluginHost::savedRoleChangesNextPermissionMap()
{
    QVERIFY(loginThroughWindow("sys", "pass#123"));
    const int histogram = 33; // EnableOptionHistogram in the display-option numbering
    QVERIFY(loginThroughWindow("op", "pass#123"));
    // The state before the change: op, with role 4, still has the option. Without this the final
    // false would prove nothing.
    QCOMPARE(ask(Msg::getUiPermissions).toMap().value(QString::number(histogram)), QVariant(true));
    // The role change is made by sys, whose name the audit row below must carry.
    QVERIFY(loginThroughWindow("sys", "pass#123"));

    // Drive the window: feature permissions, Histogram to System
    // Administrator, save, close the success box, close the window.
    QString boxText;
    QTimer::singleShot(0, this, [&boxText]() {
        QWidget *manager = QApplication::activeModalWidget();
        if (!manager)
            return;
        manager->findChild<QToolButton *>("featurePermissions_tBtn")->click();
        QTreeWidget *tree = manager->findChild<QTreeWidget *>("permission_treeWidget");
        // The tree nests its entries, hence the recursive search by the exact text of the first
        // column; the role stands in the second.
        for (QTreeWidgetItem *item : tree->findItems("Histogram", Qt::MatchExactly | Qt::MatchRecursive, 0))
            item->setText(1, "System Administrator");
        // Queued before the save button is clicked, because the success box is modal and holds up
        // that click until it is accepted. Tied to the manager, the step is dropped if that window
        // is gone.
        QTimer::singleShot(0, manager, [&boxText]() {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxText = box->text();
                box->accept();
            }
        });
        manager->findChild<QPushButton *>("permissions_pushButton")->click();
        // Reached only after the success box has closed; it ends the showUserSettings call.
        QMetaObject::invokeMethod(manager, "reject");
    });
    QCOMPARE(ask(Msg::showUserSettings), QVariant(true));
    QCOMPARE(boxText, QString("UI permission settings have been successfully saved."));
    QCOMPARE(scalar("SELECT role FROM ui_permissions WHERE ui_element = 'EnableOptionHistogram'").toInt(), 2);
    QCOMPARE(scalar("SELECT username || '|' || details FROM audit_logs WHERE operation = 'permission.update'").toString(),
             QString("sys|Administrator changed permission EnableOptionHistogram from Operator to System Administrator"));
    // The administrator who made the change has role 2 and so keeps the option that now needs role
    // 2.
    QCOMPARE(ask(Msg::getUiPermissions).toMap().value(QString::number(histogram)), QVariant(true));
    QVERIFY(loginThroughWindow("op", "pass#123"));
    // The same option is gone for op (4 > 2) from the next log-in on.
    QCOMPARE(ask(Msg::getUiPermissions).toMap().value(QString::number(histogram)), QVariant(false));
}

void TestPluginHost::themeAndLanguage()
{
    QToolButton *eye = part<QToolButton>(m_plugin, "passwordShow_toolButton");
    QCOMPARE(eye->property("iconFile").toString(), QString(":/qss/blackIcon/eyes_hide.svg"));
    // A path starting with ":/" lies in the Qt resources, so this checks that the icon is really
    // built in and registered.
    QVERIFY(QFile::exists(eye->property("iconFile").toString()));
    eye->click();
    // The message carries the icon folder with its closing slash. The button must take the new
    // folder but keep its state, so "show" stays "show".
    QCOMPARE(ask(Msg::themeChanged, ":/qss/whiteIcon/"), QVariant(true));
    QCOMPARE(eye->property("iconFile").toString(), QString(":/qss/whiteIcon/eyes_show.svg"));
    QVERIFY(QFile::exists(eye->property("iconFile").toString()));
    QCOMPARE(part<QLineEdit>(m_plugin, "password_lineEdit")->echoMode(), QLineEdit::Normal);
    eye->click();
    QCOMPARE(part<QLineEdit>(m_plugin, "password_lineEdit")->echoMode(), QLineEdit::Password);

    // The plug-in's texts come from its own translation manager, loaded from
    // the language resource the host registered; the host's copy is untouched.
    ask(Msg::showLogin);
    QCOMPARE(loginWindow(m_plugin)->windowTitle(), QString("User Login"));
    QCOMPARE(part<QPushButton>(m_plugin, "ok_pushButton")->text(), QString("Login"));
    // The test program's own translation manager has no such text loaded and gives the id back,
    // which shows that the plug-in uses a separate one.
    QCOMPARE(TranslationManager::instance()->translate("id_login"), QString("id_login"));
    // Empty language and path must leave the present texts in place.
    m_plugin->applyLanguage(QString(), QString());
    QCOMPARE(part<QPushButton>(m_plugin, "ok_pushButton")->text(), QString("Login"));
}

void TestPluginHost::deferredPartsActAsBefore_data()
{
    QTest::addColumn<QByteArray>("file"); // audit.db before the start: "keep", or its bytes (none: missing)
    QTest::addColumn<bool>("remembered"); // the last user logged in with automatic log-in
    QTest::addColumn<bool>("languageFile"); // a language file given before the log-in window is made
    QTest::addColumn<QString>("name");      // who is logged in right after the start; none: the start fails
    QTest::addColumn<QString>("title");     // of the log-in window
    QTest::newRow("log-in required at start") << QByteArray("keep") << false << false << "op" << "User Login";
    QTest::newRow("remembered user logged in at start") << QByteArray("keep") << true << false << "op" << "User Login";
    // A missing file loses the accounts made by init(), so only the admin account that the plug-in
    // creates itself can log in.
    QTest::newRow("database missing at start") << QByteArray() << false << false << "admin" << "User Login";
    // 2048 bytes of '#' lack the header of an SQLite file, so the database cannot be used.
    QTest::newRow("database corrupt at start") << QByteArray(2048, '#') << false << false << QString() << QString();
    QTest::newRow("language given before the window was made") << QByteArray("keep") << false << true << "op"
                                                               << "Anmeldung";
}

void TestPluginHost::deferredPartsActAsBefore()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, remembered);
    QFETCH(bool, languageFile);
    QFETCH(QString, name);
    QFETCH(QString, title);
    const QString password = name == "admin" ? "pilot725#" : "pass#123";
    if (remembered) {
        // Done before the unload, so that the box setting and the token are in the database that
        // the later start reads.
        part<QCheckBox>(m_plugin, "autoLogin_checkBox")->click();
        QVERIFY(loginThroughWindow(name, password));
    }
    m_plugin->unload();
    // The test's own connection must let go of the file as well before it is replaced.
    QSqlDatabase::database(kConnection).close();
    if (file != "keep") {
        QFile::remove(m_dbPath);
        QFile replaced(m_dbPath);
        // Without bytes the file is not even opened, so it stays missing. Otherwise it is closed,
        // and so written out, at the end of this block, before the plug-in looks at it.
        QVERIFY(file.isEmpty() || (replaced.open(QIODevice::WriteOnly) && replaced.write(file) == file.size()));
    }

    QSignalSpy sent(m_plugin, &IPlugin::sendMessage);
    QVERIFY(m_plugin->initialize(&m_window));
    m_plugin->applyLanguage(QStringLiteral("en"), QString());
    // Declared outside the condition so that the language file still exists when the log-in window
    // is made later on.
    QTemporaryDir folder;
    if (languageFile) {
        const QString path = folder.filePath("de.xml");
        QFile xml(path);
        QVERIFY(xml.open(QIODevice::WriteOnly));
        // Translates a single id, the window title, which is enough to see whether the file was
        // used.
        xml.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<translations>\n"
                  "  <item id=\"id_user_login\" tr=\"Anmeldung\" />\n</translations>\n");
        xml.close();
        m_plugin->applyLanguage(QString(), path);
        // The plug-in keeps the language it was started with.
        QCOMPARE(ask(Msg::languageChanged, QVariantMap{{"language", 1}, {"languageString", "zh_CN"}}), QVariant(true));
    }
    // The message must appear exactly like this: it is kept out of the output, and the test fails
    // if it does not come.
    if (name.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, "TracebookPlugin: Database initialization failed");
    // A damaged database shows up here and not in initialize(), which has succeeded above for all
    // rows.
    QCOMPARE(m_plugin->start(), !name.isEmpty());
    if (name.isEmpty()) {
        // As a plug-in that could not start: no window, nobody to log in.
        QCOMPARE(ask(Msg::showLogin), QVariant(false));
        QVERIFY(!m_plugin->getMainWidget());
        QCOMPARE(ask(Msg::isLoggedIn), QVariant(false));
        return;
    }

    if (remembered) {
        // Nobody asks for the window: the start itself brings the log-in.
        QTRY_COMPARE_WITH_TIMEOUT(ask(Msg::isLoggedIn), QVariant(true), 3000);
    } else {
        QVERIFY(ask(Msg::showLogin).toBool());
        QCOMPARE(loginWindow(m_plugin)->windowTitle(), title);
        QVERIFY(loginThroughWindow(name, password));
    }
    // value(0) gives an empty list when nothing was sent, so the comparison fails cleanly instead
    // of reading past the end.
    QCOMPARE(sent.value(0).value(2).toMap().value("username").toString(), name);
    // A picture saved at once reaches the audit trail.
    QCOMPARE(ask(Msg::userPhoto, QVariantMap{{"format", "png"}, {"fileName", "c.png"}}), QVariant(true));
    // Opened again after the close above, so that it reads the file now in place, which may be a
    // new one.
    QVERIFY(QSqlDatabase::database(kConnection).open());
    // group_concat joins all rows with commas, so equality also proves that exactly one picture
    // was recorded.
    QCOMPARE(scalar("SELECT group_concat(username || '|' || filename) FROM data_access_logs").toString(),
             name + "|c.png");
    QCOMPARE(operations().last(), name + ":user.operation");
}

// Creates a QApplication, which the widgets need, and runs the slots. The include after it brings
// in the meta-object code of the class, which is needed because Q_OBJECT stands in a .cpp file.
QTEST_MAIN(TestPluginHost)
#include "test_plugin_host.moc"
