// Tests of the audit database against a real SQLite file: schema and seed
// rows of a new file, restarts, the built-in administrator, password
// storage, sessions, settings, logs with paging and filters, restores and
// access from a second connection.
#include "TestSupport.h"

#include "AuditBackupFile.h"
#include "DatabaseTime.h"
#include "PasswordHasher.h"
#include "User.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThread>

using namespace TestSupport;

// Tests call DatabaseManager and mostly check the result with direct SQL, so an error made alike
// in writing and reading cannot hide itself. A program restart is played by closeDatabase()
// followed by initializeDatabase() on the same instance.
class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row too, so rows of one test never see each other's changes.
    void init() { QVERIFY(freshDatabase()); }

    void newFileHasExactSchema();
    void newFileHasExactSeedRows();
    void databaseFileIsPrivate();
    void restartKeepsChangesAndRefillsMissingRows();
    void defaultAdminRecreation_data();
    void defaultAdminRecreation();
    void passwordsAreStoredAsPbkdf2();
    void legacyDigestIsAcceptedAndUpgraded();
    void failedLoginRecords();
    void sessionsExpireOnUtcClock();
    void validityExtensionMovesExpiry();
    void logoutKeepsRowButInvalidatesToken();
    void userRowsAndLookups();
    void systemConfigConversions_data();
    void systemConfigConversions();
    void systemConfigWrites();
    void auditAndPhotoLogWriters();
    void logFilters_data();
    void logFilters();
    void logPaging();
    void restoreAddsValidRowsInOneTransaction();
    void failedRestoreKeepsLog_data();
    void failedRestoreKeepsLog();
    void restoreReplacingLog();
    void uiPermissions();
    void twoConnectionsWriteConcurrently();
    void waitsForAnotherWritersLock();
};

namespace {

// Compared with the statements that SQLite keeps in sqlite_master. It stores them as typed, so
// even spacing counts, such as the blank before created_at in ui_permissions. The order of the
// list is the order in which the tables are created.
const QStringList kSchema = {
    "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT,username TEXT UNIQUE NOT NULL,password_hash TEXT NOT NULL,salt TEXT NOT NULL,real_name TEXT,role INTEGER NOT NULL DEFAULT 4,status INTEGER NOT NULL DEFAULT 0,created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,updated_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,last_login TIMESTAMP,login_attempts INTEGER DEFAULT 0,created_by INTEGER,expire_days INTEGER)",
    "CREATE TABLE role_permissions (id INTEGER PRIMARY KEY AUTOINCREMENT,role INTEGER NOT NULL,permission VARCHAR(100) NOT NULL,UNIQUE(role, permission))",
    "CREATE TABLE audit_logs (id INTEGER PRIMARY KEY AUTOINCREMENT,user_id INTEGER NOT NULL,username VARCHAR(100) NOT NULL,operation VARCHAR(100) NOT NULL,details TEXT,ip_address VARCHAR(45),timestamp DATETIME DEFAULT CURRENT_TIMESTAMP)",
    "CREATE TABLE ui_permissions (id INTEGER PRIMARY KEY AUTOINCREMENT,role INTEGER NOT NULL DEFAULT 4,ui_element VARCHAR(100) NOT NULL UNIQUE,ui_name VARCHAR(100) NOT NULL,ui_category VARCHAR(50) NOT NULL, created_at DATETIME DEFAULT CURRENT_TIMESTAMP)",
    "CREATE TABLE user_sessions (id INTEGER PRIMARY KEY AUTOINCREMENT,user_id INTEGER NOT NULL,session_token VARCHAR(128) NOT NULL,created_at DATETIME DEFAULT CURRENT_TIMESTAMP,expires_at DATETIME NOT NULL,ip_address VARCHAR(45))",
    "CREATE TABLE data_access_logs (id INTEGER PRIMARY KEY AUTOINCREMENT,username VARCHAR(100) NOT NULL,photo_format VARCHAR(20) NOT NULL,filename VARCHAR(255) NOT NULL,file_path VARCHAR(500) NOT NULL,file_size BIGINT,timestamp DATETIME DEFAULT CURRENT_TIMESTAMP)",
    "CREATE TABLE feature_permissions (id INTEGER PRIMARY KEY AUTOINCREMENT,permission_code VARCHAR(50) UNIQUE NOT NULL,permission_name VARCHAR(100) NOT NULL,module VARCHAR(50) NOT NULL,description TEXT,is_active BOOLEAN DEFAULT 1)",
    "CREATE TABLE system_configs (id INTEGER PRIMARY KEY AUTOINCREMENT,config_key VARCHAR(100) UNIQUE NOT NULL,config_value TEXT,config_type VARCHAR(20) NOT NULL DEFAULT 'string',category VARCHAR(50) NOT NULL,description TEXT,is_encrypted BOOLEAN DEFAULT 0,created_at DATETIME DEFAULT CURRENT_TIMESTAMP,updated_at DATETIME DEFAULT CURRENT_TIMESTAMP,updated_by INTEGER)",
};

// Fields are permission_code|permission_name|module|description in seed order. The is_active
// column is not part of the text; newFileHasExactSeedRows() strips it before comparing.
const QStringList kFeatures = {
    "user.create|Create User|User Management|Create new user account",
    "user.update|Update User|User Management|Update user account",
    "user.delete|Delete User|User Management|Delete user account",
    "user.login|Login|User Management|Login user account",
    "user.logout|Logout|User Management|Logout user account",
    "user.resetPassword|Reset Password|User Management|Reset user password",
    "user.changePassword|Change Password|User Management|Change user password",
    "user.operation|User Operations|User Management|View user operations",
    "audit.view|View Audit|Audit Management|View audit logs",
    "audit.viewData|View Raw Data|Audit Management|View raw data",
    "audit.exportLog|Export Logs|Audit Management|Export audit logs",
    "audit.exportData|Export Data|Audit Management|Export raw data",
    "data.backup|Data Backup|Data Management|Backup business data",
    "data.restore|Data Restore|Data Management|Restore business data",
};

// ui_element|ui_name|ui_category in seed order.
const QStringList kUiRows = {
    "EnableOptionNosepiece|Nosepiece|Camera Information", "EnableOptionFocus|Focus|Camera Information",
    "EnableOptionExposure|Exposure|Camera Information", "EnableOptionWhiteBalance|White Balance|Camera Information",
    "EnableOptionBlackBalance|Black Balance|Camera Information", "EnableOptionZoom|Optical Zoom|Camera Information",
    "EnableOptionLED|LED Light|Camera Information", "EnableOptionROI|Region of Interest|Camera Information",
    "EnableOptionHue|Hue|Camera Information", "EnableOptionSaturation|Saturation|Camera Information",
    "EnableOptionContrast|Contrast|Camera Information", "EnableOptionSharpness|Sharpness|Camera Information",
    "EnableOptionGamma|Gamma|Camera Information", "EnableOptionDRC|Anti-Reflection|Camera Information",
    "EnableOptionColorMode|Color Mode|Camera Information", "EnableOptionFlip|Flip|Camera Information",
    "EnableOptionPowerLineFrequency|Anti-Flicker|Camera Information", "EnableOptionDefog|Defog|Camera Information",
    "EnableOptionChromaticAberrationCorrection|Chromatic Aberration Correction|Camera Information",
    "EnableOptionLocalDisplayContrastImprovement|Local Display Contrast Improvement|Camera Information",
    "EnableOptionNegative|Negative|Camera Information",
    "EnableOptionFlatFieldCorrection|Flat Field Correction|Camera Information",
    "EnableOptionRotate|Rotate|Camera Information", "EnableSceneSwitch|Scene Switch|Camera Information",
    "EnableSharpnessEnhancement|Sharpness Enhancement|Camera Information",
    "EnableContrastEnhancement|Contrast Enhancement|Camera Information",
    "EnableOptionGammaCurve|Gamma Curve|Camera Information", "EnableOptionHistogram|Histogram|Camera Information",
    "EnableOptionAcquisitionModule|Acquisition Module|Acquisition Module",
    "EnableOptionStitching|Stitching|Acquisition Module",
    "EnableOptionExtendedDepthOfField|Extended Depth of Field|Acquisition Module",
    "EnableOptionColorComposite|Color Composite|Acquisition Module", "EnableOptionCount|Count|Acquisition Module",
    "EnableOptionMeasureModule|Measurement Module|Measurement Module",
    "EnableShowMeasurementToolsInFullScreen|Show Measurement Tools in Full Screen|Measurement Module",
    "EnableOptionAnnotateModule|Annotation Module|Annotation Module",
    "EnableOptionReportModule|Report Module|Report Module", "EnableOptionFoldersModule|Folders Module|Folders Module",
    "EnableOptionAuditModule|Audit function|Other Settings", "EnableOptionLayerOperation|Layer operation|Other Settings",
    "EnableOptionPhotoAdvancedSettings|Photo Advanced Settings|Other Settings",
};

// Gives the first column of every row as text, with NULL as an empty string. Tests that need
// several columns join them in SQL with ||, where one NULL makes the whole result NULL and so
// shows up as an empty entry.
QStringList column(const QString &statement)
{
    QStringList values;
    QSqlQuery query = sql(statement);
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// Goes past DatabaseManager because logAuditEvent() sets the time itself, while filter and paging
// tests need rows with chosen times.
void insertAudit(const QString &user, const QString &operation, const QString &timestamp)
{
    sql(QStringLiteral("INSERT INTO audit_logs (user_id, username, operation, details, ip_address, timestamp) "
                       "VALUES (1, ?, ?, 'd', '', ?)"),
        {user, operation, timestamp});
}

// The counterpart of insertAudit() for photo access, also with a chosen time.
void insertPhoto(const QString &user, const QString &format, const QString &timestamp)
{
    sql(QStringLiteral("INSERT INTO data_access_logs (username, photo_format, filename, file_path, file_size, "
                       "timestamp) VALUES (?, ?, 'f', '/p/f', 10, ?)"),
        {user, format, timestamp});
}

QString writeBackupJson(const QDir &dir, const QString &name, const QJsonArray &rows)
{
    // Written through the real writer so machine id and integrity code are ours.
    QList<QVariantMap> maps;
    // The writer takes variant maps, so the JSON rows are converted first. Its result is not
    // checked here; a failed write shows when the caller's restore returns false.
    for (const QJsonValue &row : rows)
        maps << row.toObject().toVariantMap();
    const QString path = dir.filePath(name);
    AuditBackupFile::write(path, maps);
    return path;
}

} // namespace

void TestDatabase::newFileHasExactSchema()
{
    QVERIFY(QFile::exists(DatabaseManager::instance()->databasePath()));
    QVERIFY(DatabaseManager::instance()->databasePath().endsWith(QLatin1String("/audit.db")));
    // sqlite_sequence is left out because SQLite itself adds it for AUTOINCREMENT columns. The
    // index count below skips entries with NULL sql for a like reason: those are the automatic
    // indexes behind the UNIQUE constraints.
    QCOMPARE(column("SELECT sql FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid"),
             kSchema);
    // No indexes of our own, no triggers, no views.
    QCOMPARE(scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL").toInt(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger', 'view')").toInt(), 0);
}

