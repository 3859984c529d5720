// The tick counting of the main window's recording.
#include "mainwindow/RecordingController.h"

#include "foundation/ShellText.h"
#include "mainwindow/CountdownText.h"

using ShellText::translated;

// Counts in whole seconds, one per tick() call, whatever the timer's real interval is. For a timed
// recording tick() uses up the delay, asks for the start, and goes on to the duration once the
// window has called setRecording(true).
RecordingController::RecordingController(QObject *parent)
    : QObject(parent)
{
}

void RecordingController::startTimed(qint64 delayMs, qint64 durationMs)
{
    m_delayMs = delayMs;
    m_durationMs = durationMs;
    // The recording itself starts when the delay has run out.
    m_counting = Counting::Timed;
    m_timer.start(m_tickMs);
}

void RecordingController::startElapsed()
{
    m_counting = Counting::Elapsed;
    m_elapsedMs = 0;
}

void RecordingController::stopCounting()
{
    m_timer.stop();
    m_counting = Counting::None;
}

RecordingController::TickAction RecordingController::tick(QString &text)
{
    if (m_counting == Counting::Elapsed) {
        // The text is made before the second is added, so the first tick shows 00:00:00.
        const qint64 s = m_elapsedMs / 1000;
        auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        text = translated("id_recording_duration").arg(two(s / 3600 % 24)).arg(two(s / 60 % 60)).arg(two(s % 60));
        m_elapsedMs += 1000;
        return TickAction::ShowText;
    }
    if (m_counting != Counting::Timed)
        return TickAction::None;
    if (m_recording) {
        if (m_durationMs <= 0)
            return TickAction::StopRecording;
        text = countdownText("id_stop_recording_after", m_durationMs);
        m_durationMs -= 1000;
        return TickAction::ShowText;
    }
    // A delay of 3000 shows 3000, 2000 and 1000 on three ticks, and the fourth asks for the start.
    // The duration above runs out the same way.
    if (m_delayMs <= 0)
        return TickAction::StartRecording;
    text = countdownText("id_start_recording_after", m_delayMs);
    m_delayMs -= 1000;
    return TickAction::ShowText;
}

#include "moc_RecordingController.cpp"
