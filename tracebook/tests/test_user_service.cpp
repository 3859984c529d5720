// Tests of the user service: password and user-name rules, log-in and its
// refusals, automatic log-in by token (no password kept anywhere), the role
// rules checked against the logged-in user, the audit records the service
// asks for, settings, photo records and paging.
#include "TestSupport.h"

#include "AuditOperations.h"
#include "DatabaseTime.h"
#include "LoginThrottle.h"

#include <QCryptographicHash>
#include <QSignalSpy>

using namespace TestSupport;

// Drives the user service against a real database file and checks both the returned values and the
// rows left in the tables. initTestCase builds one set of accounts and saves the file as a
// template, and init goes back to that template before a test function or data row runs, so tests
// may disable, delete or rename roles freely. The logged-in user and the log-in throttle live in
// the process rather than in the database, so tests set them by logIn, setCurrentUser or reset.
// Functions ending in _data fill the table that the function of the same name reads with QFETCH.
class TestUserService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void passwordRule_data();
    void passwordRule();
    void usernameRule_data();
    void usernameRule();
    void loginStates();
    void failedLoginsSlowDown();
    void slowDownSurvivesAFloodOfNames();
    void noPasswordIsStoredAndTokenLogsIn();
    void tokenOnlyFromLoginWithAutoLoginOn();
    void tokenLoginRefusals_data();
    void tokenLoginRefusals();
    void administrationRules_data();
    void administrationRules();
    void operatorIdsMustBeTheLoggedInUser();
    void rolesAboveOwnAreNeverGiven_data();
    void rolesAboveOwnAreNeverGiven();
    void auditRecordsOfAdministration();
    void ownPasswordOnly();
    void extendValidityRules();
    void uiPermissionUpdatesNeedAdministrator();
    void settingsWriterDefaultsToLoggedInUser();
    void photoRecords();
    void pagingTurnsPagesIntoOffsets();
    void userListsFilterByRole();
    void roleDisplayTexts();
    void operationCodeTexts();

private:
    // Filled once in initTestCase. The ids stay right in later tests because the template holds
    // the same rows.
    QMap<int, int> m_ids; // role -> account of that role
    // Path of the saved database file that init copies back.
    QString m_template;
};

// One database with an account per role (and one target per role) is made
// once; every test starts from a copy of it.
void TestUserService::initTestCase()
{
    // The fresh database already holds the account "admin", so role 1 is looked up while the other
    // roles are added.
    QVERIFY(freshDatabase());
    m_ids[1] = idOf("admin");
    m_ids[2] = addUser("sys", 2);
    m_ids[3] = addUser("mgr", 3);
    m_ids[4] = addUser("op", 4);
    // Makes a separate actor and target for roles 2 to 4, so an account can act on another of its
    // own role. With admin, sys, mgr and op that makes 10 accounts, a total userListsFilterByRole
    // relies on.
    for (int role = 2; role <= 4; ++role) {
        addUser(QString("actor%1").arg(role), role);
        addUser(QString("target%1").arg(role), role);
    }
    m_template = DatabaseManager::instance()->databasePath() + ".template";
    QVERIFY(saveTemplate(m_template));
}

void TestUserService::init()
{
    // Qt Test calls this before each data row too, so a row that deletes its target does not
    // disturb the next one.
    QVERIFY(useTemplate(m_template));
}

void TestUserService::passwordRule_data()
{
    // The lengths sit on both sides of the limits: 6 and 12 characters pass, 5 and 13 fail. The
    // other refused rows have a permitted length and lack one kind of character, so a failure
    // points at one rule.
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("strong");
    QTest::newRow("6 with letter, digit, !") << "abc12!" << true;
    QTest::newRow("12 chars") << "abcdef12345@" << true;
    QTest::newRow("backtick and quote count") << "ab1`\"xy" << true;
    QTest::newRow("8 letters and digits") << "abcd1234" << false;
    QTest::newRow("5 chars") << "ab1!x" << false;
    QTest::newRow("13 chars") << "abcdef123456!" << false;
    QTest::newRow("no letter") << "123456!" << false;
    QTest::newRow("no digit") << "abcdef!" << false;
    // Six characters, or ten bytes in UTF-8, fit the length either way, and a digit and a symbol
    // are present. The refusal can therefore come only from the letter rule, which does not accept
    // "ä" as a letter.
    QTest::newRow("non-ASCII letter only") << "ääää1!" << false;
}

void TestUserService::passwordRule()
{
    QFETCH(QString, password);
    QFETCH(bool, strong);
    QCOMPARE(UserService::isPasswordStrong(password), strong);
}

void TestUserService::usernameRule_data()
{
    // The limit is 20 characters. Nine punctuation characters are forbidden, and each gets its own
    // row so that a failure names the character.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("20 chars") << QString(20, 'a') << true;
    QTest::newRow("21 chars") << QString(21, 'a') << false;
    QTest::newRow("empty") << "" << false;
    for (const char c : QByteArray("\\/:*?\"<>|"))
        QTest::newRow(qPrintable(QString("contains %1").arg(QLatin1Char(c)))) << QString("ab%1c").arg(QLatin1Char(c)) << false;
    QTest::newRow("spaces and unicode") << "Zoë Li" << true;
}

void TestUserService::usernameRule()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(UserService::validateUsername(name), valid);
}

