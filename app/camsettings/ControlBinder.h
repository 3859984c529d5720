// ControlBinder: the panel's plain value and switch controls bound to the
// camera's controls by id. The form table names the control each widget
// shows; a change of such a widget goes to the camera's applyControl, on
// the camera's own thread, and the camera's controlChanged sets every
// widget of that control with their signals blocked, so that an answer is
// never sent back as a new request.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <QSet>
#include <QVariant>

#include "camera/control/CameraControls.h"

class BaseCamera;
class CamSettingsForm;
class QWidget;

class ControlBinder : public QObject
{
    Q_OBJECT
public:
    // A child of panel; requests go out only while the panel's own signals
    // do, as the named requests did.
    ControlBinder(QObject *panel, CamSettingsForm *form);

    // The panel's binder, or null.
    static ControlBinder *of(const QObject *panel);

    // Connects the plain controls made so far that are not connected yet
    // (called again whenever the form makes a section).
    void bindBuilt();
    // The camera the controls drive from now on; the answer connection is
    // added to connections, which the panel cuts as a whole. Null: none.
    void setCamera(BaseCamera *camera, QList<QMetaObject::Connection> *connections);

    // Whether the form has a widget for id (the binder drives that control).
    static bool binds(CameraControl id);

    // Sets the control's widgets to value, their signals blocked.
    void show(CameraControl id, const QVariant &value);

    // A value given from elsewhere (a scheme): every widget of the control
    // shows it, the panel's handler of the control hears it once as for a
    // change, and the camera gets it once, on the path a change takes, even
    // when the widgets showed it already.
    void apply(CameraControl id, const QVariant &value);

private:
    void send(CameraControl id, const QVariant &value);

    QObject *m_panel;
    CamSettingsForm *m_form;
    // The camera (a BaseCamera) while it is the panel's.
    QPointer<QObject> m_camera;
    // The receiver of that camera's answers; replaced with the camera, so an
    // answer still queued from the camera before goes with it.
    std::unique_ptr<QObject> m_answers;
    QSet<QWidget *> m_bound;
    // The control apply() tells its handler of; its widget's own change is
    // not sent then (apply sends it once itself).
    int m_applying = -1;
};
