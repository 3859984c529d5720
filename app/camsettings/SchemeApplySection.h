// SchemeApplySection: applying a parameter scheme to the camera settings
// panel. A stored scheme sets the panel's controls and region records and
// their handlers send the values to the camera, a few values explicitly;
// the factory item asks the camera to restore its defaults instead. Every
// value is first brought into the open camera's ranges: a scheme can come
// from a file of another computer. The panel owns it and forwards its
// scheme list's activation here.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class CamSettings;
class CamSettingsForm;
enum class RegionKind;

class SchemeApplySection : public QObject
{
    Q_OBJECT

public:
    SchemeApplySection(CamSettings *panel, CamSettingsForm *form);

    // The scheme of the list's current item (the factory item: the camera's
    // defaults); nothing without a camera.
    void apply(const QString &schemeName);

private:
    void applyFactory(const QString &schemeName);
    void applyFocusRegion(const QJsonObject &scheme, int rotation);
    // One exposure, white- or black-balance region group of a scheme.
    void applyRegion(RegionKind kind, const QJsonObject &scheme, const char *prefix, const char *enableKey,
                     const char *displayKey, int rotation);
    void applyLeds(const QJsonObject &scheme);
    void applyCurves(const QJsonObject &scheme);

    CamSettings *m_panel;
    CamSettingsForm *m_form;
};
