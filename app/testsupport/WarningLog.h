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
        QMutexLocker lock(&mutex());
        if (!installed()) {
            installed() = true;
            previous() = qInstallMessageHandler(&WarningLog::handle);
        }
    }
    // The messages since install() or the last clear().
    static QStringList messages()
    {
        QMutexLocker lock(&mutex());
        return list();
    }
    static void clear()
    {
        QMutexLocker lock(&mutex());
        list().clear();
    }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList &list()
    {
        static QStringList l;
        return l;
    }
    static bool &installed()
    {
        static bool done = false;
        return done;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        QtMessageHandler next = nullptr;
        {
            QMutexLocker lock(&mutex());
            if (type == QtWarningMsg || type == QtCriticalMsg)
                list().append(text);
            next = previous();
        }
        if (next)
            next(type, context, text);
    }
};
