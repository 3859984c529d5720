// CameraSetParameter: the zoom-step writer of the camera settings panel.
// While running it asks its panel for one zoom slider step every period;
// the step itself is made by the panel in the GUI thread.
#pragma once

#include <QMutex>
#include <QObject>

#include <atomic>

#include "camsettings/CameraParameterType.h"

class CameraSetParameter : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPeriodMs = 500;

    explicit CameraSetParameter(QObject *parent = nullptr);

    // Starts stepping towards larger (zoomIn) or smaller zoom for panel.
    void start(QObject *panel, bool zoomIn);
    // Stops stepping and forgets the panel.
    void stop();
    bool isRunning() const { return m_running; }
    bool zoomIn() const;
    void setPeriod(int ms) { m_periodMs = ms; }

public Q_SLOTS:
    void slotSetParameter(CameraParameterType parameterType);

Q_SIGNALS:
    // One single step of the zoom sliders, to the panel (queued).
    void signalZoomStep(bool zoomIn);

private:
    std::atomic<bool> m_running{false};
    std::atomic<int> m_periodMs{kPeriodMs};
    mutable QMutex m_mutex;
    bool m_zoomIn = true;
    QObject *m_panel = nullptr;
};
