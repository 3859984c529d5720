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

class NetCamSimulatorProcess
{
public:
    ~NetCamSimulatorProcess() { stop(); }

    // Writes the set (cameras: the elements of its "cameras" array) to
    // setFile and starts the simulator on it, with log-ins accepted. Empty
    // when it runs and announced model, else what went wrong.
    QString start(const QString &setFile, const QString &cameras, const QString &model)
    {
        quint16 port = 0;
        {
            QUdpSocket probe;
            if (!probe.bind(QHostAddress(QHostAddress::LocalHost), quint16(0)))
                return QStringLiteral("no free discovery port");
            port = probe.localPort();
        }
        qputenv("ORVANT_NETSDK_DISCOVERY_PORT", QByteArray::number(port));
        QFile file(setFile);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write %1").arg(setFile);
        file.write(QStringLiteral(R"({"discovery_port": %1, "cameras": [%2]})").arg(port).arg(cameras).toUtf8());
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("ORVANT_SIMULATED_NETCAMS_PASSWORD"));
        env.insert(QStringLiteral("ORVANT_NETSDK_DISCOVERY_PORT"), QString::number(port));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(ORVANT_NETCAM_SIM), {setFile});
        if (!m_process.waitForStarted())
            return m_process.errorString();
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        while (!out.contains('\n') && waited.elapsed() < 20000) {
            m_process.waitForReadyRead(200);
            out += m_process.readAllStandardOutput();
        }
        if (!out.contains(model.toUtf8()) || out.contains("log-ins refused"))
            return QStringLiteral("simulator said: %1").arg(QString::fromUtf8(out));
        return QString();
    }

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
    QProcess m_process;
};

// The first row of a device list whose text holds text, or -1.
inline int rowContaining(QComboBox *list, const QString &text)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->itemText(row).contains(text))
            return row;
    return -1;
}
