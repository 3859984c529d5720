// Tests of the settings database: open/closed states, the camera table's
// layout, statements that fail, camera keys, column updates with hostile
// texts and refused columns, and the GUI thread and a worker thread using the
// database at the same time.
#include "foundation/Logger.h"
#include "foundation/SettingDB.h"
#include "testsupport/LogCapture.h"
#include "testsupport/MessageCatcher.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>

namespace {


// Only pid is bound; id is left out for SQLite to number. The 27 fixed values matter to the tests:
// fps 30, whiteBalanceR 515 and resolution 1920x1080 are what a row that was not written to must
// still show.
const QString kInsertRow = QStringLiteral(
    "INSERT INTO camera (pid, isnv12,decodeWay,exposureMode,exposureGain,exposureCompensation,exposureTime,"
    "Zoom,whiteBalanceMode,whiteBalanceR,whiteBalanceG,whiteBalanceB,hueValue,saturationValue,contrastValue,"
    "sharpnessValue,flip,mirror,focusMode,focusValue,HDRValue,defogMode,frameMode,resolution,fps,bitrate,"
    "pictureResolution) values (?,1,1,1,0,56,150,0,0,515,256,400,50,128,50,8,0,0,2,0,6,0,0,'1920x1080',30,1,"
    "'1920x1080')");

// The layout as it has always been created, word for word.
const QString kCameraTable = QStringLiteral(
    "CREATE TABLE camera (id INTEGER PRIMARY KEY AUTOINCREMENT, pid VARCHAR(100) NOT NULL, isnv12 INTEGER NOT NULL, "
    "decodeWay INTEGER(40) NOT NULL,exposureMode INTEGER(40) NOT NULL,exposureGain INTEGER(40) NOT NULL,"
    "exposureCompensation INTEGER(40) NOT NULL,exposureTime INTEGER(40) NOT NULL,Zoom INTEGER(40) NOT NULL,"
    "whiteBalanceMode INTEGER(40) NOT NULL,whiteBalanceR INTEGER(40) NOT NULL,whiteBalanceG INTEGER(40) NOT NULL,"
    "whiteBalanceB INTEGER(40) NOT NULL,hueValue INTEGER(40) NOT NULL,saturationValue INTEGER(40) NOT NULL,"
    "contrastValue INTEGER(40) NOT NULL,sharpnessValue INTEGER(40) NOT NULL,flip INTEGER(40) NOT NULL,"
    "mirror INTEGER(40) NOT NULL,focusMode INTEGER(40) NOT NULL,focusValue INTEGER(40) NOT NULL,"
    "HDRValue INTEGER(40) NOT NULL,defogMode INTEGER(40) NOT NULL,frameMode INTEGER(40) NOT NULL,"
    "resolution VARCHAR(20) NOT NULL,fps INTEGER(40) NOT NULL,bitrate INTEGER(40) NOT NULL,"
    "pictureResolution VARCHAR(20) NOT NULL)");

// The program's control columns and one control more, added after the layout.
SettingDB::ControlColumnSource g_programColumns = nullptr;
// Calls the source that was in place before, kept in g_programColumns by the test that installs
// this one. Until then the pointer is null and the list holds the added column alone. Never store
// this function itself there: it would call itself without end.
std::vector<SettingDB::ControlColumn> withAddedColumn()
{
    std::vector<SettingDB::ControlColumn> columns = g_programColumns ? g_programColumns() : decltype(columns){};
    // The 7 is the column's default and appears in the table's statement as DEFAULT 7.
    columns.push_back({QStringLiteral("addedValue"), 0, 7});
    return columns;
}

} // namespace