void TestUserService::loginStates()
{
    UserService service;
    QSharedPointer<User> user;
    QString error;

    // The name exists and only the password is wrong. The message does not say which of the two
    // failed, and failedLoginsSlowDown expects the same words for a name without an account.
    QVERIFY(!service.login("op", "wrong#123", user, error));
    QCOMPARE(error, QString("Invalid username or password"));
    QVERIFY(!UserService::currentUser());

    // Status is 0 for an account that is not logged in, 1 while it is logged in and -1 when
    // disabled. The failed attempt above must leave it at 0.
    QCOMPARE(scalar("SELECT status FROM users WHERE id = ?", {m_ids[4]}).toInt(), 0);
    QVERIFY(service.login("op", "pass#123", user, error));
    QVERIFY(error.isEmpty());
    // The returned object must show the new status as well as the row, so it cannot be a copy read
    // before the log-in changed the status.
    QCOMPARE(user->status(), 1);
    QCOMPARE(scalar("SELECT status FROM users WHERE id = ?", {m_ids[4]}).toInt(), 1);
    QCOMPARE(UserService::currentUser()->id(), m_ids[4]);
    QCOMPARE(lastOperations(1), QStringList{"user.login"});
    QCOMPARE(scalar("SELECT details FROM audit_logs ORDER BY id DESC LIMIT 1").toString(), QString("User op logged"));
    QVERIFY(QRegularExpression("^[0-9a-f]{64}$")
                .match(scalar("SELECT session_token FROM user_sessions WHERE user_id = ?", {m_ids[4]}).toString())
                .hasMatch());

    QVERIFY(service.logout(m_ids[4]));
    QVERIFY(!UserService::currentUser());
    QCOMPARE(lastOperations(1), QStringList{"user.logout"});
    // No account has this id, and the call reports failure instead of quietly succeeding.
    QVERIFY(!service.logout(4242));

    // The password used next is the right one, so the refusal comes from the status alone, and no
    // session may be opened for it.
    DatabaseManager::instance()->updateUserStatus(m_ids[3], -1);
    QVERIFY(!service.login("mgr", "pass#123", user, error));
    QCOMPARE(error, QString("User account is disabled"));
    QVERIFY(!DatabaseManager::instance()->hasUserSession(m_ids[3]));

    const int expired = addUser("expired", 4, "pass#123", 1);
    // This first log-in proves that the account works. Its expires_at is then moved into the past
    // by SQL, so the date is the one thing that can explain the second answer.
    QVERIFY(service.login("expired", "pass#123", user, error));
    sql("UPDATE user_sessions SET expires_at = '2001-01-01 00:00:00' WHERE user_id = ?", {expired});
    QVERIFY(!service.login("expired", "pass#123", user, error));
    QCOMPARE(error, QString("User account has expired"));
}

