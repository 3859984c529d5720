#include "camsettings/ControlBinder.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QtDebug>

#include "camera/BaseCamera.h"
#include "camsettings/CamSettingsForm.h"

ControlBinder::ControlBinder(QObject *panel, CamSettingsForm *form)
    : QObject(panel)
    , m_panel(panel)
    , m_form(form)
{
    setObjectName(QStringLiteral("ControlBinder"));
}

ControlBinder *ControlBinder::of(const QObject *panel)
{
    return panel ? panel->findChild<ControlBinder *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool ControlBinder::binds(CameraControl id)
{
    for (const CamSettingsForm::Item &item : CamSettingsForm::items())
        if (item.control == static_cast<int>(id))
            return true;
    return false;
}

void ControlBinder::bindBuilt()
{
    for (const CamSettingsForm::Item &item : CamSettingsForm::items()) {
        if (item.control < 0)
            continue;
        QWidget *widget = m_form->existing(item);
        if (!widget || m_bound.contains(widget))
            continue;
        m_bound.insert(widget);
        connect(widget, &QObject::destroyed, this, [this, widget] { m_bound.remove(widget); });
        const auto id = static_cast<CameraControl>(item.control);
        const auto changed = [this, id](const QVariant &value) {
            if (m_applying != static_cast<int>(id))
                send(id, value);
        };
        // A spin box moves its slider, whose change is the one sent.
        if (auto *slider = qobject_cast<QAbstractSlider *>(widget))
            connect(slider, &QAbstractSlider::valueChanged, this, [changed](int value) { changed(value); });
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            connect(button, &QAbstractButton::toggled, this, [changed](bool checked) { changed(checked); });
    }
}

void ControlBinder::setCamera(BaseCamera *camera, QList<QMetaObject::Connection> *connections)
{
    m_camera = camera;
    // Qt still delivers a queued call posted before its disconnect: the
    // answers' receiver goes instead, and those calls with it.
    m_answers = std::make_unique<QObject>();
    if (camera && connections)
        *connections << connect(camera, &BaseCamera::controlChanged, m_answers.get(),
                                [this](CameraControl id, const QVariant &value) { show(id, value); });
}

void ControlBinder::send(CameraControl id, const QVariant &value)
{
    if (m_panel->signalsBlocked() || !m_camera)
        return;
    const CameraControlRow *row = cameraControlRow(id);
    if (!row)
        return;
    // The one entry, which reaches the camera model's own way with the
    // control too. Direct on the panel's thread, queued to a camera on a
    // thread of its own.
    auto *camera = static_cast<BaseCamera *>(m_camera.data());
    const QVariant sent = row->type == ControlValueType::Bool ? QVariant(value.toBool()) : QVariant(value.toInt());
    QMetaObject::invokeMethod(
        camera, [camera, id, sent] { camera->applyControl(id, sent); }, Qt::AutoConnection);
}

void ControlBinder::show(CameraControl id, const QVariant &value)
{
    for (const CamSettingsForm::Item &item : CamSettingsForm::items()) {
        if (item.control != static_cast<int>(id))
            continue;
        // Made now when its section is not built yet, as the panel's other
        // answers do.
        QWidget *widget = m_form->control(item);
        if (!widget)
            continue;
        const QSignalBlocker block(widget);
        if (auto *slider = qobject_cast<QAbstractSlider *>(widget))
            slider->setValue(value.toInt());
        else if (auto *spin = qobject_cast<QSpinBox *>(widget))
            spin->setValue(value.toInt());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setChecked(value.toBool());
    }
}

void ControlBinder::apply(CameraControl id, const QVariant &value)
{
    show(id, value);
    // The widget that sends a change: the control's slider or switch. What
    // it shows now, within its range, is what goes out.
    QVariant shown = value;
    QAbstractSlider *slider = nullptr;
    QAbstractButton *button = nullptr;
    for (const CamSettingsForm::Item &item : CamSettingsForm::items()) {
        if (item.control != static_cast<int>(id) || slider || button)
            continue;
        QWidget *widget = m_form->existing(item);
        if ((slider = qobject_cast<QAbstractSlider *>(widget)))
            shown = slider->value();
        else if ((button = qobject_cast<QAbstractButton *>(widget)))
            shown = button->isChecked();
    }
    send(id, shown);
    const QScopedValueRollback<int> telling(m_applying, static_cast<int>(id));
    if (slider)
        Q_EMIT slider->valueChanged(shown.toInt());
    else if (button)
        Q_EMIT button->toggled(shown.toBool());
}
