// UsbTransfer: the packets and the upload sequence.
#include "dialogs/UsbTransfer.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include "dialogs/UsbEndPoint.h"
#include "foundation/TranslationManager.h"

namespace {

QMutex g_timingMutex;
UsbTransfer::Timing g_timing;

} // namespace

void UsbTransfer::setTiming(const Timing &timing)
{
    QMutexLocker lock(&g_timingMutex);
    g_timing = timing;
}

UsbTransfer::Timing UsbTransfer::timing()
{
    QMutexLocker lock(&g_timingMutex);
    return g_timing;
}

UsbTransfer::UsbTransfer(QObject *parent)
    : QObject(parent)
{
}

QByteArray UsbTransfer::startPacket(qint64 size)
{
    // The number of the last block, so every byte of the file is announced
    // (a partial last block counts as a block).
    const qint64 last = (size + kBlockSize - 1) / kBlockSize - 1;
    if (last < 0 || last > 0xFFFF)
        return QByteArray();
    QByteArray packet(12, '\0');
    packet[0] = char(0x81);
    packet[1] = char(0x01);
    packet[2] = char(0x04);
    packet[3] = char(0x72);
    for (int digit = 0; digit < 4; ++digit)
        packet[4 + digit] = char((last >> (4 * (3 - digit))) & 0xF);
    packet[8] = char(0xFF);
    return packet;
}

QByteArray UsbTransfer::finishPacket() { return QByteArray::fromHex("9101047200000000ff"); }
QByteArray UsbTransfer::doneReply() { return QByteArray::fromHex("91010472ffffffffff"); }

void UsbTransfer::transferFile(const QString &filePath, UsbEndPoint *record)
{
    QFile probe(filePath);
    const qint64 size = probe.exists() ? probe.size() : -1;
    const QByteArray start = startPacket(size);
    if (!record || start.isEmpty()) {
        qWarning().noquote() << "USB upgrade: the file cannot be sent (missing, empty or too large):" << filePath;
        Q_EMIT signalUsbTransferStatus(false);
        return;
    }
    const Timing t = timing();
    const qint64 blocks = (size + kBlockSize - 1) / kBlockSize;
    Q_EMIT signalProgressBarMaxSignal(blocks);
    record->writeData(start.constData(), start.size());
    QThread::msleep(static_cast<unsigned long>(t.afterStartMs));

    if (!sendBlocks(filePath, blocks, record)) {
        Q_EMIT signalUsbTransferStatus(false);
        return;
    }
    Q_EMIT signalProgressBarValueSignal(0);
    Q_EMIT signalProgressBarMaxSignal(kPolls);
    Q_EMIT signalTextSignal(TranslationManager::instance()->translate(QStringLiteral("id_writing_upgrade")));

    QThread::msleep(static_cast<unsigned long>(t.beforeFinishMs));
    const QByteArray finish = finishPacket();
    record->writeData(finish.constData(), finish.size());
    const bool done = awaitDoneReply(record);
    Q_EMIT signalProgressBarValueSignal(kPolls);
    Q_EMIT signalUsbTransferStatus(done);
}

bool UsbTransfer::sendBlocks(const QString &filePath, qint64 blocks, UsbEndPoint *record)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "USB upgrade: cannot open" << filePath << file.errorString();
        return false;
    }
    QByteArray block(kBlockSize, '\0');
    qint64 total = 0;
    for (qint64 b = 0; b < blocks; ++b) {
        // A short last block goes out padded with zeros.
        block.fill('\0');
        if (file.read(block.data(), kBlockSize) <= 0) {
            qWarning().noquote() << "USB upgrade: reading" << filePath << "failed:" << file.errorString();
            return false;
        }
        const int written = record->writeData(block.constData(), kBlockSize);
        total += written;
        Q_EMIT signalProgressBarValueSignal(total / kBlockSize);
        if (written < kBlockSize) {
            qWarning() << "USB upgrade: block" << b << "was taken short:" << written << "bytes";
            break;
        }
        // Queued calls to this thread may run between blocks.
        QEventLoop pause;
        QTimer::singleShot(1, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return true;
}

bool UsbTransfer::awaitDoneReply(UsbEndPoint *record)
{
    const QByteArray done = doneReply();
    const int pauseMs = timing().betweenPollsMs;
    for (int i = 0; i < kPolls; ++i) {
        Q_EMIT signalProgressBarValueSignal(i);
        QByteArray reply(done.size(), '\0');
        record->readData(reply.data(), reply.size());
        if (reply == done)
            return true;
        QThread::msleep(static_cast<unsigned long>(pauseMs));
    }
    qWarning() << "USB upgrade: no done reply after" << kPolls << "polls";
    return false;
}

#include "moc_UsbTransfer.cpp"
