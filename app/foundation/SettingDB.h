// SettingDB: the process-wide access to the SQLite file "setting.db" that
// keeps each camera's last picture settings in the table `camera`. Every
// statement runs in its own transaction while one mutex is held, so the GUI
// thread and the camera threads never interleave statements. Qt allows a
// database connection only in the thread that made it, so each calling
// thread gets its own connection to the same file (made on first use,
// removed when the thread ends); the open/closed state and the file name are
// kept once, here, and every thread's connection follows them. Values always
// travel as bound parameters and column names only come from the camera
// table's own list (its fixed layout and the cameras' control table),
// because camera model texts arrive from the network.
#pragma once

#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QThreadStorage>
#include <QVariant>
#include <QVariantList>

#include <vector>

class SettingDB
{
public:
    struct Result
    {
        // Positioned before its first row; belongs to the calling thread's
        // connection, so read it on the thread that ran the statement.
        QSqlQuery query;
        // Empty (NoError) when the database was not open.
        QSqlError error;
        bool ok = false;
    };

    // The one object; the first call also makes the calling thread's
    // connection (closed, no file name).
    static SettingDB *instance();

    // Closes the connection, then sets the file name (not opened).
    void setDatabaseName(const QString &name);
    // Opens the file set last; SQLite creates it when missing.
    bool open();
    void close();
    // Leaves an SQLite file of that name behind (empty when it was new) and
    // the connection closed with that name set.
    void createDatabase(const QString &name);

    // Runs one statement in a transaction of its own. Values for "?"
    // placeholders go in bindValues, in order; never paste them into the
    // text. A thread should finish reading a SELECT (or call
    // query.finish()) before it runs its next statement, otherwise SQLite
    // may refuse that thread's next write.
    Result exec(const QString &statement, const QVariantList &bindValues = {});

    // Writes one column of the camera's row: the row is the first one whose
    // pid contains the key made from uniqueName (see cameraKey()). Refuses
    // columns outside the camera table (and "id"). True when the update ran.
    bool saveCameraProperty(const QString &uniqueName, const QString &column, const QVariant &value);

    // The rows of the camera table whose pid contains the key made from
    // uniqueName (compared literally and case-sensitively), oldest first.
    Result selectCameraRows(const QString &uniqueName);

    // Creates the table `camera` with its fixed layout.
    bool createCameraTable();

    bool isOpen() const;
    QString databaseName() const;
    // Name of the calling thread's connection ("SettingDB_<thread address>").
    QString connectionName();

    // A column that the cameras' control table keeps in the camera table:
    // at its place in the table's fixed layout (1 is "id"), or, with place
    // 0, added after that layout with the value a row naming none gets.
    struct ControlColumn
    {
        QString name;
        int place = 0;
        int defaultValue = -1;
    };
    using ControlColumnSource = std::vector<ControlColumn> (*)();
    // The camera layer gives its control table's columns here, the database
    // lying below it; returns the source given before.
    static ControlColumnSource setControlColumnSource(ControlColumnSource source);

    // The CREATE TABLE statement of the camera table, exactly as created:
    // the fixed layout's own columns with the controls' columns at their
    // places, then the columns the controls add.
    static QString cameraTableSql();
    // Every column of the camera table, in table order.
    static QStringList cameraColumns();
    // Gives an existing camera table the added columns it lacks (a file
    // made before a control was added); its rows take the columns' values.
    // False when the table cannot be read or a column cannot be added.
    bool addMissingCameraColumns();
    // The part of a camera's unique name stored in pid: network cameras
    // ("IPC" in the name) keep the whole name; USB device paths lose their
    // last seven characters and keep the rest from the first "usb" on.
    static QString cameraKey(const QString &uniqueName);

    SettingDB(const SettingDB &) = delete;
    SettingDB &operator=(const SettingDB &) = delete;

private:
    SettingDB();
    ~SettingDB();

    struct ThreadConnection;

    // All of these expect m_mutex to be held.
    ThreadConnection *threadConnection();
    void closeThreadConnection();
    bool openThreadConnection(QSqlError *error);

    mutable QMutex m_mutex;
    QString m_fileName;
    bool m_open = false;
    QThreadStorage<ThreadConnection *> m_connections;
};
