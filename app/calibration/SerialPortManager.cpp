// SerialPortManager: port set-up, the error reduction and the chunk relay.
#include "calibration/SerialPortManager.h"

#include <QDebug>

#include <poll.h>

SerialPortManager::SerialPortManager(QObject *parent)
    : QObject(parent)
    , m_serialPort(new QSerialPort(this))
{
    qRegisterMetaType<SerialPortManager::SerialPortErrorType>("SerialPortManager::SerialPortErrorType");
    connect(m_serialPort, &QSerialPort::readyRead, this, [this] { Q_EMIT dataReceived(m_serialPort->readAll()); });
    // By name: Qt's serial port module is opened on first use, and a
    // connection by member pointer would compare against its own signal.
    connect(m_serialPort, SIGNAL(errorOccurred(QSerialPort::SerialPortError)), this, SLOT(onPortError()));
}

void SerialPortManager::onPortError()
{
    QSerialPort::SerialPortError error = m_serialPort->error();
    // A device that vanishes hangs the terminal up: Linux then reads
    // nothing and Qt reports ReadError; it is the loss of the device.
    if (error == QSerialPort::ReadError && isHungUp())
        error = QSerialPort::ResourceError;
    if (error == QSerialPort::ResourceError && m_serialPort->isOpen())
        return deviceLost();
    Q_EMIT errorOccurred(reduceError(error));
}

SerialPortManager::~SerialPortManager()
{
    if (isOpen()) {
        m_serialPort->close();
        qDebug() << "SerialPortManager is close";
    }
    delete m_serialPort;
}

void SerialPortManager::deviceLost()
{
    // The port's read notifier would fire again at once, for ever: the
    // handle is released so that reading stops, and the loss is reported
    // once. The port counts as open until its owner closes it.
    qWarning() << "Serial device lost:" << m_serialPort->portName();
    m_lost = true;
    {
        const QSignalBlocker quiet(m_serialPort);
        m_serialPort->close();
    }
    Q_EMIT errorOccurred(ResourceError);
}

bool SerialPortManager::isHungUp() const
{
    if (!m_serialPort->isOpen())
        return false;
    pollfd descriptor{};
    descriptor.fd = static_cast<int>(m_serialPort->handle());
    descriptor.events = POLLIN;
    return ::poll(&descriptor, 1, 0) > 0 && (descriptor.revents & POLLHUP);
}

SerialPortManager::SerialPortErrorType SerialPortManager::reduceError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
        return NoError;
    case QSerialPort::ReadError:
        return ReadError;
    case QSerialPort::WriteError:
        return WriteError;
    case QSerialPort::ResourceError:
        return ResourceError;
    case QSerialPort::TimeoutError:
        return TimeoutError;
    default:
        return UnknownError;
    }
}

bool SerialPortManager::configure(const QString &portName, int baudRate, QSerialPort::StopBits stopBits,
                                  QSerialPort::DataBits dataBits, QSerialPort::Parity parity,
                                  QSerialPort::FlowControl flowControl)
{
    m_lost = false;
    // Flushing needs an open port (a closed one only reports NotOpenError).
    if (m_serialPort->isOpen()) {
        m_serialPort->flush();
        m_serialPort->close();
    }
    m_serialPort->setPortName(portName);
    m_serialPort->setBaudRate(baudRate, QSerialPort::AllDirections);
    m_serialPort->setStopBits(stopBits);
    m_serialPort->setDataBits(dataBits);
    m_serialPort->setParity(parity);
    m_serialPort->setFlowControl(flowControl);
    return true;
}

bool SerialPortManager::open()
{
    // The port's own errorOccurred already reports a failed open.
    const QSignalBlocker quiet(m_serialPort);
    m_lost = false;
    if (m_serialPort->open(QIODevice::ReadWrite)) {
        qDebug() << "Serial port opened successfully.";
        return true;
    }
    Q_EMIT errorOccurred(reduceError(m_serialPort->error()));
    return false;
}

bool SerialPortManager::write(const QByteArray &data)
{
    if (!m_serialPort->isOpen()) {
        Q_EMIT errorOccurred(ResourceError);
        return false;
    }
    if (m_serialPort->write(data) == data.size())
        return true;
    Q_EMIT errorOccurred(WriteError);
    return false;
}

void SerialPortManager::close()
{
    if (!isOpen())
        return;
    m_lost = false;
    m_serialPort->close();
    qDebug() << "Serial port closed.";
}

#include "moc_SerialPortManager.cpp"