void TestDatabase::databaseFileIsPrivate()
{
    DatabaseManager *db = DatabaseManager::instance();
    const QString folder = QFileInfo(db->databasePath()).path();
    // Closed before the folder goes, so no connection is left on a deleted file.
    db->closeDatabase();
    // Removing the whole folder makes the next start create both folder and file, so the
    // permissions checked are those of newly made ones.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(db->initializeDatabase());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(db->databasePath()) & others, QFile::Permissions());
    QCOMPARE(QFile::permissions(folder) & others, QFile::Permissions());
    // An older file readable by all is restricted at the next start.
    db->closeDatabase();
    // Adds the read bit for others to an existing file, which the next start has to take away
    // again, not merely leave as found.
    QVERIFY(QFile::setPermissions(db->databasePath(), QFile::permissions(db->databasePath()) | QFile::ReadOther));
    QVERIFY(db->initializeDatabase());
    QCOMPARE(QFile::permissions(db->databasePath()) & others, QFile::Permissions());
}

void TestDatabase::newFileHasExactSeedRows()
{
    QCOMPARE(column("SELECT username || '|' || real_name || '|' || role || '|' || status FROM users"),
             QStringList{"admin|Super Administrator|1|1"});
    // The query appends is_active and the replacement drops "|1" again. An inactive row would keep
    // its "|0" and differ from kFeatures. None of the expected texts contains "|1" itself, so
    // nothing else is cut.
    QCOMPARE(column("SELECT permission_code || '|' || permission_name || '|' || module || '|' || description || "
                    "'|' || is_active FROM feature_permissions ORDER BY id")
                 .replaceInStrings(QStringLiteral("|1"), QString()),
             kFeatures);
    QCOMPARE(column("SELECT ui_element || '|' || ui_name || '|' || ui_category FROM ui_permissions ORDER BY id"), kUiRows);
    // Every element starts at role 4; uiPermissions() shows what that means for the queries by
    // role.
    QCOMPARE(column("SELECT DISTINCT role FROM ui_permissions"), QStringList{"4"});
    // Creating the administrator and the seed rows must leave no trace in the logs, sessions or
    // settings.
    for (const char *empty : {"role_permissions", "user_sessions", "audit_logs", "data_access_logs", "system_configs"})
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(empty))).toInt(), 0);
    QVERIFY(DatabaseManager::instance()->verifyLogin("admin", "pilot725#") > 0);
}

