// Kt1774Frames: the shared frame tables and reply rule of the 5A A5 models.
#include "calibration/Kt1774Frames.h"

#include <QDebug>
#include <QTimer>

#include "calibration/TurntableProtocol.h"

namespace Kt1774Frames {

// Keeps the frame texts sent to the nosepiece and judges what comes back. A reply is turned into
// hex text and looked up in the response table, giving a slot or a negative code. Arming, stopping
// and handshake state act on timers and a flag that the caller owns. dropToHeader() lines the
// caller's buffer up on a header before a reply is cut from it.
QMap<int, QString> commandTable()
{
    return {{0, QStringLiteral("5A A5 06 84 10 03 01 00 00 9E")}, {1, QStringLiteral("5A A5 06 83 10 03 01 00 01 9E")},
            {2, QStringLiteral("5A A5 06 83 10 03 01 00 02 9F")}, {3, QStringLiteral("5A A5 06 83 10 03 01 00 03 A0")},
            {4, QStringLiteral("5A A5 06 83 10 03 01 00 04 A1")}, {5, QStringLiteral("5A A5 06 83 10 03 01 00 05 A2")},
            {6, QStringLiteral("5A A5 06 83 10 03 01 00 06 A3")}};
}

QMap<QString, int> responseTable()
{
    // Slots count from 0 but the last reply byte from 1, so a reply ending in 03 gives slot 2. The
    // lookup compares whole strings, so keys must be spelled exactly as frameToHexText() writes
    // them.
    return {{QStringLiteral("5A A5 03 82 4F 4B 01"), 0}, {QStringLiteral("5A A5 03 82 4F 4B 02"), 1},
            {QStringLiteral("5A A5 03 82 4F 4B 03"), 2}, {QStringLiteral("5A A5 03 82 4F 4B 04"), 3},
            {QStringLiteral("5A A5 03 82 4F 4B 05"), 4}, {QStringLiteral("5A A5 03 82 4F 4B 06"), 5}};
}

int receive(const QByteArray &chunk, const QMap<QString, int> &responses, QTimer *retryTimer,
            QTimer *handshakeTimer, bool &handshakePassed, const char *passedLine)
{
    static const QByteArray Status = QByteArray::fromHex("5AA504820101");
    // The seventh byte is not compared. Returning here leaves both timers and the handshake
    // untouched.
    if (chunk.size() == 7 && chunk.startsWith(Status))
        return NotHandled;
    const int slot = responses.value(frameToHexText(chunk), -1);
    if (slot < 0) {
        armRetry(retryTimer);
        return Unrecognised;
    }
    if (!handshakePassed) {
        handshakePassed = true;
        handshakeTimer->stop();
        qDebug() << passedLine;
    }
    retryTimer->stop();
    return slot;
}

void armRetry(QTimer *retryTimer)
{
    // Starting a running QTimer restarts its countdown, so a steady run of bad replies would keep
    // putting the retry off.
    if (!retryTimer->isActive())
        retryTimer->start(TurntableProtocol::scaledInterval(500));
}

bool dropToHeader(QByteArray &pending)
{
    static const QByteArray Header = QByteArray::fromHex("5AA5");
    int drop = pending.indexOf(Header);
    // A trailing 5A may be half of a header whose A5 comes with the next chunk: 00 11 5A drops two
    // bytes and keeps one.
    if (drop < 0)
        drop = pending.endsWith(Header.at(0)) ? pending.size() - 1 : pending.size();
    if (drop <= 0)
        return false;
    pending.remove(0, drop);
    return true;
}

} // namespace Kt1774Frames
