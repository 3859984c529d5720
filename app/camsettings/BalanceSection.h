// BalanceSection: white balance and black balance on the camera settings
// panel. White balance runs automatically (gains and temperature read-only)
// or manually, or once on request, which always leaves it manual; black
// balance sets the three black levels, each sent with its slider's
// maximum. The regions of both are the regions section's. The panel owns
// it; its balance slots hand it the work, and requests leave as the
// section's signals, which the panel passes on as its own.
#pragma once

#include <QObject>

#include "camera/CameraInfo.h"
#include "camera/CameraTypes.h"
#include "camsettings/PanelState.h"

class CamSettingsForm;
class RegionsSection;
enum class Ctl;

class BalanceSection : public QObject
{
    Q_OBJECT

public:
    BalanceSection(QObject *parent, CamSettingsForm *form, const PanelState &state, RegionsSection *regions);

    // Steps of applying a record: ranges, region, mode and values, or the
    // section hidden (without black balance the camera's levels go to 0).
    void applyWhiteBalance(const WhiteBalanceInfo &wb);
    void applyBlackBalance(const BlackBalanceInfo &bb);

    // The mode's radio button checked (automatic or manual; others ignored).
    void selectMode(int mode);
    void automaticChosen(bool checked);
    void manualChosen(bool checked);
    // Manual first, then the one-shot measurement.
    void once();
    // A black-level slider moved: its value and maximum sent.
    void blackLevelChanged(Ctl slider, int value);
    // The whole-image region first, then the camera's defaults.
    void blackReset();

Q_SIGNALS:
    void setCameraWbMode(WbMode mode, bool sendValue);
    void setCameraWhiteBalanceOnce();
    void setBlackBalanceRedValue(int value, int max);
    void setBlackBalanceGreenValue(int value, int max);
    void setBlackBalanceBlueValue(int value, int max);
    void resetBlackBalance();

private:
    void enableManualControls(bool enabled);

    CamSettingsForm *m_form;
    PanelState m_state;
    RegionsSection *m_regions;
};
