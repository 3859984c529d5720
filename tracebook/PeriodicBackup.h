// The periodic backup of the audit log: when switched on in the user
// manager's data-management settings, a copy of every audit-log row goes
// into "auto_backup_<time>.dat" in the default backup folder once the
// interval since the last backup has passed. The plug-in runs it from its
// start, whether or not anyone opens the user manager; checks come a few
// seconds after the start and then every hour.
#pragma once

#include <QObject>
#include <QString>

class QTimer;
class UserService;

class PeriodicBackup : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 3600000;
    static constexpr int kFirstCheckMs = 5000;
    // The settings, shared with the user manager's data-management group.
    static const QString kEnabledKey;
    static const QString kDaysKey;
    static const QString kHoursKey;
    static const QString kFolderKey;

    explicit PeriodicBackup(QObject *parent = nullptr);

    // Seeds the last backup time when none is stored (the first backup is
    // due one interval later), then checks after firstCheckMs and every
    // intervalMs. Calling it again starts both anew.
    void start(int firstCheckMs = kFirstCheckMs, int intervalMs = kCheckIntervalMs);
    void stop();
    bool isRunning() const;
    int intervalMs() const;

    static QString defaultFolder();

public slots:
    // Backs up when switched on and due.
    void check();
    // One backup now, when switched on.
    void perform();

public:
    // Every audit-log row into filePath; false when there is none.
    bool backupAll(const QString &filePath);

private:
    void initLastBackupTime();

    UserService *m_userService;
    QTimer *m_firstCheck;
    QTimer *m_timer;
    bool m_running = false;
};