// Consecutive failures of one name cost a doubling wait (on a clock moved
// by hand); a name without an account is answered the same; the wait has a
// ceiling, so even the super administrator is never locked for good.
void TestUserService::failedLoginsSlowDown()
{
    // The throttle is one object for the whole process and keeps its counts outside the database,
    // so going back to the template does not clear failures left by earlier tests.
    LoginThrottle &throttle = LoginThrottle::instance();
    throttle.reset();
    throttle.setPolicy({});
    qint64 now = 0;
    // The lambda holds a reference to now, so adding to now moves the throttle's time at once and
    // no test has to sleep.
    throttle.setClock([&now] { return now; });
    // COALESCE gives 0 for an empty log, so the later "id > ?" then selects every row.
    const int before = scalar("SELECT COALESCE(MAX(id), 0) FROM audit_logs").toInt();
    UserService service;
    QSharedPointer<User> user;
    QString error;
    const QString invalid = "Invalid username or password";
    auto wait = [](int seconds) {
        return QString("Too many failed logins. Please wait %1 seconds before trying again.").arg(seconds);
    };
    struct Step
    {
        // Added to the clock before the attempt, so it is the time since the previous step.
        qint64 advanceMs;
        bool rightPassword;
        QString error; // empty: logged in (only the account can)
    };
    // The third failure starts a wait of 5 s. After 4001 ms, 999 ms remain and are shown as 1
    // second; 999 ms later the wait is over and the password is checked again. The next failures
    // cost 10 s and 20 s. The two attempts refused during the wait do not lengthen it, even though
    // they carry the right password.
    const QList<Step> steps = {
        {0, false, invalid},
        {0, false, invalid},
        {0, false, invalid + '\n' + wait(5)},
        {0, true, wait(5)},                    // refused unchecked during the wait
        {4001, true, wait(1)},                 // whole seconds, rounded up
        {999, false, invalid + '\n' + wait(10)},
        {10000, false, invalid + '\n' + wait(20)},
        {20000, true, QString()},
    };
    // The name without an account goes first and takes the same steps. Its count is its own, so
    // "op" starts again from zero failures.
    for (const QString &name : {QString("ghost"), QString("op")}) {
        for (int i = 0; i < steps.size(); ++i) {
            now += steps[i].advanceMs;
            const bool in = service.login(name, steps[i].rightPassword ? "pass#123" : "wrong#123", user, error);
            // "ghost" cannot log in, so its last step is a sixth failure and the wait doubles once
            // more, from 20 s to 40 s.
            const QString expected = steps[i].error.isEmpty() && name == "ghost" ? invalid + '\n' + wait(40) : steps[i].error;
            // The name and the step number go into the message because a bare line number would
            // not tell which pass of the loops failed.
            QVERIFY2(in == expected.isEmpty(), qPrintable(QString("%1 step %2").arg(name).arg(i)));
            QVERIFY2(in || error == expected, qPrintable(QString("%1 step %2: %3").arg(name).arg(i).arg(error)));
            // Five failures were checked by step 6: three at the start, then steps 5 and 6. The
            // refused steps 3 and 4 are not counted.
            if (name == "op" && i == 6)
                QCOMPARE(scalar("SELECT login_attempts FROM users WHERE id = ?", {m_ids[4]}).toInt(), 5);
        }
    }
    // A successful log-in sets the stored count back to zero.
    QCOMPARE(scalar("SELECT login_attempts FROM users WHERE id = ?", {m_ids[4]}).toInt(), 0);
    // One row for every failure, under the account's id or 0.
    QSqlQuery rows = sql("SELECT user_id, username, operation, details FROM audit_logs WHERE id > ? ORDER BY id", {before});
    QStringList seen;
    while (rows.next())
        seen << QString("%1|%2|%3|%4").arg(rows.value(0).toInt()).arg(rows.value(1).toString(), rows.value(2).toString(),
                                                                        rows.value(3).toString());
    // Both texts take %1 for the id and %2 for the name. The two are given in one arg call, which
    // replaces them together.
    const QString failed = "%1|%2|user.login|Failed login for %2";
    const QString refused = "%1|%2|user.login|Login for %2 refused during the wait after failed logins";
    QStringList expected;
    for (const QString &name : {QString("ghost"), QString("op")}) {
        const QString id = QString::number(name == "op" ? m_ids[4] : 0);
        // Follows the steps in order: three failures, two refusals, two failures, then one last
        // row that differs by name. That makes eight rows a name, so a refused attempt is recorded
        // too, with its own text.
        expected << failed.arg(id, name) << failed.arg(id, name) << failed.arg(id, name) << refused.arg(id, name)
                 << refused.arg(id, name) << failed.arg(id, name) << failed.arg(id, name);
        expected << (name == "op" ? QString("%1|op|user.login|User op logged").arg(id) : failed.arg(id, name));
    }
    QCOMPARE(seen, expected);

    // The wait stops growing at its ceiling; after it the owner logs in.
    QCOMPARE(throttle.delayAfter(1000), qint64(300000));
    // Moving on by the full 300 s ends whatever wait is running, so each attempt is a checked
    // failure. Doubling from 5 s at the third failure would reach 320 s at the ninth, so twelve
    // failures are well past the point where the ceiling takes over.
    for (int i = 0; i < 12; ++i) {
        now += 300000;
        QVERIFY(!service.login("admin", "wrong#123", user, error));
    }
    QCOMPARE(error, invalid + '\n' + wait(300));
    now += 300000;
    QVERIFY(service.login("admin", "pilot725#", user, error));
    throttle.setClock({});
    throttle.reset();
}

// Thousands of other names typed once each do not wipe the count of a name
// that is still being tried, and the table does not keep them all.
void TestUserService::slowDownSurvivesAFloodOfNames()
{
    // The throttle is called directly here; going through the service would check passwords and
    // write audit rows for thousands of names.
    LoginThrottle &throttle = LoginThrottle::instance();
    throttle.reset();
    throttle.setPolicy({});
    qint64 now = 0;
    throttle.setClock([&now] { return now; });
    // Each pass first jumps to the end of the wait still running. The count reaches six with no
    // time spent beyond the waits, and remainingMs then equals the full delay for six failures.
    for (int i = 0; i < 6; ++i) {
        now += throttle.remainingMs("admin");
        throttle.recordFailure("admin");
    }
    const qint64 waiting = throttle.remainingMs("admin");
    QCOMPARE(waiting, throttle.delayAfter(6));
    now += waiting; // the wait is over, the guessing goes on
    for (int i = 0; i < 10000; ++i)
        throttle.recordFailure(QString("name%1").arg(i));
    // 10001 different names have been recorded by now, so names must have been dropped to stay
    // within this bound.
    QVERIFY(throttle.size() <= 4097);
    // recordFailure returns the new count. Seven shows that the six earlier failures survived the
    // flood although the wait for them had already ended; an entry dropped in between would give
    // 1.
    QCOMPARE(throttle.recordFailure("admin"), 7);
    QCOMPARE(throttle.remainingMs("admin"), throttle.delayAfter(7));
    // Left alone for a longest wait after its own, a name may be forgotten.
    now += throttle.delayAfter(7) + throttle.policy().maxDelayMs;
    // 5000 names are again more than the table may hold, which forces it to make room. The idle
    // entry goes this time, so the next failure of "admin" counts as the first.
    for (int i = 0; i < 5000; ++i)
        throttle.recordFailure(QString("other%1").arg(i));
    QCOMPARE(throttle.recordFailure("admin"), 1);
    throttle.setClock({});
    throttle.reset();
}

