// Test helper: collects the Qt messages of every thread while it lives
// (the messages are not passed on).
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

class MessageCatcher
{
public:
    MessageCatcher()
    {
        QMutexLocker lock(&mutex());
        list().clear();
        m_previous = qInstallMessageHandler(&MessageCatcher::handle);
    }
    ~MessageCatcher() { qInstallMessageHandler(m_previous); }
    MessageCatcher(const MessageCatcher &) = delete;
    MessageCatcher &operator=(const MessageCatcher &) = delete;

    QStringList messages() const
    {
        QMutexLocker lock(&mutex());
        return list();
    }
    // The messages so far; the next call sees only later ones.
    QStringList take()
    {
        QMutexLocker lock(&mutex());
        const QStringList out = list();
        list().clear();
        return out;
    }
    void clear()
    {
        QMutexLocker lock(&mutex());
        list().clear();
    }
    // Whether a message is text, starts with prefix, or contains text.
    bool has(const QString &text) const { return messages().contains(text); }
    bool hasPrefix(const QString &prefix) const
    {
        for (const QString &m : messages()) {
            if (m.startsWith(prefix))
                return true;
        }
        return false;
    }
    bool contains(const QString &text) const
    {
        for (const QString &m : messages()) {
            if (m.contains(text))
                return true;
        }
        return false;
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
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        QMutexLocker lock(&mutex());
        list() << message;
    }
    QtMessageHandler m_previous = nullptr;
};
