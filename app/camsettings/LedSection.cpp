// LedSection: the LED section of the camera settings panel. The ring button switches the camera's four
// illumination segments (0 up, 1 left, 2 right, 3 down) and selects one; the
// slider sets the level of every segment that is on. Every change goes to
// the camera as one request with all four levels (-1 for a segment that is
// off) and is written into the camera object's own record, which keeps the
// states and levels for the camera's configuration.
#include "camsettings/LedSection.h"


#include <QCheckBox>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include "camera/CameraInfo.h"
#include "camsettings/CamSettingsForm.h"
#include "dialogs/RoundButton.h"

LedSection::LedSection(QObject *parent, CamSettingsForm *form, const PanelState &state) : QObject(parent), m_form(form), m_state(state)
{
    setObjectName(QStringLiteral("ledSection"));
}

void LedSection::edit(const std::function<void(LedInfo &)> &change)
{
    change(m_state.record.led);
    // Held back with the request: the camera sends only what differs from
    // its record, so the record follows the request.
    if (m_hold)
        return;
    m_state.editCameraRecord([change](CameraInfo &info) { change(info.led); });
}

void LedSection::applyRecord(const CameraInfo &info)
{
    const bool supported = info.led.supported;
    for (QWidget *control : QWidgetList{m_form->ledControls_btn(), m_form->led_widget(), m_form->led_line()})
        control->setVisible(supported);
    if (!supported)
        return;
    auto *slider = m_form->led_horizontalSlider();
    auto *spin = m_form->led_spinBox();
    const QSignalBlocker blockSlider(slider);
    const QSignalBlocker blockSpin(spin);
    slider->setRange(info.led.level.min, info.led.level.max);
    spin->setRange(info.led.level.min, info.led.level.max);
    spin->setValue(100);
    slider->setValue(100);
    slider->setEnabled(false);
    spin->setEnabled(false);
    m_form->ledSelectAll_checkBox()->setChecked(false);

    RoundButton *ring = m_form->ledControls_roundBtn();
    int lit = 0;
    for (const LedPart &part : info.led.parts) {
        ring->setSectorValue(part.index, part.level);
        ring->setSectorEnabled(part.index, part.checked != 0);
        spin->setValue(info.led.lastLevel);
        slider->setValue(info.led.lastLevel);
        if (part.checked == 1) {
            slider->setEnabled(true);
            spin->setEnabled(true);
            ++lit;
            if (part.level == info.led.lastLevel)
                ring->setCurrentSector(part.index);
        }
    }
    if (lit == 4)
        m_form->ledSelectAll_checkBox()->setChecked(true);
}

void LedSection::sendAll()
{
    if (m_hold)
        return;
    const QMap<int, int> levels = m_form->ledControls_roundBtn()->sectorValues();
    const QMap<int, bool> states = m_form->ledControls_roundBtn()->sectorEnabledMap();
    int v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = states.value(i, false) ? levels.value(i, 0) : -1;
    Q_EMIT setCameraAllLed(v[0], v[1], v[2], v[3]);
}

void LedSection::ringChanged()
{
    if (!m_state.camera)
        return;
    sendAll();
    const RoundButton *ring = m_form->ledControls_roundBtn();
    const QMap<int, int> levels = ring->sectorValues();
    const QMap<int, bool> states = ring->sectorEnabledMap();
    const int level = levels.value(ring->currentSector(), 0);
    auto *slider = m_form->led_horizontalSlider();
    {
        const QSignalBlocker block(slider);
        slider->setValue(level);
        m_form->led_spinBox()->setValue(level);
    }
    edit([levels, states, level](LedInfo &led) {
        for (LedPart &part : led.parts)
            if (states.value(part.index, false))
                part.level = levels.value(part.index, 0);
        led.lastLevel = level;
    });
}

void LedSection::ringPressed()
{
    if (!m_state.camera)
        return;
    const RoundButton *ring = m_form->ledControls_roundBtn();
    const QMap<int, bool> states = ring->sectorEnabledMap();
    const int current = ring->currentSector();
    auto *slider = m_form->led_horizontalSlider();
    auto *spin = m_form->led_spinBox();
    if (states.value(current, false)) {
        const int level = ring->sectorValues().value(current, 0);
        const QSignalBlocker block(slider);
        slider->setValue(level);
        spin->setValue(level);
    }
    int lit = 0;
    for (int i = 0; i < 4; ++i)
        lit += states.value(i, false) ? 1 : 0;
    slider->setEnabled(lit > 0);
    spin->setEnabled(lit > 0);
    m_form->ledSelectAll_checkBox()->setChecked(lit == 4);
    // The camera first: it sends only what differs from its record.
    if (m_state.record.led.allSegments)
        sendAll();
    const int lastLevel = slider->value();
    edit([states, lastLevel](LedInfo &led) {
        for (LedPart &part : led.parts)
            part.checked = states.value(part.index, false) ? 1 : 0;
        led.lastLevel = lastLevel;
    });
}

void LedSection::selectAllClicked(bool checked)
{
    if (!m_state.camera)
        return;
    auto *slider = m_form->led_horizontalSlider();
    if (checked)
        slider->setValue(m_form->ledControls_roundBtn()->sectorValues().value(0, 0)); // the slider's slot runs first
    slider->setEnabled(checked);
    m_form->led_spinBox()->setEnabled(checked);
    m_form->ledControls_roundBtn()->setAllSectorsEnabled(checked);
    sendAll();
    edit([checked](LedInfo &led) {
        for (LedPart &part : led.parts)
            part.checked = checked ? 1 : 0;
    });
}

void LedSection::levelChanged(int value)
{
    if (!m_state.camera)
        return;
    RoundButton *ring = m_form->ledControls_roundBtn();
    const QMap<int, bool> states = ring->sectorEnabledMap();
    for (int i = 0; i < 4; ++i)
        if (states.value(i, false))
            ring->setSectorValue(i, value);
    sendAll();
    edit([states, value](LedInfo &led) {
        for (LedPart &part : led.parts)
            if (part.index >= 0 && part.index <= 3 && states.value(part.index, false))
                part.level = value;
    });
}

void LedSection::receive(LedInfo info)
{
    if (!m_state.camera)
        return;
    RoundButton *ring = m_form->ledControls_roundBtn();
    int v[4] = {0, 0, 0, 0};
    for (const LedPart &part : info.parts) {
        ring->setSectorValue(part.index, part.level);
        if (part.index >= 0 && part.index <= 3)
            v[part.index] = part.checked ? part.level : -1;
    }
    Q_EMIT setCameraAllLed(v[0], v[1], v[2], v[3]);
    m_form->ledSelectAll_checkBox()->setChecked(true);
    selectAllClicked(true);
    // As if the slider reported the first entry's level, without moving it:
    // every segment that is on takes that level.
    if (!info.parts.empty())
        levelChanged(info.parts.front().level);
}
