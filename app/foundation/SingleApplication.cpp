// Single-instance guard over QLockFile and QLocalServer/QLocalSocket.
#include "foundation/SingleApplication.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

QString SingleApplication::instanceKey()
{
    // Per user: the user id and the program's own data folder make the key.
    const QByteArray seed = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toUtf8()
        + "-" + QByteArray::number(static_cast<qulonglong>(::getuid()));
    return QStringLiteral("orvant-")
        + QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex().left(16));
}

SingleApplication::SingleApplication(int &argc, char **argv, bool allowSecondary, Mode, int timeout,
                                     const QString &)
    : QApplication(argc, argv)
    , m_timeout(timeout)
{
    QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeDir.isEmpty())
        runtimeDir = QDir::tempPath();
    m_lock.reset(new QLockFile(runtimeDir + "/" + instanceKey() + ".lock"));
    // A lock left by a process that died is taken over at once.
    m_lock->setStaleLockTime(0);
    m_primary = m_lock->tryLock(timeout);
    if (m_primary)
        startServer();
    else if (!allowSecondary)
        ::_exit(0);
}

SingleApplication::~SingleApplication()
{
    if (m_server)
        m_server->close();
    if (m_primary)
        m_lock->unlock();
}

void SingleApplication::startServer()
{
    const QString key = instanceKey();
    QLocalServer::removeServer(key); // socket file left by a crashed primary
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(key)) {
        qWarning() << "Single instance: cannot listen on" << key << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleApplication::onNewConnection);
}

void SingleApplication::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        const quint32 id = m_nextInstanceId++;
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, id] {
            // Messages are short; cap what one peer can make us hold.
            const QByteArray message = socket->read(64 * 1024);
            Q_EMIT receivedMessage(id, message);
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

bool SingleApplication::sendMessage(const QByteArray &message, int timeout)
{
    if (m_primary)
        return false;
    QLocalSocket socket;
    socket.connectToServer(instanceKey());
    if (!socket.waitForConnected(m_timeout))
        return false;
    socket.write(message);
    const bool written = socket.waitForBytesWritten(timeout);
    socket.disconnectFromServer();
    return written;
}

#include "moc_SingleApplication.cpp"
