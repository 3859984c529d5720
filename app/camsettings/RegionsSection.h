// RegionsSection: the local regions of exposure metering, white balance
// and black balance, and the region of interest, on the camera settings
// panel. Each region is a
// rectangle in use or not (the whole picture then), shown on the live
// picture or not and in a colour of its own; every change goes at once to
// the camera and to the camera tab's view, which draws the rectangles and
// sends back the ones dragged there. The panel owns it and hands it its
// slots; requests leave as the panel's signals.
#pragma once

#include <QObject>

#include <functional>

#include "camera/CameraControlRegion.h"
#include "camera/CameraInfo.h"
#include "camera/CameraResolution.h"
#include "foundation/DrawProperty.h"

class QColor;
class QTimer;

class CamSettings;
class CamSettingsForm;
enum class Ctl;

enum class RegionKind { Exposure, WhiteBalance, BlackBalance };

class RegionsSection : public QObject
{
    Q_OBJECT

public:
    // The controls of one region and the panel signal that tells the view.
    struct Controls
    {
        Ctl local, global, show, showLabel, colour;
        void (CamSettings::*status)(CameraControlRegion);
    };
    static const Controls &controls(RegionKind kind);
    // A rectangle the camera or the view reports: its place is kept only
    // when the region is in use, the in-use state always.
    static void storeRectangle(CameraControlRegion &region, bool enable, int x, int y, int width, int height);

    RegionsSection(CamSettings *panel, CamSettingsForm *form);

    CameraControlRegion &record(RegionKind kind);
    const CameraControlRegion &record(RegionKind kind) const;
    // The region as recorded to the view.
    void tellView(RegionKind kind);

    // The in-use radio button switched.
    void toggle(RegionKind kind, bool checked);
    // The show box switched.
    void show(RegionKind kind, bool checked);
    // The show box and colour button as the record says, without telling
    // anyone: the record came from the camera.
    void showDisplayState(RegionKind kind);
    // The camera's report: the radio button's slot tells the view.
    void receive(RegionKind kind, bool enable, int x, int y, int width, int height);
    // A rectangle the view sent: to the record and the camera.
    void update(RegionKind kind, bool enable, int x, int y, int width, int height);
    // The region's colour chosen by the user: shown on its colour button,
    // kept in the panel's and the camera's record and stored as the colour
    // the region is drawn in. Nothing without a camera or a choice.
    void chooseColour(RegionKind kind);
    void chooseFocusColour();

    // Every region in use mirrored in the picture's orientation.
    void mirror(bool horizontal, int rotation);

    // The region of interest. Its four spin boxes hold the region on the
    // live picture as shown (rotated by rotation); presets centre a half,
    // quarter, eighth or sixteenth of frame; cropping hands the region,
    // turned into the sensor's orientation, to the camera.
    CameraControlRegion roi() const { return m_roi; }
    // The whole frame of the preview, sent after a short delay (a newer
    // reset replaces one still waiting).
    void resetRoi(CameraResolution preview, int rotation);
    // The first toggle after a camera record restores the stored preset.
    void restoreRoiPresetAtNextToggle() { m_roiFirstToggle = true; }
    void roiToggled(bool checked, const CameraResolution &frame, int rotation);
    void roiPresetChosen(int index, const CameraResolution &frame, int rotation);
    void applyRoi();
    void cropRoi(const CameraResolution &frame, int rotation);
    void roiDefaults(const CameraResolution &preview, int rotation);
    void roiUpdated(bool enable, int x, int y, int width, int height);
    void roiResult(bool success, const QString &errorMsg, const CameraControlRegion &region,
                   const CameraControlRegion &originalRegion);
    // The frame the presets are taken from: the capture thread's, until it
    // reports one the live resolution.
    void setFrameResolution(const CameraResolution &frame) { m_frame = frame; }
    CameraResolution frameResolution(const CameraResolution &preview) const
    {
        return m_frame.width > 0 && m_frame.height > 0 ? m_frame : preview;
    }
    // The region-of-interest check as the controls' reset found it, for the
    // next record that offers the region.
    bool &savedRoiChecked() { return m_savedRoiChecked; }

    // The focus region records the focus section works on: the grid cell
    // of older cameras (version 1), the rectangle of newer ones (2).
    int &focusRegionVersion() { return m_focusRegionVersion; }
    int focusRegionVersion() const { return m_focusRegionVersion; }
    FocusGridRegion &focusGrid() { return m_focusGrid; }
    int &focusAreaMode() { return m_focusAreaMode; }
    int &focusCellX() { return m_focusCellX; }
    int &focusCellY() { return m_focusCellY; }
    CameraControlRegion &focusRegionV2() { return m_focusRegionV2; }
    const CameraControlRegion &focusRegionV2() const { return m_focusRegionV2; }

private:
    CameraControlRegion roiFromSpinBoxes() const;
    void pickColour(Ctl button, DrawProperty key,
                    const std::function<void(CameraInfo &, const QColor &)> &store);

    CamSettings *m_panel;
    CamSettingsForm *m_form;
    CameraControlRegion m_regions[3];
    CameraControlRegion m_roi;
    CameraControlRegion m_pendingRoiReset;
    QTimer *m_roiResetTimer = nullptr;
    bool m_roiFirstToggle = true;
    CameraResolution m_frame;
    bool m_savedRoiChecked = false;
    int m_focusAreaMode = 1;
    int m_focusCellX = 2;
    int m_focusCellY = 2;
    int m_focusRegionVersion = 1;
    FocusGridRegion m_focusGrid;
    CameraControlRegion m_focusRegionV2;
};
