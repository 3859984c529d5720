// KT1774RElectricTurntable: handshake, re-query and the reply deadline.
#include "calibration/KT1774RElectricTurntable.h"

#include <QDebug>
#include <QTimer>

#include "calibration/Kt1774Frames.h"

// Sends queries and preset moves, and watches that the device answers them. Until the handshake
// passes, the handshake timer limits the wait; afterwards expectReply starts a reply deadline for
// each command formatted while none is running. Received bytes go through
// Kt1774Frames::receiveBytes, whose slot callback ends the wait and reports the position. Either
// timeout stops communication and emits connectionError.
KT1774RElectricTurntable::KT1774RElectricTurntable(QObject *parent)
    : ElectricTurntableProtocol(parent)
    , m_handshakeTimer(new QTimer(this))
    , m_retryTimer(new QTimer(this))
    , m_replyTimer(new QTimer(this))
{
    m_retryTimer->setSingleShot(true);
    m_replyTimer->setSingleShot(true);
    connect(m_handshakeTimer, &QTimer::timeout, this, &KT1774RElectricTurntable::onHandshakeTimeout);
    connect(m_retryTimer, &QTimer::timeout, this, &KT1774RElectricTurntable::onRetryQueryTimeout);
    connect(m_replyTimer, &QTimer::timeout, this, &KT1774RElectricTurntable::onReplyTimeout);
    initProtocol();
}

void KT1774RElectricTurntable::initProtocol()
{
    copyModelConstants();
    m_commandTable = Kt1774Frames::commandTable();
    m_responseTable = Kt1774Frames::responseTable();
}

// A running deadline is left alone, so further commands cannot postpone it: after a query at 0 ms
// and a move at 1500 ms, it still expires at 2000 ms.
void KT1774RElectricTurntable::expectReply()
{
    // Before the handshake its own timer watches the device.
    if (m_communicating && m_handshakePassed && !m_replyTimer->isActive())
        armTimer(m_replyTimer, ReplyTimeoutMs);
}

QByteArray KT1774RElectricTurntable::formatQueryCommand()
{
    expectReply();
    return hexTextToFrame(m_commandTable.value(0));
}

QByteArray KT1774RElectricTurntable::formatRecallPresetCommand(int preset)
{
    // Key 0 of the command table is the query, so a preset of 0 would send that instead of a move.
    // Refused presets return an empty array and start no deadline.
    if (preset < 1 || preset > 6)
        return {};
    expectReply();
    return hexTextToFrame(m_commandTable.value(preset));
}

void KT1774RElectricTurntable::sendQuery()
{
    const QByteArray query = formatQueryCommand();
    if (!query.isEmpty())
        Q_EMIT sendSerialData(query);
}

bool KT1774RElectricTurntable::processReceivedData(const QByteArray &data)
{
    return Kt1774Frames::receiveBytes(m_pending, data, m_responseTable, m_retryTimer, m_handshakeTimer,
                                      m_handshakePassed, "KT1774R handshake passed.", [this](int slot) {
                                m_replyTimer->stop();
                                Q_EMIT sendNosepieceSlotChange(slot);
                                      });
}

void KT1774RElectricTurntable::startCommunication()
{
    // The flag has to be cleared before sendQuery below; if it were still set from an earlier
    // session, expectReply would start the reply deadline alongside the handshake timer.
    m_handshakePassed = false;
    m_pending.clear();
    m_communicating = true;
    m_replyTimer->stop();
    armTimer(m_handshakeTimer, 2000);
    sendQuery();
}

void KT1774RElectricTurntable::stopCommunication()
{
    // With this flag down, a command formatted after the stop no longer starts a deadline.
    m_communicating = false;
    m_handshakeTimer->stop();
    m_retryTimer->stop();
    m_replyTimer->stop();
}

void KT1774RElectricTurntable::onHandshakeTimeout()
{
    if (m_handshakePassed)
        return;
    stopCommunication();
    Q_EMIT connectionError();
}

void KT1774RElectricTurntable::onRetryQueryTimeout()
{
    sendQuery();
}

void KT1774RElectricTurntable::onReplyTimeout()
{
    if (!m_communicating)
        return;
    qWarning() << "KT1774R did not answer within" << ReplyTimeoutMs << "ms; connection lost.";
    stopCommunication();
    Q_EMIT connectionError();
}

#include "moc_KT1774RElectricTurntable.cpp"
