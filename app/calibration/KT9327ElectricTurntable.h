// KT9327ElectricTurntable: the motorised nosepiece driven by magnification
// (0.6 to 5.0) with up to 20 presets, speaking 7-byte PELCO-D frames.
#pragma once

#include "calibration/ElectricTurntableProtocol.h"

class KT9327ElectricTurntable : public ElectricTurntableProtocol
{
    Q_OBJECT

public:
    explicit KT9327ElectricTurntable(QObject *parent = nullptr);

    QString brand() const override { return QStringLiteral("KT9327"); }
    quint16 vendorId() const override { return 0x2E3C; }
    quint16 productId() const override { return 0x5740; }
    double minMagnification() const override { return 0.6; }
    double maxMagnification() const override { return 5.0; }
    QMap<QString, int> responseTable() const override { return m_responseTable; }
    QMap<int, QString> commandTable() const override { return m_commandTable; }

    QByteArray formatSetMagnificationCommand(double magnification) override;
    QByteArray formatQueryCommand() override;
    double parseResponse(const QByteArray &data) override;
    QByteArray formatSetPresetCommand(int preset, double magnification) override;
    QByteArray formatRecallPresetCommand(int preset) override;
    QByteArray formatClearPresetCommand(int preset) override;
    bool requiresSlotMagnification() const override { return true; }
    bool processReceivedData(const QByteArray &data) override;
    void startCommunication() override;
    void stopCommunication() override;
    void initProtocol() override;

    // A command or query that gets no answer within this time means the
    // device is gone.
    static const int ReplyTimeoutMs = 2000;

private Q_SLOTS:
    void onReplyTimeout();

private:
    QByteArray frame(quint8 command, quint8 data1, quint8 data2) const;
    // Arms the reply deadline for a frame about to leave (while talking).
    void expectReply();
    void handlePositionReport(quint8 high, quint8 low);
    // One whole frame with a sound checksum.
    bool handleFrame(const QByteArray &frame);

    QTimer *m_replyTimer = nullptr;
    bool m_communicating = false;
};