void TestUserService::noPasswordIsStoredAndTokenLogsIn()
{
    UserService service;
    const QString password = QStringLiteral("pass#123");
    QVERIFY(logIn("op"));
    // A token is issued only for a log-in made with automatic log-in on.
    QVERIFY(service.setSystemConfig(UserService::kAutoLoginKey, true, "bool", "System", "Auto login setting", 0));
    // The token is made here, in saveLastLogin, so the switch has to be on before this call. It
    // may be turned on after the log-in itself, as it is above.
    QVERIFY(service.saveLastLogin("op", m_ids[4]));

    // Neither the password nor any reversible form of it is kept.
    QSqlQuery values = sql("SELECT config_key, config_value FROM system_configs");
    // Goes through every setting rather than the known keys, so a password saved under a new name
    // would be found as well.
    while (values.next()) {
        QVERIFY(!values.value(0).toString().contains("password"));
        QVERIFY(!values.value(1).toString().contains(password));
        QVERIFY(!values.value(1).toString().contains(QString::fromLatin1(password.toUtf8().toBase64())));
    }
    QString name, token;
    service.getLastLogin(name, token);
    QCOMPARE(name, QString("op"));
    QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(token).hasMatch());
    // The settings keep only the token's hash; the token is in a file for the user alone.
    const QString storedToken = scalar("SELECT config_value FROM system_configs WHERE config_key = ?",
                                       {UserService::kLastLoginTokenKey}).toString();
    // The hash is taken over the 64 characters of the token as text, not over the 32 bytes they
    // spell. Hashing the decoded bytes would give another value and break the comparison.
    QCOMPARE(storedToken, QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex()));
    // The check covers read and write bits for group and others; any of them set fails the test.
    // The owner's bits are not looked at.
    const QString tokenFile = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/autologin.token";
    QCOMPARE(QFile::permissions(tokenFile) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QSharedPointer<User> byHash;
    QString hashError;
    // Clearing the current user stands for a restart of the program: the session in the database
    // stays open, which a token log-in needs. A logout here would forget the token instead.
    UserService::setCurrentUser({});
    QVERIFY(!service.loginWithToken("op", storedToken, byHash, hashError)); // the stored hash is no key

    UserService::setCurrentUser({});
    QSharedPointer<User> user;
    QString error;
    // The real token still works after the refused attempt above, so a wrong value does not use it
    // up.
    QVERIFY(service.loginWithToken("op", token, user, error));
    QCOMPARE(UserService::currentUser()->username(), QString("op"));

    // A log-out closes the session and forgets the token.
    QVERIFY(service.logout(m_ids[4]));
    service.getLastLogin(name, token);
    QVERIFY(token.isEmpty());

    // An old database's remembered password is wiped at the next start.
    sql("INSERT INTO system_configs (config_key, config_value, category) VALUES ('system.last.login_password', 'c2VjcmV0', 'System')");
    // Closing and initializing again runs the start-up steps on the same file, and the wiping of
    // the old value is one of them.
    DatabaseManager::instance()->closeDatabase();
    QVERIFY(DatabaseManager::instance()->initializeDatabase());
    QCOMPARE(scalar("SELECT config_value FROM system_configs WHERE config_key = 'system.last.login_password'").toString(), QString());
}

void TestUserService::tokenOnlyFromLoginWithAutoLoginOn()
{
    UserService service;
    QString name, token;
    // A log-in with the switch off leaves no token, and switching it on
    // afterwards (as after a crash with the session still open) revives nothing.
    QVERIFY(logIn("op"));
    // With the switch off this call still succeeds; it just leaves no token behind.
    QVERIFY(service.saveLastLogin("op", m_ids[4]));
    service.getLastLogin(name, token);
    QVERIFY(token.isEmpty());
    QVERIFY(service.setSystemConfig(UserService::kAutoLoginKey, true, "bool", "System", "", 0));
    UserService::setCurrentUser({});
    service.getLastLogin(name, token);
    QVERIFY(token.isEmpty());
    QSharedPointer<User> user;
    QString error;
    QVERIFY(!service.loginWithToken("op", token, user, error));

    // With the switch on the log-in issues one; clearing it (unticking) retires it.
    QVERIFY(logIn("op"));
    // The switch was turned on earlier in this test, so the same two calls as at the start now
    // yield a token.
    QVERIFY(service.saveLastLogin("op", m_ids[4]));
    service.getLastLogin(name, token);
    QVERIFY(!token.isEmpty());
    QVERIFY(service.clearAutoLoginToken(0));
    // A second variable keeps the retired token in token, so that the log-in below can be tried
    // with the real old value and not with an empty one.
    QString after;
    service.getLastLogin(name, after);
    QVERIFY(after.isEmpty());
    UserService::setCurrentUser({});
    QVERIFY(!service.loginWithToken("op", token, user, error));
}

void TestUserService::tokenLoginRefusals_data()
{
    // Each row changes one condition of a log-in that would otherwise succeed, so each condition
    // is shown to be enough for a refusal by itself.
    QTest::addColumn<QString>("situation");
    QTest::newRow("auto log-in off") << "off";
    QTest::newRow("wrong token") << "wrong";
    QTest::newRow("other user name") << "name";
    QTest::newRow("session logged out elsewhere") << "closed";
    QTest::newRow("account disabled") << "disabled";
    QTest::newRow("empty token") << "empty";
}

