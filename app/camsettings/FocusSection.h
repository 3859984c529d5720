// FocusSection: the focus state of the camera settings panel. The main
// window's temporary manual focus (and the way back to the mode before),
// the one-shot focus of the fusion workflow with its state poll, the poll
// of a local focus run, and the time-of-flight distance display with its
// in-focus band and poll. The panel owns it; its focus slots hand it the
// work, and requests leave as the panel's signals.
#pragma once

#include <QObject>

struct CameraInfo;
class CamSettings;
class CamSettingsForm;
class QTimer;

class FocusSection : public QObject
{
    Q_OBJECT

public:
    FocusSection(CamSettings *panel, CamSettingsForm *form);

    // Manual focus while the main window needs it; restoring selects
    // automatic focus again only when manual was not chosen before.
    void switchToManual();
    void restoreMode();
    // Set while restoreMode selects automatic focus (no echo to the main
    // window then).
    bool restoring() const { return m_restoring; }

    // One-shot focus: asked, then the camera's state polled until the run
    // ends, which shows that mode and fetches the focus value.
    void triggerOnce();
    void stateReceived(bool focusing);
    // Any mode shown ends a one-shot run still waited for.
    void cancelOnce() { m_oncePending = false; }
    bool oncePending() const { return m_oncePending; }
    // The camera's state polled while a local focus region is in use.
    void setStatePolling(bool polling);
    bool statePolling() const { return m_statePolling; }

    // The distance display: polled while the focus speed is not 0.
    void setDistanceShown(int speed);
    void distanceReceived(int distance);
    void applyDistanceRecord(const CameraInfo &info);

    // A step of applying a record: the focus controls, ranges, mode and
    // the focus region of either kind.
    void applyRecord(const CameraInfo &info);
    // Enables the controls of a focus mode and shows its focus region; ends
    // a one-shot run still waited for.
    void showMode(int mode);
    // The local focus region's large area chosen.
    bool areaIsLarge() const;

private:
    CamSettings *m_panel;
    CamSettingsForm *m_form;
    bool m_manualForced = false;
    bool m_manualWasSelected = false;
    bool m_restoring = false;
    bool m_statePolling = false;
    bool m_oncePending = false;
    QTimer *m_stateTimer = nullptr;
    QTimer *m_distanceTimer = nullptr;
};
