// A simulated objective nosepiece on a pseudo-terminal: the program opens the
// slave side through QSerialPort; this device reads the master side, answers
// as the model does and can misbehave: stay silent, fall silent after some
// answers, send raw (garbled, split or badly summed) bytes, or be unplugged.
// Replies leave one at a time by default: the next only once the program has
// read the previous one, so that each arrives as a chunk of its own. Like a
// real serial adapter, the device can also split each reply into pieces that
// arrive as chunks of their own, or merge replies into one chunk.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// No Q_OBJECT: the test programs moc only their own source file.
class SimulatedNosepiece : public QObject
{
public:
    enum Model { KT9327, KT1774R, KT1774, KT1774J };
    // Whole: one reply per chunk. Split: every reply in pieces of at most 3
    // bytes, each its own chunk. Merged: replies held until two are waiting
    // (or the first has waited 150 ms), then all written as one chunk.
    enum Delivery { Whole, Split, Merged };

    explicit SimulatedNosepiece(Model model)
        : m_model(model)
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        termios t{};
        tcgetattr(m_slave, &t);
        cfmakeraw(&t);
        tcsetattr(m_slave, TCSANOW, &t);
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_name = QString::fromLocal8Bit(name);
        m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SimulatedNosepiece::readMaster);
        connect(&m_sender, &QTimer::timeout, this, &SimulatedNosepiece::sendNext);
        m_sender.start(5);
    }
    ~SimulatedNosepiece() override
    {
        unplug();
        if (m_slave >= 0)
            ::close(m_slave);
    }

    bool isValid() const { return m_master >= 0 || m_unplugged; }
    QString portName() const { return m_name; }

    // -1 answers for ever, 0 never, n the next n requests.
    void setAnswers(int count) { m_answersLeft = count; }
    // The position a hand turned the nosepiece to (1-based).
    void setPosition(int position) { m_position = position; }
    int position() const { return m_position; }
    double magnification() const { return m_magnification; }
    QMap<int, double> presets() const { return m_presets; }
    void setDelivery(Delivery delivery) { m_delivery = delivery; }
    // Raw bytes, queued behind the replies.
    void say(const QByteArray &bytes) { m_outbox.append(bytes); }
    void unplug()
    {
        m_outbox.clear();
        if (m_notifier)
            m_notifier->setEnabled(false);
        if (m_master >= 0) {
            ::close(m_master);
            m_master = -1;
            m_unplugged = true;
        }
    }
    // Every frame the program wrote, in order.
    QList<QByteArray> requests() const { return m_requests; }
    int countOf(const QByteArray &frame) const { return m_requests.count(frame); }

    static QByteArray pelco(quint8 command, quint16 value)
    {
        QByteArray f(7, '\0');
        f[0] = char(0xFF);
        f[1] = 0x01;
        f[3] = char(command);
        f[4] = char(value >> 8);
        f[5] = char(value & 0xFF);
        unsigned sum = 0;
        for (int i = 1; i <= 5; ++i)
            sum += quint8(f[i]);
        f[6] = char(sum & 0xFF);
        return f;
    }
    static QByteArray positionReply(int position)
    {
        return QByteArray::fromHex("5AA503824F4B") + char(position);
    }

private:
    void readMaster()
    {
        char buffer[256];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            return;
        m_input.append(buffer, int(n));
        for (QByteArray frame = takeFrame(); !frame.isEmpty(); frame = takeFrame()) {
            m_requests << frame;
            if (m_answersLeft == 0)
                continue;
            if (m_answersLeft > 0)
                --m_answersLeft;
            answer(frame);
        }
    }

    QByteArray takeFrame()
    {
        if (m_model == KT1774J) {
            const int end = m_input.indexOf("\r\n");
            if (end < 0)
                return {};
            const QByteArray line = m_input.left(end + 2);
            m_input.remove(0, end + 2);
            return line;
        }
        const int size = m_model == KT9327 ? 7 : 10;
        const char sync = m_model == KT9327 ? char(0xFF) : char(0x5A);
        while (!m_input.isEmpty() && m_input.at(0) != sync)
            m_input.remove(0, 1);
        if (m_input.size() < size)
            return {};
        const QByteArray frame = m_input.left(size);
        m_input.remove(0, size);
        return frame;
    }

    void answer(const QByteArray &frame)
    {
        switch (m_model) {
        case KT9327: {
            const quint8 command = quint8(frame.at(3));
            const int value = quint8(frame.at(4)) * 256 + quint8(frame.at(5));
            if (command == 0x3F) {
                m_outbox << pelco(0x5F, quint16(m_magnification * 1000 + 0.5));
            } else if (command == 0x4F) {
                m_magnification = value / 1000.0;
                m_outbox << pelco(0x01, 0) << pelco(0x4F, 0);
            } else if (command == 0x03) {
                m_presets[value] = m_magnification;
                m_outbox << pelco(0x01, 0);
            } else if (command == 0x07) {
                m_outbox << pelco(0x01, 0);
                if (m_presets.contains(value)) {
                    m_magnification = m_presets.value(value);
                    m_outbox << pelco(0x4F, 0);
                } else {
                    m_outbox << pelco(0x4F, 0xFFFF);
                }
            }
            break;
        }
        case KT1774R:
            if (quint8(frame.at(3)) == 0x83)
                m_position = quint8(frame.at(8));
            m_outbox << positionReply(m_position);
            break;
        case KT1774:
            m_outbox << positionReply(m_position);
            break;
        case KT1774J:
            if (frame == "STATE\r\n")
                m_outbox << QByteArray("STATE WJ:") + QByteArray::number(m_position) + "\r\n";
            break;
        }
    }

    // One reply at a time: the next leaves once the program has read the
    // previous one from the terminal (and the kernel had time to pass it on).
    void sendNext()
    {
        if (m_master < 0 || m_outbox.isEmpty())
            return;
        int pending = 0;
        ioctl(m_slave, FIONREAD, &pending);
        if (pending > 0 || (m_lastWrite.isValid() && m_lastWrite.elapsed() < 20))
            return;
        if (!m_waiting.isValid())
            m_waiting.start();
        QByteArray bytes;
        if (m_delivery == Merged) {
            if (m_outbox.size() < 2 && m_waiting.elapsed() < 150)
                return;
            while (!m_outbox.isEmpty())
                bytes += m_outbox.takeFirst();
        } else {
            bytes = m_outbox.takeFirst();
            if (m_delivery == Split && bytes.size() > 3) {
                m_outbox.prepend(bytes.mid(3));
                bytes = bytes.left(3);
            }
        }
        m_waiting.invalidate();
        if (::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size())
            m_lastWrite.start();
    }

    Model m_model;
    int m_master = -1;
    int m_slave = -1;
    bool m_unplugged = false;
    QString m_name;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_sender;
    QElapsedTimer m_lastWrite;
    QElapsedTimer m_waiting;
    Delivery m_delivery = Whole;
    QByteArray m_input;
    QList<QByteArray> m_outbox;
    QList<QByteArray> m_requests;
    int m_answersLeft = -1;
    int m_position = 1;
    double m_magnification = 1.0;
    QMap<int, double> m_presets;
};
