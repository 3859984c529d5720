// USBUpgrade: uploads a firmware file to a camera attached in its loader
// mode (a bare USB device 0x04B4:0x00F9). It owns one worker thread for its
// whole life; each upload runs there (UsbTransfer) and reports back through
// queued signals: progress maximum, value, a text and the verdict.
#pragma once

#include <QObject>
#include <QString>

class QThread;
class UsbEndPoint;
class UsbTransfer;

class USBUpgrade : public QObject
{
    Q_OBJECT

public:
    USBUpgrade();
    // Waits for an upload under way to end.
    ~USBUpgrade() override;

    // Finds the device and starts the upload in the worker thread; false
    // when no device endpoint was found or an upload is still running.
    bool startUpgrade(const QString &filePath);
    bool uploading() const { return m_record != nullptr; }

Q_SIGNALS:
    void signalStartTransfer(QString filePath, UsbEndPoint *record);
    void signalProgressBarMaxSignal(qlonglong maxValue);
    void signalProgressBarValueSignal(qlonglong Value);
    void signalTextSignal(QString text);
    // True when the device sent its done reply.
    void signalUsbTransferStatus(bool status);

private Q_SLOTS:
    void onTransferStatus(bool status);

private:
    UsbEndPoint *m_record = nullptr;
    QThread *m_thread = nullptr;
    UsbTransfer *m_transfer = nullptr;
};
