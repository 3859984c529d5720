// KT1774ManualTurntable: the hand-turned six-position nosepiece with the
// 5A A5 frames, polled every second and watched for silence.
#pragma once

#include "calibration/ManualTurntableProtocol.h"

class QTimer;

class KT1774ManualTurntable : public ManualTurntableProtocol
{
    Q_OBJECT

public:
    explicit KT1774ManualTurntable(QObject *parent = nullptr);

    QString brand() const override { return QStringLiteral("KT1774"); }
    quint16 vendorId() const override { return 0x0403; }
    quint16 productId() const override { return 0x6001; }
    double minMagnification() const override { return 0.0; }
    double maxMagnification() const override { return 9999.0; }
    QMap<QString, int> responseTable() const override { return m_responseTable; }
    QMap<int, QString> commandTable() const override { return m_commandTable; }

    bool processReceivedData(const QByteArray &data) override;
    void startCommunication() override;
    void stopCommunication() override;
    void initProtocol() override;

    bool handshakePassed() const { return m_handshakePassed; }
    // No recognised reply for this long means the device is gone.
    static const int WatchdogMs = 3000;

private Q_SLOTS:
    void onHandshakeTimeout();
    void onRetryQueryTimeout();
    void onPollQueryTimeout();
    void onWatchdogTimeout();

private:
    void sendQuery();

    QTimer *m_handshakeTimer = nullptr;
    QTimer *m_retryTimer = nullptr;
    QTimer *m_pollTimer = nullptr;
    QTimer *m_watchdogTimer = nullptr;
    bool m_handshakePassed = false;
};
