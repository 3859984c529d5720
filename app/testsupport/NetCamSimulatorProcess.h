// The network-camera simulator program serving one camera set on a discovery
// port of its own, for tests that open network cameras through the device
// page (the test target defines ORVANT_NETCAM_SIM, the program's path).
#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QUdpSocket>

#include "testsupport/NetSdkTestTimeout.h"

class NetCamSimulatorProcess
{
public:
    // The program prints this line once every camera listens.
    static constexpr const char *kReadyLine = "orvant-netcam-sim: ready";
    // Generous: the program starts its cameras' encoders on a loaded machine.
    static constexpr int kReadyTimeoutMs = 60000;

    ~NetCamSimulatorProcess() { stop(); }

    // Writes the set (cameras: the elements of its "cameras" array) to
    // setFile and starts the simulator on it, with log-ins accepted. Empty
    // when it runs and announced model, else what went wrong.
    QString start(const QString &setFile, const QString &cameras, const QString &model)
    {
        const quint16 port = freeDiscoveryPort();
        if (port == 0)
            return QStringLiteral("no free discovery port");
        QFile file(setFile);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write %1").arg(setFile);
        file.write(QStringLiteral(R"({"discovery_port": %1, "cameras": [%2]})").arg(port).arg(cameras).toUtf8());
        file.close();
        const QString error = launch({setFile}, port);
        if (!error.isEmpty())
            return error;
        if (!m_announced.contains(model.toUtf8()) || m_announced.contains("log-ins refused"))
            return QStringLiteral("simulator said: %1").arg(QString::fromUtf8(m_announced));
        return QString();
    }

    // Starts the built-in camera set as the README's plain command does (no
    // password given), on a discovery port of its own. Empty when it runs,
    // else what went wrong.
    QString startBuiltInSet()
    {
        const quint16 port = freeDiscoveryPort();
        if (port == 0)
            return QStringLiteral("no free discovery port");
        return launch({}, port);
    }

    // What the program printed up to its ready line: one line per camera.
    QByteArray announced() const { return m_announced; }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    static quint16 freeDiscoveryPort()
    {
        QUdpSocket probe;
        if (!probe.bind(QHostAddress(QHostAddress::LocalHost), quint16(0)))
            return 0;
        return probe.localPort();
    }

    // Starts the program with arguments, this process and the program on the
    // discovery port, and waits for the ready line: the cameras answer from
    // then on. Empty when it came, else what happened instead.
    QString launch(const QStringList &arguments, quint16 port)
    {
        qputenv("ORVANT_NETSDK_DISCOVERY_PORT", QByteArray::number(port));
        useNetSdkTestTimeout();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("ORVANT_SIMULATED_NETCAMS"));
        env.remove(QStringLiteral("ORVANT_SIMULATED_NETCAMS_PASSWORD"));
        env.insert(QStringLiteral("ORVANT_NETSDK_DISCOVERY_PORT"), QString::number(port));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(ORVANT_NETCAM_SIM), arguments);
        if (!m_process.waitForStarted(kReadyTimeoutMs))
            return QStringLiteral("the simulator did not start: %1").arg(m_process.errorString());
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        int ready = -1;
        while ((ready = out.indexOf(kReadyLine)) < 0 && waited.elapsed() < kReadyTimeoutMs) {
            if (m_process.state() == QProcess::NotRunning)
                break;
            m_process.waitForReadyRead(200);
            out += m_process.readAllStandardOutput();
        }
        if (ready < 0) {
            const QString error = QString::fromUtf8(m_process.readAllStandardError().trimmed());
            return QStringLiteral("the simulator was not ready within %1 s (%2); it said: %3 %4")
                .arg(kReadyTimeoutMs / 1000)
                .arg(m_process.state() == QProcess::NotRunning ? QStringLiteral("it ended")
                                                               : QStringLiteral("still running"))
                .arg(QString::fromUtf8(out.trimmed()), error);
        }
        m_announced = out.left(ready);
        return QString();
    }

    QProcess m_process;
    QByteArray m_announced;
};

// The first row of a device list whose text holds text, or -1.
inline int rowContaining(QComboBox *list, const QString &text)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->itemText(row).contains(text))
            return row;
    return -1;
}
