// The nosepiece serial port wrapper on a pseudo-terminal: open, write, read
// and close through a real QSerialPort, and the reduced error codes of a
// failed open, a port another user holds, a write on a closed port and a
// device that vanishes.
#include <QSignalSpy>
#include <QtTest>

#include "testsupport/MessageCatcher.h"
#include "SimulatedNosepiece.h"
#include "calibration/SerialPortManager.h"

namespace {

using Error = SerialPortManager::SerialPortErrorType;

void configure(SerialPortManager &port, const QString &name)
{
    QVERIFY(port.configure(name, 115200, QSerialPort::OneStop, QSerialPort::Data8, QSerialPort::NoParity,
                           QSerialPort::NoFlowControl));
}

QList<Error> errorsOf(const QSignalSpy &spy)
{
    QList<Error> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).value<Error>();
    return out;
}

const QByteArray Query = QByteArray::fromHex("5AA5068410030100009E");
const QByteArray GoTo3 = QByteArray::fromHex("5AA506831003010003A0");

} // namespace

class NosepieceSerialPortTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reducesQtErrors_data()
    {
        QTest::addColumn<int>("qtError");
        QTest::addColumn<int>("reduced");
        QTest::newRow("none") << int(QSerialPort::NoError) << 0;
        QTest::newRow("read") << int(QSerialPort::ReadError) << 2;
        QTest::newRow("write") << int(QSerialPort::WriteError) << 3;
        QTest::newRow("resource") << int(QSerialPort::ResourceError) << 4;
        QTest::newRow("timeout") << int(QSerialPort::TimeoutError) << 5;
        QTest::newRow("not found") << int(QSerialPort::DeviceNotFoundError) << 6;
        QTest::newRow("permission") << int(QSerialPort::PermissionError) << 6;
        QTest::newRow("open") << int(QSerialPort::OpenError) << 6;
        QTest::newRow("parity") << int(QSerialPort::ParityError) << 6;
        QTest::newRow("framing") << int(QSerialPort::FramingError) << 6;
        QTest::newRow("break") << int(QSerialPort::BreakConditionError) << 6;
        QTest::newRow("unsupported") << int(QSerialPort::UnsupportedOperationError) << 6;
        QTest::newRow("unknown") << int(QSerialPort::UnknownError) << 6;
        QTest::newRow("not open") << int(QSerialPort::NotOpenError) << 6;
    }
    void reducesQtErrors()
    {
        QFETCH(int, qtError);
        QTEST(int(SerialPortManager::reduceError(QSerialPort::SerialPortError(qtError))), "reduced");
    }

    // Bytes pass both ways unchanged; an empty write sends nothing; close and
    // the destructor log their lines only for an open port.
    void talksOverThePort()
    {
        SimulatedNosepiece device(SimulatedNosepiece::KT1774);
        QVERIFY(device.isValid());
        device.setAnswers(0);
        MessageCatcher log;
        auto *port = new SerialPortManager;
        QSignalSpy errors(port, &SerialPortManager::errorOccurred);
        QSignalSpy received(port, &SerialPortManager::dataReceived);
        configure(*port, device.portName());
        QVERIFY(!port->isOpen());
        QVERIFY(port->open());
        QVERIFY(port->isOpen());
        QVERIFY(port->write(QByteArray()));
        QVERIFY(port->write(Query));
        QVERIFY(port->write(GoTo3));
        QTRY_COMPARE(device.requests().size(), 2);
        QCOMPARE(device.requests(), QList<QByteArray>({Query, GoTo3}));
        device.say("hello");
        device.say(QByteArray::fromHex("5AA503824F4B03"));
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received.at(0).at(0).toByteArray(), QByteArray("hello"));
        QCOMPARE(received.at(1).at(0).toByteArray(), QByteArray::fromHex("5AA503824F4B03"));
        port->close();
        QVERIFY(!port->isOpen());
        port->close();
        QVERIFY(port->open());
        delete port;
        QCOMPARE(log.take().filter("Serial"), QStringList({"Serial port opened successfully.", "Serial port closed.",
                                                           "Serial port opened successfully.",
                                                           "SerialPortManager is close"}));
        QCOMPARE(errorsOf(errors).count(SerialPortManager::NoError), errors.size());
    }

    // configure closes an open port; writing then reports ResourceError and
    // changes nothing.
    void writeOnClosedPort()
    {
        SimulatedNosepiece device(SimulatedNosepiece::KT1774);
        device.setAnswers(0);
        SerialPortManager port;
        QSignalSpy errors(&port, &SerialPortManager::errorOccurred);
        QVERIFY(!port.write(Query));
        configure(port, device.portName());
        QVERIFY(port.open());
        configure(port, device.portName());
        QVERIFY(!port.isOpen());
        QVERIFY(!port.write(Query));
        QList<Error> real = errorsOf(errors);
        real.removeAll(SerialPortManager::NoError);
        QCOMPARE(real, QList<Error>({SerialPortManager::ResourceError, SerialPortManager::ResourceError}));
        QVERIFY(device.requests().isEmpty());
    }

    // A failed open is reported once and leaves the port closed.
    void openFailures()
    {
        SimulatedNosepiece device(SimulatedNosepiece::KT1774);
        SerialPortManager holder;
        configure(holder, device.portName());
        QVERIFY(holder.open());
        for (const QString &name : {QStringLiteral("/dev/nosepiece-that-is-not-there"), device.portName()}) {
            SerialPortManager port;
            QSignalSpy errors(&port, &SerialPortManager::errorOccurred);
            configure(port, name);
            QVERIFY(!port.open());
            QVERIFY(!port.isOpen());
            QCOMPARE(errorsOf(errors), QList<Error>({SerialPortManager::UnknownError}));
        }
    }

    // An unplugged device: ResourceError once, reading stops (no flood of
    // errors while the owner has not closed yet), and the port stays for
    // its owner to close.
    void vanishedDevice()
    {
        SimulatedNosepiece device(SimulatedNosepiece::KT1774);
        SerialPortManager port;
        QSignalSpy errors(&port, &SerialPortManager::errorOccurred);
        QSignalSpy received(&port, &SerialPortManager::dataReceived);
        configure(port, device.portName());
        QVERIFY(port.open());
        device.unplug();
        QTRY_VERIFY(errorsOf(errors).contains(SerialPortManager::ResourceError));
        QTest::qWait(300); // the event loop runs: a spinning read would report again and again
        QCOMPARE(errorsOf(errors), QList<Error>({SerialPortManager::ResourceError}));
        QVERIFY(received.isEmpty());
        QVERIFY(port.isOpen());
        QVERIFY(!port.write(Query));
        QCOMPARE(errorsOf(errors).count(SerialPortManager::ResourceError), 2);
        MessageCatcher log;
        port.close();
        QVERIFY(!port.isOpen());
        QCOMPARE(log.take().filter("Serial"), QStringList({"Serial port closed."}));
    }
};

QTEST_MAIN(NosepieceSerialPortTest)
#include "test_nosepiece_serial_port.moc"