// A start must add what is missing without resetting what was changed: one row is altered and one
// removed in ui_permissions, and both are looked at after the restart.
void TestDatabase::restartKeepsChangesAndRefillsMissingRows()
{
    DatabaseManager *db = DatabaseManager::instance();
    QVERIFY(db->updateUiPermissionRole("EnableOptionFocus", 2));
    sql("DELETE FROM ui_permissions WHERE ui_element = 'EnableOptionHue'");
    sql("DELETE FROM feature_permissions WHERE permission_code = 'data.backup'");
    db->closeDatabase();
    QVERIFY(db->initializeDatabase());

    QCOMPARE(scalar("SELECT role FROM ui_permissions WHERE ui_element = 'EnableOptionFocus'").toInt(), 2);
    QCOMPARE(scalar("SELECT role FROM ui_permissions WHERE ui_element = 'EnableOptionHue'").toInt(), 4);
    // 40 rows were left and one was refilled, giving the 41 of kUiRows. A higher number would mean
    // that existing rows were inserted again.
    QCOMPARE(scalar("SELECT COUNT(*) FROM ui_permissions").toInt(), 41);
    QCOMPARE(scalar("SELECT COUNT(*) FROM users").toInt(), 1);
    // The feature list is only written with the administrator.
    QCOMPARE(scalar("SELECT COUNT(*) FROM feature_permissions").toInt(), 13);
}

// The change column is a small script: words joined with "+", which the test finds by prefix or
// content. adminUsable is false where the account must stay missing.
void TestDatabase::defaultAdminRecreation_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("configuredPassword");
    QTest::addColumn<bool>("adminUsable");
    QTest::addColumn<QString>("expectedPassword");

    // Another active super administrator can still manage accounts, so the built-in one is not
    // brought back.
    QTest::newRow("deleted, other super admin active") << "delete+other" << "" << false << "";
    QTest::newRow("deleted, none left") << "delete" << "" << true << "pilot725#";
    QTest::newRow("deleted, password from setting") << "delete" << "N3w#pass" << true << "N3w#pass";
    // The setting may hold a finished hash in four parts: scheme, rounds, digest and salt. In the
    // users table the salt has its own column and the hash has three parts. The 1000 rounds differ
    // from the usual 100000, so the count must be read from the text.
    QTest::newRow("deleted, hash from setting") << "delete"
        << "pbkdf2-sha256$1000$" + PasswordHasher::pbkdf2("H4sh#pass", "abcd", 1000) + "$abcd" << true << "H4sh#pass";
    QTest::newRow("disabled, none left") << "disable" << "" << true << "pilot725#";
    // Here two accounts exist but neither is an active super administrator: one has role 3, the
    // other status -1. That counts as none left.
    QTest::newRow("demoted, other super admin disabled") << "demote+otherDisabled" << "" << true << "pilot725#";
    // An account that is still active in role 1 is left alone, so a changed password survives the
    // restart.
    QTest::newRow("untouched keeps its own password") << "password" << "" << true << "mine#123";
}

void TestDatabase::defaultAdminRecreation()
{
    QFETCH(QString, change);
    QFETCH(QString, configuredPassword);
    QFETCH(bool, adminUsable);
    QFETCH(QString, expectedPassword);
    DatabaseManager *db = DatabaseManager::instance();
    // Looked up before any change, since after a deletion the name no longer leads to an id.
    const int admin = idOf("admin");

    // Stored before the restart, because the setting is used while the database is being
    // initialized.
    if (!configuredPassword.isEmpty())
        QVERIFY(db->setSystemConfig(DatabaseManager::kDefaultAdminPasswordKey, configuredPassword, "string", "System",
                                    "Default administrator password", 1));
    // "otherDisabled" contains "other" as well, so both words create the second super
    // administrator and the longer one then disables it.
    if (change.contains("other")) {
        const int other = addUser("boss", 1);
        if (change.contains("otherDisabled"))
            db->updateUserStatus(other, -1);
    }
    if (change.startsWith("delete"))
        QVERIFY(db->deleteUser(admin));
    if (change == "disable")
        db->updateUserStatus(admin, -1);
    if (change.startsWith("demote"))
        QVERIFY(db->updateUserRole(admin, 3));
    if (change == "password")
        QVERIFY(db->updatePassword(admin, "mine#123"));

    // The changes above have no effect on the built-in account until this restart, where the check
    // for a usable administrator happens.
    db->closeDatabase();
    QVERIFY(db->initializeDatabase());

    // idOf() gives 0 for a name without a row. The remaining checks need the account, so the test
    // ends here.
    if (!adminUsable) {
        QCOMPARE(idOf("admin"), 0);
        return;
    }
    // Role 1 and status 1 are the values of a new file. Disabled and demoted accounts must come
    // back to them, not just deleted ones.
    QCOMPARE(scalar("SELECT role || '/' || status FROM users WHERE username = 'admin'").toString(), QString("1/1"));
    QVERIFY(db->verifyLogin("admin", expectedPassword) > 0);
    // A clear password in the setting is replaced by its hash once read.
    QVERIFY(!scalar("SELECT COUNT(*) FROM system_configs WHERE config_value = 'N3w#pass'").toInt());
    // When another password is in force, the built-in one must stop working. This covers the
    // password from the setting, the hash from the setting and the user's own change.
    if (expectedPassword != "pilot725#")
        QCOMPARE(db->verifyLogin("admin", "pilot725#"), -1);
}

// Name and password contain non-ASCII letters, so hashing and lookup must treat the text the same
// way when storing and when checking.
void TestDatabase::passwordsAreStoredAsPbkdf2()
{
    DatabaseManager *db = DatabaseManager::instance();
    const int id = addUser("ümlaut", 4, QStringLiteral("pässwörd#1"));
    QSqlQuery row = sql("SELECT password_hash, salt FROM users WHERE id = ?", {id});
    QVERIFY(row.next());
    const QString hash = row.value(0).toString();
    // The stored text names scheme and rounds, followed by 64 hex digits for a 32-byte digest. The
    // salt, 32 hex digits or 16 bytes, is in its own column.
    QVERIFY2(QRegularExpression("^pbkdf2-sha256\\$100000\\$[0-9a-f]{64}$").match(hash).hasMatch(), qPrintable(hash));
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(row.value(1).toString()).hasMatch());
    QVERIFY(!hash.contains(QStringLiteral("pässwörd")));

    QCOMPARE(db->verifyLogin("ümlaut", QStringLiteral("pässwörd#1")), id);
    // Differs from the right password in a single letter, a for ä. Reducing letters to plain ASCII
    // before hashing would let it pass.
    QCOMPARE(db->verifyLogin("ümlaut", QStringLiteral("passwörd#1")), -1);
    // An unknown name gives the same -1 as a wrong password, so the result does not tell a caller
    // which of the two it was.
    QCOMPARE(db->verifyLogin("nobody", QStringLiteral("pässwörd#1")), -1);
    QVERIFY(!db->createUser("ümlaut", "other#123", "", 4, 1, 0)); // UNIQUE user name
    // A fresh salt each time: the same password never gives the same hash.
    addUser("twin", 4, QStringLiteral("pässwörd#1"));
    QVERIFY(scalar("SELECT password_hash FROM users WHERE username = 'twin'").toString() != hash);
}

