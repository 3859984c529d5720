// KT9327ElectricTurntable: PELCO-D frames, reply handling and the reply
// deadline that notices a silent device.
#include "calibration/KT9327ElectricTurntable.h"

#include <QDebug>
#include <QTimer>

#include <cmath>

namespace {

// Turns magnifications and preset numbers into 7-byte frames, and cuts the incoming bytes back
// into frames. The format methods start a reply deadline while communication is on;
// processReceivedData gathers bytes in m_pending and passes each frame with a matching checksum to
// handleFrame, which ends that wait. A "position reached" reply triggers a query, and the position
// report is what leads to a slot change signal. If the deadline expires first, communication stops
// and connectionError is emitted.
const quint8 Sync = 0xFF;
const quint8 Address = 0x01;
const int FrameSize = 7;
const int PresetCount = 20;

} // namespace

KT9327ElectricTurntable::KT9327ElectricTurntable(QObject *parent)
    : ElectricTurntableProtocol(parent)
    , m_replyTimer(new QTimer(this))
{
    m_replyTimer->setSingleShot(true);
    connect(m_replyTimer, &QTimer::timeout, this, &KT9327ElectricTurntable::onReplyTimeout);
    initProtocol();
}

void KT9327ElectricTurntable::initProtocol()
{
    copyModelConstants();
    m_commandTable = {{0, QStringLiteral("FF 01 00 3F 00 00 40")},
                      {1, QStringLiteral("FF 01 00 20 00 00 21")},
                      {2, QStringLiteral("FF 01 00 40 00 00 41")},
                      {3, QStringLiteral("FF 01 00 00 00 00 01")}};
    m_responseTable = {{QStringLiteral("FF 01 00 01 00 00 02"), -1},
                       {QStringLiteral("FF 01 00 4F 00 00 50"), -2},
                       {QStringLiteral("FF 01 00 4F FF FF 4E"), -3}};
}

QByteArray KT9327ElectricTurntable::frame(quint8 command, quint8 data1, quint8 data2) const
{
    QByteArray out(FrameSize, '\0');
    out[0] = char(Sync);
    out[1] = char(Address);
    out[2] = 0x00;
    out[3] = char(command);
    out[4] = char(data1);
    out[5] = char(data2);
    // The checksum goes in last because it covers the bytes set above. For the query, 01 + 00 + 3F
    // + 00 + 00 gives 40; the sync byte is not counted.
    out[6] = char(pelcoChecksum(out));
    return out;
}

void KT9327ElectricTurntable::expectReply()
{
    // A deadline already running is not extended, so a stream of commands to a silent device still
    // ends in a timeout 2000 ms after the first one.
    if (m_communicating && !m_replyTimer->isActive())
        armTimer(m_replyTimer, ReplyTimeoutMs);
}

QByteArray KT9327ElectricTurntable::formatQueryCommand()
{
    expectReply();
    return frame(0x3F, 0x00, 0x00);
}

QByteArray KT9327ElectricTurntable::formatSetMagnificationCommand(double magnification)
{
    if (!isValidMagnification(magnification)) {
        qWarning() << "Invalid magnification:" << magnification;
        return {};
    }
    // Sent in thousandths, high byte first; adding 0.5 makes the cast round instead of truncate.
    // For example 2.5 becomes 2500, or 0x09C4, so the data bytes are 09 and C4. The upper limit of
    // 5.0 gives 5000, well within 16 bits.
    const auto v = static_cast<quint16>(magnification * 1000.0 + 0.5);
    const QByteArray out = frame(0x4F, quint8((v >> 8) & 0xFF), quint8(v & 0xFF));
    qDebug() << "command formatSetMagnificationCommand = " << out;
    expectReply();
    return out;
}

QByteArray KT9327ElectricTurntable::formatSetPresetCommand(int preset, double)
{
    // The check comes before expectReply, so a refused preset does not start a wait for a reply to
    // a frame that is never built.
    if (preset < 1 || preset > PresetCount) {
        qWarning() << "Invalid preset index:" << preset;
        return {};
    }
    expectReply();
    return frame(0x03, 0x00, quint8(preset));
}

QByteArray KT9327ElectricTurntable::formatRecallPresetCommand(int preset)
{
    if (preset < 1 || preset > PresetCount) {
        qWarning() << "Invalid preset index:" << preset;
        return {};
    }
    expectReply();
    return frame(0x07, 0x00, quint8(preset));
}

QByteArray KT9327ElectricTurntable::formatClearPresetCommand(int preset)
{
    if (preset < 1 || preset > PresetCount)
        return {};
    expectReply();
    return frame(0x05, 0x00, quint8(preset));
}

