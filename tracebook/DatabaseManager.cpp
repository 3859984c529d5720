// DatabaseManager: the connection to "audit.db" in the program's data
// folder, the schema and the rows written at every start (built-in
// administrator, feature list, UI elements).
#include "DatabaseManager.h"

#include "DatabaseTime.h"
#include "PasswordHasher.h"
#include "PrivateFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSqlError>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QThread>

// The factory password of "admin" as a PBKDF2 hash and its salt, in the
// setting's own form; the clear text is not part of the program.
const QString DatabaseManager::kDefaultAdminPasswordHash = QStringLiteral(
    "pbkdf2-sha256$100000$e1c13cd080369907102b2e65df47a3385dae9406c2202e3d4a7c5ee3cdd406b2"
    "$5f0c9a3e1d7b4c2a8e6f0b1d3c5a7e9f");
const QString DatabaseManager::kDefaultAdminPasswordKey = QStringLiteral("system.default.admin_password");

namespace {

const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT,username TEXT UNIQUE NOT NULL,password_hash TEXT NOT NULL,salt TEXT NOT NULL,real_name TEXT,role INTEGER NOT NULL DEFAULT 4,status INTEGER NOT NULL DEFAULT 0,created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,updated_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,last_login TIMESTAMP,login_attempts INTEGER DEFAULT 0,created_by INTEGER,expire_days INTEGER)",
    "CREATE TABLE IF NOT EXISTS role_permissions (id INTEGER PRIMARY KEY AUTOINCREMENT,role INTEGER NOT NULL,permission VARCHAR(100) NOT NULL,UNIQUE(role, permission))",
    "CREATE TABLE IF NOT EXISTS audit_logs (id INTEGER PRIMARY KEY AUTOINCREMENT,user_id INTEGER NOT NULL,username VARCHAR(100) NOT NULL,operation VARCHAR(100) NOT NULL,details TEXT,ip_address VARCHAR(45),timestamp DATETIME DEFAULT CURRENT_TIMESTAMP)",
    "CREATE TABLE IF NOT EXISTS ui_permissions (id INTEGER PRIMARY KEY AUTOINCREMENT,role INTEGER NOT NULL DEFAULT 4,ui_element VARCHAR(100) NOT NULL UNIQUE,ui_name VARCHAR(100) NOT NULL,ui_category VARCHAR(50) NOT NULL, created_at DATETIME DEFAULT CURRENT_TIMESTAMP)",
    "CREATE TABLE IF NOT EXISTS user_sessions (id INTEGER PRIMARY KEY AUTOINCREMENT,user_id INTEGER NOT NULL,session_token VARCHAR(128) NOT NULL,created_at DATETIME DEFAULT CURRENT_TIMESTAMP,expires_at DATETIME NOT NULL,ip_address VARCHAR(45))",
    "CREATE TABLE IF NOT EXISTS data_access_logs (id INTEGER PRIMARY KEY AUTOINCREMENT,username VARCHAR(100) NOT NULL,photo_format VARCHAR(20) NOT NULL,filename VARCHAR(255) NOT NULL,file_path VARCHAR(500) NOT NULL,file_size BIGINT,timestamp DATETIME DEFAULT CURRENT_TIMESTAMP)",
    "CREATE TABLE IF NOT EXISTS feature_permissions (id INTEGER PRIMARY KEY AUTOINCREMENT,permission_code VARCHAR(50) UNIQUE NOT NULL,permission_name VARCHAR(100) NOT NULL,module VARCHAR(50) NOT NULL,description TEXT,is_active BOOLEAN DEFAULT 1)",
    "CREATE TABLE IF NOT EXISTS system_configs (id INTEGER PRIMARY KEY AUTOINCREMENT,config_key VARCHAR(100) UNIQUE NOT NULL,config_value TEXT,config_type VARCHAR(20) NOT NULL DEFAULT 'string',category VARCHAR(50) NOT NULL,description TEXT,is_encrypted BOOLEAN DEFAULT 0,created_at DATETIME DEFAULT CURRENT_TIMESTAMP,updated_at DATETIME DEFAULT CURRENT_TIMESTAMP,updated_by INTEGER)",
};