void TestDatabase::legacyDigestIsAcceptedAndUpgraded()
{
    DatabaseManager *db = DatabaseManager::instance();
    const QString salt = QStringLiteral("1a2b3c");
    const QString legacy = PasswordHasher::legacyDigest(QStringLiteral("old#Pass1"), salt);
    // Inserted by SQL because accounts made through DatabaseManager get a PBKDF2 hash at once.
    // last_login is left out and so starts as NULL.
    sql("INSERT INTO users (username, password_hash, salt, role, status) VALUES ('veteran', ?, ?, 4, 1)", {legacy, salt});

    QCOMPARE(db->verifyLogin("veteran", "wrong#Pass1"), -1);
    // A wrong password must leave the old digest alone. Replacing it at this point would lock the
    // user out or accept the wrong password from then on.
    QCOMPARE(scalar("SELECT password_hash FROM users WHERE username = 'veteran'").toString(), legacy);

    // The clear password is known only while it is being checked, so this successful log-in is the
    // moment when the row can move to the new scheme.
    const int id = db->verifyLogin("veteran", "old#Pass1");
    QVERIFY(id > 0);
    const QString upgraded = scalar("SELECT password_hash FROM users WHERE id = ?", {id}).toString();
    QVERIFY(upgraded.startsWith("pbkdf2-sha256$"));
    // Logs in once more against the new hash. This would fail if the digest were replaced without
    // a matching salt.
    QCOMPARE(db->verifyLogin("veteran", "old#Pass1"), id);
    QVERIFY(!scalar("SELECT last_login FROM users WHERE id = ?", {id}).isNull());
}

// A failed log-in is one row under the account's id, or 0 for a name
// without an account, and counts the account's consecutive failures when a
// password was checked; the next right password sets the count back.
void TestDatabase::failedLoginRecords()
{
    DatabaseManager *db = DatabaseManager::instance();
    const int id = addUser("lead", 3, "pass#123");
    // Remembers the highest id so that rows logged earlier are not compared. COALESCE turns the
    // NULL of an empty table into 0, which is below every id.
    const int before = scalar("SELECT COALESCE(MAX(id), 0) FROM audit_logs").toInt();
    // The last argument says whether a password was checked. Two calls with true and one with
    // false leave the count at 2, though all three write a log row. The name without an account is
    // logged too, under id 0, and no user row is made for it.
    QVERIFY(db->recordFailedLogin("lead", "Failed login for lead", true));
    QVERIFY(db->recordFailedLogin("lead", "Failed login for lead", true));
    QVERIFY(db->recordFailedLogin("lead", "Login for lead refused", false));
    QVERIFY(db->recordFailedLogin("ghost", "Failed login for ghost", true));
    QCOMPARE(scalar("SELECT login_attempts FROM users WHERE id = ?", {id}).toInt(), 2);
    QCOMPARE(scalar("SELECT COUNT(*) FROM users WHERE username = 'ghost'").toInt(), 0);
    QSqlQuery rows = sql("SELECT user_id, username, operation, details, ip_address FROM audit_logs WHERE id > ? ORDER BY id",
                         {before});
    QStringList seen;
    while (rows.next()) {
        QStringList fields;
        // Joins the five columns with "|". The address is the last and is empty, which is why each
        // expected text ends with "|".
        for (int i = 0; i < 5; ++i)
            fields << rows.value(i).toString();
        seen << fields.join('|');
    }
    const QString lead = QString::number(id);
    QCOMPARE(seen, (QStringList{lead + "|lead|user.login|Failed login for lead|",
                                lead + "|lead|user.login|Failed login for lead|",
                                lead + "|lead|user.login|Login for lead refused|", "0|ghost|user.login|Failed login for ghost|"}));
    // verifyLogin() does not raise the count itself. A caller has to use recordFailedLogin() after
    // a -1, or the failure is neither counted nor logged.
    QCOMPARE(db->verifyLogin("lead", "wrong#123"), -1); // the count is the caller's, with its row
    QCOMPARE(scalar("SELECT login_attempts FROM users WHERE id = ?", {id}).toInt(), 2);
    QCOMPARE(db->verifyLogin("lead", "pass#123"), id);
    QCOMPARE(scalar("SELECT login_attempts FROM users WHERE id = ?", {id}).toInt(), 0);
}

void TestDatabase::sessionsExpireOnUtcClock()
{
    DatabaseManager *db = DatabaseManager::instance();
    const int seven = addUser("seven", 4, "pass#123", 7);
    // The first session fixes the expiry, here 7 days or 604800 seconds from now in UTC. The check
    // allows 60 seconds for a slow run.
    QVERIFY(db->createUserSession(seven, QString(64, 'a')));
    const QDateTime expiry = DatabaseTime::fromUtcText(scalar("SELECT expires_at FROM user_sessions WHERE user_id = ?", {seven}));
    const qint64 secondsAhead = QDateTime::currentDateTimeUtc().secsTo(expiry);
    QVERIFY2(qAbs(secondsAhead - 7 * 86400) < 60, qPrintable(QString::number(secondsAhead)));
    // A moment has passed since the session began, so less than 7 full days remain. Rounding down
    // gives 6, rounding up gives 7, and both are accepted.
    QVERIFY(QList<int>({6, 7}).contains(db->getRemainingDays(seven)));

    // A second log-in only replaces the token.
    QVERIFY(db->createUserSession(seven, QString(64, 'b')));
    // There is one row per user. Its expiry stays as it was, so logging in again does not prolong
    // the account's validity.
    QCOMPARE(scalar("SELECT COUNT(*) FROM user_sessions WHERE user_id = ?", {seven}).toInt(), 1);
    QCOMPARE(DatabaseTime::fromUtcText(scalar("SELECT expires_at FROM user_sessions WHERE user_id = ?", {seven})), expiry);

    // Expired by one hour in UTC: refused, even though local time is 9 hours ahead.
    sql("UPDATE user_sessions SET expires_at = ? WHERE user_id = ?",
        {DatabaseTime::utcText(QDateTime::currentDateTimeUtc().addSecs(-3600)), seven});
    QVERIFY(!db->createUserSession(seven, QString(64, 'c')));
    // An expired account has 0 days left, not a negative number.
    QCOMPARE(db->getRemainingDays(seven), 0);
    // Still valid for one more hour: accepted.
    sql("UPDATE user_sessions SET expires_at = ? WHERE user_id = ?",
        {DatabaseTime::utcText(QDateTime::currentDateTimeUtc().addSecs(3600)), seven});
    QVERIFY(db->createUserSession(seven, QString(64, 'd')));

    const int unlimited = idOf("admin");
    QVERIFY(db->createUserSession(unlimited, QString(64, 'e')));
    // An account without a validity limit reports a very large number of days. The 0 on the next
    // check is for an id that does not exist.
    QVERIFY(db->getRemainingDays(unlimited) >= 359639);
    QCOMPARE(db->getRemainingDays(9999), 0);
    // Without a session no clock is running yet, so the full 12 days are reported and the
    // comparison can be exact.
    const int fresh = addUser("fresh", 4, "pass#123", 12);
    QCOMPARE(db->getRemainingDays(fresh), 12);
}