// The tests drive the one SettingDB::instance(), so its name and open state would carry over from
// test to test. cleanup() closes it and freshDatabase() gives a test a file of its own; tests that
// need a closed or empty database set that up themselves.
class TestSettingDB : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void statementBeforeOpenFails();
    void createDatabaseLeavesEmptyFileClosed();
    void cameraTableHasItsLayout();
    void addedControlColumnReachesNewAndOlderFiles();
    void setDatabaseNameClosesConnection();
    void failingStatementIsCommittedAndReported();
    void cameraKey_data();
    void cameraKey();
    void saveCameraPropertyFindsRowByKey_data();
    void saveCameraPropertyFindsRowByKey();
    void saveCameraPropertyUpdatesFirstMatchOnly();
    void saveCameraPropertyWithoutRow();
    void hostileTextsStayIntact_data();
    void hostileTextsStayIntact();
    void refusedColumnsAndValues_data();
    void refusedColumnsAndValues();
    void guiAndWorkerThreadsAtOnce();

private:
    QString freshDatabase();
    QVariant column(int id, const QString &name);
    int insertRow(const QString &pid);
    int rowCount();

    QTemporaryDir m_dir;
    // Counts up for the life of the test object, so no two tests or data rows share a file in
    // m_dir.
    int m_fileNumber = 0;
};

void TestSettingDB::init()
{
    QVERIFY(m_dir.isValid());
}

// Runs after every test and data row, also when a failed check left the test early, so the next
// one starts from a closed database.
void TestSettingDB::cleanup()
{
    SettingDB::instance()->close();
}

// Creates the next numbered file, opens it and makes the camera table. Returns an empty string on
// failure, which callers must check: QVERIFY returns without a value and so can't be used in a
// function that has a result.
QString TestSettingDB::freshDatabase()
{
    const QString path = m_dir.filePath(QStringLiteral("setting%1.db").arg(++m_fileNumber));
    SettingDB *db = SettingDB::instance();
    db->createDatabase(path);
    db->setDatabaseName(path);
    if (!db->open() || !db->createCameraTable())
        return QString();
    return path;
}

// The column name goes into the statement's text because a placeholder can stand only for a value;
// pass fixed names from the tests. A failed read or missing row gives an invalid QVariant, whose
// toInt() is 0, so compare with a value other than 0 where that matters.
QVariant TestSettingDB::column(int id, const QString &name)
{
    SettingDB::Result r = SettingDB::instance()->exec(
        QStringLiteral("SELECT %1 FROM camera WHERE id = ?").arg(name), {id});
    return r.ok && r.query.next() ? r.query.value(0) : QVariant();
}

// Returns the new row's id, or -1 on failure. Ids start at 1 in this table, hence the callers'
// check for > 0.
int TestSettingDB::insertRow(const QString &pid)
{
    SettingDB::Result r = SettingDB::instance()->exec(kInsertRow, {pid});
    return r.ok ? r.query.lastInsertId().toInt() : -1;
}

// -1 when the table can't be read, so a dropped table is not mistaken for an empty one.
int TestSettingDB::rowCount()
{
    SettingDB::Result r = SettingDB::instance()->exec(QStringLiteral("SELECT count(*) FROM camera"));
    return r.ok && r.query.next() ? r.query.value(0).toInt() : -1;
}

void TestSettingDB::statementBeforeOpenFails()
{
    SettingDB *db = SettingDB::instance();
    db->setDatabaseName(m_dir.filePath(QStringLiteral("never-opened.db")));
    QVERIFY(!db->isOpen());

    SettingDB::Result r = db->exec(QStringLiteral("SELECT 1"));
    QVERIFY(!r.ok);
    // No statement reached the database, so ok is the only sign of failure and the error stays
    // empty. Code that reports only r.error would show nothing.
    QCOMPARE(r.error.type(), QSqlError::NoError);
    QVERIFY(!r.query.next());
    // Naming a file must not create it.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("never-opened.db"))));
}

