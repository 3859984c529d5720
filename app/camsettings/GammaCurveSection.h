// GammaCurveSection: the gamma-curve section of the camera settings panel.
// A camera with a programmable tone curve takes either its gamma value or a
// curve of control points; the section switches between the two, edits the
// curve in the tone-curve editor (every change of its points goes to the
// camera while the curve is in use) and saves or loads the curve as a small
// JSON file. The panel owns it; requests leave as the panel's signals.
#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

#include "camera/CameraTypes.h"
#include "camsettings/PanelState.h"

class CamSettingsForm;

class GammaCurveSection : public QObject
{
    Q_OBJECT

public:
    GammaCurveSection(QObject *parent, CamSettingsForm *form, const PanelState &state);

    // A step of applying a record: the section offered or hidden, the curve
    // or the value in use.
    void applyRecord(const CameraInfo &info);
    void enableToggled(bool checked);
    void pointsChanged(const QVector<QPointF> &points);
    void receiveCurve(const QVector<QPointF> &points);
    void receiveMode(int mode);
    void resetCurve();
    void exportCurve();
    void importCurve();

Q_SIGNALS:
    void setGammaMode(GammaMode mode, bool sendValue);
    void setCameraGammaBezierCurve(QVector<QPointF> points);

private:
    // Enabled states of the gamma value and curve controls for a curve in
    // use or not.
    void setControlsEnabled(bool curve);
    void enableValueControls(bool enabled);
    void enableCurveControls(bool enabled);
    QString startDirectory() const;
    void rememberDirectory(const QString &path);

    CamSettingsForm *m_form;
    PanelState m_state;
    QString m_directory;
};
