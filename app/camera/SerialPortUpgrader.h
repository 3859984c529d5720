// SerialPortUpgrader: uploads a camera firmware file over a serial port
// (115200 baud, 8N1) and reports progress and the camera's verdict through
// sendUpgradeStatus. The USB camera embeds one for its firmware upgrade.
//
// The exchange: the file size as at least 8 decimal digits, then the file in
// chunks of 4096 bytes whose first 16 bytes are AES-128-ECB enciphered, then
// the camera answers with a text holding one verdict word. The cipher key is
// the setting "access"/"SerialUpgradeCipherKey" of config.ini (16
// characters, never logged); without it nothing is sent.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

#include "camera/CameraTypes.h"

class QSerialPort;
class QTimer;

class SerialPortUpgrader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kChunkSize = 4096;
    static constexpr int kCipherBlock = 16;
    static constexpr int kWatchdogTicks = 120;

    explicit SerialPortUpgrader(QObject *parent = nullptr);
    ~SerialPortUpgrader() override;

    // Opens portName for reading and writing (closing it first when open);
    // false when the port cannot be opened.
    bool openPort(const QString &portName);
    // Sends the file through the open port and returns when the last chunk
    // is written; the verdict comes later through sendUpgradeStatus. A file
    // that cannot be opened or sent whole, or a missing key, ends with (0, -1).
    void startUpgrade(const QString &path);
    void closePort();

    // Replaces the key read from the settings; anything but 16 bytes
    // leaves the upgrader without a key.
    void setCipherKey(const QByteArray &key);
    bool hasCipherKey() const { return m_key.size() == kCipherBlock; }
    // Milliseconds per watchdog tick (1000); shorter in tests.
    void setWatchdogInterval(int ms) { m_watchdogIntervalMs = ms; }

    // The first min(16, size) bytes of chunk enciphered in place; a short
    // chunk is zero-padded for the cipher, only its own length kept.
    bool encipherChunkHead(QByteArray &chunk) const;

signals:
    // While sending: 1 with 0..75; then 1 with 75..99 while the camera
    // writes; the camera's reply ends it with 2 (100) or 5..8 (-1); no
    // reply in time, or a failed send, gives 0 (-1).
    void sendUpgradeStatus(UpgradeStatus status, int progress);

private slots:
    void onReadSerialPortData();
    void onWatchdogTick();

private:
    void failUpload(const char *reason);

    QSerialPort *m_port = nullptr;
    std::atomic<bool> m_finished{false};
    QTimer *m_watchdog = nullptr;
    int m_ticks = 0;
    QFile m_file;
    qint32 m_bytesSent = 0;
    QByteArray m_key;
    int m_watchdogIntervalMs = 1000;
};