void TestSettingDB::createDatabaseLeavesEmptyFileClosed()
{
    const QString path = m_dir.filePath(QStringLiteral("created.db"));
    SettingDB *db = SettingDB::instance();
    db->createDatabase(path);

    QVERIFY(QFileInfo::exists(path));
    // SQLite writes nothing to a file until there is something to store, so size 0 shows that no
    // table was made.
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(!db->isOpen());
    QCOMPARE(db->databaseName(), path);
    QVERIFY(!db->exec(QStringLiteral("SELECT 1")).ok);

    // createDatabase has already set the name, so open() needs no setDatabaseName before it.
    QVERIFY(db->open());
    SettingDB::Result r = db->exec(QStringLiteral("SELECT 1"));
    QVERIFY(r.ok);
    QVERIFY(r.query.next());
    QCOMPARE(r.query.value(0).toInt(), 1);
}

void TestSettingDB::cameraTableHasItsLayout()
{
    QVERIFY(!freshDatabase().isEmpty());
    SettingDB *db = SettingDB::instance();

    // Made from the fixed columns and the cameras' control table, the
    // statement is the layout's own; SQLite keeps it word for word.
    QCOMPARE(SettingDB::cameraTableSql(), kCameraTable);
    SettingDB::Result r = db->exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'camera'"));
    QVERIFY(r.ok && r.query.next());
    QCOMPARE(r.query.value(0).toString(), kCameraTable);
    // The file already has every column.
    QVERIFY(db->addMissingCameraColumns());

    r = db->exec(QStringLiteral("PRAGMA table_info(camera)"));
    QVERIFY(r.ok);
    QStringList columns;
    // Field 1 of a table_info row is the column's name.
    while (r.query.next())
        columns << r.query.value(1).toString();
    // The id and the 27 columns that kInsertRow names.
    QCOMPARE(columns.size(), 28);
    QCOMPARE(SettingDB::cameraColumns(), columns);
    QCOMPARE(columns.first(), QStringLiteral("id"));
    QCOMPARE(columns.at(1), QStringLiteral("pid"));
    QCOMPARE(columns.last(), QStringLiteral("pictureResolution"));

    // The generic default row fits the layout.
    const int id = insertRow(QStringLiteral("usb#vid_0001&pid_0002&mi_00#"));
    QVERIFY(id > 0);
    QCOMPARE(column(id, QStringLiteral("whiteBalanceR")).toInt(), 515);
    QCOMPARE(column(id, QStringLiteral("pictureResolution")).toString(), QStringLiteral("1920x1080"));
}

void TestSettingDB::addedControlColumnReachesNewAndOlderFiles()
{
    // A file made with today's layout, holding a row.
    QVERIFY(!freshDatabase().isEmpty());
    SettingDB *db = SettingDB::instance();
    const int older = insertRow(QStringLiteral("IPC-older"));
    QVERIFY(older > 0);

    // The call returns the source it replaces, which withAddedColumn needs for the program's own
    // columns and the guard needs to put it back.
    g_programColumns = SettingDB::setControlColumnSource(&withAddedColumn);
    // Restores the source on every way out, including a failed check; otherwise the tests that
    // follow would see the added column. The lambda captures nothing because the pointer is a
    // global.
    const auto restore = qScopeGuard([] { SettingDB::setControlColumnSource(g_programColumns); });
    QVERIFY(g_programColumns);
    // chopped(1) takes off the closing parenthesis so the new column can follow the last one.
    QCOMPARE(SettingDB::cameraTableSql(),
             kCameraTable.chopped(1) + QStringLiteral(",addedValue INTEGER(40) NOT NULL DEFAULT 7)"));
    QCOMPARE(SettingDB::cameraColumns().last(), QStringLiteral("addedValue"));

    // The older file gets the column once; its row and a row that names
    // none take the column's value, and the column is written like the rest.
    QVERIFY(db->addMissingCameraColumns());
    // The second call finds the column present and must still succeed; SQLite refuses to add a
    // column under a name already in the table.
    QVERIFY(db->addMissingCameraColumns());
    QCOMPARE(column(older, QStringLiteral("addedValue")).toInt(), 7);
    // kInsertRow does not name addedValue, so this row is accepted only because the column has a
    // default.
    const int later = insertRow(QStringLiteral("IPC-later"));
    QCOMPARE(column(later, QStringLiteral("addedValue")).toInt(), 7);
    QVERIFY(db->saveCameraProperty(QStringLiteral("IPC-later"), QStringLiteral("addedValue"), 3));
    QCOMPARE(column(later, QStringLiteral("addedValue")).toInt(), 3);
    QCOMPARE(column(older, QStringLiteral("addedValue")).toInt(), 7);
    QCOMPARE(column(older, QStringLiteral("whiteBalanceR")).toInt(), 515);

    // A new file is created with it.
    QVERIFY(!freshDatabase().isEmpty());
    SettingDB::Result r = db->exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'camera'"));
    QVERIFY(r.ok && r.query.next());
    QCOMPARE(r.query.value(0).toString(), SettingDB::cameraTableSql());
    // Ends the SELECT before the insert below writes to the same file.
    r.query.finish();
    // A failed insert would show here too: id -1 matches no row, and the value would read as 0
    // instead of 7.
    QCOMPARE(column(insertRow(QStringLiteral("IPC-new")), QStringLiteral("addedValue")).toInt(), 7);
}