const char *const kFeatureRows[] = {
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

struct UiRow
{
    const char *element;
    const char *name;
    const char *category;
};

const UiRow kUiRows[] = {
    {"EnableOptionNosepiece", "Nosepiece", "Camera Information"},
    {"EnableOptionFocus", "Focus", "Camera Information"},
    {"EnableOptionExposure", "Exposure", "Camera Information"},
    {"EnableOptionWhiteBalance", "White Balance", "Camera Information"},
    {"EnableOptionBlackBalance", "Black Balance", "Camera Information"},
    {"EnableOptionZoom", "Optical Zoom", "Camera Information"},
    {"EnableOptionLED", "LED Light", "Camera Information"},
    {"EnableOptionROI", "Region of Interest", "Camera Information"},
    {"EnableOptionHue", "Hue", "Camera Information"},
    {"EnableOptionSaturation", "Saturation", "Camera Information"},
    {"EnableOptionContrast", "Contrast", "Camera Information"},
    {"EnableOptionSharpness", "Sharpness", "Camera Information"},
    {"EnableOptionGamma", "Gamma", "Camera Information"},
    {"EnableOptionDRC", "Anti-Reflection", "Camera Information"},
    {"EnableOptionColorMode", "Color Mode", "Camera Information"},
    {"EnableOptionFlip", "Flip", "Camera Information"},
    {"EnableOptionPowerLineFrequency", "Anti-Flicker", "Camera Information"},
    {"EnableOptionDefog", "Defog", "Camera Information"},
    {"EnableOptionChromaticAberrationCorrection", "Chromatic Aberration Correction", "Camera Information"},
    {"EnableOptionLocalDisplayContrastImprovement", "Local Display Contrast Improvement", "Camera Information"},
    {"EnableOptionNegative", "Negative", "Camera Information"},
    {"EnableOptionFlatFieldCorrection", "Flat Field Correction", "Camera Information"},
    {"EnableOptionRotate", "Rotate", "Camera Information"},
    {"EnableSceneSwitch", "Scene Switch", "Camera Information"},
    {"EnableSharpnessEnhancement", "Sharpness Enhancement", "Camera Information"},
    {"EnableContrastEnhancement", "Contrast Enhancement", "Camera Information"},
    {"EnableOptionGammaCurve", "Gamma Curve", "Camera Information"},
    {"EnableOptionHistogram", "Histogram", "Camera Information"},
    // The Acquire page itself: without a row no role could ever reach it.
    {"EnableOptionAcquisitionModule", "Acquisition Module", "Acquisition Module"},
    {"EnableOptionStitching", "Stitching", "Acquisition Module"},
    {"EnableOptionExtendedDepthOfField", "Extended Depth of Field", "Acquisition Module"},
    {"EnableOptionColorComposite", "Color Composite", "Acquisition Module"},
    {"EnableOptionCount", "Count", "Acquisition Module"},
    {"EnableOptionMeasureModule", "Measurement Module", "Measurement Module"},
    {"EnableShowMeasurementToolsInFullScreen", "Show Measurement Tools in Full Screen", "Measurement Module"},
    {"EnableOptionAnnotateModule", "Annotation Module", "Annotation Module"},
    {"EnableOptionReportModule", "Report Module", "Report Module"},
    {"EnableOptionFoldersModule", "Folders Module", "Folders Module"},
    {"EnableOptionAuditModule", "Audit function", "Other Settings"},
    {"EnableOptionLayerOperation", "Layer operation", "Other Settings"},
    {"EnableOptionPhotoAdvancedSettings", "Photo Advanced Settings", "Other Settings"},
};

QMutex s_instanceMutex;
DatabaseManager *s_instance = nullptr;

} // namespace