void TestDatabase::validityExtensionMovesExpiry()
{
    DatabaseManager *db = DatabaseManager::instance();
    const int id = addUser("short", 4, "pass#123", 1);
    QVERIFY(db->createUserSession(id, QString(64, 'a')));
    // Moves the expiry far into the past, so the refusal that follows does not depend on the time
    // of the run.
    sql("UPDATE user_sessions SET expires_at = '2000-01-01 00:00:00' WHERE user_id = ?", {id});
    QVERIFY(!db->createUserSession(id, QString(64, 'b')));
    // Must move the expiry in the session row as well as the days in the user row. A log-in keeps
    // the stored expiry, so otherwise the account would stay refused in spite of its 10 new days.
    QVERIFY(db->updateUserExpireDays(id, 10));
    QVERIFY(db->createUserSession(id, QString(64, 'b')));
    QVERIFY(QList<int>({9, 10}).contains(db->getRemainingDays(id)));
    // Account times are local text, never the database's UTC.
    QCOMPARE(DatabaseTime::toDateTime(scalar("SELECT updated_at FROM users WHERE id = ?", {id})).secsTo(QDateTime::currentDateTime()) < 60,
             true);

    // This user never logged in, so there is no session to move. The extension must not create one
    // either, as that would start the clock; the 20 days come from the user row.
    const int never = addUser("never", 4, "pass#123", 3);
    QVERIFY(db->updateUserExpireDays(never, 20));
    QVERIFY(!db->hasUserSession(never));
    QCOMPARE(db->getRemainingDays(never), 20);
}

// Logging out overwrites the token with "-1" and keeps the row, because the row also holds the
// expiry. Deleting it would let the next log-in start a new validity period.
void TestDatabase::logoutKeepsRowButInvalidatesToken()
{
    DatabaseManager *db = DatabaseManager::instance();
    const int id = idOf("admin");
    // A user without any session row counts as having no valid token; the lookup does not fail.
    QVERIFY(!db->hasValidSessionToken(id));
    QVERIFY(db->createUserSession(id, QString(64, 'f')));
    QVERIFY(db->hasValidSessionToken(id));
    QVERIFY(db->logoutUser(id));
    QVERIFY(db->hasUserSession(id));
    QVERIFY(!db->hasValidSessionToken(id));
    QCOMPARE(scalar("SELECT session_token FROM user_sessions WHERE user_id = ?", {id}).toString(), QString("-1"));
}

void TestDatabase::userRowsAndLookups()
{
    DatabaseManager *db = DatabaseManager::instance();
    const int id = addUser("carol", 3, "pass#123", 5);
    QCOMPARE(db->getUserById(id).keys().size(), 8);
    QVERIFY(db->getUserById(id).value("last_login").isNull());
    // An unknown id gives an empty map, so callers have to test isEmpty() before using the values.
    QVERIFY(db->getUserById(4242).isEmpty());
    QSharedPointer<User> carol = db->getUserByUsername("carol");
    QVERIFY(carol);
    QCOMPARE(carol->role(), 3);
    QCOMPARE(carol->status(), 0);
    QCOMPARE(carol->expireDays(), 5);
    // The User object comes without the password hash; checking a password goes through
    // verifyLogin().
    QVERIFY(carol->passwordHash().isEmpty());
    // User names are matched exactly: neither another case nor a leading blank finds the account.
    QVERIFY(!db->getUserByUsername("Carol"));
    QVERIFY(!db->getUserByUsername(" carol"));

    const QList<QVariantMap> all = db->getAllUsers();
    QCOMPARE(all.size(), 2);
    // As many keys as the users table has columns, while getUserById() returns a choice of 8.
    QCOMPARE(all.first().keys().size(), 13);
    const QList<QVariantMap> sessions = db->getUsersWithSessions();
    QCOMPARE(sessions.size(), 2);
    // Users who never logged in are listed too, with a null expiry. Their remaining days then come
    // from expire_days, 5 for carol.
    for (const QVariantMap &row : sessions) {
        if (row.value("username") == "carol") {
            QVERIFY(row.value("expires_at").isNull());
            QCOMPARE(row.value("remaining_days").toInt(), 5);
        }
    }
    // The three calls treat an unknown id differently. Changing the role returns false when no row
    // was hit, while changing the status and deleting return true. A true from those two does not
    // prove that the user existed.
    QVERIFY(!db->updateUserRole(4242, 2));
    QVERIFY(db->updateUserStatus(4242, 1));
    QVERIFY(db->deleteUser(4242));
}

void TestDatabase::systemConfigConversions_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("storedText");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("bool TRUE") << "bool" << "TRUE" << QVariant(true);
    // "1" is not true: a bool is stored as a word, whose case does not matter.
    // systemConfigWrites() relies on the writer using that same word.
    QTest::newRow("bool 1") << "bool" << "1" << QVariant(false);
    QTest::newRow("int") << "int" << "14" << QVariant(14);
    // Text that is no number gives 0, not the caller's default. The default is for a missing key.
    QTest::newRow("int garbage") << "int" << "x1" << QVariant(0);
    QTest::newRow("double") << "double" << "2.5" << QVariant(2.5);
    QTest::newRow("other type is text") << "colour" << "red" << QVariant(QString("red"));
}

void TestDatabase::systemConfigConversions()
{
    QFETCH(QString, type);
    QFETCH(QString, storedText);
    QFETCH(QVariant, expected);
    // Written by SQL, so that type and text can be combined in ways that a typed value passed to
    // setSystemConfig() would not produce.
    sql("INSERT INTO system_configs (config_key, config_value, config_type, category) VALUES ('k', ?, ?, 'System')",
        {storedText, type});
    const QVariant value = DatabaseManager::instance()->getSystemConfig("k", QVariant());
    QCOMPARE(value, expected);
}

