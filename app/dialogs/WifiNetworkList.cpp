// WifiNetworkList: scans through nmcli and parses its terse output.
#include "dialogs/WifiNetworkList.h"

#include <QtDebug>

WifiNetworkList::WifiNetworkList(QObject *parent)
    : QObject(parent)
    , m_program(QStringLiteral("nmcli"))
    , m_arguments({QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("SSID"), QStringLiteral("dev"),
                   QStringLiteral("wifi"), QStringLiteral("list")})
{
}

WifiNetworkList::~WifiNetworkList()
{
    if (!m_process)
        return;
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(300)) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
    }
}

void WifiNetworkList::setCommand(const QString &program, const QStringList &arguments)
{
    m_program = program;
    m_arguments = arguments;
}

bool WifiNetworkList::scanning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool WifiNetworkList::scan()
{
    if (!m_process) {
        m_process = new QProcess(this);
        connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                &WifiNetworkList::onFinished);
        connect(m_process, &QProcess::errorOccurred, this, &WifiNetworkList::onErrorOccurred);
    }
    if (m_process->state() != QProcess::NotRunning)
        return false;
    m_process->start(m_program, m_arguments, QIODevice::ReadOnly);
    return true;
}

void WifiNetworkList::onErrorOccurred(QProcess::ProcessError error)
{
    // A program that never started sends no finished signal: no list
    // arrives and the next scan tries again.
    if (error == QProcess::FailedToStart)
        logOnce(QStringLiteral("%1 could not be started (NetworkManager not installed?)").arg(m_program));
}

void WifiNetworkList::onFinished(int exitCode, QProcess::ExitStatus status)
{
    const QByteArray output = m_process->readAllStandardOutput();
    const QByteArray errors = m_process->readAllStandardError().trimmed();
    QStringList names;
    if (status != QProcess::NormalExit || exitCode != 0) {
        // nmcli says why: NetworkManager not running, no Wi-Fi device, ...
        logOnce(QStringLiteral("%1 ended with %2: %3")
                    .arg(m_program)
                    .arg(status == QProcess::NormalExit ? QString::number(exitCode) : QStringLiteral("a crash"))
                    .arg(QString::fromLocal8Bit(errors.left(200))));
    } else {
        names = parseTerseOutput(output);
        if (names.isEmpty())
            logOnce(QStringLiteral("no Wi-Fi network seen (no Wi-Fi device?)"));
        else
            m_lastReason.clear();
    }
    Q_EMIT networksFound(names);
}

void WifiNetworkList::logOnce(const QString &reason)
{
    if (reason == m_lastReason)
        return;
    m_lastReason = reason;
    qInfo().noquote() << "Wi-Fi list empty:" << reason;
}

QStringList WifiNetworkList::parseTerseOutput(const QByteArray &output)
{
    QStringList names;
    for (QByteArray line : output.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        QByteArray raw;
        raw.reserve(line.size());
        for (int i = 0; i < line.size(); ++i) {
            if (line.at(i) == '\\' && i + 1 < line.size())
                ++i;
            raw.append(line.at(i));
        }
        QString name = QString::fromUtf8(raw);
        if (name.contains(QChar(0xFFFD)))
            name = QString::fromLocal8Bit(raw);
        name = name.trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

#include "moc_WifiNetworkList.cpp"
