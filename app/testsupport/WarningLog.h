// Test helper: the warning and critical messages of a test run, from every
// thread, kept from install() on (the handler is installed once, for the
// whole run); every message still reaches the handler installed before.
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

class WarningLog
{
public:
    static void install()
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        if (!s.installed) {
            s.installed = true;
            s.previous = qInstallMessageHandler(&WarningLog::handle);
        }
    }
    // The messages since install() or the last clear().
    static QStringList messages()
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        return s.warnings;
    }
    static void clear()
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        s.warnings.clear();
    }

private:
    struct State
    {
        QMutex mutex;
        QStringList warnings;
        bool installed = false;
        QtMessageHandler previous = nullptr;
    };
    static State &state()
    {
        static State s;
        return s;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        State &s = state();
        QtMessageHandler next = nullptr;
        {
            QMutexLocker lock(&s.mutex);
            if (type == QtWarningMsg || type == QtCriticalMsg)
                s.warnings.append(text);
            next = s.previous;
        }
        if (next)
            next(type, context, text);
    }
};