void TestDatabase::systemConfigWrites()
{
    DatabaseManager *db = DatabaseManager::instance();
    // A missing key returns the default passed in, and an empty key is refused on writing.
    QCOMPARE(db->getSystemConfig("absent", QVariant(7)), QVariant(7));
    QVERIFY(!db->setSystemConfig("", 1, "int", "System", "", 1));
    QVERIFY(db->setSystemConfig("system.auto.backup_interval_days", 14, "int", "System", "Backup interval in days", 3));
    QCOMPARE(scalar("SELECT config_value FROM system_configs WHERE config_key = 'system.auto.backup_interval_days'").toString(),
             QString("14"));
    QCOMPARE(db->getSystemConfig("system.auto.backup_interval_days", 7), QVariant(14));
    // A second write to the same key changes the value and updated_by but keeps type, category and
    // description of the first. So "15", handed over as a string, is still stored under the type
    // int.
    QVERIFY(db->setSystemConfig("system.auto.backup_interval_days", "15", "string", "Other", "Changed", 4));
    QSqlQuery row = sql("SELECT config_value, config_type, category, description, updated_by, updated_at, created_at "
                        "FROM system_configs WHERE config_key = 'system.auto.backup_interval_days'");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QString("15"));
    QCOMPARE(row.value(1).toString(), QString("int"));
    QCOMPARE(row.value(2).toString(), QString("System"));
    QCOMPARE(row.value(3).toString(), QString("Backup interval in days"));
    QCOMPARE(row.value(4).toInt(), 4);
    // Both times local text in the one stored form.
    QVERIFY(QDateTime::fromString(row.value(5).toString(), DatabaseTime::kFormat).isValid());
    QVERIFY(QDateTime::fromString(row.value(6).toString(), DatabaseTime::kFormat).isValid());

    // An empty category is stored as "general", since the column does not allow NULL.
    QVERIFY(db->setSystemConfig("nocat", 1.5, "double", "", "", 1));
    QCOMPARE(scalar("SELECT category FROM system_configs WHERE config_key = 'nocat'").toString(), QString("general"));
    // Shows that writer and reader agree on bools. If true were stored as "1", it would be read
    // back as false.
    QVERIFY(db->setSystemConfig("flag", true, "bool", "System", "", 1));
    QCOMPARE(db->getSystemConfig("flag", false), QVariant(true));
}

void TestDatabase::auditAndPhotoLogWriters()
{
    DatabaseManager *db = DatabaseManager::instance();
    // Without details and address the columns are NULL; an empty string would be a different value
    // for SQL conditions.
    QVERIFY(db->logAuditEvent(1, "admin", "user.login"));
    QSqlQuery row = sql("SELECT details, ip_address, timestamp FROM audit_logs");
    QVERIFY(row.next());
    QVERIFY(row.value(0).isNull());
    QVERIFY(row.value(1).isNull());
    // The time must be local text. The column default CURRENT_TIMESTAMP gives UTC, so leaving the
    // time to the database would miss this window wherever local time is not UTC.
    QVERIFY(qAbs(QDateTime::fromString(row.value(2).toString(), DatabaseTime::kFormat).secsTo(QDateTime::currentDateTime())) < 60);

    // Ids go on after the log is cleared, because AUTOINCREMENT remembers the highest one used. An
    // id thus never names two different entries, which would not hold if clearing also reset the
    // counter.
    const int before = scalar("SELECT MAX(id) FROM audit_logs").toInt();
    QVERIFY(db->clearAuditLogs());
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs").toInt(), 0);
    QVERIFY(db->logAuditEvent(1, "admin", "user.logout", "d", ""));
    QVERIFY(scalar("SELECT id FROM audit_logs").toInt() > before);

    // The size is above 2147483647, the largest 32-bit int, so a narrower type anywhere between
    // argument and column would change it.
    QVERIFY(db->logDataAccess("admin", "PNG", "a.png", "/x/a.png", 5000000000LL));
    QCOMPARE(scalar("SELECT file_size FROM data_access_logs").toLongLong(), 5000000000LL);

    // With the database closed, writers return false and readers return an empty list; callers get
    // no other sign of the failure.
    db->closeDatabase();
    QVERIFY(!db->logAuditEvent(1, "admin", "user.login"));
    QVERIFY(!db->logDataAccess("admin", "PNG", "a", "b", 1));
    QVERIFY(db->getAuditLogs(-1, 0, {}, {}, {}, {}).isEmpty());
}

// The counts refer to the six rows in logFilters(), which go into both logs. The operation applies
// to the audit log alone and the format to the photo log alone, so the other count stays as if
// that filter were empty.
void TestDatabase::logFilters_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("auditCount");
    QTest::addColumn<int>("photoCount");

    const QDateTime dayStart(QDate(2024, 3, 5), QTime(0, 0, 0));
    // Both bounds are included. The rows at 2024-03-05 00:00:00 and 2024-03-06 23:59:59 count,
    // those one second outside do not, which leaves 4 of 6.
    const QDateTime dayEnd(QDate(2024, 3, 6), QTime(23, 59, 59));
    QTest::newRow("no filter") << QDateTime() << QDateTime() << "" << "" << "" << 6 << 6;
    QTest::newRow("whole days keep first and last day") << dayStart << dayEnd << "" << "" << "" << 4 << 4;
    QTest::newRow("start only") << dayStart << QDateTime() << "" << "" << "" << 5 << 5;
    QTest::newRow("end only") << QDateTime() << dayEnd << "" << "" << "" << 5 << 5;
    QTest::newRow("user part, any case") << QDateTime() << QDateTime() << "LIC" << "" << "" << 3 << 3;
    // Just an empty text means no filter. A single blank is searched for as it is and matches none
    // of the names.
    QTest::newRow("blank user text still filters") << QDateTime() << QDateTime() << " " << "" << "" << 0 << 0;
    // The operation is compared with case, so "User.Login" is not counted and 2 rows remain. The
    // format in the next row ignores case and finds jpg, JPG and Jpg.
    QTest::newRow("operation exact") << QDateTime() << QDateTime() << "" << "user.login" << "" << 2 << 6;
    QTest::newRow("format any case") << QDateTime() << QDateTime() << "" << "" << "JPG" << 6 << 3;
    QTest::newRow("all filters") << dayStart << dayEnd << "bob" << "user.login" << "jpg" << 1 << 1;
}

void TestDatabase::logFilters()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, user);
    QFETCH(QString, operation);
    QFETCH(QString, format);
    QFETCH(int, auditCount);
    QFETCH(int, photoCount);

    struct Row { const char *user, *time, *operation, *format; };
    // The first and last rows lie one second before and exactly one second after the range of
    // whole days, to catch a bound that is off by one.
    const Row rows[] = {{"alice", "2024-03-04 23:59:59", "user.login", "jpg"},
                        {"alice", "2024-03-05 00:00:00", "user.logout", "PNG"},
                        {"bob", "2024-03-05 10:00:00", "user.login", "JPG"},
                        {"alice", "2024-03-06 23:59:59", "User.Login", "Jpg"},
                        {"bob", "2024-03-06 12:00:00", "data.backup", "BMP"},
                        {"carl", "2024-03-07 00:00:00", "audit.view", "TIFF"}};
    for (const Row &row : rows) {
        insertAudit(row.user, row.operation, row.time);
        insertPhoto(row.user, row.format, row.time);
    }
    DatabaseManager *db = DatabaseManager::instance();
    QCOMPARE(db->getAuditLogCount(start, end, user, operation), auditCount);
    // A limit of -1 means all rows. The list must be as long as the count says, since paging
    // relies on both applying the same filters.
    QCOMPARE(db->getAuditLogs(-1, 0, start, end, user, operation).size(), auditCount);
    QCOMPARE(db->getDataAccessLogCount(start, end, user, format), photoCount);
    const QList<QVariantMap> photos = db->getDataAccessLogs(-1, 0, start, end, user, format);
    QCOMPARE(photos.size(), photoCount);
    // Times can be compared as text because the form has a fixed width and begins with the year.
    // Equal times are allowed.
    for (int i = 1; i < photos.size(); ++i) // newest first
        QVERIFY(photos[i - 1].value("timestamp").toString() >= photos[i].value("timestamp").toString());
}