void TestSettingDB::setDatabaseNameClosesConnection()
{
    const QString path = freshDatabase();
    QVERIFY(!path.isEmpty());
    SettingDB *db = SettingDB::instance();
    QVERIFY(db->exec(QStringLiteral("SELECT count(*) FROM camera")).ok);

    // Setting the same path again still closes the connection, so whoever sets the name has to
    // call open() afterwards.
    db->setDatabaseName(path);
    QVERIFY(!db->isOpen());
    QVERIFY(!db->exec(QStringLiteral("SELECT count(*) FROM camera")).ok);

    QVERIFY(db->open());
    QVERIFY(db->exec(QStringLiteral("SELECT count(*) FROM camera")).ok);

    db->close();
    QVERIFY(!db->exec(QStringLiteral("SELECT count(*) FROM camera")).ok);
}

void TestSettingDB::failingStatementIsCommittedAndReported()
{
    QVERIFY(!freshDatabase().isEmpty());
    SettingDB *db = SettingDB::instance();

    // Misspelled on purpose, to fail when the statement is prepared.
    SettingDB::Result bad = db->exec(QStringLiteral("SELEC * FROM camera"));
    QVERIFY(!bad.ok);
    QCOMPARE(bad.error.type(), QSqlError::StatementError);
    QVERIFY(bad.error.text().contains(QStringLiteral("syntax error")));

    // Well formed, but the other columns are NOT NULL without a default, so this one fails when it
    // is run.
    SettingDB::Result missing = db->exec(QStringLiteral("INSERT INTO camera (pid) VALUES (?)"), {QStringLiteral("x")});
    QVERIFY(!missing.ok);
    QVERIFY(missing.error.text().contains(QStringLiteral("NOT NULL")));

    // Nothing was left in an open transaction: a later insert is persistent
    // even for another connection to the file.
    const int id = insertRow(QStringLiteral("after-failure"));
    QVERIFY(id > 0);
    {
        // The connection and its query live in this block so that both are gone before
        // removeDatabase, which warns and breaks open queries when a connection is still in use.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("observer"));
        other.setDatabaseName(db->databaseName());
        QVERIFY(other.open());
        // Another connection sees committed rows only, so finding the row proves that the insert
        // was not left in an open transaction.
        QSqlQuery q(other);
        QVERIFY(q.exec(QStringLiteral("SELECT pid FROM camera")));
        QVERIFY(q.next());
        // The first row is the good one: the failed insert left nothing behind.
        QCOMPARE(q.value(0).toString(), QStringLiteral("after-failure"));
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("observer"));
}