void TestUserService::tokenLoginRefusals()
{
    QFETCH(QString, situation);
    UserService service;
    QVERIFY(logIn("op"));
    QVERIFY(service.setSystemConfig(UserService::kAutoLoginKey, true, "bool", "System", "", 0));
    QVERIFY(service.saveLastLogin("op", m_ids[4]));
    // The switch must be on while saveLastLogin makes the token and may go off only afterwards.
    // For the other rows this writes the same value again.
    QVERIFY(service.setSystemConfig(UserService::kAutoLoginKey, situation != "off", "bool", "System", "", 0));
    UserService::setCurrentUser({});
    QString name, token;
    service.getLastLogin(name, token);
    // Changes the first character to another hex digit, "a" to "b" and anything else to "a". The
    // token keeps its length and form, so it is refused for its value and not for its shape.
    if (situation == "wrong")
        token[0] = token[0] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    // This account exists and is enabled, so the refusal shows that a token is tied to the name it
    // was made for.
    if (situation == "name")
        name = "mgr";
    // Ends the session in the database without going through the service's logout, so the token
    // read above is still in hand.
    if (situation == "closed")
        DatabaseManager::instance()->logoutUser(m_ids[4]);
    if (situation == "disabled")
        DatabaseManager::instance()->updateUserStatus(m_ids[4], -1);
    if (situation == "empty")
        token.clear();

    QSharedPointer<User> user;
    QString error;
    QVERIFY(!service.loginWithToken(name, token, user, error));
    // The wording is left open; a refusal just has to give some reason and leave nobody logged in.
    QVERIFY(!error.isEmpty());
    QVERIFY(!UserService::currentUser());
}

void TestUserService::administrationRules_data()
{
    QTest::addColumn<int>("operatorRole");
    QTest::addColumn<int>("targetRole");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("allowed");

    // Role 1 acts on everybody below; 2 on 3 and 4; 3 only on 4 and never
    // creates or changes roles; 4 never acts.
    for (const QString action : {"disable", "reset", "delete", "role"}) {
        // Four actions by four operators on three targets make 48 rows. For role 2, "disable by 2
        // on 2" is refused and "disable by 2 on 3" allowed; for roles 3 and 4 both halves of the
        // condition are false, so they are refused on every target.
        for (int op = 1; op <= 4; ++op) {
            for (int target = 2; target <= 4; ++target) {
                // User management belongs to roles 1 and 2 only (the window
                // shows it to no one else, and the service agrees).
                bool allowed = op == 1 || (op == 2 && target >= 3);
                if (action == "role" && op > 2)
                    allowed = false;
                QTest::newRow(qPrintable(QString("%1 by %2 on %3").arg(action).arg(op).arg(target)))
                    << op << target << action << allowed;
            }
        }
    }
    // The target role has no effect in these rows, since the new account is always made with role
    // 4.
    QTest::newRow("create by 1") << 1 << 4 << "create" << true;
    QTest::newRow("create by 2") << 2 << 4 << "create" << true;
    QTest::newRow("create by 3") << 3 << 4 << "create" << false;
    QTest::newRow("create by 4") << 4 << 4 << "create" << false;
}

void TestUserService::administrationRules()
{
    QFETCH(int, operatorRole);
    QFETCH(int, targetRole);
    QFETCH(QString, action);
    QFETCH(bool, allowed);

    // Role 1 has a single account with a password of its own. Actor and target are different
    // accounts even when their roles match, so "2 on 2" is refused for the rank and not for acting
    // on oneself.
    const QString actor = operatorRole == 1 ? QString("admin") : QString("actor%1").arg(operatorRole);
    const int target = idOf(QString("target%1").arg(targetRole));
    QVERIFY(logIn(actor, operatorRole == 1 ? "pilot725#" : "pass#123"));
    const int me = UserService::currentUser()->id();

    UserService service;
    bool done = false;
    // The role change passes 1 as the operator's role in every row, whoever is logged in. The
    // expected refusals hold only if the service ignores that claim and uses the logged-in
    // account's role.
    if (action == "disable")
        done = service.disableUser(target, me);
    else if (action == "reset")
        done = service.resetPassword(target, "new#Pass1", me);
    else if (action == "delete")
        done = service.deleteUser(target, me);
    else if (action == "role")
        done = service.updateUserRole(1, target, me, 4);
    else if (action == "create")
        done = service.createUser("newbie", "new#Pass1", 4, me, 30, "New");
    QCOMPARE(done, allowed);

    // The return value is not enough: the checks from here on read the database, so a call that
    // answers false but still makes the change fails.
    if (action == "reset")
        QCOMPARE(DatabaseManager::instance()->verifyPassword(target, "new#Pass1"), allowed);
    if (action == "delete")
        QCOMPARE(idOf(QString("target%1").arg(targetRole)) == 0, allowed);
    if (action == "disable")
        QCOMPARE(scalar("SELECT status FROM users WHERE id = ?", {target}).toInt() == -1, allowed);
    // target4 has role 4 from the start, so its row reads 4 even after a refused change. Without
    // the second condition "role by 4 on 4" would fail although nothing was changed.
    if (action == "role")
        QCOMPARE(scalar("SELECT role FROM users WHERE id = ?", {target}).toInt() == 4, allowed || targetRole == 4);
    if (action == "create")
        QCOMPARE(idOf("newbie") != 0, allowed);
}

