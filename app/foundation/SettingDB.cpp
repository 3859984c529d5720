// The settings database: one logical connection to "setting.db" shared by the
// GUI thread and the camera threads, realised as one Qt connection per thread
// (Qt's rule), with every statement serialised under one mutex.
#include "foundation/SettingDB.h"

#include "foundation/Logger.h"

#include <QDebug>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {

// Waiting for a lock held by another process (or by a connection that is
// just being closed) is better than failing the statement at once.
constexpr const char *kConnectOptions = "QSQLITE_BUSY_TIMEOUT=5000";

void logWarning(const std::string &text)
{
    Logger::instance()->logger()->warn("{}", text);
}

} // namespace

// The calling thread's Qt connection. Deleted by QThreadStorage in that same
// thread when it ends, so the connection is closed and removed where it was
// made.
struct SettingDB::ThreadConnection
{
    QString name;

    ~ThreadConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

SettingDB *SettingDB::instance()
{
    static SettingDB db;
    return &db;
}

SettingDB::SettingDB()
{
    QMutexLocker lock(&m_mutex);
    threadConnection();
}

SettingDB::~SettingDB()
{
    QMutexLocker lock(&m_mutex);
    m_open = false;
    // The application object may already have ended this thread's storage.
    if (m_connections.hasLocalData())
        m_connections.setLocalData(nullptr);
}

namespace {

std::atomic<SettingDB::ControlColumnSource> g_controlColumns{nullptr};

// The fixed layout's own columns at their places; the controls' columns
// take the places between.
struct FixedColumn
{
    int place;
    const char *definition;
};
const FixedColumn kFixedColumns[] = {
    {1, "id INTEGER PRIMARY KEY AUTOINCREMENT"},
    {2, "pid VARCHAR(100) NOT NULL"},
    {3, "isnv12 INTEGER NOT NULL"},
    {4, "decodeWay INTEGER(40) NOT NULL"},
    {5, "exposureMode INTEGER(40) NOT NULL"},
    {9, "Zoom INTEGER(40) NOT NULL"},
    {10, "whiteBalanceMode INTEGER(40) NOT NULL"},
    {20, "focusMode INTEGER(40) NOT NULL"},
    {25, "resolution VARCHAR(20) NOT NULL"},
    {26, "fps INTEGER(40) NOT NULL"},
    {27, "bitrate INTEGER(40) NOT NULL"},
    {28, "pictureResolution VARCHAR(20) NOT NULL"},
};
// The layout has always been written with a blank after its first three
// columns' commas only.
constexpr int kBlankAfterUpTo = 3;

struct ColumnDefinition
{
    int place; // 0: added after the layout
    QString name;
    QString definition;
};

std::vector<ColumnDefinition> cameraTableColumns()
{
    std::vector<ColumnDefinition> columns;
    for (const FixedColumn &fixed : kFixedColumns) {
        const QString definition = QString::fromLatin1(fixed.definition);
        columns.push_back({fixed.place, definition.left(definition.indexOf(QLatin1Char(' '))), definition});
    }
    std::vector<ColumnDefinition> added;
    if (const SettingDB::ControlColumnSource source = g_controlColumns.load()) {
        for (const SettingDB::ControlColumn &c : source()) {
            QString definition = c.name + QLatin1String(" INTEGER(40) NOT NULL");
            if (c.place > 0) {
                columns.push_back({c.place, c.name, definition});
            } else {
                // NOT NULL needs a value for the rows that name none.
                definition += QStringLiteral(" DEFAULT %1").arg(c.defaultValue);
                added.push_back({0, c.name, definition});
            }
        }
    }
    std::stable_sort(columns.begin(), columns.end(),
                     [](const ColumnDefinition &a, const ColumnDefinition &b) { return a.place < b.place; });
    columns.insert(columns.end(), added.begin(), added.end());
    return columns;
}

} // namespace

SettingDB::ControlColumnSource SettingDB::setControlColumnSource(ControlColumnSource source)
{
    return g_controlColumns.exchange(source);
}

QString SettingDB::cameraTableSql()
{
    QString sql = QStringLiteral("CREATE TABLE camera (");
    bool first = true;
    int lastPlace = 0;
    for (const ColumnDefinition &column : cameraTableColumns()) {
        if (!first)
            sql += lastPlace > 0 && lastPlace <= kBlankAfterUpTo ? QStringLiteral(", ") : QStringLiteral(",");
        sql += column.definition;
        lastPlace = column.place;
        first = false;
    }
    return sql + QLatin1Char(')');
}

QStringList SettingDB::cameraColumns()
{
    QStringList names;
    for (const ColumnDefinition &column : cameraTableColumns())
        names << column.name;
    return names;
}

bool SettingDB::addMissingCameraColumns()
{
    QMutexLocker lock(&m_mutex);
    if (!m_open)
        return false;
    QSqlError openError;
    if (!openThreadConnection(&openError))
        return false;
    QSqlDatabase db = QSqlDatabase::database(threadConnection()->name, false);
    // Read and altered under the one lock, so two cameras opening at once
    // do not both add a column.
    QStringList present;
    {
        QSqlQuery info(db);
        if (!info.exec(QStringLiteral("PRAGMA table_info(camera)")))
            return false;
        while (info.next())
            present << info.value(1).toString();
    }
    if (present.isEmpty())
        return false;
    bool ok = true;
    for (const ColumnDefinition &column : cameraTableColumns()) {
        if (column.place > 0 || present.contains(column.name))
            continue;
        QSqlQuery alter(db);
        if (alter.exec(QStringLiteral("ALTER TABLE camera ADD COLUMN ") + column.definition)) {
            Logger::instance()->logger()->info("Settings database: added the camera column {}",
                                               column.name.toStdString());
        } else {
            logWarning("Settings database: cannot add the camera column " + column.name.toStdString() + ": "
                       + alter.lastError().text().toStdString());
            ok = false;
        }
    }
    return ok;
}

QString SettingDB::cameraKey(const QString &uniqueName)
{
    if (uniqueName.contains(QLatin1String("IPC")))
        return uniqueName;
    QString key = uniqueName;
    key.chop(7);
    const int usb = key.indexOf(QLatin1String("usb"));
    return usb >= 0 ? key.mid(usb) : key;
}

SettingDB::ThreadConnection *SettingDB::threadConnection()
{
    if (m_connections.hasLocalData())
        return m_connections.localData();

    const QString base = QStringLiteral("SettingDB_%1")
                             .arg(static_cast<qulonglong>(reinterpret_cast<quintptr>(QThread::currentThread())));
    // A leftover of an ended thread at the same address must not be reused.
    QString name = base;
    for (int n = 1; QSqlDatabase::contains(name); ++n)
        name = base + QLatin1Char('_') + QString::number(n);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setConnectOptions(QString::fromLatin1(kConnectOptions));
    auto *connection = new ThreadConnection{name};
    m_connections.setLocalData(connection);
    return connection;
}

void SettingDB::closeThreadConnection()
{
    QSqlDatabase db = QSqlDatabase::database(threadConnection()->name, false);
    if (db.isOpen())
        db.close();
}

bool SettingDB::openThreadConnection(QSqlError *error)
{
    QSqlDatabase db = QSqlDatabase::database(threadConnection()->name, false);
    if (db.isOpen() && db.databaseName() == m_fileName)
        return true;
    if (db.isOpen())
        db.close();
    db.setDatabaseName(m_fileName);
    if (!db.open()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // Write-ahead logging: a thread still reading rows of its last SELECT
    // does not block the other threads' writes.
    QSqlQuery pragma(db);
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        logWarning("Settings database: write-ahead logging unavailable: "
                   + pragma.lastError().text().toStdString());
    pragma.finish();
    // With write-ahead logging this stays safe against corruption and saves
    // a disk flush per statement (a camera save runs dozens of them).
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    pragma.finish();
    return true;
}

void SettingDB::setDatabaseName(const QString &name)
{
    {
        QMutexLocker lock(&m_mutex);
        m_open = false;
        closeThreadConnection();
    }
    QMutexLocker lock(&m_mutex);
    m_fileName = name;
    QSqlDatabase::database(threadConnection()->name, false).setDatabaseName(name);
}

bool SettingDB::open()
{
    QMutexLocker lock(&m_mutex);
    closeThreadConnection();
    QSqlError error;
    m_open = openThreadConnection(&error);
    if (!m_open)
        logWarning("Settings database: cannot open " + m_fileName.toStdString() + ": "
                   + error.text().toStdString());
    return m_open;
}

void SettingDB::close()
{
    QMutexLocker lock(&m_mutex);
    m_open = false;
    closeThreadConnection();
}

void SettingDB::createDatabase(const QString &name)
{
    setDatabaseName(name);
    {
        // Opened plainly: the file only has to exist afterwards.
        QMutexLocker lock(&m_mutex);
        QSqlDatabase::database(threadConnection()->name, false).open();
    }
    QMutexLocker lock(&m_mutex);
    closeThreadConnection();
}

SettingDB::Result SettingDB::exec(const QString &statement, const QVariantList &bindValues)
{
    QMutexLocker lock(&m_mutex);
    Result result;
    if (!m_open)
        return result;

    // This thread's connection may still be closed or point at an older file.
    QSqlError openError;
    if (!openThreadConnection(&openError)) {
        logWarning("Settings database: cannot open " + m_fileName.toStdString() + " in this thread: "
                   + openError.text().toStdString());
        result.error = openError;
        return result;
    }

    QSqlDatabase db = QSqlDatabase::database(threadConnection()->name, false);
    db.transaction();
    QSqlQuery query(db);
    bool ok = false;
    if (bindValues.isEmpty()) {
        ok = query.exec(statement);
    } else if (query.prepare(statement)) {
        for (const QVariant &value : bindValues)
            query.addBindValue(value);
        ok = query.exec();
    }
    result.error = query.lastError();
    if (!db.commit()) {
        // A transaction left open would swallow every later statement.
        result.error = db.lastError();
        db.rollback();
        ok = false;
    }
    result.query = query;
    result.ok = ok;
    return result;
}

bool SettingDB::saveCameraProperty(const QString &uniqueName, const QString &column, const QVariant &value)
{
    if (column == QLatin1String("id") || !cameraColumns().contains(column)) {
        logWarning("saveCameraProperty: refused column \"" + column.toStdString()
                   + "\", not a writable column of the camera table");
        return false;
    }
    if (!value.isValid() || !value.canConvert<QString>()) {
        logWarning("saveCameraProperty: refused value of type " + std::string(value.typeName() ? value.typeName() : "invalid")
                   + " for column " + column.toStdString());
        return false;
    }

    const QString key = cameraKey(uniqueName);
    QVariant id;
    {
        Result found = selectCameraRows(uniqueName);
        if (!found.query.next()) {
            qDebug().noquote().nospace() << "saveCameraProperty error. Can not find the entry for cur camera "
                                         << key;
            return false;
        }
        id = found.query.value(QStringLiteral("id"));
        // Done with the rows before this thread writes.
        found.query.finish();
    }

    // The column name is one of the table's own, so it may be quoted in.
    const Result updated = exec(QStringLiteral("UPDATE camera SET \"%1\"=? WHERE id=?").arg(column),
                                {value.toString(), id});
    if (!updated.ok)
        logWarning("saveCameraProperty: update of " + column.toStdString() + " failed: "
                   + updated.error.text().toStdString());
    return updated.ok;
}

SettingDB::Result SettingDB::selectCameraRows(const QString &uniqueName)
{
    // instr() rather than a GLOB pattern: a model text may hold "*", "?" or "[".
    return exec(QStringLiteral("SELECT * FROM camera WHERE instr(pid, ?) > 0 ORDER BY id"), {cameraKey(uniqueName)});
}

bool SettingDB::createCameraTable()
{
    const Result created = exec(cameraTableSql());
    if (!created.ok)
        logWarning("Settings database: cannot create the camera table: " + created.error.text().toStdString());
    return created.ok;
}

bool SettingDB::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_open;
}

QString SettingDB::databaseName() const
{
    QMutexLocker lock(&m_mutex);
    return m_fileName;
}

QString SettingDB::connectionName()
{
    QMutexLocker lock(&m_mutex);
    return threadConnection()->name;
}
