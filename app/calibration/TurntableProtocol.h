// TurntableProtocol: what one objective nosepiece model speaks over its
// serial line. A protocol builds the frames the program sends, recognises the
// frames the device sends back and keeps the model's timers; it never touches
// the port: frames leave through sendSerialData and the owner hands every
// received chunk to processReceivedData.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

class QTimer;

// What protocolInfo() reports about a model.
struct TurntableInfo
{
    QString brand;
    bool electric = false;
    quint16 vendorId = 0;
    quint16 productId = 0;
    double minMagnification = 1.0;
    double maxMagnification = 1000.0;
    QMap<QString, int> responses;
    QMap<int, QString> commands;
};

// The additive PELCO-D checksum: the sum of bytes 1 to 5 modulo 256 (as far
// as the frame reaches).
quint8 pelcoChecksum(const QByteArray &frame);
// "5A A5 03": every byte as two upper-case hex digits, one blank between.
QString frameToHexText(const QByteArray &data);
QByteArray hexTextToFrame(const QString &text);

class TurntableProtocol : public QObject
{
    Q_OBJECT

public:
    explicit TurntableProtocol(QObject *parent = nullptr);

    virtual QString brand() const = 0;
    virtual bool isElectric() const = 0;
    virtual quint16 vendorId() const = 0;
    virtual quint16 productId() const = 0;
    virtual double minMagnification() const = 0;
    virtual double maxMagnification() const = 0;
    virtual QMap<QString, int> responseTable() const = 0;
    virtual QMap<int, QString> commandTable() const = 0;
    virtual TurntableInfo protocolInfo() const;

    virtual QByteArray formatSetMagnificationCommand(double magnification);
    virtual QByteArray formatQueryCommand();
    virtual double parseResponse(const QByteArray &data);
    virtual QByteArray formatSetPresetCommand(int preset, double magnification);
    virtual QByteArray formatRecallPresetCommand(int preset);
    virtual QByteArray formatReservedCommand();
    virtual bool requiresSlotMagnification() const;
    virtual double getCurrentMagnification() const;
    virtual void setCurrentMagnification(double magnification);
    virtual QString getPositionData(int position) const;
    virtual void setMagnification(double magnification);
    virtual double getMagnification() const;
    virtual bool isValidMagnification(double magnification) const;
    virtual bool processReceivedData(const QByteArray &data) = 0;
    virtual void startCommunication();
    virtual void stopCommunication();

    // The first stored slot (setting NosepieceData) whose magnification equals
    // the given one exactly; -1 when none has it.
    int slotForMagnification(double magnification);

    // Tests shorten every protocol timer by this factor (1 in the program).
    static void setTimerScale(double factor);
    static int scaledInterval(int milliseconds);

Q_SIGNALS:
    void sendSerialData(QByteArray data);
    void sendNosepieceSlotChange(int index);
    void sendSetPresetMagnification(int slot, double magnification);
    void connectionError();

protected:
    // Starts a timer with the model's interval, scaled for tests.
    static void armTimer(QTimer *timer, int milliseconds);
    void warnNotFor(const char *operation, bool electricOperation) const;
    // Copies the model's constants into the fields (initProtocol's first step).
    void copyModelConstants();

    QString m_brand;
    bool m_electric = false;
    quint16 m_vendorId = 0;
    quint16 m_productId = 0;
    double m_minMagnification = 1.0;
    double m_maxMagnification = 1000.0;
    QMap<QString, int> m_responseTable;
    QMap<int, QString> m_commandTable;
    QMap<int, double> m_nosepieceData;
    // Received bytes not yet cut into a whole frame: the serial adapter
    // splits and merges the device's frames at will.
    QByteArray m_pending;
};
