// Single-instance guard over a file lock and a local socket: listened on with
// the system's calls, its connections and the secondary's message through
// QLocalSocket.
#include "foundation/SingleApplication.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Where QLocalSocket::connectToServer(name) looks for a server of that name.
QByteArray serverPathOf(const QString &name)
{
    return QFile::encodeName(QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + name);
}

// Takes the instance lock, waiting up to timeoutMs for another process to
// let it go; the open file, or -1. A kernel lock on the file: the system lets
// it go when its process ends, however it ends, so no stale lock is left to
// detect, and nothing is synced to the disk (the file's contents never
// matter). The file stays: removing it could let two processes lock two files.
int lockInstance(const QByteArray &path, int timeoutMs)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        qWarning() << "Single instance: cannot open the lock file" << path << std::strerror(errno);
        return -1;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            qWarning() << "Single instance: cannot lock" << path << std::strerror(errno);
            break;
        }
        if (waited.elapsed() >= timeoutMs)
            break;
        ::usleep(20 * 1000);
    }
    ::close(fd);
    return -1;
}

} // namespace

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
    m_lockFd = lockInstance(QFile::encodeName(runtimeDir + "/" + instanceKey() + ".lock"), timeout);
    m_primary = m_lockFd >= 0;
    if (m_primary)
        startServer();
    else if (!allowSecondary)
        ::_exit(0);
}

SingleApplication::~SingleApplication()
{
    if (m_listener >= 0) {
        delete m_notifier;
        ::close(m_listener);
        ::unlink(m_serverPath.constData());
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void SingleApplication::startServer()
{
    m_serverPath = serverPathOf(instanceKey());
    const auto failed = [this](const char *what) {
        qWarning() << "Single instance: cannot listen on" << m_serverPath << what << std::strerror(errno);
    };
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(m_serverPath.size()) >= sizeof address.sun_path) {
        qWarning() << "Single instance: the socket path is too long:" << m_serverPath;
        return;
    }
    // Made in a folder only this user enters and moved into place, so that
    // no other user can connect in between (as QLocalServer's user-access
    // option does); a socket file left by a crashed primary is replaced.
    QByteArray folder = QFile::encodeName(QDir::cleanPath(QDir::tempPath())) + "/.orvant-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return failed("(private folder)");
    const QByteArray boundPath = folder + "/s";
    std::memcpy(address.sun_path, boundPath.constData(), std::size_t(boundPath.size()) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const bool listening = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::chmod(boundPath.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, 8) == 0
        && ::rename(boundPath.constData(), m_serverPath.constData()) == 0;
    if (!listening) {
        failed("");
        if (fd >= 0)
            ::close(fd);
        ::unlink(boundPath.constData());
        ::rmdir(folder.constData());
        return;
    }
    ::rmdir(folder.constData());
    m_listener = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleApplication::onNewConnection);
}

void SingleApplication::onNewConnection()
{
    int fd = -1;
    while ((fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0) {
        auto *socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            continue;
        }
        const quint32 id = m_nextInstanceId++;
        connect(socket, &QIODevice::readyRead, this, [this, socket, id] {
            // Messages are short; cap what one peer can make us hold.
            const QByteArray message = socket->read(64 * 1024);
            Q_EMIT receivedMessage(id, message);
        });
        // By name: Qt Network is opened on first use, and a connection by
        // member pointer would compare against the library's own signal.
        connect(socket, SIGNAL(disconnected()), socket, SLOT(deleteLater()));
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