// The rules the rows pin down: a name containing "IPC" is kept whole, before usb is considered;
// otherwise the key starts at "usb", if there is one, and loses its last seven characters.
void TestSettingDB::cameraKey_data()
{
    QTest::addColumn<QString>("uniqueName");
    QTest::addColumn<QString>("key");

    QTest::newRow("network camera kept whole") << "IPC-X200 192.168.1.20" << "IPC-X200 192.168.1.20";
    QTest::newRow("IPC anywhere keeps the name") << "usb#vid_1&pid_2#aIPCb1234567" << "usb#vid_1&pid_2#aIPCb1234567";
    // The part before "usb" goes, and so do the last seven characters, "323777}", which leaves
    // "{e5" at the end.
    QTest::newRow("usb path cut at both ends")
        << "\\\\?\\usb#vid_0c45&pid_6366&mi_00#7&1f2e&0&0000#{e5323777}" << "usb#vid_0c45&pid_6366&mi_00#7&1f2e&0&0000#{e5";
    QTest::newRow("without usb only the tail goes") << "/dev/v4l/by-id/cam-1234567" << "/dev/v4l/by-id/cam-";
    // The search for "usb" minds the case: the leading "xx" stays and only the seven digits are
    // cut.
    QTest::newRow("USB in capitals is not usb") << "xxUSB#vid_1#1234567" << "xxUSB#vid_1#";
    // Fewer than seven characters leave an empty key, not an error.
    QTest::newRow("shorter than seven") << "abc" << "";
    // Lower-case "ipc" does not protect the name, so it is cut at both ends like any usb path.
    QTest::newRow("lower-case ipc is a usb key") << "ipc-usb#cam1234567" << "usb#cam";
}

void TestSettingDB::cameraKey()
{
    QFETCH(QString, uniqueName);
    QFETCH(QString, key);
    QCOMPARE(SettingDB::cameraKey(uniqueName), key);
}

void TestSettingDB::saveCameraPropertyFindsRowByKey_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("uniqueName");
    QTest::addColumn<QString>("columnName");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");

    const QString usbPid = QStringLiteral("usb#vid_0c45&pid_6366&mi_00#7&1f2e");
    // The added tail "&0&0000" is seven characters, just what cameraKey cuts off, so the key
    // equals usbPid. "#{guid}" and "1234567" in the next rows have the same length; a longer or
    // shorter tail would change what is looked up.
    QTest::newRow("usb key, number") << usbPid << "\\\\?\\" + usbPid + "&0&0000" << "exposureGain" << QVariant(37)
                                     << "37";
    QTest::newRow("usb key, resolution text") << usbPid << "\\\\?\\" + usbPid + "#{guid}" << "resolution"
                                              << QVariant(QStringLiteral("3840x2160")) << "3840x2160";
    // The column is declared INTEGER, but SQLite keeps a text it can't turn into a number as it
    // is, so the word "true" is stored and read back.
    QTest::newRow("boolean becomes a word") << usbPid << usbPid + "1234567" << "flip" << QVariant(true) << "true";
    QTest::newRow("network key whole") << "IPC-X200" << "IPC-X200" << "Zoom" << QVariant(-1) << "-1";
    // The row is found when its pid contains the key anywhere, not only when the two are equal.
    QTest::newRow("key found inside a longer pid") << "prefix-IPC-X200-suffix" << "IPC-X200" << "HDRValue"
                                                   << QVariant(qint64(5)) << "5";
}

void TestSettingDB::saveCameraPropertyFindsRowByKey()
{
    QFETCH(QString, pid);
    QFETCH(QString, uniqueName);
    QFETCH(QString, columnName);
    QFETCH(QVariant, value);
    QFETCH(QString, stored);

    QVERIFY(!freshDatabase().isEmpty());
    // Inserted first, so a lookup that ignored the key and took the first row would pick this one.
    const int other = insertRow(QStringLiteral("usb#vid_ffff&pid_ffff"));
    const int id = insertRow(pid);
    QVERIFY(other > 0 && id > 0);
    const QVariant before = column(other, columnName);

    SettingDB::Result rows = SettingDB::instance()->selectCameraRows(uniqueName);
    QVERIFY(rows.ok && rows.query.next());
    QCOMPARE(rows.query.value(QStringLiteral("id")).toInt(), id);
    QCOMPARE(rows.query.value(QStringLiteral("pid")).toString(), pid);
    // The key must match one row only; the other camera's pid does not contain it.
    QVERIFY(!rows.query.next());
    // Lets go of the SELECT before the same row is updated.
    rows.query.finish();

    QVERIFY(SettingDB::instance()->saveCameraProperty(uniqueName, columnName, value));
    // Compared as text because the rows store numbers, words and resolutions alike.
    QCOMPARE(column(id, columnName).toString(), stored);
    // The update must not reach the other camera's row, whatever column is written.
    QCOMPARE(column(other, columnName), before);
}