DatabaseManager *DatabaseManager::instance()
{
    QMutexLocker lock(&s_instanceMutex);
    if (!s_instance)
        s_instance = new DatabaseManager();
    return s_instance;
}

DatabaseManager::DatabaseManager(QObject *parent) : QObject(parent) {}

DatabaseManager::~DatabaseManager()
{
    closeDatabase();
}

QString DatabaseManager::databasePath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/audit.db");
}

bool DatabaseManager::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

bool DatabaseManager::initializeDatabase()
{
    return openDatabase() && prepareDatabase();
}

bool DatabaseManager::prepareInBackground()
{
    // A connection of its own: Qt's connections belong to the thread that
    // made them. It is gone again before the thread ends.
    DatabaseManager worker;
    const bool prepared = worker.initializeDatabase();
    const QString name = worker.connectionName();
    worker.closeDatabase();
    worker.m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    return prepared;
}

bool DatabaseManager::openDatabase()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!PrivateFile::makeFolder(folder))
        qDebug().noquote() << "Database folder cannot be created:" << folder;
    const QString path = folder + QStringLiteral("/audit.db");
    // The database holds password hashes and the audit trail: the file is
    // created for the user alone (SQLite gives its journals the same rights).
    if (!QFile::exists(path) && !PrivateFile::write(path, QByteArray()))
        qDebug().noquote() << "Database file cannot be created:" << path;
    if (QFile::exists(path) && !PrivateFile::isPrivate(path))
        PrivateFile::restrict(path);

    const QString name = QStringLiteral("AuditDB_%1").arg(quintptr(QThread::currentThread()));
    if (QSqlDatabase::contains(name)) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    m_db.setDatabaseName(path);
    // Another connection (a second program instance) may hold a write lock
    // for a moment; wait for it instead of failing at once.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));

    if (!m_db.open()) {
        qDebug().noquote() << "Database open error:" << m_db.lastError().text();
        return false;
    }
    return true;
}

bool DatabaseManager::prepareDatabase()
{
    // One transaction for the start-up writes: a single sync instead of one
    // per row. It is committed whatever happened, so rows written before a
    // failure stay, as they would without it.
    const bool inTransaction = m_db.transaction();
    const bool prepared = createTables() && createDefaultAdmin() && seedUiPermissions();
    if (inTransaction)
        m_db.commit();
    if (!prepared)
        return false;

    // Older versions kept the last password here; it is never stored now.
    executeQuery(QStringLiteral("UPDATE system_configs SET config_value = ? WHERE config_key = ? "
                                "AND config_value <> ?"),
                 {QString(""), QStringLiteral("system.last.login_password"), QString("")});
    return true;
}

void DatabaseManager::closeDatabase()
{
    if (m_db.isValid() && m_db.isOpen())
        m_db.close();
}

QSqlQuery DatabaseManager::prepareQuery(const QString &sql)
{
    QSqlQuery query(m_db);
    query.prepare(sql);
    return query;
}

QSqlQuery DatabaseManager::executeQuery(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_db);
    if (!query.prepare(sql))
        return query;
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.exec();
    return query;
}

bool DatabaseManager::createTables()
{
    for (const char *statement : kSchema) {
        QSqlQuery query(m_db);
        if (!query.exec(QString::fromLatin1(statement))) {
            qDebug().noquote() << "Create table error:" << query.lastError().text();
            return false;
        }
    }
    return true;
}

int DatabaseManager::activeSuperAdministratorCount()
{
    QSqlQuery query = executeQuery(QStringLiteral("SELECT COUNT(*) FROM users WHERE role = ? AND status >= ?"),
                                   {1, 0});
    if (query.lastError().isValid() || !query.next())
        return 0;
    return query.value(0).toInt();
}

