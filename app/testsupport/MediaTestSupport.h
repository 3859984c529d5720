// Helpers of the recording and playback tests: synthetic I420 frames, the
// ffprobe / ffmpeg tools run as child processes (media are generated at test
// time, never stored), and the catcher of Qt messages.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <cstring>
#include <memory>

#include "frame/I420Buffer.h"
#include "frame/VideoFrame.h"
#include "testsupport/MessageCatcher.h"

// A frame whose luma ramps with index, so that consecutive frames differ.
inline VideoFrame makeTestFrame(int width, int height, int index, std::int64_t timestampUs)
{
    auto buffer = I420Buffer::Create(width, height);
    if (!buffer)
        return VideoFrame();
    for (int y = 0; y < height; ++y) {
        std::uint8_t *row = buffer->MutableDataY() + std::size_t(y) * buffer->StrideY();
        for (int x = 0; x < width; ++x)
            row[x] = std::uint8_t((x + y + index * 7) & 0xff);
    }
    const int chromaRows = buffer->ChromaHeight();
    for (int y = 0; y < chromaRows; ++y) {
        std::memset(buffer->MutableDataU() + std::size_t(y) * buffer->StrideU(), 90 + (index % 40), buffer->StrideU());
        std::memset(buffer->MutableDataV() + std::size_t(y) * buffer->StrideV(), 160, buffer->StrideV());
    }
    return VideoFrame(buffer, timestampUs);
}

// Runs a tool and gives its standard output; empty on failure.
inline QByteArray runTool(const QString &program, const QStringList &arguments, int timeoutMs = 120000,
                          QString *error = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError());
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// ffprobe's description of a file's streams and container.
inline QJsonObject probeFile(const QString &path)
{
    const QByteArray out = runTool("ffprobe", {"-v", "error", "-show_streams", "-show_format", "-of", "json", path});
    return QJsonDocument::fromJson(out).object();
}

struct ProbedPacket
{
    qint64 pts;
    double ptsTime;
    bool key;
};

// The video packets of a file in stream order.
inline QList<ProbedPacket> probePackets(const QString &path)
{
    const QByteArray out = runTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                               "packet=pts,pts_time,dts,dts_time,flags", "-of", "json", path});
    QList<ProbedPacket> packets;
    for (const QJsonValue &v : QJsonDocument::fromJson(out).object().value("packets").toArray()) {
        const QJsonObject p = v.toObject();
        // AVI gives decoding times only (the same, without B-frames).
        const bool hasPts = p.contains("pts");
        packets << ProbedPacket{p.value(hasPts ? "pts" : "dts").toVariant().toLongLong(),
                                p.value(hasPts ? "pts_time" : "dts_time").toString().toDouble(),
                                p.value("flags").toString().startsWith('K')};
    }
    return packets;
}

// Generates a test medium with the ffmpeg tool; false when that fails.
inline bool makeMedia(const QStringList &arguments, QString *error = nullptr)
{
    QStringList all{"-v", "error", "-y"};
    all << arguments;
    QProcess process;
    process.start("ffmpeg", all);
    const bool ok = process.waitForFinished(180000) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    if (!ok && error)
        *error = QString::fromUtf8(process.readAllStandardError());
    return ok;
}

// A private PulseAudio daemon with one null sink, so that sound is played
// to a real output. The daemon ends with this object (and by itself after
// idling, should the test die).
class PulseNullSink
{
public:
    explicit PulseNullSink(const QString &runtimeDir)
    {
        const QString socket = runtimeDir + "/native";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtimeDir);
        env.insert("HOME", runtimeDir);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // The server stays until the test ends (the destructor stops it): a
        // slow run (sanitizers, a loaded machine) may make its first
        // connection long after the start.
        m_process.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                       "--disable-shm=yes",
                                       "--load=module-native-protocol-unix socket=" + socket + " auth-anonymous=1",
                                       "--load=module-null-sink sink_name=orvant_test_sink"});
        if (!m_process.waitForStarted(10000))
            return;
        QDeadlineTimer deadline(15000);
        while (!QFile::exists(socket) && !deadline.hasExpired() && m_process.state() == QProcess::Running)
            QThread::msleep(20);
        m_ok = QFile::exists(socket);
        if (m_ok)
            qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    }
    ~PulseNullSink()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    bool isRunning() const { return m_ok; }
    QString output() { return QString::fromUtf8(m_process.readAll()); }

private:
    QProcess m_process;
    bool m_ok = false;
};
