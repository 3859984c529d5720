// RotationSection: the picture's rotation in the camera settings panel. The
// angle the panel shows (what the picture's overlays and regions are turned
// by), the four angle buttons, and the swap of the width and height ranges a
// quarter turn brings. The panel owns it; its rotation slots hand it the
// work, and requests leave as the section's signals, which the panel passes
// on as its own.
#pragma once

#include <QMap>
#include <QObject>

struct CameraInfo;
class CamSettingsForm;
class QAbstractButton;
class QWidget;

class RotationSection : public QObject
{
    Q_OBJECT

public:
    RotationSection(QObject *parent, CamSettingsForm *form);

    // The angle buttons made in scope.
    void takeButtons(QWidget *scope);
    // A step of applying a record: the section made and its angle shown and
    // sent, or the section hidden without rotation.
    void applyRecord(const CameraInfo &info);
    // Turns to an angle: sent to the camera, the ranges of what is placed
    // on the picture swapped on a quarter turn.
    void turnTo(int angle);
    // An angle button clicked: turned, and the main window told.
    void buttonClicked(QAbstractButton *button);
    // The camera closed: upright again.
    void reset() { m_angle = 0; }

    int angle() const { return m_angle; }
    // The button of an angle; nullptr before the section is made.
    QAbstractButton *button(int angle) const { return m_buttons.value(angle, nullptr); }

Q_SIGNALS:
    void signalVideoRotate(int rotateVal);
    void signalCurVideoRotate(int rotateVal);
    void videoRotateStatusChanged(bool isRotate);

private:
    CamSettingsForm *m_form;
    QMap<int, QAbstractButton *> m_buttons;
    int m_angle = 0;
};
