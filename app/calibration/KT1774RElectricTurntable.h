// KT1774RElectricTurntable: the motorised six-position nosepiece with the
// 5A A5 frames; moved to a position, queried at start and after replies it
// does not recognise.
#pragma once

#include "calibration/ElectricTurntableProtocol.h"

class QTimer;

class KT1774RElectricTurntable : public ElectricTurntableProtocol
{
    Q_OBJECT

public:
    explicit KT1774RElectricTurntable(QObject *parent = nullptr);

    QString brand() const override { return QStringLiteral("KT1774R"); }
    quint16 vendorId() const override { return 0x0403; }
    quint16 productId() const override { return 0x6001; }
    double minMagnification() const override { return 0.0; }
    double maxMagnification() const override { return 9999.0; }
    QMap<QString, int> responseTable() const override { return m_responseTable; }
    QMap<int, QString> commandTable() const override { return m_commandTable; }

    QByteArray formatSetMagnificationCommand(double) override { return {}; }
    QByteArray formatQueryCommand() override;
    double parseResponse(const QByteArray &) override { return -1.0; }
    QByteArray formatSetPresetCommand(int, double) override { return {}; }
    QByteArray formatRecallPresetCommand(int preset) override;
    QByteArray formatClearPresetCommand(int) override { return {}; }
    QByteArray formatReservedCommand() override { return {}; }
    bool processReceivedData(const QByteArray &data) override;
    void startCommunication() override;
    void stopCommunication() override;
    void initProtocol() override;

    bool handshakePassed() const { return m_handshakePassed; }
    // After the handshake a query or move that gets no reply within this
    // time means the device is gone.
    static const int ReplyTimeoutMs = 2000;

private Q_SLOTS:
    void onHandshakeTimeout();
    void onRetryQueryTimeout();
    void onReplyTimeout();

private:
    void sendQuery();
    void expectReply();

    QTimer *m_handshakeTimer = nullptr;
    QTimer *m_retryTimer = nullptr;
    QTimer *m_replyTimer = nullptr;
    bool m_handshakePassed = false;
    bool m_communicating = false;
};