void TestDatabase::logPaging()
{
    // Gives seconds 00 to 24. The padding to two digits matters: as text, ":9" would sort after
    // ":10".
    for (int i = 0; i < 25; ++i)
        insertAudit("pager", "user.login", QStringLiteral("2024-01-01 10:00:%1").arg(i, 2, 10, QLatin1Char('0')));
    DatabaseManager *db = DatabaseManager::instance();
    const QList<QVariantMap> first = db->getAuditLogs(10, 0, {}, {}, {}, {});
    QCOMPARE(first.size(), 10);
    QCOMPARE(first.first().value("timestamp").toString(), QString("2024-01-01 10:00:24"));
    // A QVariantMap keeps its keys sorted, so this is alphabetical order and not the order of the
    // columns.
    QCOMPARE(first.first().keys(), (QStringList{"details", "id", "ip_address", "operation", "timestamp", "user_id", "username"}));
    // 25 rows less the 20 skipped leave 5 for the last page; an offset of 25 is past the end and
    // gives an empty page, not an error.
    QCOMPARE(db->getAuditLogs(10, 20, {}, {}, {}, {}).size(), 5);
    QCOMPARE(db->getAuditLogs(10, 25, {}, {}, {}, {}).size(), 0);
    // A limit of 0 returns nothing and must not be taken for -1, which returns everything.
    QCOMPARE(db->getAuditLogs(0, 0, {}, {}, {}, {}).size(), 0);
    QCOMPARE(db->getAuditLogs(-1, 0, {}, {}, {}, {}).size(), 25);
    QCOMPARE(db->getAuditLogCount({}, {}, {}, {}), 25);
    // A percent sign in the user text works as a wildcard.
    QCOMPARE(db->getAuditLogCount({}, {}, "p%r", {}), 25);
}

// The file is put together by hand, with a made-up machine id and no integrity code, and is still
// restored. This level does not check origin; the refusals in TestBackup are made by UserService.
void TestDatabase::restoreAddsValidRowsInOneTransaction()
{
    QTemporaryDir dir;
    QJsonArray rows;
    for (int i = 0; i < 10; ++i)
        rows.append(QJsonObject{{"id", i}, {"user_id", 2}, {"username", "bob"}, {"operation", "user.login"},
                                {"details", QString("row %1").arg(i)}, {"ip_address", ""},
                                {"timestamp", "2024-02-03T04:05:06"}});
    // Two rows without an operation are skipped; a row with a time that does
    // not parse is kept with none.
    rows.append(QJsonObject{{"user_id", 2}, {"username", "bob"}, {"timestamp", "2024-02-03T04:05:06"}});
    rows.append(QJsonObject{{"user_id", 2}, {"username", "bob"}, {"timestamp", "x"}});
    // Has an operation and so is kept. Its unreadable time and its absent details both become
    // NULL.
    rows.append(QJsonObject{{"user_id", 3}, {"username", "eve"}, {"operation", "user.logout"}, {"timestamp", "junk"}});
    const QString path = QDir(dir.path()).filePath("b.dat");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(qCompress(QJsonDocument(QJsonObject{{"machine_id", "any"}, {"audit_logs", rows}}).toJson(), 9));
    file.close();

    // Gets id 1 as the first row of a new file, and the backup contains an id 1 too. Both survive,
    // so restored rows get new ids instead of taking those in the file.
    insertAudit("existing", "user.login", "2024-01-01 00:00:00");
    QVERIFY(DatabaseManager::instance()->restoreAuditLogs(path));
    // One existing row, ten from the loop and the one for eve make 12; the two without an
    // operation are missing. The day filter further down finds 10, as eve has no time and the
    // existing row is from January.
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs").toInt(), 12);
    QCOMPARE(scalar("SELECT timestamp FROM audit_logs WHERE details = 'row 3'").toString(), QString("2024-02-03 04:05:06"));
    QVERIFY(scalar("SELECT timestamp FROM audit_logs WHERE username = 'eve'").isNull());
    QVERIFY(scalar("SELECT details FROM audit_logs WHERE username = 'eve'").isNull());
    // Restored rows are found by the same whole-day filter as logged ones.
    QCOMPARE(DatabaseManager::instance()->getAuditLogCount(QDateTime(QDate(2024, 2, 3), QTime(0, 0)),
                                                          QDateTime(QDate(2024, 2, 3), QTime(23, 59, 59)), {}, {}),
             10);
}

// Covers files that cannot be read and files that hold nothing to restore. In both cases restoring
// must report failure, even with clearCurrent set, where an emptied log would be the easy wrong
// outcome.
void TestDatabase::failedRestoreKeepsLog_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("clearCurrent");
    // The single row lacks username and operation, so it is skipped and no row is left to restore.
    const QByteArray noValidRow = QJsonDocument(QJsonObject{{"machine_id", "x"},
                                                            {"audit_logs", QJsonArray{QJsonObject{{"user_id", 1}}}}})
                                      .toJson();
    QTest::newRow("empty array, keep") << QByteArray("{\"machine_id\":\"x\",\"audit_logs\":[]}") << false;
    QTest::newRow("empty array, replace") << QByteArray("{\"machine_id\":\"x\",\"audit_logs\":[]}") << true;
    QTest::newRow("no array, replace") << QByteArray("{\"machine_id\":\"x\"}") << true;
    QTest::newRow("no valid row, replace") << noValidRow << true;
    // The length is given because the content starts with a zero byte. Without it the array would
    // end there and be empty, which this test takes as a missing file.
    QTest::newRow("not JSON, replace") << QByteArray("\x00\x00\x01\x00garbage", 12) << true;
    QTest::newRow("missing file, replace") << QByteArray() << true;
}

