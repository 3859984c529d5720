// A real window manager (openbox) on the test's X display, for tests that
// need the events a desktop sends and a bare Xvfb never does: leave and
// enter events on popups, a close request from the window menu (WM_DELETE_
// WINDOW), focus changes. Started on the display the test runs on and ended
// with the rig.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QThread>

class WindowManager
{
public:
    ~WindowManager() { stop(); }

    // Starts openbox and waits until it manages the screen (the root window
    // names its check window). Empty when it runs, else what went wrong.
    QString start()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return QStringLiteral("no X display");
        if (managed())
            return QStringLiteral("another window manager runs on this display");
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_process.waitForStarted(20000))
            return QStringLiteral("openbox did not start: %1").arg(m_process.errorString());
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            if (m_process.state() != QProcess::Running)
                return QStringLiteral("openbox ended: %1").arg(QString::fromLocal8Bit(m_process.readAll()));
            if (managed())
                return QString();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(50);
        }
        return QStringLiteral("openbox did not take the screen within 30 s");
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool running() const { return m_process.state() == QProcess::Running; }

    // Whether a window manager has announced itself on the root window
    // (EWMH: _NET_SUPPORTING_WM_CHECK names a window), read with xprop.
    static bool managed()
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (!xprop.waitForFinished(10000))
            return false;
        const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
        return out.contains(QRegularExpression(QStringLiteral("window id # 0x[0-9a-fA-F]+")));
    }

private:
    QProcess m_process;
};