void TestUserService::operatorIdsMustBeTheLoggedInUser()
{
    // The first three calls name true administrator and operator ids, so only the missing log-in
    // can explain the refusals.
    UserService service;
    // Nobody logged in: an administrator's id is not enough.
    QVERIFY(!service.disableUser(m_ids[4], m_ids[1]));
    QVERIFY(!service.createUser("x1", "new#Pass1", 4, m_ids[1], 0, ""));
    QVERIFY(!service.checkPermission(m_ids[1], m_ids[4], "user.update"));

    // An operator naming the administrator as operator gets nothing.
    QVERIFY(logIn("op"));
    QVERIFY(!service.disableUser(m_ids[3], m_ids[1]));
    QVERIFY(!service.resetPassword(m_ids[3], "new#Pass1", m_ids[1]));
    QVERIFY(!service.createUser("x2", "new#Pass1", 4, m_ids[1], 0, ""));
    QVERIFY(!service.updateUserRole(1, m_ids[3], m_ids[1], 4));
    QVERIFY(!service.extendUserValidity(m_ids[3], 5, m_ids[1]));
    QVERIFY(!service.checkPermission(m_ids[1], m_ids[3], "user.update"));
    // The account has not logged in, so 0 is its untouched status; a disable that got through
    // would have left -1.
    QCOMPARE(scalar("SELECT status FROM users WHERE id = ?", {m_ids[3]}).toInt(), 0);

    // A manager passing role 1 as its own role cannot change roles.
    QVERIFY(logIn("mgr"));
    // Tried once with the manager's own id and once with -1, which stands for the logged-in user,
    // so neither form gets round the role check.
    QVERIFY(!service.updateUserRole(1, m_ids[4], m_ids[3], 4));
    QVERIFY(!service.updateUserRole(1, m_ids[4], -1, 3));
    QCOMPARE(scalar("SELECT role FROM users WHERE id = ?", {m_ids[4]}).toInt(), 4);

    // A session whose account was disabled meanwhile has no rights left.
    QVERIFY(logIn("sys"));
    // Changes the row directly, so the object of the logged-in user is left as it was. The refusal
    // requires the service to look up the account's present state at the time of the call.
    DatabaseManager::instance()->updateUserStatus(m_ids[2], -1);
    QVERIFY(!service.disableUser(m_ids[4], m_ids[2]));
}

void TestUserService::rolesAboveOwnAreNeverGiven_data()
{
    QTest::addColumn<QString>("actor");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("allowed");
    // The super administrator may give its own role, while a system administrator may not give
    // role 2.
    QTest::newRow("super admin gives 1") << "admin" << 1 << true;
    QTest::newRow("super admin gives 2") << "admin" << 2 << true;
    QTest::newRow("sys admin gives 1") << "sys" << 1 << false;
    QTest::newRow("sys admin gives 2") << "sys" << 2 << false;
    QTest::newRow("sys admin gives 3") << "sys" << 3 << true;
    // 5 lies outside the roles 1 to 4, yet as a number it is greater than 2. A check that only
    // compared it with the operator's role would let it through, so the range has to be checked as
    // well.
    QTest::newRow("sys admin gives 5") << "sys" << 5 << false;
    QTest::newRow("super admin gives 0") << "admin" << 0 << false;
}

void TestUserService::rolesAboveOwnAreNeverGiven()
{
    QFETCH(QString, actor);
    QFETCH(int, role);
    QFETCH(bool, allowed);
    QVERIFY(logIn(actor, actor == "admin" ? "pilot725#" : "pass#123"));
    UserService service;
    QCOMPARE(service.createUser("made", "new#Pass1", role, -1, 0, ""), allowed);
    QCOMPARE(service.updateUserRole(1, m_ids[4], -1, role), allowed);

    // Brings a ready-made hash and salt instead of a password. Their values do not matter because
    // nobody logs in with this account.
    QSharedPointer<User> imported(new User(QVariantMap{{"username", "imported"}, {"role", role},
                                                       {"password_hash", "x"}, {"salt", "y"}}));
    // An import ranks strictly below the importer, even a super administrator.
    const bool importAllowed = allowed && role > UserService::currentUser()->role();
    // For "super admin gives 1" creating is allowed but importing is not, since 1 is not greater
    // than 1. For "sys admin gives 3" both are allowed, since 3 is greater than 2.
    QCOMPARE(service.createUserFromObject(imported), importAllowed);
    QCOMPARE(idOf("imported") != 0, importAllowed);
}

