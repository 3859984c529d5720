/*
 * Keeps the picture's rotation in step between the camera record, the rotation buttons and the
 * controls placed on the picture. An angle comes from a record in applyRecord or from a clicked
 * button's label in buttonClicked, and both pass it to turnTo. That method announces the angle
 * and, when landscape and portrait swap, exchanges the ranges of the focus and region-of-interest
 * boxes. It compares with m_angle, the angle applied last, so m_angle must change after that
 * comparison.
 */
#include "camsettings/RotationSection.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>

#include <cstdlib>
#include <initializer_list>

#include "camsettings/CamSettingsForm.h"

RotationSection::RotationSection(QObject *parent, CamSettingsForm *form)
    : QObject(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("rotationSection"));
}

void RotationSection::takeButtons(QWidget *scope)
{
    const std::pair<int, Ctl> rotations[] = {
        {0, Ctl::rotate1_rbtn}, {90, Ctl::rotate2_rbtn}, {180, Ctl::rotate3_rbtn}, {270, Ctl::rotate4_rbtn}};
    for (const auto &[angle, id] : rotations)
        if (auto *button = qobject_cast<QAbstractButton *>(m_form->scoped(id, scope)))
            m_buttons.insert(angle, button);
}

void RotationSection::applyRecord(const CameraInfo &info)
{
    if (!info.rotateSupported) {
        m_form->hideControls({Ctl::rotate_btn, Ctl::rotate_widget, Ctl::rotate_line});
        return;
    }
    // The buttons are looked up after the section is built, so that ones created with it can be
    // found.
    m_form->buildSection(Ctl::rotate_widget);
    QAbstractButton *shown = button(info.rotate);
    // The button is checked silently because the turn and its signals follow explicitly below. A
    // null button is fine for the blocker, and the turn then still takes place.
    const QSignalBlocker block(shown);
    if (info.rotate == 90 || info.rotate == 180 || info.rotate == 270) {
        if (shown)
            shown->setChecked(true);
        turnTo(info.rotate);
        Q_EMIT signalCurVideoRotate(info.rotate);
        Q_EMIT videoRotateStatusChanged(true);
    } else if (QAbstractButton *upright = button(0)) {
        upright->setChecked(true);
    }
}

void RotationSection::turnTo(int angle)
{
    Q_EMIT signalVideoRotate(angle);
    // A difference of 90 or 270 swaps the sides, as from 0 to 270 or 90 to 180; from 90 to 270 it
    // is 180 and the ranges stay.
    const int d = std::abs(m_angle - angle);
    if (d == 90 || d == 270) {
        // Landscape and portrait swap: so do the ranges of what is placed
        // on the picture.
        if (m_form->focusRegionX_horizontalSlider()->isVisible()) {
            auto *xSlider = m_form->focusRegionX_horizontalSlider();
            auto *ySlider = m_form->focusRegionY_horizontalSlider();
            auto *xSpin = m_form->focusRegionX_spinBox();
            auto *ySpin = m_form->focusRegionY_spinBox();
            // All four limits are read before the first setRange, which would overwrite those
            // needed for the other axis.
            const int xMin = xSlider->minimum(), xMax = xSlider->maximum();
            const int yMin = ySlider->minimum(), yMax = ySlider->maximum();
            xSlider->setRange(yMin, yMax);
            xSpin->setRange(yMin, yMax);
            ySlider->setRange(xMin, xMax);
            ySpin->setRange(xMin, xMax);
            for (QWidget *widget : std::initializer_list<QWidget *>{xSlider, ySlider, xSpin, ySpin})
                widget->setEnabled(false);
        }
        auto *width = m_form->roiWidth_spinBox();
        auto *height = m_form->roiHeight_spinBox();
        const int oldWidthMax = width->maximum();
        const int oldHeightMax = height->maximum();
        // The values are saved first because narrowing a range cuts them: 1920x1080 becomes ranges
        // of 1080 and 1920, and the width would drop to 1080. With the region switched off the
        // saved sizes are exchanged; with it on they stay, cut to the new range.
        const int oldWidth = width->value();
        const int oldHeight = height->value();
        height->setRange(0, oldWidthMax);
        m_form->roiY_spinBox()->setRange(0, oldWidthMax);
        width->setRange(0, oldHeightMax);
        m_form->roiX_spinBox()->setRange(0, oldHeightMax);
        if (!m_form->chooseRoi_checkBox()->isChecked()) {
            width->setValue(oldHeight);
            height->setValue(oldWidth);
        }
    }
    m_angle = angle;
}

void RotationSection::buttonClicked(QAbstractButton *button)
{
    // The angle is the number before the degree sign in the button's text, so that text must keep
    // this form. A null button or a label without it changes nothing.
    static const QRegularExpression angle(QStringLiteral("(\\d+)\u00B0"));
    const QRegularExpressionMatch match = angle.match(button ? button->text() : QString());
    if (!match.hasMatch())
        return;
    const int value = match.captured(1).toInt();
    turnTo(value);
    Q_EMIT signalCurVideoRotate(value);
    Q_EMIT videoRotateStatusChanged(true);
}
