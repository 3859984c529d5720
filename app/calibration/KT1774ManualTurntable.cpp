// KT1774ManualTurntable: handshake, polling, re-query and watchdog.
#include "calibration/KT1774ManualTurntable.h"

#include <QDebug>
#include <QTimer>

#include "calibration/Kt1774Frames.h"

// Queries the nosepiece every second and turns its replies into slot changes. startCommunication
// resets the handshake state and sends a first query at once; received bytes go to
// Kt1774Frames::receiveBytes together with the pending buffer, the handshake flag and the retry
// and handshake timers. A handshake or watchdog timeout stops all four timers and emits
// connectionError.
KT1774ManualTurntable::KT1774ManualTurntable(QObject *parent)
    : ManualTurntableProtocol(parent)
    , m_handshakeTimer(new QTimer(this))
    , m_retryTimer(new QTimer(this))
    , m_pollTimer(new QTimer(this))
    , m_watchdogTimer(new QTimer(this))
{
    m_retryTimer->setSingleShot(true);
    connect(m_handshakeTimer, &QTimer::timeout, this, &KT1774ManualTurntable::onHandshakeTimeout);
    connect(m_retryTimer, &QTimer::timeout, this, &KT1774ManualTurntable::onRetryQueryTimeout);
    connect(m_pollTimer, &QTimer::timeout, this, &KT1774ManualTurntable::onPollQueryTimeout);
    connect(m_watchdogTimer, &QTimer::timeout, this, &KT1774ManualTurntable::onWatchdogTimeout);
    initProtocol();
}

void KT1774ManualTurntable::initProtocol()
{
    copyModelConstants();
    m_commandTable = Kt1774Frames::commandTable();
    m_responseTable = Kt1774Frames::responseTable();
}

void KT1774ManualTurntable::sendQuery()
{
    Q_EMIT sendSerialData(hexTextToFrame(m_commandTable.value(0)));
}

bool KT1774ManualTurntable::processReceivedData(const QByteArray &data)
{
    return Kt1774Frames::receiveBytes(m_pending, data, m_responseTable, m_retryTimer, m_handshakeTimer,
                                      m_handshakePassed, "KT1774 handshake passed.", [this](int slot) {
                                // Only a running watchdog is restarted, so a reply that arrives
                                // after stopCommunication cannot revive it and cause a late
                                // connectionError.
                                if (m_watchdogTimer->isActive())
                                armTimer(m_watchdogTimer, WatchdogMs);
                                Q_EMIT sendNosepieceSlotChange(slot);
                                      });
}

void KT1774ManualTurntable::startCommunication()
{
    m_handshakePassed = false;
    m_pending.clear();
    armTimer(m_handshakeTimer, 2000);
    armTimer(m_pollTimer, 1000);
    // With a query every 1000 ms, these 3000 ms let a device miss about three queries before it
    // counts as gone.
    armTimer(m_watchdogTimer, WatchdogMs);
    sendQuery();
}

void KT1774ManualTurntable::stopCommunication()
{
    m_handshakeTimer->stop();
    m_retryTimer->stop();
    m_pollTimer->stop();
    m_watchdogTimer->stop();
}

void KT1774ManualTurntable::onHandshakeTimeout()
{
    if (m_handshakePassed)
        return;
    // Stopping comes before the signal, so a directly connected slot that restarts communication
    // keeps its newly started timers.
    stopCommunication();
    Q_EMIT connectionError();
}

void KT1774ManualTurntable::onRetryQueryTimeout()
{
    sendQuery();
}

void KT1774ManualTurntable::onPollQueryTimeout()
{
    sendQuery();
}

void KT1774ManualTurntable::onWatchdogTimeout()
{
    qDebug() << "KT1774 watchdog timeout. Device maybe disconnected.";
    stopCommunication();
    Q_EMIT connectionError();
}

#include "moc_KT1774ManualTurntable.cpp"
