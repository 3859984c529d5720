// WifiNetworkList: the names of the Wi-Fi networks this computer sees,
// read from NetworkManager's command-line client ("nmcli -t -f SSID dev
// wifi list", an argument list, no shell). One scan at a time; a scan asked
// for while one runs is skipped. Without NetworkManager or a Wi-Fi device
// the list is empty and the reason is logged once (not at every scan).
#pragma once

#include <QObject>
#include <QProcess>
#include <QStringList>

class WifiNetworkList : public QObject
{
    Q_OBJECT

public:
    explicit WifiNetworkList(QObject *parent = nullptr);
    ~WifiNetworkList() override;

    // Starts a scan unless one runs; false when it was skipped.
    bool scan();
    bool scanning() const;

    // The program and arguments a scan runs; tests replay recorded output.
    void setCommand(const QString &program, const QStringList &arguments);
    QString program() const { return m_program; }
    QStringList arguments() const { return m_arguments; }

    // The network names of nmcli's terse SSID output: one name a line,
    // "\:" and "\\" unescaped, blanks trimmed, hidden (empty) names and
    // repeats dropped, in the order given.
    static QStringList parseTerseOutput(const QByteArray &output);

Q_SIGNALS:
    // Emitted once per finished scan (also with an empty list).
    void networksFound(QStringList names);

private:
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onErrorOccurred(QProcess::ProcessError error);
    void logOnce(const QString &reason);

    QProcess *m_process = nullptr;
    QString m_program;
    QStringList m_arguments;
    QString m_lastReason;
};
