// RegionsSection: the local regions of exposure metering, white balance
// and black balance on the camera settings panel. Each region is a
// rectangle in use or not (the whole picture then), shown on the live
// picture or not and in a colour of its own; every change goes at once to
// the camera and to the camera tab's view, which draws the rectangles and
// sends back the ones dragged there. The panel owns it and hands it its
// slots; requests leave as the panel's signals.
#pragma once

#include <QObject>

#include "camera/CameraControlRegion.h"

class CamSettings;
class CamSettingsForm;

enum class RegionKind { Exposure, WhiteBalance, BlackBalance };

class RegionsSection : public QObject
{
    Q_OBJECT

public:
    // The controls of one region and the panel signal that tells the view.
    struct Controls
    {
        const char *local, *global, *show, *showLabel, *colour;
        void (CamSettings::*status)(CameraControlRegion);
    };
    static const Controls &controls(RegionKind kind);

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
    // Every region in use mirrored in the picture's orientation.
    void mirror(bool horizontal, int rotation);

private:
    CamSettings *m_panel;
    CamSettingsForm *m_form;
    CameraControlRegion m_regions[3];
};
