// Kt1774Frames: the fixed 5A A5 frame set that the KT1774R and KT1774
// nosepieces share, and the reply rule both apply to a received chunk.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

class QTimer;

namespace Kt1774Frames {

// Code 0 the position query, 1 to 6 go to that position.
QMap<int, QString> commandTable();
// Position reply -> slot index 0 to 5.
QMap<QString, int> responseTable();

enum : int { NotHandled = -2, Unrecognised = -1 };

// Judges one chunk: NotHandled for the device's 04 82 01 01 status frame;
// Unrecognised (the retry timer armed with 500 ms unless it runs already);
// otherwise the slot, after passing the handshake once (its timer stopped,
// passedLine logged) and stopping the retry timer.
int receive(const QByteArray &chunk, const QMap<QString, int> &responses, QTimer *retryTimer,
            QTimer *handshakeTimer, bool &handshakePassed, const char *passedLine);

// The serial adapter splits and merges replies at will: received bytes are
// collected in `pending` and cut into replies by their own framing. Every
// reply these devices send is 7 bytes behind the header 5A A5 (the position
// replies "5A A5 03 82 4F 4B n" and the status frame "5A A5 04 82 01 01 00");
// bytes before a header, and an unrecognised reply, are dropped up to the
// next header and count as unrecognised. Each whole reply is judged by
// receive(); slots go to onSlot. The result is false only when the bytes
// completed nothing but the status frame.
template <typename OnSlot>
bool receiveBytes(QByteArray &pending, const QByteArray &chunk, const QMap<QString, int> &responses,
                  QTimer *retryTimer, QTimer *handshakeTimer, bool &handshakePassed, const char *passedLine,
                  OnSlot onSlot);

// Bytes before the next header (or all but a trailing 0x5A) are dropped;
// true when some were.
bool dropToHeader(QByteArray &pending);
void armRetry(QTimer *retryTimer);
constexpr int ReplySize = 7;

template <typename OnSlot>
bool receiveBytes(QByteArray &pending, const QByteArray &chunk, const QMap<QString, int> &responses,
                  QTimer *retryTimer, QTimer *handshakeTimer, bool &handshakePassed, const char *passedLine,
                  OnSlot onSlot)
{
    pending.append(chunk);
    bool completed = false;
    bool handled = false;
    for (;;) {
        if (dropToHeader(pending)) {
            armRetry(retryTimer);
            completed = handled = true;
        }
        if (pending.size() < ReplySize)
            break;
        const QByteArray reply = pending.left(ReplySize);
        completed = true;
        const int slot = receive(reply, responses, retryTimer, handshakeTimer, handshakePassed, passedLine);
        if (slot == Unrecognised) {
            // A header inside it may start the real reply.
            const int next = pending.indexOf(QByteArray::fromHex("5AA5"), 1);
            pending.remove(0, next > 0 && next < ReplySize ? next : ReplySize);
        } else {
            pending.remove(0, ReplySize);
        }
        if (slot != NotHandled)
            handled = true;
        if (slot >= 0)
            onSlot(slot);
    }
    return completed ? handled : true;
}

} // namespace Kt1774Frames