void TestUserService::auditRecordsOfAdministration()
{
    QVERIFY(logIn("admin", "pilot725#"));
    // Taken after the log-in, so the log-in's own record is left out of the comparison.
    const int firstId = scalar("SELECT MAX(id) FROM audit_logs").toInt();
    UserService service;
    // The spies must exist before the calls, as they count only signals sent after they are made.
    QSignalSpy created(&service, &UserService::userCreated);
    QSignalSpy disabled(&service, &UserService::userDisabled);
    QSignalSpy deleted(&service, &UserService::userDeleted);
    QVERIFY(service.createUser("dora", "new#Pass1", 3, -1, 30, "Dora"));
    const int dora = idOf("dora");
    QVERIFY(service.disableUser(dora, -1));
    QVERIFY(service.enableUser(dora, -1));
    QVERIFY(service.updateUserRole(1, dora, -1, 4));
    QVERIFY(service.resetPassword(dora, "res#Pass1", -1));
    // dora has never logged in, which is why the record expected below speaks of an inactive user.
    // extendValidityRules covers the other text.
    QVERIFY(service.extendUserValidity(dora, 9, -1));
    QVERIFY(service.deleteUser(dora, -1));
    QCOMPARE(created.count(), 1);
    QCOMPARE(disabled.count(), 1);
    QCOMPARE(deleted.count(), 1);

    QSqlQuery rows = sql("SELECT user_id, username, operation, details, ip_address FROM audit_logs "
                         "WHERE id > ? ORDER BY id", {firstId});
    // One record for each of the seven calls, in call order. The creation record carries the new
    // account's name, while the others carry the operator's; the user id is the operator's in all
    // of them, as the loop below checks.
    const QStringList expected = {"dora|user.create|Created user: dora",
                                  "admin|user.update|Administrator disable user dora",
                                  "admin|user.update|Administrator enabled user dora",
                                  "admin|user.update|id_admin_mod_user_perm_to",
                                  "admin|user.resetPassword|id_admin_reset_pwd_for_user",
                                  "admin|user.operation|id_updated_inactive_user_expiry",
                                  "admin|user.delete|Administrator deleted user dora"};
    QStringList actual;
    while (rows.next()) {
        QCOMPARE(rows.value(0).toInt(), m_ids[1]);
        actual << QStringList{rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toString()}.join('|');
        // Tells an empty address from NULL: these records must store an empty string. The creation
        // record is left out of this check.
        if (rows.value(2).toString() != "user.create")
            QVERIFY(!rows.value(4).isNull() && rows.value(4).toString().isEmpty());
    }
    QCOMPARE(actual, expected);
}

