// KT1774jManualTurntable: the hand-turned nosepiece that answers the text
// poll "STATE\r\n" with its position after "WJ:"; a watchdog notices silence.
#pragma once

#include "calibration/ManualTurntableProtocol.h"

class QTimer;

class KT1774jManualTurntable : public ManualTurntableProtocol
{
    Q_OBJECT

public:
    explicit KT1774jManualTurntable(QObject *parent = nullptr);

    QString brand() const override { return QStringLiteral("KT1774J"); }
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
    // Text without a line end counts as one answer after this quiet time.
    static const int QuietMs = 100;
    // Longer text without a line end is no answer: dropped with a warning.
    static const int MaxAnswerBytes = 1024;

private Q_SLOTS:
    void onQueryTimerTimeout();
    void onHandshakeTimeout();
    void onWatchdogTimeout();
    void onQuietTimeout();

private:
    bool handleAnswer(const QByteArray &data);

    QTimer *m_queryTimer = nullptr;
    QTimer *m_handshakeTimer = nullptr;
    QTimer *m_watchdogTimer = nullptr;
    QTimer *m_quietTimer = nullptr;
    bool m_handshakePassed = false;
};
