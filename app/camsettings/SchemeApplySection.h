// SchemeApplySection: applying a parameter scheme to the camera settings
// panel. A stored scheme sets the panel's controls and region records and
// their handlers send the values to the camera, the plain controls through
// the panel's control binder (once each), a few values explicitly;
// the factory item asks the camera to restore its defaults instead. Every
// value is first brought into the open camera's ranges: a scheme can come
// from a file of another computer. The panel owns it and forwards its
// scheme list's activation here.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

#include <functional>

#include "camsettings/PanelState.h"

class CamSettingsForm;
class ExposureSection;
class HistogramSection;
class LedSection;
class NosepieceSection;
class RegionsSection;
class RotationSection;
enum class RegionKind;

class SchemeApplySection : public QObject
{
    Q_OBJECT

public:
    // The sections whose state a scheme sets.
    struct Sections
    {
        RotationSection *rotation;
        ExposureSection *exposure;
        RegionsSection *regions;
        LedSection *leds;
        HistogramSection *histogram;
        NosepieceSection *nosepiece;
    };
    // sendValue: the panel's flag, off while the scheme is applied so that
    // mode changes do not ask the camera for what they affect; cameraKey: the
    // open camera's key in the scheme store.
    SchemeApplySection(QObject *parent, CamSettingsForm *form, const PanelState &state, bool &sendValue,
                       const Sections &sections, std::function<QString()> cameraKey);

    // The scheme of the list's current item (the factory item: the camera's
    // defaults); nothing without a camera.
    void apply(const QString &schemeName);

Q_SIGNALS:
    // Requests and panel steps, passed on by the panel in this order.
    void signalResetRotateState(int rotateVal);
    void setCameraFocusValue(int value);
    void setCameraWbRedValue(int value);
    void setCameraWbGreenValue(int value);
    void setCameraWbBlueValue(int value);
    void setCameraGammaBezierCurve(QVector<QPointF> points);
    void resetCameraBasicSettings();
    void resetCameraAdvancedSettings();
    void setFocusRegionUI(int mode, int x, int y);
    // The panel's own focus-region steps: the local switch, a cell as the
    // camera reported it, a cell chosen on the panel.
    void localFocusChosen(bool checked);
    void focusRegionReceived(int mode, int x, int y);
    void focusRegionChosen(int mode, int x, int y);

private:
    void applyFactory(const QString &schemeName);
    void applyFocusRegion(const QJsonObject &scheme, int rotation);
    // One exposure, white- or black-balance region group of a scheme.
    void applyRegion(RegionKind kind, const QJsonObject &scheme, const char *prefix, const char *enableKey,
                     const char *displayKey, int rotation);
    void applyLeds(const QJsonObject &scheme);
    void applyCurves(const QJsonObject &scheme);

    CamSettingsForm *m_form;
    PanelState m_state;
    bool &m_sendValue;
    Sections m_sections;
    std::function<QString()> m_cameraKey;
};