// "IPC-A" is part of both pids, so both rows match the key. Only the earlier row may change to 60;
// the second keeps the 30 from kInsertRow.
void TestSettingDB::saveCameraPropertyUpdatesFirstMatchOnly()
{
    QVERIFY(!freshDatabase().isEmpty());
    const int first = insertRow(QStringLiteral("IPC-A"));
    const int second = insertRow(QStringLiteral("IPC-A second"));

    QVERIFY(SettingDB::instance()->saveCameraProperty(QStringLiteral("IPC-A"), QStringLiteral("fps"), 60));
    QCOMPARE(column(first, QStringLiteral("fps")).toInt(), 60);
    QCOMPARE(column(second, QStringLiteral("fps")).toInt(), 30);
}

void TestSettingDB::saveCameraPropertyWithoutRow()
{
    QVERIFY(!freshDatabase().isEmpty());
    const int id = insertRow(QStringLiteral("IPC-present"));

    // Set up after the row is inserted, so that only the messages of the save calls are counted.
    MessageCatcher catcher;
    QVERIFY(!SettingDB::instance()->saveCameraProperty(QStringLiteral("IPC-absent"), QStringLiteral("fps"), 5));
    QCOMPARE(catcher.messages(),
             QStringList{QStringLiteral("saveCameraProperty error. Can not find the entry for cur camera IPC-absent")});
    QCOMPARE(column(id, QStringLiteral("fps")).toInt(), 30);

    // A closed database finds no row either.
    SettingDB::instance()->close();
    // The row exists in the file, but with the connection closed the lookup fails and is reported
    // in the same way as a missing row.
    QVERIFY(!SettingDB::instance()->saveCameraProperty(QStringLiteral("IPC-present"), QStringLiteral("fps"), 5));
    // messages() still holds the first message, so two means one for each failed call.
    QCOMPARE(catcher.messages().size(), 2);
}

void TestSettingDB::hostileTextsStayIntact_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("value");

    // Every model here contains "IPC", so cameraKey leaves it whole and the special characters
    // reach the lookup itself.
    QTest::newRow("single quotes") << "IPC O'Brien's cam" << "1920'x'1080";
    QTest::newRow("statement injection") << "IPC'; DROP TABLE camera; --" << "'; DROP TABLE camera; --";
    QTest::newRow("double quotes and backslash") << "IPC \"x\" \\ y" << "a\"b\\c";
    // Read as a GLOB pattern, "IPC[1]*?" would match the decoy, whose pid starts with "IPC1", and
    // not the model's own text.
    QTest::newRow("glob characters") << "IPC[1]*?" << "*";
    QTest::newRow("unicode") << "IPC-显微镜-μ" << "分辨率 μm";
}

void TestSettingDB::hostileTextsStayIntact()
{
    QFETCH(QString, model);
    QFETCH(QString, value);

    QVERIFY(!freshDatabase().isEmpty());
    // A decoy that a pattern match of the model text would hit first.
    const int decoy = insertRow(QStringLiteral("IPC1 O Brien IPC x"));
    const int id = insertRow(model);
    QVERIFY(decoy > 0 && id > 0);
    // The pid must be stored character for character, or the lookup below would be testing another
    // text.
    QCOMPARE(column(id, QStringLiteral("pid")).toString(), model);

    QVERIFY(SettingDB::instance()->saveCameraProperty(model, QStringLiteral("resolution"), value));
    QCOMPARE(column(id, QStringLiteral("resolution")).toString(), value);
    QCOMPARE(column(decoy, QStringLiteral("resolution")).toString(), QStringLiteral("1920x1080"));
    // Had the injected DROP TABLE run, the count would fail and give -1.
    QCOMPARE(rowCount(), 2);
}

