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

} // namespace Kt1774Frames