void TestDatabase::failedRestoreKeepsLog()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, clearCurrent);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.dat");
    if (!content.isEmpty()) {
        // Declared inside the block, so the file is closed and its content written before the
        // restore opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    insertAudit("keep1", "user.login", "2024-01-01 00:00:00");
    insertAudit("keep2", "user.login", "2024-01-01 00:00:01");
    // With clearCurrent set, the old rows have to be back or untouched once the restore gives up.
    // Deleting them in a step of its own, outside the transaction, would lose them here.
    QVERIFY(!DatabaseManager::instance()->restoreAuditLogs(path, clearCurrent));
    QCOMPARE(column("SELECT username FROM audit_logs ORDER BY id"), (QStringList{"keep1", "keep2"}));
    // The connection is usable afterwards: no transaction was left open.
    QVERIFY(DatabaseManager::instance()->logAuditEvent(1, "admin", "user.login"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs").toInt(), 3);
}

void TestDatabase::restoreReplacingLog()
{
    QTemporaryDir dir;
    const QJsonArray rows{QJsonObject{{"user_id", 1}, {"username", "r1"}, {"operation", "data.backup"}, {"details", ""},
                                      {"ip_address", ""}, {"timestamp", "2023-05-06T07:08:09"}},
                          QJsonObject{{"user_id", 1}, {"username", "r2"}, {"operation", "data.backup"}, {"details", ""},
                                      {"ip_address", ""}, {"timestamp", "2023-05-06T07:08:10"}}};
    const QString path = writeBackupJson(QDir(dir.path()), "r.dat", rows);
    insertAudit("old", "user.login", "2024-01-01 00:00:00");
    QVERIFY(DatabaseManager::instance()->restoreAuditLogs(path, true));
    // Sorted by id, so this also shows that rows are inserted in the order of the file. The old
    // row is gone because the second argument asked for replacement.
    QCOMPARE(column("SELECT username FROM audit_logs ORDER BY id"), (QStringList{"r1", "r2"}));
}

// A query by role returns the elements whose own role number is the same or higher. All 41 start
// at 4; Focus is set to 2 and Hue to 1. So role 1 gets 41, role 2 loses Hue and gets 40, role 3
// loses Focus too and gets 39, and role 5 gets none.
void TestDatabase::uiPermissions()
{
    DatabaseManager *db = DatabaseManager::instance();
    QVERIFY(db->updateUiPermissionRole("EnableOptionFocus", 2));
    // An unknown element returns false, unlike updateUserStatus() with an unknown user.
    QVERIFY(!db->updateUiPermissionRole("NoSuchElement", 2));
    QVERIFY(db->updateUiPermissionRole("EnableOptionHue", 1));
    QCOMPARE(db->getUiPermissionsByRole(1).size(), 41);
    QCOMPARE(db->getUiPermissionsByRole(0).size(), 41);
    QCOMPARE(db->getUiPermissionsByRole(2).size(), 40);
    QCOMPARE(db->getUiPermissionsByRole(3).size(), 39);
    QCOMPARE(db->getUiPermissionsByRole(5).size(), 0);
    const QList<QVariantMap> all = db->getAllUiPermissions();
    QCOMPARE(all.size(), 41);
    // The list is sorted and not in seed order, where the first row belongs to "Camera
    // Information".
    QCOMPARE(all.first().value("ui_category").toString(), QString("Acquisition Module"));
    QCOMPARE(all.first().value("ui_name").toString(), QString("Acquisition Module"));
    QCOMPARE(all.first().keys().size(), 6);
}

namespace {

// Writes rows through an independent connection, as a second instance would.
class SecondWriter : public QThread
{
public:
    // With holdMs above 0 the thread first keeps the write lock for that time with one row of its
    // own. After that it inserts the given number of rows one by one.
    SecondWriter(const QString &path, int rows, int holdMs) : m_path(path), m_rows(rows), m_holdMs(holdMs) {}
    // Counts the inserts and commits that succeeded. It has no lock, so the test may read it only
    // after wait() has returned.
    int written = 0;
    // Released once the write lock is held, so the test does not start its own write too early. If
    // the connection cannot be opened it is never released, and the test's tryAcquire() runs into
    // its time limit.
    QSemaphore lockTaken;

protected:
    void run() override
    {
        {
            // Opened inside run() because a Qt SQL connection may be used only in the thread that
            // created it. The name keeps it apart from the connection of DatabaseManager.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "second");
            db.setDatabaseName(m_path);
            // Lets this side wait up to 5 seconds for the other writer instead of failing at once
            // when the database is locked.
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
            if (db.open()) {
                QSqlQuery query(db);
                if (m_holdMs > 0) {
                    // IMMEDIATE takes the write lock at the start. A plain BEGIN would take it
                    // with the first write, so the lock would depend on the insert that follows.
                    query.exec("BEGIN IMMEDIATE");
                    query.exec("INSERT INTO audit_logs (user_id, username, operation) VALUES (9, 'holder', 'user.login')");
                    lockTaken.release();
                    msleep(m_holdMs);
                    written += query.exec("COMMIT") ? 1 : 0;
                }
                // Each insert is a transaction of its own, so the lock is taken and given back for
                // every row and the other connection can get in between.
                for (int i = 0; i < m_rows; ++i) {
                    query.prepare("INSERT INTO audit_logs (user_id, username, operation, timestamp) VALUES (?, ?, ?, ?)");
                    query.addBindValue(9);
                    query.addBindValue(QString("second"));
                    query.addBindValue(QString("user.operation"));
                    query.addBindValue(DatabaseTime::nowLocalText());
                    written += query.exec() ? 1 : 0;
                }
            }
            db.close();
        }
        // Stands outside the inner block on purpose. The query and the connection object must be
        // destroyed first, or Qt warns that the connection is still in use and its queries stop
        // working.
        QSqlDatabase::removeDatabase("second");
    }

private:
    QString m_path;
    int m_rows;
    int m_holdMs;
};

} // namespace

// Both sides write 100 rows at the same time, and every write must succeed, if need be after
// waiting for the lock. The log starts empty, so exactly 100 per name shows that none was lost or
// written twice.
void TestDatabase::twoConnectionsWriteConcurrently()
{
    DatabaseManager *db = DatabaseManager::instance();
    SecondWriter writer(db->databasePath(), 100, 0);
    writer.start();
    int mine = 0;
    for (int i = 0; i < 100; ++i)
        mine += db->logAuditEvent(1, "admin", "user.operation", "main") ? 1 : 0;
    // Besides limiting the time, this makes it correct to read written, as the thread has ended by
    // then.
    QVERIFY(writer.wait(20000));
    QCOMPARE(mine, 100);
    QCOMPARE(writer.written, 100);
    QCOMPARE(db->getAuditLogCount({}, {}, "second", {}), 100);
    QCOMPARE(db->getAuditLogCount({}, {}, "admin", {}), 100);
}

void TestDatabase::waitsForAnotherWritersLock()
{
    DatabaseManager *db = DatabaseManager::instance();
    SecondWriter writer(db->databasePath(), 0, 300);
    writer.start();
    // Without this the write below might come before the other thread has the lock, and the time
    // measured would say nothing.
    QVERIFY(writer.lockTaken.tryAcquire(1, 5000));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(db->logAuditEvent(1, "admin", "user.login", "after lock"));
    // The lock is held for 300 ms, but part of that may be over before the timer starts. 100 ms is
    // enough to show that the write waited, without failing on a busy machine.
    QVERIFY(timer.elapsed() >= 100);
    QVERIFY(writer.wait(5000));
    QCOMPARE(writer.written, 1);
    // The holder's row and the one written after the wait. The earlier transaction was committed
    // and not pushed aside.
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs").toInt(), 2);
}

TRACEBOOK_TEST_MAIN(TestDatabase)
#include "test_database.moc"