void TestSettingDB::refusedColumnsAndValues_data()
{
    QTest::addColumn<QString>("columnName");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("unknown column") << "brightness" << QVariant(1);
    // A real column, but changing it would give the row another identity, so it can't be saved as
    // a camera property.
    QTest::newRow("row identity") << "id" << QVariant(99);
    QTest::newRow("injection in the column") << "fps=1, pid='x' --" << QVariant(1);
    QTest::newRow("second statement in the column") << "fps; DROP TABLE camera" << QVariant(1);
    // SQLite ignores case in column names and would accept this one; the refusal comes from the
    // exact comparison made before the statement is built.
    QTest::newRow("other spelling of a column") << "ZOOM" << QVariant(1);
    QTest::newRow("empty column") << "" << QVariant(1);
    QTest::newRow("no value") << "fps" << QVariant();
    // A map can't be converted to a string, so there is nothing to store.
    QTest::newRow("value without text form") << "fps" << QVariant::fromValue(QVariantMap{{"a", 1}});
}

void TestSettingDB::refusedColumnsAndValues()
{
    QFETCH(QString, columnName);
    QFETCH(QVariant, value);

    QVERIFY(!freshDatabase().isEmpty());
    const int id = insertRow(QStringLiteral("IPC-cam"));

    // Begins after the setup, so the single line expected below can come only from the refused
    // call.
    LogCapture log;
    QVERIFY(!SettingDB::instance()->saveCameraProperty(QStringLiteral("IPC-cam"), columnName, value));
    const QStringList lines = log.lines();
    // One refusal, one warning; a lookup or statement that also complained would add a line.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("warning|saveCameraProperty: refused")), qPrintable(lines.first()));

    QCOMPARE(rowCount(), 1);
    // fps and pid are the columns the injected texts aim at, so both must keep their inserted
    // values.
    QCOMPARE(column(id, QStringLiteral("fps")).toInt(), 30);
    QCOMPARE(column(id, QStringLiteral("pid")).toString(), QStringLiteral("IPC-cam"));
}

