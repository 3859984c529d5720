// FocusSection: the focus state of the camera settings panel. The main
// window's temporary manual focus (and the way back to the mode before), the
// one-shot focus of the fusion workflow with its state poll, the poll of a
// local focus run, and the time-of-flight distance display with its in-focus
// band and poll. The panel owns it; its focus slots hand it the work, and
// requests leave as the section's signals, which the panel passes on as its
// own.
#pragma once

#include <QColor>
#include <QObject>

#include "camera/CameraControlRegion.h"
#include "camera/CameraTypes.h"
#include "camsettings/PanelState.h"

struct CameraInfo;
class CamSettingsForm;
class RegionsSection;
class QTimer;

class FocusSection : public QObject
{
    Q_OBJECT

public:
    // regions: the panel's regions, which keep the focus regions.
    FocusSection(QObject *parent, CamSettingsForm *form, const PanelState &state, RegionsSection *regions);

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

Q_SIGNALS:
    void setCameraFocusMode(FocusMode mode, bool sendValue);
    void setCameraFocusOnce();
    void getCameraFocusValue();
    void getCameraFocusState();
    void getCameraTofDistance();
    void sendCameraFocusState(bool focusing);
    void focusRegionChanged(bool clickFocus, bool isBig, bool showRect);
    void focusRegionV2StatusChanged(CameraControlRegion region);
    void setFocusRegionFollowCursorPos(bool enable);
    void setFocusRegionUI(int mode, int x, int y);
    void setCameraFocusRegion(bool display, int mode, int x, int y);
    void setQuickFocusBarColor(const QColor &color);
    void localRegionChosen(bool checked);

private:
    CamSettingsForm *m_form;
    PanelState m_state;
    RegionsSection *m_regions;
    bool m_manualForced = false;
    bool m_manualWasSelected = false;
    bool m_restoring = false;
    bool m_statePolling = false;
    bool m_oncePending = false;
    QTimer *m_stateTimer = nullptr;
    QTimer *m_distanceTimer = nullptr;
};
