// The application object, which also keeps one running instance per user.
// The first process holds a lock on a file and listens on a local socket; a later
// start finds the lock taken, becomes a secondary instance and can send the
// primary a message, which arrives there as receivedMessage. The primary
// listens on the socket itself (the path QLocalSocket connects to), so that
// Qt Network and the Kerberos libraries behind it are opened only when a
// second start connects, not at every start.
#pragma once

#include <QApplication>
#include <QByteArray>

class QSocketNotifier;

class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    enum Mode { User = 0x1 };

    SingleApplication(int &argc, char **argv, bool allowSecondary = true, Mode mode = User,
                      int timeout = 1000, const QString &userData = QString());
    ~SingleApplication() override;

    bool isSecondary() const { return !m_primary; }

    // From a secondary instance: hands the message to the primary; returns
    // whether it was written within the timeout.
    bool sendMessage(const QByteArray &message, int timeout = 100);

    // Local socket / lock name for this program and user.
    static QString instanceKey();

Q_SIGNALS:
    void receivedMessage(quint32 instanceId, QByteArray message);

private:
    void startServer();
    void onNewConnection();

    // The instance lock's file, held open while this is the primary.
    int m_lockFd = -1;
    // The listening socket, its path and the notifier of connections.
    int m_listener = -1;
    QByteArray m_serverPath;
    QSocketNotifier *m_notifier = nullptr;
    bool m_primary = false;
    int m_timeout;
    quint32 m_nextInstanceId = 1;
};