void TestSettingDB::guiAndWorkerThreadsAtOnce()
{
    QVERIFY(!freshDatabase().isEmpty());
    SettingDB *db = SettingDB::instance();
    // The row both threads write to. Its fps starts at 30 and serves as the shared counter.
    const int shared = insertRow(QStringLiteral("IPC-shared"));
    QVERIFY(shared > 0);
    constexpr int kRounds = 100;

    // Each thread bumps the shared counter, writes a column of its own,
    // inserts rows and reads while the other writes.
    struct Outcome
    {
        int failures = 0;
        QStringList errors;
        int lastRead = -1;
    };
    auto work = [db, shared](const QString &ownColumn, const QString &pidPrefix, Outcome *outcome) {
        for (int i = 1; i <= kRounds; ++i) {
            // The addition happens inside one statement. Reading fps and writing it back in two
            // steps could lose a count when the other thread writes in between.
            const SettingDB::Result bump =
                db->exec(QStringLiteral("UPDATE camera SET fps = fps + 1 WHERE id = ?"), {shared});
            const SettingDB::Result add = db->exec(kInsertRow, {pidPrefix + QString::number(i)});
            const bool saved = db->saveCameraProperty(QStringLiteral("IPC-shared"), ownColumn, i);
            // Not const like the two above, since next() moves the query forward.
            SettingDB::Result read =
                db->exec(QStringLiteral("SELECT %1 FROM camera WHERE id = ?").arg(ownColumn), {shared});
            // The cast gives the three pointers one type; a braced list in a range-for can't mix
            // pointers to const and non-const.
            for (const SettingDB::Result *r : {&bump, &add, static_cast<const SettingDB::Result *>(&read)}) {
                if (!r->ok) {
                    ++outcome->failures;
                    outcome->errors << r->error.text();
                }
            }
            // Counted without a text, because saveCameraProperty returns only a bool; failures can
            // therefore exceed the errors listed.
            if (!saved)
                ++outcome->failures;
            // Only this thread writes ownColumn, so the value read has to be the i just saved.
            if (read.ok && read.query.next())
                outcome->lastRead = read.query.value(0).toInt();
        }
    };

    Outcome gui;
    Outcome worker;
    QString workerConnection;
    std::atomic<bool> started{false};
    // The lambda captures the locals by reference, so they have to outlive the thread; the wait
    // below comes before any of them is read.
    QThread *thread = QThread::create([&] {
        // Asked for on the worker itself, because the name depends on the calling thread.
        workerConnection = db->connectionName();
        started = true;
        work(QStringLiteral("hueValue"), QStringLiteral("worker-"), &worker);
    });
    thread->start();
    // Without this wait the GUI thread could finish its rounds before the worker began, and
    // nothing would run at the same time.
    while (!started)
        QThread::yieldCurrentThread();
    work(QStringLiteral("saturationValue"), QStringLiteral("gui-"), &gui);
    QVERIFY(thread->wait(60000));
    delete thread;

    QVERIFY2(gui.failures == 0, qPrintable(gui.errors.join(QLatin1String("; "))));
    QVERIFY2(worker.failures == 0, qPrintable(worker.errors.join(QLatin1String("; "))));
    QCOMPARE(gui.lastRead, kRounds);
    QCOMPARE(worker.lastRead, kRounds);
    // 30 from the insert and 100 from each thread: 230. A smaller number means an update was lost.
    QCOMPARE(column(shared, QStringLiteral("fps")).toInt(), 30 + 2 * kRounds);
    QCOMPARE(column(shared, QStringLiteral("hueValue")).toInt(), kRounds);
    QCOMPARE(column(shared, QStringLiteral("saturationValue")).toInt(), kRounds);
    // The shared row and 100 inserted by each thread: 201.
    QCOMPARE(rowCount(), 1 + 2 * kRounds);

    // Each thread had a connection of its own; the worker's went with it.
    QVERIFY(workerConnection.startsWith(QStringLiteral("SettingDB_")));
    QVERIFY(workerConnection != db->connectionName());
    // The finished thread's connection must be removed from Qt's list, or each new thread would
    // leave one behind.
    QVERIFY(!QSqlDatabase::contains(workerConnection));

    // A thread still holding rows of a SELECT does not block another
    // thread's writes.
    SettingDB::Result pending = db->exec(QStringLiteral("SELECT id FROM camera ORDER BY id"));
    // One row is read and the rest are left waiting, so the SELECT is still active while the other
    // thread writes.
    QVERIFY(pending.ok && pending.query.next());
    bool writerOk = false;
    QThread *writer = QThread::create([&] {
        writerOk = db->exec(QStringLiteral("UPDATE camera SET bitrate = 7 WHERE id = ?"), {shared}).ok
                   && db->saveCameraProperty(QStringLiteral("IPC-shared"), QStringLiteral("Zoom"), 3);
    });
    writer->start();
    // A blocked writer would fail here, or through writerOk if its statements gave up and returned
    // an error.
    QVERIFY(writer->wait(20000));
    delete writer;
    QVERIFY(writerOk);
    // The open SELECT must also survive the writes and go on to its next row.
    QVERIFY(pending.query.next());
    pending.query.finish();
    QCOMPARE(column(shared, QStringLiteral("bitrate")).toInt(), 7);
    QCOMPARE(column(shared, QStringLiteral("Zoom")).toInt(), 3);
}

// SQL and threads need only a core application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestSettingDB)
#include "test_setting_db.moc"