double KT9327ElectricTurntable::parseResponse(const QByteArray &data)
{
    if (data.size() < FrameSize) {
        qWarning() << "Invalid response size:" << data.size();
        return -1.0;
    }
    if (quint8(data.at(0)) != Sync || quint8(data.at(1)) != Address) {
        qWarning() << "Invalid PELCO-D response header";
        return -1.0;
    }
    if (quint8(data.at(6)) != pelcoChecksum(data.left(6))) {
        qWarning() << "Checksum mismatch in response";
        return -1.0;
    }
    // Reverses the scaling of the set command: 09 C4 is 2500, giving 2.5. A decoded value cannot
    // be negative, which keeps -1.0 free to mean failure.
    return (quint8(data.at(4)) * 256 + quint8(data.at(5))) / 1000.0;
}

bool KT9327ElectricTurntable::processReceivedData(const QByteArray &data)
{
    // Frames are cut from the bytes received so far: a reply may come in
    // several chunks, several replies in one. A frame starts with FF 01; a
    // frame whose checksum fails is dropped up to the next FF 01.
    static const QByteArray Header = QByteArray::fromHex("FF01");
    m_pending.append(data);
    bool handled = false;
    for (;;) {
        int start = m_pending.indexOf(Header);
        if (start < 0) {
            // A last byte of FF may be the first half of a header split between two chunks, so it
            // is kept; everything else without a header is discarded.
            m_pending = m_pending.endsWith(char(Sync)) ? m_pending.right(1) : QByteArray();
            break;
        }
        m_pending.remove(0, start);
        // An incomplete frame stays in m_pending until later chunks bring the rest.
        if (m_pending.size() < FrameSize)
            break;
        const QByteArray frame = m_pending.left(FrameSize);
        // A garbled reply could name a wrong slot: act only on a sound frame.
        if (quint8(frame.at(6)) != pelcoChecksum(frame.left(6))) {
            qWarning() << "Checksum mismatch in response, ignored:" << frameToHexText(frame);
            // Removing one byte rather than seven keeps a good frame that begins inside the bad
            // one. In FF 01 00 4F FF 01 00 01 00 00 02 the first seven bytes fail, and the search
            // then finds the whole reply starting at the second FF.
            m_pending.remove(0, 1);
            continue;
        }
        m_pending.remove(0, FrameSize);
        if (handleFrame(frame))
            handled = true;
    }
    return handled;
}

bool KT9327ElectricTurntable::handleFrame(const QByteArray &data)
{
    // Any frame with a matching checksum proves the device is there, even one with an unknown
    // command. The stop must precede the query below, since expectReply would otherwise leave the
    // old deadline running for it.
    m_replyTimer->stop();
    const quint8 command = quint8(data.at(3));
    const quint8 data1 = quint8(data.at(4));
    const quint8 data2 = quint8(data.at(5));
    switch (command) {
    case 0x01:
        qDebug() << "Electric turret command accepted";
        return true;
    case 0x4F:
        if (data1 == 0x00 && data2 == 0x00) {
            qDebug() << "Position reached";
            const QByteArray query = formatQueryCommand();
            if (!query.isEmpty())
                Q_EMIT sendSerialData(query);
        } else if (data1 == 0xFF && data2 == 0xFF) {
            qDebug() << "Position timeout";
        }
        return true;
    case 0x5F:
        handlePositionReport(data1, data2);
        return true;
    default:
        qDebug() << "Unknown electric response:" << frameToHexText(data);
        return false;
    }
}

void KT9327ElectricTurntable::handlePositionReport(quint8 high, quint8 low)
{
    const int v = high * 256 + low;
    // Rounds to two decimals before the slot lookup, so small deviations vanish: 07 D4 is 2004, or
    // 2.004, and becomes 2.0.
    const double magnification = std::round(v / 1000.0 * 100.0) / 100.0;
    const int slot = slotForMagnification(magnification);
    Q_EMIT sendSetPresetMagnification(slot, magnification);
    // A negative slot means no slot matched; the magnification has still been reported above.
    if (slot >= 0)
        Q_EMIT sendNosepieceSlotChange(slot);
}

void KT9327ElectricTurntable::startCommunication()
{
    m_communicating = true;
    m_pending.clear();
    m_replyTimer->stop();
    // This query comes from the command table and not from formatQueryCommand, so its deadline is
    // started by hand. m_communicating must already be true, or expectReply does nothing.
    expectReply();
    Q_EMIT sendSerialData(hexTextToFrame(m_commandTable.value(0)));
}

void KT9327ElectricTurntable::stopCommunication()
{
    m_communicating = false;
    m_replyTimer->stop();
}

void KT9327ElectricTurntable::onReplyTimeout()
{
    if (!m_communicating)
        return;
    qWarning() << "KT9327 did not answer within" << ReplyTimeoutMs << "ms; connection lost.";
    stopCommunication();
    Q_EMIT connectionError();
}

#include "moc_KT9327ElectricTurntable.cpp"
