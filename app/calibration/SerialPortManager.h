// SerialPortManager: the one serial port of the nosepiece connection. It
// configures, opens, writes and closes the port, hands every received chunk
// on unchanged and reduces Qt's serial errors to a short code.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>

class SerialPortManager : public QObject
{
    Q_OBJECT

public:
    enum SerialPortErrorType {
        NoError = 0,
        ReadError = 2,
        WriteError = 3,
        ResourceError = 4,
        TimeoutError = 5,
        UnknownError = 6,
    };
    Q_ENUM(SerialPortErrorType)

    explicit SerialPortManager(QObject *parent = nullptr);
    ~SerialPortManager() override;

    // Closes an open port first; always true.
    bool configure(const QString &portName, int baudRate, QSerialPort::StopBits stopBits,
                   QSerialPort::DataBits dataBits, QSerialPort::Parity parity, QSerialPort::FlowControl flowControl);
    bool open();
    bool write(const QByteArray &data);
    void close();
    // A lost device's port stays open to its owner until closed; it reads
    // nothing and takes no writes.
    bool isOpen() const { return m_serialPort->isOpen() || m_lost; }

    static SerialPortErrorType reduceError(QSerialPort::SerialPortError error);

Q_SIGNALS:
    void dataReceived(QByteArray data);
    void errorOccurred(SerialPortManager::SerialPortErrorType errorType);

private Q_SLOTS:
    // The port's error, as the port reports it.
    void onPortError();

private:
    // The terminal was hung up: the device behind it is gone.
    bool isHungUp() const;
    // The device vanished: report ResourceError once and stop reading.
    void deviceLost();

    QSerialPort *m_serialPort = nullptr;
    bool m_lost = false;
};
