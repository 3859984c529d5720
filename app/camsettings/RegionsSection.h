// RegionsSection: the local regions of exposure metering, white balance and
// black balance, and the region of interest, on the camera settings panel.
// Each region is a rectangle in use or not (the whole picture then), shown on
// the live picture or not and in a colour of its own; every change goes at
// once to the camera and to the camera tab's view, which draws the rectangles
// and sends back the ones dragged there. The panel owns it and hands it its
// slots; requests leave as the section's signals, which the panel passes on
// as its own.
#pragma once

#include <QColor>
#include <QHash>
#include <QObject>

#include <functional>

#include "camera/CameraControlRegion.h"
#include "camera/CameraInfo.h"
#include "camera/CameraResolution.h"
#include "camsettings/PanelState.h"
#include "foundation/DrawProperty.h"

class QRect;
class QTimer;

class CamSettingsForm;
class QWidget;
enum class Ctl;

enum class RegionKind { Exposure, WhiteBalance, BlackBalance };

class RegionsSection : public QObject
{
    Q_OBJECT

public:
    // The controls of one region and the signal that tells the view.
    struct Controls
    {
        Ctl local, global, show, showLabel, colour;
        void (RegionsSection::*status)(CameraControlRegion);
    };
    static const Controls &controls(RegionKind kind);
    // A rectangle the camera or the view reports: its place is kept only
    // when the region is in use, the in-use state always.
    static void storeRectangle(CameraControlRegion &region, bool enable, int x, int y, int width, int height);

    // panel: the parent of the section's messages.
    RegionsSection(QWidget *panel, CamSettingsForm *form, const PanelState &state);

    // A rectangle of frame (turned by angle) mirrored across the frame.
    static QRect mirrorRect(const CameraResolution &frame, int x, int y, int width, int height, int angle,
                            bool horizontal);
    // The region-of-interest boxes: ranges up to the maxima, the size at
    // its maximum, the place at x, y, and the in-use box.
    void showRoi(bool state, int x, int y, int maxWidth, int maxHeight);

    CameraControlRegion &record(RegionKind kind);
    const CameraControlRegion &record(RegionKind kind) const;
    // The region as recorded to the view.
    void tellView(RegionKind kind);

    // A colour button's colour read at the panel's construction, for a
    // section made later.
    void keepStartColour(Ctl button, const QColor &colour) { m_startColours.insert(int(button), colour); }
    QColor startColour(Ctl button) const { return m_startColours.value(int(button)); }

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

Q_SIGNALS:
    void expRegionStatusChanged(CameraControlRegion region);
    void wBRegionStatusChanged(CameraControlRegion region);
    void bBRegionStatusChanged(CameraControlRegion region);
    void roiRegionStatusChanged(CameraControlRegion region, CameraControlRegion originalRegion, bool isCrop);
    void roiCropStatusChanged(bool isCrop);
    void setCameraRoiRegion(CameraControlRegion roiRegion, CameraControlRegion originalRegion);
    void setCameraExpRegion(bool enable, bool display, int x, int y, int width, int height);
    void setCameraWBRegion(bool enable, bool display, int x, int y, int width, int height);
    void setBlackBalanceRegion(bool enable, bool display, int x, int y, int width, int height);

private:
    CameraControlRegion roiFromSpinBoxes() const;
    void pickColour(Ctl button, DrawProperty key,
                    const std::function<void(CameraInfo &, const QColor &)> &store);

    QWidget *m_dialogParent;
    CamSettingsForm *m_form;
    PanelState m_state;
    QHash<int, QColor> m_startColours;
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
