// RecordingController: the state of the main window's recording: whether
// the live view records, and the one timer that counts the start delay and
// the fixed duration of a timed recording, or the elapsed time of an open
// one. Each tick says what the window has to do; the window starts and
// stops the recorder and shows the texts.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class RecordingController : public QObject
{
    Q_OBJECT

public:
    explicit RecordingController(QObject *parent = nullptr);

    bool isRecording() const { return m_recording; }
    void setRecording(bool recording) { m_recording = recording; }
    // The file the current (or last) recording writes.
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }
    QTimer *timer() { return &m_timer; }
    // The tick, 1000 ms; tests lengthen it and drive the ticks themselves.
    void setTickIntervalMs(int ms) { m_tickMs = ms; }

    // Counting from the next tick: the delay before a timed recording
    // starts, then its duration; or the time of an open recording from 0.
    void startTimed(qint64 delayMs, qint64 durationMs);
    void startElapsed();
    // Whether the timer counts for a recording (started, or waiting for
    // its delay).
    bool isCounting() const { return m_timer.isActive(); }
    // Starts the ticks of the recording that has just begun.
    void startTicks()
    {
        m_timer.start(m_tickMs);
        m_clock.start();
        m_stoppedByFullDisk = false;
    }
    // The recorder gave up on a full disk (first time only counts): the
    // stop then says so, and after how long.
    void markStoppedByFullDisk()
    {
        if (!m_stoppedByFullDisk)
            m_fullDiskAtMs = m_clock.isValid() ? m_clock.elapsed() : 0;
        m_stoppedByFullDisk = true;
    }
    bool stoppedByFullDisk() const { return m_stoppedByFullDisk; }
    qint64 fullDiskAtMs() const { return m_fullDiskAtMs; }
    void stopCounting();

    enum class TickAction { None, ShowText, StartRecording, StopRecording };
    // One second: the text to show (delay left, duration left or elapsed
    // time), or the moment to start or stop the recording.
    TickAction tick(QString &text);

    // Replaces the save-file dialog of manual naming (tests).
    using SaveFileDialog = std::function<QString(const QString &filter)>;
    void setSaveFileDialog(SaveFileDialog dialog) { m_saveFileDialog = std::move(dialog); }
    const SaveFileDialog &saveFileDialog() const { return m_saveFileDialog; }

private:
    enum class Counting { None, Timed, Elapsed };

    bool m_recording = false;
    QString m_filePath;
    QTimer m_timer;
    Counting m_counting = Counting::None;
    qint64 m_delayMs = 0;
    qint64 m_durationMs = 0;
    qint64 m_elapsedMs = 0;
    int m_tickMs = 1000;
    SaveFileDialog m_saveFileDialog;
    QElapsedTimer m_clock;
    bool m_stoppedByFullDisk = false;
    qint64 m_fullDiskAtMs = 0;
};
