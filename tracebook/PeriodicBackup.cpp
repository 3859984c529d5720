// PeriodicBackup: the due check against the stored last backup time and
// the backup itself. No message box and no audit row: it runs unattended.
#include "PeriodicBackup.h"

#include "DesktopServices.h"
#include "PrivateFile.h"
#include "UserService.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

// Copies the audit log to a time-stamped file whenever the configured interval has passed. A
// single-shot timer and a repeating one both lead to check, which compares the stored last backup
// time with the clock and calls perform when a backup is due. perform chooses the file, lets
// backupAll fill it and moves the stored time forward on success. The settings are read afresh at
// each check, so a changed interval counts from the next check without a restart.
const QString PeriodicBackup::kEnabledKey = QStringLiteral("system.auto.backup");
const QString PeriodicBackup::kDaysKey = QStringLiteral("system.auto.backup_interval_days");
const QString PeriodicBackup::kHoursKey = QStringLiteral("system.auto.backup_interval_hours");
const QString PeriodicBackup::kFolderKey = QStringLiteral("system.default.backup_path");

namespace {
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
const QString kLastBackup = QStringLiteral("system.last.backup_time");
} // namespace

PeriodicBackup::PeriodicBackup(QObject *parent)
    : QObject(parent), m_userService(new UserService(this)), m_firstCheck(new QTimer(this)), m_timer(new QTimer(this))
{
    m_firstCheck->setSingleShot(true);
    connect(m_firstCheck, &QTimer::timeout, this, &PeriodicBackup::check);
    connect(m_timer, &QTimer::timeout, this, &PeriodicBackup::check);
}

QString PeriodicBackup::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Backup");
}

// The time is seeded before the timers start, because check treats a missing time as due and would
// back up at once. The interval is kept at 1 ms or more, since a QTimer with interval 0 fires on
// every pass of the event loop.
void PeriodicBackup::start(int firstCheckMs, int intervalMs)
{
    initLastBackupTime();
    m_firstCheck->start(std::max(0, firstCheckMs));
    m_timer->start(std::max(1, intervalMs));
}

void PeriodicBackup::stop()
{
    m_firstCheck->stop();
    m_timer->stop();
}

bool PeriodicBackup::isRunning() const
{
    return m_timer->isActive();
}

int PeriodicBackup::intervalMs() const
{
    return m_timer->interval();
}

void PeriodicBackup::initLastBackupTime()
{
    const QVariant last = m_userService->getSystemConfig(kLastBackup, QVariant());
    if (!last.isValid() || last.toString().isEmpty())
        m_userService->setSystemConfig(kLastBackup, Desktop::now().toString(kTimeFormat), QStringLiteral("string"),
                                       QStringLiteral("System"), QStringLiteral("Last backup time"), -1);
}

void PeriodicBackup::check()
{
    if (!m_userService->getSystemConfig(kEnabledKey, false).toBool())
        return;
    const int days = m_userService->getSystemConfig(kDaysKey, 7).toInt();
    const int hours = m_userService->getSystemConfig(kHoursKey, 0).toInt();
    const QDateTime last =
        QDateTime::fromString(m_userService->getSystemConfig(kLastBackup, QString()).toString(), kTimeFormat);
    // With 7 days and 0 hours, a backup stamped Monday 10:00 is due again from 10:00 the next
    // Monday. A stored time that does not parse in kTimeFormat counts as due.
    if (!last.isValid() || Desktop::now() >= last.addDays(days).addSecs(qint64(hours) * 3600))
        perform();
}

void PeriodicBackup::perform()
{
    // The switch is read again here because perform is a public slot and can be called without
    // check. m_running turns away a call that arrives while a backup is still under way.
    if (m_running || !m_userService->getSystemConfig(kEnabledKey, false).toBool())
        return;
    m_running = true;
    const QString folder = m_userService->getSystemConfig(kFolderKey, defaultFolder()).toString();
    const QString file = QFileInfo(QDir(folder), QStringLiteral("auto_backup_%1.dat")
                                                     .arg(Desktop::now().toString(QStringLiteral("yyyyMMdd_hhmmss"))))
                             .absoluteFilePath();
    PrivateFile::makeFolder(folder);
    bool ok = backupAll(file);
    // QFileInfo gives size 0 for a missing file too, so a reported success that left no file also
    // counts as a failure.
    if (ok && QFileInfo(file).size() == 0) {
        QFile::remove(file);
        ok = false;
    }
    // Only a success moves the stored time. After a failure, or with an empty log, the backup
    // stays due and the next check tries again.
    if (ok)
        m_userService->setSystemConfig(kLastBackup, Desktop::now().toString(kTimeFormat), QStringLiteral("string"),
                                       QStringLiteral("System"), QStringLiteral("Last backup time"), -1);
    else if (QFile::exists(file))
        QFile::remove(file);
    m_running = false;
}

bool PeriodicBackup::backupAll(const QString &filePath)
{
    // The count is passed on as the number of rows to fetch, starting at 0, so the whole log is
    // asked for in one call.
    const int n = m_userService->getAuditLogCount({}, {}, {}, {});
    if (n < 1) {
        qDebug() << "No audit log data needs to be backed up";
        return false;
    }
    const QList<QVariantMap> rows = m_userService->getAuditLogs(0, n, {}, {}, {}, {});
    const bool ok = m_userService->backupAuditLogs(filePath, rows);
    if (ok)
        qDebug().noquote() << "Successfully backed up" << rows.size() << "audit logs to:" << filePath;
    else
        qDebug() << "Failed to back up audit logs.";
    return ok;
}
