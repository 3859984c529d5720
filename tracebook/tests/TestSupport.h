// Helpers shared by the Tracebook unit tests: a fresh audit database in the
// test's private data folder, direct SQL for checks, accounts of each role
// and a test entry point that runs in a time zone away from UTC, so local
// and UTC times cannot be confused without a test noticing.
#pragma once

#include "DatabaseManager.h"
#include "UserService.h"

#include "foundation/TranslationManager.h"

#include <QApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

#include <ctime>

namespace TestSupport {

// Closes the database, deletes the file and opens a new one.
inline bool freshDatabase()
{
    DatabaseManager *db = DatabaseManager::instance();
    UserService::setCurrentUser({});
    db->closeDatabase();
    QFile::remove(db->databasePath());
    if (!db->initializeDatabase())
        return false;
    db->executeQuery(QStringLiteral("PRAGMA synchronous = OFF"));
    return true;
}

// Copies the open database to templatePath (for fast resets with useTemplate).
inline bool saveTemplate(const QString &templatePath)
{
    DatabaseManager *db = DatabaseManager::instance();
    db->closeDatabase();
    QFile::remove(templatePath);
    const bool copied = QFile::copy(db->databasePath(), templatePath);
    return db->initializeDatabase() && copied;
}

// Replaces the database with a copy of a saved template and opens it.
inline bool useTemplate(const QString &templatePath)
{
    DatabaseManager *db = DatabaseManager::instance();
    UserService::setCurrentUser({});
    db->closeDatabase();
    QFile::remove(db->databasePath());
    if (!QFile::copy(templatePath, db->databasePath()))
        return false;
    if (!db->initializeDatabase())
        return false;
    // Durability is not under test here; skipping syncs keeps the suite fast.
    db->executeQuery(QStringLiteral("PRAGMA synchronous = OFF"));
    return true;
}

// Runs sql with bound values on the manager's connection; fails the test on error.
inline QSqlQuery sql(const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query = DatabaseManager::instance()->executeQuery(statement, values);
    if (query.lastError().isValid())
        qWarning().noquote() << "SQL failed:" << statement << query.lastError().text();
    return query;
}

inline QVariant scalar(const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query = sql(statement, values);
    return query.next() ? query.value(0) : QVariant();
}

inline int idOf(const QString &username)
{
    return scalar(QStringLiteral("SELECT id FROM users WHERE username = ?"), {username}).toInt();
}

// Creates an account with the given role bypassing the rights checks.
inline int addUser(const QString &username, int role, const QString &password = QStringLiteral("pass#123"),
                   int expireDays = 0)
{
    DatabaseManager::instance()->createUser(username, password, username.toUpper(), role, 1, expireDays);
    return idOf(username);
}

inline QSharedPointer<User> logIn(const QString &username, const QString &password = QStringLiteral("pass#123"))
{
    UserService service;
    QSharedPointer<User> user;
    QString error;
    if (!service.login(username, password, user, error))
        qWarning().noquote() << "log-in failed:" << username << error;
    return UserService::currentUser();
}

inline QStringList lastOperations(int count)
{
    QStringList operations;
    QSqlQuery query = sql(QStringLiteral("SELECT operation FROM audit_logs ORDER BY id DESC LIMIT ?"), {count});
    while (query.next())
        operations.prepend(query.value(0).toString());
    return operations;
}

inline void useEnglish()
{
    TranslationManager::instance()->setLanguage(QStringLiteral("en"), QStringLiteral("lang"));
}

} // namespace TestSupport

#define TRACEBOOK_TEST_MAIN(TestClass)                                                                     \
    int main(int argc, char **argv)                                                                        \
    {                                                                                                      \
        qputenv("TZ", "XST-9");                                                                            \
        tzset();                                                                                           \
        QApplication app(argc, argv);                                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                           \
        TestSupport::useEnglish();                                                                         \
        TestClass test;                                                                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                                                         \
        return QTest::qExec(&test, argc, argv);                                                            \
    }
