// UsbTransfer: the worker of the USB firmware upload. It lives in the
// upgrader's thread and runs one whole exchange per transferFile call:
// start packet, the file in 1024-byte blocks, finish packet, then polling
// for the device's done reply. It reports a progress maximum and value, a
// text and the final verdict.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class UsbEndPoint;

class UsbTransfer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kBlockSize = 1024;
    static constexpr int kPolls = 300;

    // The pauses of the exchange (the device needs them); tests shorten them.
    struct Timing
    {
        int afterStartMs = 1000;
        int beforeFinishMs = 1000;
        int betweenPollsMs = 1000;
    };
    static void setTiming(const Timing &timing);
    static Timing timing();

    explicit UsbTransfer(QObject *parent = nullptr);

    // The 12-byte start packet for a file of size bytes; empty when the
    // size is 0 or its last block number needs more than four hex digits.
    static QByteArray startPacket(qint64 size);
    static QByteArray finishPacket();
    static QByteArray doneReply();

    // The whole exchange; blocks the calling thread until the verdict.
    void transferFile(const QString &filePath, UsbEndPoint *record);

Q_SIGNALS:
    void signalProgressBarMaxSignal(qlonglong maxValue);
    void signalProgressBarValueSignal(qlonglong Value);
    void signalTextSignal(QString text);
    void signalUsbTransferStatus(bool status);

private:
    bool sendBlocks(const QString &filePath, qint64 blocks, UsbEndPoint *record);
    bool awaitDoneReply(UsbEndPoint *record);
};
