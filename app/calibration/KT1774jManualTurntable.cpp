// KT1774jManualTurntable: the text poll, handshake and watchdog.
#include "calibration/KT1774jManualTurntable.h"

#include <QDebug>
#include <QRegularExpression>
#include <QTimer>

namespace {

const QByteArray StateQuery("STATE\r\n");
const int WatchdogMs = 3000;

const QRegularExpression &positionPattern()
{
    static const QRegularExpression Position(QStringLiteral("WJ:(\\d+)"));
    return Position;
}

} // namespace

KT1774jManualTurntable::KT1774jManualTurntable(QObject *parent)
    : ManualTurntableProtocol(parent)
    , m_queryTimer(new QTimer(this))
    , m_handshakeTimer(new QTimer(this))
    , m_watchdogTimer(new QTimer(this))
    , m_quietTimer(new QTimer(this))
{
    m_handshakeTimer->setSingleShot(true);
    m_quietTimer->setSingleShot(true);
    connect(m_quietTimer, &QTimer::timeout, this, &KT1774jManualTurntable::onQuietTimeout);
    connect(m_queryTimer, &QTimer::timeout, this, &KT1774jManualTurntable::onQueryTimerTimeout);
    connect(m_handshakeTimer, &QTimer::timeout, this, &KT1774jManualTurntable::onHandshakeTimeout);
    connect(m_watchdogTimer, &QTimer::timeout, this, &KT1774jManualTurntable::onWatchdogTimeout);
    initProtocol();
}

void KT1774jManualTurntable::initProtocol()
{
    copyModelConstants();
    m_responseTable.clear();
    m_commandTable.clear();
}

bool KT1774jManualTurntable::processReceivedData(const QByteArray &data)
{
    // Answers are cut at their line end: the adapter may split one answer
    // over several chunks or bring several in one. Text without a line end
    // is judged once the device has been quiet for a moment.
    m_pending.append(data);
    bool handled = false;
    for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        const QByteArray line = m_pending.left(end + 1);
        m_pending.remove(0, end + 1);
        if (!line.trimmed().isEmpty() && handleAnswer(line))
            handled = true;
    }
    if (m_pending.size() > MaxAnswerBytes) {
        qWarning() << "KT1774j answer without line end longer than" << MaxAnswerBytes << "bytes, dropped.";
        m_pending.clear();
    }
    if (m_pending.trimmed().isEmpty())
        m_quietTimer->stop();
    else
        armTimer(m_quietTimer, QuietMs);
    return handled;
}

void KT1774jManualTurntable::onQuietTimeout()
{
    // Only a whole answer is judged without its line end: a slow adapter can
    // pause longer than the quiet time inside one answer, and judging its
    // first half would lose the position that the second half carries.
    if (!positionPattern().match(QString::fromUtf8(m_pending)).hasMatch()) {
        handleAnswer(m_pending); // a "STATE" still shows the device is there
        return;
    }
    const QByteArray answer = m_pending;
    m_pending.clear();
    handleAnswer(answer);
}

bool KT1774jManualTurntable::handleAnswer(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data).trimmed();
    if (!text.contains(QLatin1String("STATE")))
        return false;
    if (m_watchdogTimer->isActive())
        armTimer(m_watchdogTimer, WatchdogMs);
    if (!m_handshakePassed) {
        m_handshakePassed = true;
        m_handshakeTimer->stop();
        qDebug() << "ZIZezado handshake passed.";
    }
    const QRegularExpressionMatch match = positionPattern().match(text);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const int number = match.captured(1).toInt(&ok, 10);
    if (!ok || number < 1)
        return false;
    Q_EMIT sendNosepieceSlotChange(number - 1);
    return true;
}

void KT1774jManualTurntable::startCommunication()
{
    m_handshakePassed = false;
    m_pending.clear();
    armTimer(m_queryTimer, 500);
    armTimer(m_handshakeTimer, 2000);
    armTimer(m_watchdogTimer, WatchdogMs);
    Q_EMIT sendSerialData(StateQuery);
}

void KT1774jManualTurntable::stopCommunication()
{
    m_quietTimer->stop();
    m_queryTimer->stop();
    m_handshakeTimer->stop();
    m_watchdogTimer->stop();
}

void KT1774jManualTurntable::onQueryTimerTimeout()
{
    Q_EMIT sendSerialData(StateQuery);
}

void KT1774jManualTurntable::onHandshakeTimeout()
{
    if (m_handshakePassed)
        return;
    qWarning() << "KT1774j handshake failed (timeout).";
    stopCommunication();
    Q_EMIT connectionError();
}

void KT1774jManualTurntable::onWatchdogTimeout()
{
    qDebug() << "KT1774j watchdog timeout. Device maybe disconnected.";
    stopCommunication();
    Q_EMIT connectionError();
}

#include "moc_KT1774jManualTurntable.cpp"