bool DatabaseManager::createDefaultAdmin()
{
    // The built-in account only comes back when nobody could administer the
    // system any more; a deleted "admin" is otherwise left deleted.
    if (activeSuperAdministratorCount() > 0)
        return true;

    const PasswordHasher::Stored stored = defaultAdminPassword();
    if (stored.hash.isEmpty()) {
        qDebug().noquote() << "Create default admin error:" << "password hashing failed";
        return false;
    }
    const QString now = DatabaseTime::nowLocalText();
    const QString admin = QStringLiteral("admin");

    QSqlQuery existing = executeQuery(QStringLiteral("SELECT id FROM users WHERE username = ?"), {admin});
    QSqlQuery write(m_db);
    if (!existing.lastError().isValid() && existing.next()) {
        // A disabled or demoted "admin" is the account to recover.
        write = executeQuery(QStringLiteral("UPDATE users SET password_hash = ?, salt = ?, role = ?, status = ?, "
                                            "updated_at = ? WHERE id = ?"),
                             {stored.hash, stored.salt, 1, 1, now, existing.value(0)});
        qDebug().noquote() << "No active super administrator left: account admin restored";
    } else {
        write = executeQuery(QStringLiteral("INSERT INTO users (username, password_hash, salt, real_name, role, "
                                            "status, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                             {admin, stored.hash, stored.salt, QStringLiteral("Super Administrator"), 1, 1, now, now});
    }
    if (write.lastError().isValid()) {
        qDebug().noquote() << "Create default admin error:" << write.lastError().text();
        return false;
    }

    for (const char *row : kFeatureRows) {
        const QStringList parts = QString::fromLatin1(row).split(QLatin1Char('|'));
        if (parts.size() != 4)
            continue;
        executeQuery(QStringLiteral("INSERT OR REPLACE INTO feature_permissions (permission_code, "
                                    "permission_name, module, description) VALUES (?, ?, ?, ?)"),
                     {parts.at(0), parts.at(1), parts.at(2), parts.at(3)});
    }
    return true;
}

PasswordHasher::Stored DatabaseManager::defaultAdminPassword()
{
    const QString value = getSystemConfig(kDefaultAdminPasswordKey, QString()).toString();
    PasswordHasher::Stored stored = splitStoredPassword(value);
    if (!stored.hash.isEmpty())
        return stored;
    if (value.isEmpty())
        return splitStoredPassword(kDefaultAdminPasswordHash);
    // An older setting held the password in clear: replace it by its hash.
    stored = PasswordHasher::hashPassword(value);
    if (!stored.hash.isEmpty())
        setSystemConfig(kDefaultAdminPasswordKey, stored.hash + QLatin1Char('$') + stored.salt,
                        QStringLiteral("string"), QStringLiteral("System"),
                        QStringLiteral("Default administrator password hash"), 0);
    return stored;
}

PasswordHasher::Stored DatabaseManager::splitStoredPassword(const QString &value)
{
    // "<scheme>$<iterations>$<digest>$<salt>"
    const QStringList parts = value.split(QLatin1Char('$'));
    PasswordHasher::Stored stored;
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256") || parts.at(3).isEmpty())
        return stored;
    stored.hash = parts.mid(0, 3).join(QLatin1Char('$'));
    stored.salt = parts.at(3);
    return stored;
}

bool DatabaseManager::seedUiPermissions()
{
    const QString now = DatabaseTime::nowLocalText();
    for (const UiRow &row : kUiRows) {
        QSqlQuery query = executeQuery(QStringLiteral("INSERT OR IGNORE INTO ui_permissions (ui_element, ui_name, "
                                                      "ui_category, created_at) VALUES (?, ?, ?, ?)"),
                                       {QString::fromLatin1(row.element), QString::fromLatin1(row.name),
                                        QString::fromLatin1(row.category), now});
        if (query.lastError().isValid()) {
            qDebug().noquote() << "Insert UI permission error:" << query.lastError().text();
            return false;
        }
    }
    return true;
}

QList<QVariantMap> DatabaseManager::readRows(QSqlQuery &query)
{
    QList<QVariantMap> rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), query.value(i));
        rows.append(row);
    }
    return rows;
}