void TestUserService::ownPasswordOnly()
{
    UserService service;
    QVERIFY(logIn("op"));
    // The old password given is the right one for that account, so the refusal is about whose
    // password it is.
    QVERIFY(!service.changePassword(m_ids[3], "pass#123", "new#Pass1")); // someone else's
    QVERIFY(!service.changePassword(m_ids[4], "wrong#123", "new#Pass1"));
    QVERIFY(!service.changePassword(m_ids[4], "pass#123", "weak"));
    // Made after the three refused calls, so the count of 1 covers the successful change alone.
    QSignalSpy changed(&service, &UserService::passwordChanged);
    QVERIFY(service.changePassword(m_ids[4], "pass#123", "new#Pass1"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(DatabaseManager::instance()->verifyPassword(m_ids[4], "new#Pass1"));
    QVERIFY(DatabaseManager::instance()->verifyPassword(m_ids[3], "pass#123"));
    QCOMPARE(lastOperations(1), QStringList{"user.changePassword"});
}

void TestUserService::extendValidityRules()
{
    UserService service;
    QVERIFY(!service.extendUserValidity(m_ids[4], 5, -1)); // nobody logged in
    QVERIFY(logIn("sys"));
    // Counted after the log-in, so its record is already included. The one row added until the
    // next count comes from addUser, which shows that the two refused calls write nothing.
    const int before = scalar("SELECT COUNT(*) FROM audit_logs").toInt();
    QVERIFY(!service.extendUserValidity(m_ids[2], 5, -1)); // itself
    const int peer = addUser("peer", 2);
    QVERIFY(!service.extendUserValidity(peer, 5, -1)); // same role
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs").toInt(), before + 1); // peer's creation only
    // Gives op an open session, then makes sys the current user again without logging op out. The
    // open session is what selects the "active" text in the record.
    QVERIFY(logIn("op"));
    QVERIFY(logIn("sys"));
    QVERIFY(service.extendUserValidity(m_ids[4], 5, -1));
    QCOMPARE(scalar("SELECT details FROM audit_logs ORDER BY id DESC LIMIT 1").toString(),
             QString("id_extended_active_user_expiry"));
}

void TestUserService::uiPermissionUpdatesNeedAdministrator()
{
    UserService service;
    // Asked in rising order of rights: nobody, role 3, then role 2, the first to succeed. An
    // unknown permission name is refused even then.
    QVERIFY(!service.updateUiPermissionRole("EnableOptionFocus", 2));
    QVERIFY(logIn("mgr"));
    QVERIFY(!service.updateUiPermissionRole("EnableOptionFocus", 2));
    QVERIFY(logIn("sys"));
    QVERIFY(service.updateUiPermissionRole("EnableOptionFocus", 2));
    QVERIFY(!service.updateUiPermissionRole("Nope", 2));
    QCOMPARE(service.getUiPermissionsByRole(3).size(), 40);
}

void TestUserService::settingsWriterDefaultsToLoggedInUser()
{
    UserService service;
    // Writing a setting needs no log-in. With -1 and nobody logged in there is no id to fill in,
    // so -1 itself is stored.
    QVERIFY(service.setSystemConfig("a", 1, "int", "System", "", -1));
    QCOMPARE(scalar("SELECT updated_by FROM system_configs WHERE config_key = 'a'").toInt(), -1);
    QVERIFY(logIn("mgr"));
    QVERIFY(service.setSystemConfig("a", 2, "int", "System", "", -1));
    QCOMPARE(scalar("SELECT updated_by FROM system_configs WHERE config_key = 'a'").toInt(), m_ids[3]);
    QCOMPARE(service.getSystemConfig("a", 0), QVariant(2));
}

void TestUserService::photoRecords()
{
    UserService service;
    // Without a logged-in user the call fails and must not leave a record either.
    QVERIFY(!service.logUserPhoto("op", "PNG", "a.png", "/p/a.png", 10));
    QCOMPARE(scalar("SELECT COUNT(*) FROM data_access_logs").toInt(), 0);
    QVERIFY(logIn("op"));
    QVERIFY(service.logUserPhoto("op", "PNG", "a.png", "/p/a.png", 10));
    QCOMPARE(scalar("SELECT details FROM audit_logs ORDER BY id DESC LIMIT 1").toString(), QString("Captured photo a.png.png"));
    // The format was given as "PNG" and is found with the filter "png", so the case of the letters
    // must not matter between the two.
    QCOMPARE(service.getDataAccessLogCount({}, {}, {}, "png"), 1);
}

void TestUserService::pagingTurnsPagesIntoOffsets()
{
    // Removes the records made while the accounts were set up, so the totals below are exact.
    sql("DELETE FROM audit_logs");
    // One transaction around the inserts spares 250 separate commits.
    DatabaseManager::instance()->executeQuery("BEGIN");
    for (int i = 0; i < 250; ++i)
        sql("INSERT INTO audit_logs (user_id, username, operation, timestamp) VALUES (1, 'p', 'user.login', ?)",
            {QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(i).toString(DatabaseTime::kFormat)});
    DatabaseManager::instance()->executeQuery("COMMIT");
    UserService service;
    const QList<QVariantMap> page2 = service.getAuditLogs(2, 100, {}, {}, {}, {});
    QCOMPARE(page2.size(), 50);
    // Pages count from 0 and the newest record comes first. Page 2 of 100 skips 200 of the 250
    // rows, so it starts at i = 249 - 200 = 49, which is 49 seconds after midnight, and 50 rows
    // are left.
    QCOMPARE(page2.first().value("timestamp").toString(), QString("2024-01-01 00:00:49"));
    QCOMPARE(service.getAuditLogs(1, 100, {}, {}, {}, {}).size(), 100);
    // A page size of -1 means no limit, so all rows come back at once.
    QCOMPARE(service.getAuditLogs(0, -1, {}, {}, {}, {}).size(), 250);
    QCOMPARE(service.getAuditLogCount({}, {}, {}, {}), 250);
}

void TestUserService::userListsFilterByRole()
{
    UserService service;
    QCOMPARE(service.getAllUsers(1).size(), 10);
    // The argument is the highest rank to include: 3 gives roles 3 and 4, which are mgr, op and
    // the two actors and two targets of those roles. A new account in initTestCase changes these
    // numbers.
    QCOMPARE(service.getAllUsers(3).size(), 6);
    QVERIFY(logIn("mgr"));
    const QList<QSharedPointer<User>> withSessions = service.getUsersWithSessions(3);
    QCOMPARE(withSessions.size(), 6);
    // property() gives an invalid value for a name that was never set, so this also covers the
    // accounts that have no session of their own.
    for (const QSharedPointer<User> &user : withSessions)
        QVERIFY(user->property("remaining_days").isValid());
    // An unknown id gives a null pointer, which callers have to check before using it.
    QVERIFY(!service.getUserById(4242));
    QCOMPARE(service.getUserByUsername("op")->id(), m_ids[4]);
}

void TestUserService::roleDisplayTexts()
{
    // The position in the list is the role minus one, so the order of the names matters.
    QCOMPARE(User::roleDisplayNames(), (QStringList{"Super Administrator", "System Administrator", "Operation Manager", "Operator"}));
    // Unknown roles in both directions get the text of the lowest rank, and an unknown text gives
    // role 4 below, so bad input does not look like an administrator.
    QCOMPARE(User::roleDisplayName(0), QString("Operator"));
    QCOMPARE(User::roleDisplayName(7), QString("Operator"));
    QCOMPARE(User::roleFromDisplayName("System Administrator"), 2);
    QCOMPARE(User::roleFromDisplayName(""), 4);
    // Keys missing from the map take defaults: id -1 for an account not yet stored, status 1 and
    // 365 days. A role that is given is kept.
    const User partial(QVariantMap{{"username", "u"}, {"role", 2}});
    QCOMPARE(partial.id(), -1);
    QCOMPARE(partial.status(), 1);
    QCOMPARE(partial.expireDays(), 365);
    QCOMPARE(partial.role(), 2);
}

void TestUserService::operationCodeTexts()
{
    const QStringList codes = operationCodes();
    // The order is checked as well as the number: the first code, the one before the last and the
    // last, at position 14.
    QCOMPARE(codes.size(), 15);
    QCOMPARE(codes.first(), QString("user.create"));
    QCOMPARE(codes.at(13), QString("data.restore"));
    QCOMPARE(codes.last(), QString("permission.update"));
    QCOMPARE(operationDisplayName("permission.update"), QString("Update Permission"));
    QCOMPARE(operationDisplayName("user.login"), QString("User Login"));
    QCOMPARE(operationDisplayName("audit.exportData"), QString("Export Audit Data"));
    // The lookup depends on the case of the letters, and a code it does not know comes back
    // unchanged, so an unexpected record still shows something readable.
    QCOMPARE(operationDisplayName("USER.LOGIN"), QString("USER.LOGIN"));
    QCOMPARE(operationDisplayName(""), QString(""));
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it for the test to link.
TRACEBOOK_TEST_MAIN(TestUserService)
#include "test_user_service.moc"
