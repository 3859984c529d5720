// Crash reports: a fatal-signal handler that writes a report with a
// backtrace into the dump folder and notes the crash in the log. Each start
// deletes reports older than a week.
#pragma once

#include <QString>

class CrashDumpHandler
{
public:
    static CrashDumpHandler *instance();

    // Creates the folder, purges old dumps and installs the handler once.
    void installCrashHandler(const QString &dumpFolder);
    bool isInstalled() const { return m_installed; }

private:
    CrashDumpHandler() = default;
    ~CrashDumpHandler();

    bool m_installed = false;
};

void purgeOldDumps(const QString &dumpFolder);

// Called from the signal handler once the report is written; logs the crash.
// Returns true: the crash counts as handled.
bool crashDumpCallback(const char *dumpPath, bool succeeded);
