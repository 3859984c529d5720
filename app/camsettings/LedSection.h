// LedSection: the LED section of the camera settings panel. The ring button
// switches the camera's four illumination segments and selects one; the
// slider sets the level of every segment that is on. Every change goes to
// the camera as one request with all four levels and into the camera
// object's own record. The panel owns it and hands it its LED slots.
#pragma once

#include <QObject>

#include <functional>

#include "camsettings/PanelState.h"

class CamSettingsForm;
struct LedInfo;

class LedSection : public QObject
{
    Q_OBJECT

public:
    LedSection(QObject *parent, CamSettingsForm *form, const PanelState &state);

    // The section as a camera record says: shown or not, range, sectors.
    void applyRecord(const CameraInfo &info);
    // Every segment's level when on, -1 when off, to the camera.
    void sendAll();
    // While set, the handlers update the ring and the panel's record only:
    // a scheme's LED step sends the outcome once.
    void setHold(bool hold) { m_hold = hold; }

    void ringChanged();
    void ringPressed();
    void selectAllClicked(bool checked);
    void levelChanged(int value);
    void receive(LedInfo info);

Q_SIGNALS:
    void setCameraAllLed(int up, int left, int right, int down);

private:
    // One change to the LED part of the panel's record and of the camera
    // object's own record.
    void edit(const std::function<void(LedInfo &)> &change);

    CamSettingsForm *m_form;
    PanelState m_state;
    bool m_hold = false;
};
